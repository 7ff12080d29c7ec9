// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decimal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
} // namespace

double DecimalValue(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (IsDigit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // The exponent counts only when a digit follows its letter and sign.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    // The number so delimited is a plain decimal form, which the C library
    // converts with correct rounding; it is given nothing beyond it (after
    // "0x" it would read on in hexadecimal). Short numbers need no allocation.
    const size_t length = static_cast<size_t>(p - start);
    char copy[128];
    if (length < sizeof copy) {
        std::memcpy(copy, start, length);
        copy[length] = '\0';
        return std::strtod(copy, nullptr);
    }
    return std::strtod(std::string(start, length).c_str(), nullptr);
}
