// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayModes.h"

#include <SDL.h>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "Ini.h"

namespace {
// Gathers the sizes and refresh rates the setup tool can offer and stores the chosen mode as text
// in the options file. Modes asked from SDL or taken from a fixed table go through GroupModes,
// which merges them into the sorted list that FittingWindow picks from. FormatResolution and
// ParseResolution are the two directions of one text form, so a stored setting passes the same
// checks as one typed on the command line. The path is relative, so the working folder decides
// which file is used.
constexpr const char* kOptions = "./Ini/Options.ini";
}

std::vector<SetupMode> QueryDisplayModes()
{
    std::vector<SetupMode> modes;
    // Leave SIGINT and SIGTERM to their default: they end the tool.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return modes;
    // Only display 0 is asked. A negative count, SDL's sign of failure, skips the loop, and the
    // video subsystem is still closed below.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

std::vector<SetupMode> FallbackModes(int width, int height)
{
    static const int sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},
                                   {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050},
                                   {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}};
    std::vector<SetupMode> modes;
    for (const auto& size : sizes)
        if (size[0] <= width && size[1] <= height)
            modes.push_back({size[0], size[1], 0, 0});
    // This may repeat a table entry, which GroupModes merges later: a 1366 x 768 screen gets that
    // size twice, after 640 x 480, 800 x 600, 1024 x 768 and 1280 x 720.
    if (width > 0 && height > 0)
        modes.push_back({width, height, 0, 0});
    return modes;
}

std::vector<SetupResolution> GroupModes(const std::vector<SetupMode>& modes)
{
    std::vector<SetupResolution> sizes;
    for (const SetupMode& mode : modes) {
        auto it = std::find_if(sizes.begin(), sizes.end(), [&](const SetupResolution& r) {
            return r.width == mode.width && r.height == mode.height;
        });
        // The iterator is taken anew from insert, because growing the vector can invalidate the
        // old one.
        if (it == sizes.end())
            it = sizes.insert(sizes.end(), SetupResolution{mode.width, mode.height, {}});
        // Modes that differ only in depth collapse here. A refresh of 0 or 1 adds no rate, but its
        // size stays listed.
        if (mode.refresh >= 2 && std::find(it->rates.begin(), it->rates.end(), mode.refresh) == it->rates.end())
            it->rates.push_back(mode.refresh);
    }
    for (SetupResolution& r : sizes)
        std::sort(r.rates.begin(), r.rates.end());
    // Width decides before height: 1920 x 1200 comes before 1920 x 1080, and 1366 x 768 before
    // 1280 x 1024.
    std::sort(sizes.begin(), sizes.end(), [](const SetupResolution& a, const SetupResolution& b) {
        return std::tie(a.width, a.height) > std::tie(b.width, b.height);
    });
    return sizes;
}

std::string FormatResolution(const SetupMode& mode)
{
    return std::to_string(mode.width) + "x" + std::to_string(mode.height) + ":" + std::to_string(mode.depth) + "@" +
           std::to_string(mode.refresh);
}

bool ParseResolution(const std::string& text, SetupMode& mode)
{
    // Digits only, each field at most 5 of them, so nothing overflows.
    int fields[4] = {0, 0, 0, 0};
    const char separators[4] = {'x', ':', '@', '\0'};
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t start = pos;
        // Reads up to a sixth digit, one more than allowed, so that the check below can tell an
        // overlong field from a full one.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 6)
            fields[i] = fields[i] * 10 + (text[pos++] - '0');
        if (pos == start || pos - start > 5)
            return false;
        // "WxH" alone: a window of that size.
        if (i == 1 && pos == text.size())
            break;
        if (i < 3) {
            if (pos >= text.size() || text[pos] != separators[i])
                return false;
            ++pos;
        }
    }
    if (pos != text.size())
        return false;
    SetupMode parsed{fields[0], fields[1], fields[2], fields[3]};
    if (parsed.width < 1 || parsed.width > 16384 || parsed.height < 1 || parsed.height > 16384)
        return false;
    if (parsed.depth != 0 && std::find(kSetupDepths.begin(), kSetupDepths.end(), parsed.depth) == kSetupDepths.end())
        return false;
    if (parsed.refresh > 1000)
        return false;
    // Assigned only after every check has passed, so a refused text leaves the caller's mode as it
    // was.
    mode = parsed;
    return true;
}

bool WriteResolution(const SetupMode& mode)
{
    // mkpath also succeeds when the folder exists. The writes below run in order, and "FullScreen"
    // is not touched if "Resolution" fails.
    if (!QDir().mkpath(QStringLiteral("Ini")))
        return false;
    // "FullScreen" beside it, as the game's F11 writes it: the choice made
    // here holds until the player switches in the game.
    return WritePrivateProfileStringA("Options", "Resolution", FormatResolution(mode).c_str(), kOptions) &&
           WritePrivateProfileStringA("Options", "FullScreen", mode.depth != 0 ? "1" : "0", kOptions);
}

bool ReadResolution(SetupMode& mode)
{
    // Exactly enough for the longest text written for an acceptable mode: "16384x16384:32@1000"
    // has 19 characters, plus the terminating zero.
    char buffer[20];
    GetPrivateProfileStringA("Options", "Resolution", "", buffer, sizeof buffer, kOptions);
    return ParseResolution(buffer, mode);
}

SetupMode FittingWindow(const std::vector<SetupResolution>& sizes, int availableWidth, int availableHeight)
{
    // Room for the title bar and borders a desktop adds around the window.
    constexpr int kFrame = 48;
    SetupMode mode;
    // Compares areas, so the order of sizes matters only between equal ones, where the first wins.
    // In an area of 1366 x 728, 1280 x 720 fails because it needs 768 rows, while 800 x 600 needs
    // 648 and fits.
    for (const SetupResolution& size : sizes) {
        if (size.width <= availableWidth && size.height + kFrame <= availableHeight &&
            size.width * size.height > mode.width * mode.height) {
            mode.width = size.width;
            mode.height = size.height;
        }
    }
    // Width is still 0 only if no size was taken. With an empty list the result stays 0 x 0.
    if (mode.width == 0 && !sizes.empty()) {
        // Nothing fits: the smallest size offered.
        auto smallest = std::min_element(sizes.begin(), sizes.end(), [](const SetupResolution& a, const SetupResolution& b) {
            return a.width * a.height < b.width * b.height;
        });
        mode.width = smallest->width;
        mode.height = smallest->height;
    }
    return mode;
}
