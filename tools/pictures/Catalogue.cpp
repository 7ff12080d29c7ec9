// SPDX-License-Identifier: GPL-3.0-or-later
#include "Catalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pictures {

namespace {

// The text of a quoted PO string ("..." with C escapes), or "" when the line
// holds none.
std::string Unquote(const std::string& line) {
    size_t open = line.find('"');
    // Searching from the end finds the closing quote even when the text holds escaped quotes. A
    // lone quote makes both positions equal and yields an empty string.
    size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open) return "";
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            char e = line[++i];
            // Any escape other than n and t stands for the character itself, which covers \" and
            // \\.
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

Catalogue Catalogue::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read translations " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

Catalogue Catalogue::Parse(const std::string& text) {
    Catalogue c;
    std::string id, str, *field = nullptr;
    // The flags line comes before its entry's msgid.
    bool fuzzy = false, plural = false, nextFuzzy = false;
    // Stores the pending entry and resets the state for the next one. It runs at each msgid,
    // because only then is the previous entry known to be complete; before the first msgid both
    // strings are empty and nothing is stored.
    auto finish = [&] {
        if (id.empty() && !str.empty()) {
            // The header: "Language: fr\n" among its fields.
            const std::string name = "Language: ";
            size_t at = str.find(name);
            if (at != std::string::npos) {
                at += name.size();
                // Stops at the first separator, so "fr_CA" gives "fr"; if there is none, the rest
                // of the header is taken.
                c.language_ = str.substr(at, str.find_first_of("\n_.@", at) - at);
            }
        }
        if (!id.empty() && !str.empty() && !fuzzy && !plural) c.translations_[id] = str;
        id.clear();
        str.clear();
        field = nullptr;
        fuzzy = plural = false;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, so CRLF line ends still carry their '\r' here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("msgid_plural", 0) == 0) {
            plural = true;
            // Without a field, continuation lines of the plural text are dropped instead of being
            // appended to the msgid.
            field = nullptr;
        } else if (line.rfind("msgid ", 0) == 0) {
            finish();
            // Must follow finish(), which still needs the old entry's flag and then clears it.
            fuzzy = nextFuzzy;
            nextFuzzy = false;
            id = Unquote(line);
            field = &id;
        } else if (line.rfind("msgstr", 0) == 0) {
            str = Unquote(line);
            field = &str;
        } else if (line.rfind("#,", 0) == 0) {
            nextFuzzy = line.find("fuzzy") != std::string::npos;
        } else if (!line.empty() && line[0] == '"' && field) {
            *field += Unquote(line);
        }
    }
    // No msgid follows the last entry, so it has to be stored here.
    finish();
    return c;
}

// The result may refer to the argument itself, so the string passed in must outlive the returned
// reference.
const std::string& Catalogue::Translate(const std::string& english) const {
    auto it = translations_.find(english);
    return it == translations_.end() ? english : it->second;
}

} // namespace pictures
