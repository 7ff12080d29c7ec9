// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-style ini files ("private profiles"): sections in square brackets,
// "key=value" lines inside them. Section and key names match without regard
// to case; blanks around names and values are ignored; lines starting with
// ';' or '#' are comments; the first of duplicate sections or keys wins.
// One pair of double quotes around a value is removed when it is read, so
// "Name=" followed by a quoted text keeps the blanks inside the quotes.
// A file that exists but cannot be read whole reads as missing.
// A UTF-8 byte-order mark, CR LF or CR-only line ends and UTF-16 (with its
// mark, or without one when the file begins with ASCII text) are read as
// UTF-8 text with plain line ends; a write gives the file back in its form.
// Paths are resolved without regard to case (see Files.h).
#pragma once

// Copies the value of key in section into buffer (or defaultValue when the
// file, section or key is missing), cut to size - 1 bytes and zero-terminated.
// Returns the number of bytes copied, without the terminating zero.
unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned size, const char* fileName);

// The value read as a decimal integer (an optional sign, then digits; blanks
// before it are skipped); defaultValue when the key is missing; 0 when the
// text does not begin with a number.
int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName);

// Sets key in section to value, creating the file and the section when
// missing (the folder must exist). Every other line of the file is kept
// as it was. A value that begins or ends with a blank, or that begins and
// ends with a double quote, is written inside double quotes, so that the
// read gives it back unchanged. The file is replaced atomically: a new file
// is written beside it, flushed, then renamed over it, so a failure leaves
// the old one whole. Refused (false, the file left as it is) when the file
// exists but cannot be read whole: the other keys in it would be lost.
// Refused (false, nothing written): an empty section or key, a line break in
// any of the three texts, ']' in the section, '=' in the key, a key starting
// with '[', ';' or '#' - each would change the file's structure; into a
// UTF-16 file, a text that is not UTF-8. Through a link, the file the link
// leads to is replaced (beside itself) and the link stays.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName);

// Lists the section names in file order, each ended by a zero byte, the list
// ended by one more zero byte. Names that do not fit whole are left out.
// Returns the bytes written without the final zero; an empty list (a single
// zero byte) for a missing file.
unsigned GetPrivateProfileSectionNamesA(char* buffer, unsigned size, const char* fileName);
