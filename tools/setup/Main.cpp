// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-setup: chooses the display mode of calbra-game and writes it to
// "./Ini/Options.ini" in the game's folder (the working folder), then starts
// the game. The game starts this tool when no display mode is set.
//
//   calbra-setup                         the dialog
//   calbra-setup --resolution WxH:D@R    writes the setting and ends (scripts, tests)
//   calbra-setup --resolution WxH        the same for a window of that size
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstring>

#include "DisplayModes.h"
#include "Programs.h"
#include "SetupDialog.h"
#include "Translate.h"

int main(int argc, char** argv)
{
    StartTranslation();
    if (argc >= 2 && std::strcmp(argv[1], "--resolution") == 0) {
        SetupMode mode;
        if (argc != 3 || !ParseResolution(argv[2], mode)) {
            std::fprintf(stderr, "usage: calbra-setup [--resolution WxH[:D@R]]\n"
                                 "  W, H: 1 to 16384; D: 0 (window), 16, 24 or 32; R: 0 to 1000 hertz\n"
                                 "  WxH alone: a window of that size\n");
            return 2;
        }
        if (!WriteResolution(mode)) {
            std::fprintf(stderr, "calbra-setup: cannot write Ini/Options.ini\n");
            return 1;
        }
        return 0;
    }
    if (argc >= 2) {
        std::fprintf(stderr, "usage: calbra-setup [--resolution WxH[:D@R]]\n");
        return 2;
    }

    QApplication application(argc, argv);
    // The display's own modes for full screen; for a window, the common
    // sizes that fit the screen as well (a display often lists one mode).
    QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->size() : QSize(640, 480);
    const QRect available = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), screen);
    std::vector<SetupMode> modes = QueryDisplayModes();
    for (const SetupMode& mode : FallbackModes(screen.width(), screen.height()))
        modes.push_back(mode);
    const std::vector<SetupResolution> sizes = GroupModes(modes);
    SetupDialog dialog(sizes, [] { StartProgram("./calbra-game", {}); });
    SetupMode current;
    if (ReadResolution(current))
        dialog.Show(current);
    else
        dialog.Show(FittingWindow(sizes, available.width(), available.height()));
    dialog.exec();
    return 0;
}
