#include "Ini.h"

#include "Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::string_view Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file. Missing: there is no file at that path (or no folder
// on the way to it). Failed: something is there but could not be read to
// its end (permissions, a folder, an I/O error); text then holds nothing.
ReadResult ReadFile(const char* fileName, std::string& text)
{
    text.clear();
    std::FILE* f = OpenFile(fileName, "rb");
    if (!f) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        text.clear();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

// For the readers: a file that cannot be read whole reads as missing, so the
// callers get their defaults rather than part of the file.
bool ReadWhole(const char* fileName, std::string& text)
{
    return ReadFile(fileName, text) == ReadResult::Read;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A section header: '[' name ']' with the name between the first '[' and the
// first ']' after it. Returns false for other lines.
bool SectionName(std::string_view line, std::string_view& name)
{
    std::string_view t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    name = Trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
    return true;
}

// A key line: key '=' value, outside comments.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') return false;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

// A value whose text begins or ends with a blank is written inside double
// quotes, and one pair of quotes around a value is removed when it is read,
// as the classic private-profile calls do: blanks inside the quotes are kept,
// while the layout around "key = value" still does not count. A value that
// itself begins and ends with a quote is quoted too, so that it reads back
// whole. Plain values are written and read exactly as before.
bool Quoted(std::string_view value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

std::string_view Unquote(std::string_view value)
{
    return Quoted(value) ? value.substr(1, value.size() - 2) : value;
}

std::string ValueText(std::string_view value)
{
    const bool needsQuotes = Trim(value).size() != value.size() || Quoted(value);
    if (!needsQuotes)
        return std::string(value);
    // Appended piece by piece: GCC 12 takes "\"" + std::string for an
    // overlapping copy once it is inlined (-Wrestrict, a false alarm).
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

// Finds the value of key in section; false when missing.
bool Lookup(const char* section, const char* key, const char* fileName, std::string& value)
{
    if (!section || !key || !fileName) return false;
    // Names are compared without their surrounding blanks, as they are written.
    const std::string_view wantedSection = Trim(section), wantedKey = Trim(key);
    std::string text;
    if (!ReadWhole(fileName, text)) return false;
    bool inSection = false;
    bool seenSection = false;
    for (std::string_view line : SplitLines(text)) {
        std::string_view name, k, v;
        if (SectionName(line, name)) {
            // Only the first section of a name counts.
            if (inSection) return false;
            inSection = !seenSection && SameName(name, wantedSection);
            seenSection = seenSection || inSection;
            continue;
        }
        if (inSection && KeyValue(line, k, v) && SameName(k, wantedKey)) {
            value.assign(Unquote(v));
            return true;
        }
    }
    return false;
}

bool HasBreak(const char* s)
{
    return std::strchr(s, '\n') || std::strchr(s, '\r');
}

bool WriteAtomically(const std::string& path, const std::string& text)
{
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // The new file takes the usual permissions rather than mkstemp's 0600.
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(name.data(), 0666 & ~mask);
    }
    ok = ok && ::rename(name.data(), path.c_str()) == 0;
    if (!ok) ::unlink(name.data());
    return ok;
}

} // namespace

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  unsigned size, const char* fileName)
{
    if (!buffer || size == 0) return 0;
    std::string value;
    if (!Lookup(section, key, fileName, value)) value = defaultValue ? defaultValue : "";
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
}

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName)
{
    std::string value;
    if (!Lookup(section, key, fileName, value)) return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !key || !value || !fileName) return false;
    if (!*section || !*key || HasBreak(section) || HasBreak(key) || HasBreak(value)) return false;
    if (std::strchr(section, ']') || std::strchr(key, '=')) return false;
    std::string_view trimmedKey = Trim(key), trimmedSection = Trim(section);
    if (trimmedKey.empty() || trimmedSection.empty()) return false;
    if (trimmedKey[0] == '[' || trimmedKey[0] == ';' || trimmedKey[0] == '#') return false;

    std::string path = ResolvePath(fileName);
    std::string text;
    // A file that is there but cannot be read whole is left as it is: writing
    // what could be read would lose every other key in it.
    if (ReadFile(path.c_str(), text) == ReadResult::Failed) return false;
    std::vector<std::string_view> lines = SplitLines(text);

    const std::string newLine = std::string(trimmedKey) + "=" + ValueText(value);
    // Where the key is, or where a new key goes (after the section's last
    // key line), or that the section is missing.
    long sectionLine = -1, keyLine = -1, insertAfter = -1;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name, k, v;
        if (SectionName(lines[i], name)) {
            if (inSection) break;
            if (sectionLine < 0 && SameName(name, trimmedSection)) {
                inSection = true;
                sectionLine = insertAfter = static_cast<long>(i);
            }
            continue;
        }
        if (!inSection) continue;
        if (KeyValue(lines[i], k, v)) {
            insertAfter = static_cast<long>(i);
            if (SameName(k, trimmedKey)) {
                keyLine = static_cast<long>(i);
                break;
            }
        } else if (!Trim(lines[i]).empty()) {
            insertAfter = static_cast<long>(i);
        }
    }

    std::string out;
    out.reserve(text.size() + newLine.size() + trimmedSection.size() + 8);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<long>(i) == keyLine) out += newLine;
        else out.append(lines[i]);
        out += '\n';
        if (keyLine < 0 && static_cast<long>(i) == insertAfter) out += newLine + "\n";
    }
    if (sectionLine < 0) {
        out += "[" + std::string(trimmedSection) + "]\n" + newLine + "\n";
    }
    return WriteAtomically(path, out);
}

unsigned GetPrivateProfileSectionNamesA(char* buffer, unsigned size, const char* fileName)
{
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string text;
    size_t used = 0;
    if (fileName && ReadWhole(fileName, text)) {
        for (std::string_view line : SplitLines(text)) {
            std::string_view name;
            if (!SectionName(line, name) || name.empty()) continue;
            // The name, its zero and the list's final zero must fit.
            if (used + name.size() + 2 > size) break;
            std::memcpy(buffer + used, name.data(), name.size());
            used += name.size();
            buffer[used++] = '\0';
        }
    }
    buffer[used] = '\0';
    return static_cast<unsigned>(used);
}
