// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayMode.h"

#include <climits>
#include <cstdio>

#include "Ini.h"
#include "Settings.h"

namespace {

// One "%d": blanks, an optional sign, at least one digit. False when no
// number stands at pos.
bool ReadInt(const std::string& text, std::size_t& pos, int& value)
{
    // Works on a copy of the position: when no digit follows, pos and value are left as they were.
    std::size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Once past INT_MAX the number stops growing, so it cannot overflow a long long, but the
        // remaining digits are still skipped. 99999999999 stops at 9999999999, is held to
        // 2147483647 below, and pos lands after the last digit.
        if (number <= INT_MAX)
            number = number * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    if (number < INT_MIN)
        number = INT_MIN;
    value = static_cast<int>(number);
    pos = i;
    return true;
}

} // namespace

std::string ReadDisplayModeText()
{
    // 19 characters and the closing zero.
    char buffer[20];
    GetPrivateProfileStringA("Options", "Resolution", "0x0:0@0", buffer, sizeof buffer, kOptionsFile);
    return buffer;
}

cDisplayMode ParseDisplayMode(const std::string& text)
{
    cDisplayMode mode;
    int* fields[4] = {&mode.width, &mode.height, &mode.depth, &mode.refresh};
    const char separators[3] = {'x', ':', '@'};
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        // Fields not reached keep their 0: "800x600" sets width and height, then finds no ':' and
        // stops, which leaves depth 0, a window.
        if (!ReadInt(text, pos, *fields[i]))
            break;
        if (i == 3)
            break;
        // The separator must follow the digits directly. "800 x600" reads only the width, although
        // blanks before a number are skipped.
        if (pos >= text.size() || text[pos] != separators[i])
            break;
        ++pos;
    }
    return mode;
}

std::string GameModeString(const std::string& text, const cDisplayMode& mode)
{
    // Rebuilding the string drops the rate: "1024x768:32@0" becomes "1024x768:32".
    if (mode.refresh < 2) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%dx%d:%d", mode.width, mode.height, mode.depth);
        // The setting's own buffer holds 19 characters.
        return std::string(buffer).substr(0, 19);
    }
    return text.substr(0, 19);
}

cDisplayMode FitWindowToScreen(const cDisplayMode& mode, int screenWidth, int screenHeight)
{
    cDisplayMode fitted = mode;
    if (screenWidth > 0 && fitted.width > screenWidth)
        fitted.width = screenWidth;
    if (screenHeight > 0 && fitted.height > screenHeight)
        fitted.height = screenHeight;
    // The minimum is applied after the screen's limit and so wins over it: on a screen 300 pixels
    // wide the window is still 320 wide.
    if (fitted.width < kMinWindowWidth)
        fitted.width = kMinWindowWidth;
    if (fitted.height < kMinWindowHeight)
        fitted.height = kMinWindowHeight;
    return fitted;
}

bool ReadFullScreen(bool fallback)
{
    return GetPrivateProfileIntA("Options", "FullScreen", fallback ? 1 : 0, kOptionsFile) != 0;
}

bool WriteFullScreen(bool fullScreen)
{
    return WritePrivateProfileStringA("Options", "FullScreen", fullScreen ? "1" : "0", kOptionsFile);
}

int ReadSwapInterval()
{
    // Any whole number other than 0 counts as 1.
    return GetPrivateProfileIntA("Options", "SwapInterval", 1, kOptionsFile) != 0 ? 1 : 0;
}
