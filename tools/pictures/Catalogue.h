// SPDX-License-Identifier: GPL-3.0-or-later
// The translations of a gettext catalogue source (LANG.po, data/locale): the
// same texts the game shows through gettext, read here for the words painted
// into pictures.
#pragma once
#include <map>
#include <string>

namespace pictures {

class Catalogue {
public:
    // Reads LANG.po; throws std::runtime_error naming the file when it cannot
    // be read. Entries marked fuzzy, untranslated ones and the header are left
    // out, as msgfmt leaves them out of the game's catalogue.
    static Catalogue Load(const std::string& path);
    static Catalogue Parse(const std::string& text);

    // The language the header names ("fr"), or "".
    const std::string& Language() const { return language_; }
    // The translation of english, or english itself.
    const std::string& Translate(const std::string& english) const;

private:
    std::map<std::string, std::string> translations_;
    std::string language_;
};

} // namespace pictures
