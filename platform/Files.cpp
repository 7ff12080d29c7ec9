// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folds a name for comparison: ASCII letters to lower case, and Latin-1 bytes
// that are not part of a UTF-8 sequence turned into their UTF-8 form.
std::string Fold(const std::string& name)
{
    std::string out;
    // Twice the length is the most that can come out: a Latin-1 byte grows to two bytes,
    // everything else keeps its length.
    out.reserve(name.size() * 2);
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
            continue;
        }
        // A well-formed UTF-8 sequence is kept as it is.
        size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // The length test comes first so that the loop below never reads past the end; a sequence
        // cut short there is folded byte by byte as Latin-1.
        bool utf8 = len > 0 && i + len <= name.size();
        for (size_t k = 1; utf8 && k < len; ++k)
            utf8 = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        if (utf8) {
            out.append(name, i, len);
            i += len - 1;
        } else {
            // The top two bits go into the lead byte and the low six into the next: 0xE9 becomes
            // 0xC3 0xA9, the same bytes a UTF-8 name holds.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name matches name without regard to case, the
// smallest such name when several do; empty when none does.
std::string FindEntry(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    const std::string wanted = Fold(name);
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        // The order readdir gives is unspecified; taking the smallest name makes the choice the
        // same on every run.
        if (Fold(candidate) == wanted && (best.empty() || candidate < best)) best = candidate;
    }
    ::closedir(dir);
    return best;
}

} // namespace

std::string ResolvePath(const std::string& path)
{
    // An exact match wins before any folder is listed, so a file that differs only in case cannot
    // take its place.
    if (path.empty() || Exists(path)) return path;

    // Walk the components; keep each as on disk, or as given once one is missing.
    std::string resolved;
    size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    bool found = true;
    // Equality is let in for a path that ends in '/': the last round then sees an empty part and
    // stops, and the slash is kept.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        bool last = end == path.size();
        if (!part.empty()) {
            std::string actual = part;
            // Once one part is missing, nothing below it can exist, so the rest is copied without
            // a search. With only "levels" on disk, "LEVELS/New.dat" gives "levels/New.dat".
            if (found && part != "." && part != "..") {
                std::string folder = resolved.empty() ? std::string(".") : resolved;
                if (!Exists(resolved + part)) {
                    std::string entry = FindEntry(folder, part);
                    if (entry.empty()) found = false;
                    else actual = entry;
                }
            }
            resolved += actual;
        }
        if (last) break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string AbsolutePath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result itself, so it has to be freed here after
    // the copy.
    char* resolved = realpath(ResolvePath(path).c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string absolute = resolved;
    std::free(resolved);
    return absolute;
}

bool PathExists(const std::string& path)
{
    return Exists(ResolvePath(path));
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    // Resolving matters for writing too: a file stored in another case is overwritten instead of
    // gaining a twin beside it.
    return std::fopen(ResolvePath(path).c_str(), mode);
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::string dirPath = ResolvePath(folder.empty() ? "." : folder);
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return names;
    std::string ext;
    // "*.JPG" leaves ".jpg" to compare with; "*" leaves ext empty, which lets every regular file
    // through.
    if (pattern.size() > 1 && pattern[0] == '*') ext = Fold(pattern.substr(1));
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // stat follows links, so a link to a regular file is listed as well.
        if (::stat((dirPath + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!ext.empty()) {
            // Without this test the subtraction below would wrap around for a short name and
            // substr would throw.
            if (name.size() < ext.size()) continue;
            if (Fold(name.substr(name.size() - ext.size())) != ext) continue;
        }
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(ResolvePath(path).c_str()) == 0;
}

long long FileSize(const std::string& path)
{
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

std::string ReadFileUpTo(const std::string& path, long long limit, std::string& bytes)
{
    bytes.clear();
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "is a folder";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot read";
    // Read in blocks as far as one byte beyond the limit, which tells a file
    // that is too large.
    const std::size_t most = static_cast<std::size_t>(limit) + 1;
    char block[65536];
    while (bytes.size() < most) {
        // The last request is cut to what is left: with a limit of 100000, a regular file is asked
        // for 65536 bytes, then for 34465.
        const std::size_t want = std::min(sizeof block, most - bytes.size());
        const std::size_t got = std::fread(block, 1, want, file);
        if (got == 0) break;
        bytes.append(block, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        bytes.clear();
        return "cannot read";
    }
    if (static_cast<long long>(bytes.size()) > limit) {
        bytes.clear();
        return "too large";
    }
    return "";
}
