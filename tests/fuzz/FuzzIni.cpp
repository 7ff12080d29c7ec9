// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: an ini file of any content, then reads and a write whose
// section, key and value come from the input. A refused write leaves the
// file's bytes unchanged; an accepted one reads back exactly and keeps the
// other keys.
#include "Ini.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

std::string Slurp(const char* path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

std::string Trimmed(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string path = "/tmp/calbra-fuzz-ini-" + std::to_string(::getpid()) + ".ini";
    // Layout: file content, then '\x01' section '\x01' key '\x01' value.
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[4];
    int k = 0;
    for (char c : input) {
        if (c == '\x01' && k < 3) ++k;
        else parts[k] += c;
    }
    // The calls take C strings: a name or value ends at its first zero byte.
    for (int i = 1; i < 4; ++i) parts[i] = parts[i].c_str();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(parts[0].data(), 1, parts[0].size(), f);
        std::fclose(f);
    }
    char small[20], big[260], names[2600];
    GetPrivateProfileStringA(parts[1].c_str(), parts[2].c_str(), "d", small, sizeof small, path.c_str());
    GetPrivateProfileStringA(parts[1].c_str(), parts[2].c_str(), "d", big, sizeof big, path.c_str());
    GetPrivateProfileIntA(parts[1].c_str(), parts[2].c_str(), 3, path.c_str());
    GetPrivateProfileSectionNamesA(names, sizeof names, path.c_str());

    const std::string before = Slurp(path.c_str());
    char otherBefore[260];
    GetPrivateProfileStringA("Other", "Key", "none", otherBefore, sizeof otherBefore, path.c_str());
    if (WritePrivateProfileStringA(parts[1].c_str(), parts[2].c_str(), parts[3].c_str(), path.c_str())) {
        char back[4096];
        GetPrivateProfileStringA(parts[1].c_str(), parts[2].c_str(), "\x02", back, sizeof back, path.c_str());
        // The value comes back exactly as written, blanks and quotes included.
        if (parts[3].size() < 4000 && std::string(back) != parts[3]) std::abort();
        char otherAfter[260];
        GetPrivateProfileStringA("Other", "Key", "none", otherAfter, sizeof otherAfter, path.c_str());
        bool sameSection = Trimmed(parts[1]).size() == 5 && strcasecmp(Trimmed(parts[1]).c_str(), "Other") == 0;
        if (!sameSection && std::string(otherBefore) != otherAfter) std::abort();
    } else if (Slurp(path.c_str()) != before) {
        std::abort();
    }
    ::unlink(path.c_str());
    return 0;
}
