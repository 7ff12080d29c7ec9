// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's language. Its texts are written in French; an English
// translation is built into the program. The locale chooses: French and the
// C locale (no language set) keep the French texts, every other language gets
// the English ones. Qt's own texts (file dialogs, context menus) follow.
#pragma once
#include <QLocale>

// Installs the translations for the locale into the application, replacing
// those a previous call installed; true when the English texts are used.
bool InstallTranslations(const QLocale& locale);

// Takes out what InstallTranslations put in: the texts as written, Qt's own
// in English.
void RemoveTranslations();
