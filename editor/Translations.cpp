// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
QTranslator& EditorTranslator()
{
    static QTranslator translator;
    return translator;
}
QTranslator& QtTranslator()
{
    static QTranslator translator;
    return translator;
}
}  // namespace

void RemoveTranslations()
{
    QCoreApplication::removeTranslator(&EditorTranslator());
    QCoreApplication::removeTranslator(&QtTranslator());
}

bool InstallTranslations(const QLocale& locale)
{
    RemoveTranslations();
    QTranslator& editor = EditorTranslator();
    QTranslator& qt = QtTranslator();
    const bool french = locale.language() == QLocale::French || locale.language() == QLocale::C;
    // Qt's own texts in the editor's language, when Qt's translations are
    // installed: French beside the French texts, the locale's own language
    // (Qt's English when it has none) beside the English ones.
    const QLocale qtLocale = french ? QLocale(QLocale::French, QLocale::France) : locale;
    if (qt.load(qtLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt);
    }
    if (french) return false;
    if (!editor.load(QStringLiteral(":/i18n/calbra-editor_en.qm"))) return false;
    QCoreApplication::installTranslator(&editor);
    return true;
}
