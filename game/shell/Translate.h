// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts in the player's language. The English texts in the code
// are the keys; the catalogue "calbra" (gettext, made from po/*.po by the
// build) gives their translations. In the C or POSIX locale, in an English
// locale or for a text the catalogue lacks, a text is shown as written.
#pragma once
#include <string>

// Marks a text for the catalogue where it is stored, not shown: the text is
// translated later, where it is drawn, with Tr.
#define N_(text) text

// Takes the language from the locale (LC_MESSAGES: LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) and finds the catalogues: in "./locale" of the game's
// folder when it has one, otherwise where the package installs them. Numbers
// and everything else keep the C locale. Call once before any text is drawn;
// a later call reads the environment again.
void StartTranslation();

// The translation of an English text (UTF-8), or the text itself. The result
// lives until the process ends.
const char* Tr(const char* english);
// The translation of a text that depends on a count n: singular is the
// English for n = 1, plural for any other n.
const char* TrN(const char* singular, const char* plural, unsigned long n);

// The language of the texts shown ("fr"), or "" for the English of the code.
std::string TextLanguage();

// A picture that carries words, in the player's language: "./textures/X.jpg"
// becomes "./textures/LANG/X.jpg" when that file exists, otherwise stays.
std::string LocalPicture(const char* path);
