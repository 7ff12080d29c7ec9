// SPDX-License-Identifier: GPL-3.0-or-later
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

// How a file was written, so that a write gives it back in the same form: the
// text is handled as UTF-8 with '\n' line ends in between.
struct FileForm {
    enum class Encoding { Utf8, Utf16LE, Utf16BE } encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    std::string lineEnd = "\n";
};

// The code points of UTF-16 bytes (a lone surrogate becomes U+FFFD) as UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? unsigned(a) << 8 | b : unsigned(b) << 8 | a;
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The length of the UTF-8 sequence at text[i], or 0 when none begins there.
size_t Utf8Length(std::string_view text, size_t i)
{
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

bool ValidUtf8(std::string_view text)
{
    for (size_t i = 0, n; i < text.size(); i += n)
        if ((n = Utf8Length(text, i)) == 0) return false;
    return true;
}

// UTF-8 text back to UTF-16 bytes; a byte that begins no valid sequence (only
// in text that came from the file itself) is taken as Latin-1, so nothing the
// file held is dropped.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](unsigned u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8Length(text, i);
        if (length == 0) {
            put(b);
            ++i;
            continue;
        }
        unsigned c = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += length;
    }
    return out;
}

// UTF-16 without a mark, told by its first two characters being printable
// ASCII, each with a zero byte: 1 for big-endian, -1 for little-endian, 0 when
// the text does not begin so.
int Utf16AsciiStart(std::string_view b)
{
    if (b.size() < 4 || b.size() % 2 != 0) return 0;
    const auto ascii = [](char c) { return (c >= ' ' && c <= '~') || c == '\r' || c == '\n' || c == '\t'; };
    if (b[0] == '\0' && b[2] == '\0' && ascii(b[1]) && ascii(b[3])) return 1;
    if (b[1] == '\0' && b[3] == '\0' && ascii(b[0]) && ascii(b[2])) return -1;
    return 0;
}

// Turns the file's bytes into UTF-8 text with '\n' line ends and notes the
// file's form: a UTF-8 byte-order mark is dropped, UTF-16 (with its mark, or
// without one when the text begins with an ASCII character) is decoded, and
// CR LF or CR-only line ends become '\n'.
void Decode(std::string& text, FileForm& form)
{
    form = FileForm{};
    const auto starts = [&](const char* mark) { return text.compare(0, std::strlen(mark), mark) == 0; };
    if (starts("\xEF\xBB\xBF")) {
        form.byteOrderMark = true;
        text.erase(0, 3);
    } else if ((starts("\xFF\xFE") || starts("\xFE\xFF")) && text.size() % 2 == 0) {
        form.byteOrderMark = true;
        form.encoding = text[0] == '\xFE' ? FileForm::Encoding::Utf16BE : FileForm::Encoding::Utf16LE;
        text = Utf16ToUtf8(std::string_view(text).substr(2), form.encoding == FileForm::Encoding::Utf16BE);
    } else if (const int ascii = Utf16AsciiStart(text); ascii != 0) {
        form.encoding = ascii > 0 ? FileForm::Encoding::Utf16BE : FileForm::Encoding::Utf16LE;
        text = Utf16ToUtf8(text, form.encoding == FileForm::Encoding::Utf16BE);
    }
    const size_t cr = text.find('\r');
    if (cr == std::string::npos) return;
    form.lineEnd = cr + 1 < text.size() && text[cr + 1] == '\n' ? "\r\n" : "\r";
    std::string lf;
    lf.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') lf += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') lf += '\n';
    }
    text.swap(lf);
}

// The text in the file's own form again: its line ends, its encoding and mark.
std::string Encode(const std::string& text, const FileForm& form)
{
    std::string body;
    if (form.lineEnd == "\n") {
        body = text;
    } else {
        body.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') body += form.lineEnd;
            else body += c;
        }
    }
    // The mark and the body appended to one string: GCC 12 takes a string
    // built by + for an overlapping copy once inlined (-Wrestrict at -O3).
    auto marked = [&form](std::string_view mark, const std::string& rest) {
        std::string out;
        out.reserve(mark.size() + rest.size());
        if (form.byteOrderMark) out += mark;
        out += rest;
        return out;
    };
    switch (form.encoding) {
    case FileForm::Encoding::Utf8:
        return marked("\xEF\xBB\xBF", body);
    case FileForm::Encoding::Utf16LE:
        return marked("\xFF\xFE", Utf8ToUtf16(body, false));
    case FileForm::Encoding::Utf16BE:
        return marked("\xFE\xFF", Utf8ToUtf16(body, true));
    }
    return body;
}

// Reads the whole file as text (see Decode). Missing: there is no file at
// that path (or no folder on the way to it). Failed: something is there but
// could not be read to its end (permissions, a folder, an I/O error); text
// then holds nothing.
ReadResult ReadFile(const char* fileName, std::string& text, FileForm& form)
{
    text.clear();
    form = FileForm{};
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
    Decode(text, form);
    return ReadResult::Read;
}

// For the readers: a file that cannot be read whole reads as missing, so the
// callers get their defaults rather than part of the file.
bool ReadWhole(const char* fileName, std::string& text)
{
    FileForm form;
    return ReadFile(fileName, text, form) == ReadResult::Read;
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
    // overlapping copy once inlined (-Wrestrict at -O3, a false alarm).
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

// The file a path finally names: links are followed (a relative link from the
// folder that holds it) up to a depth that stops a loop. A link that leads
// nowhere gives the path it leads to, where the file will be made.
std::string FinalTarget(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next[0] != '/') {
            const size_t slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = next;
    }
    return path;
}

// Replaces the file at path with text: a new file is written beside it,
// flushed, then renamed over it. Through a link the file it leads to is
// replaced, beside itself, so the link (a synced copy, say) stays a link.
bool WriteAtomically(const std::string& linkOrFile, const std::string& text)
{
    const std::string path = FinalTarget(linkOrFile);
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
    FileForm form;
    // A file that is there but cannot be read whole is left as it is: writing
    // what could be read would lose every other key in it.
    if (ReadFile(path.c_str(), text, form) == ReadResult::Failed) return false;
    // A UTF-16 file holds Unicode text only: bytes that are not UTF-8 could
    // not be written into it and read back the same.
    if (form.encoding != FileForm::Encoding::Utf8 && !(ValidUtf8(section) && ValidUtf8(key) && ValidUtf8(value)))
        return false;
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
    // The file must read back as the text written: a write that would make
    // its first bytes look like another form (a UTF-8 file that begins with
    // the bytes of a UTF-16 mark, say) is refused rather than turn the file
    // into something else.
    const std::string bytes = Encode(out, form);
    std::string check = bytes;
    FileForm again;
    Decode(check, again);
    if (check != out || again.encoding != form.encoding) return false;
    return WriteAtomically(path, bytes);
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
