// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the editor's icon as a PNG file at build time, for the desktop entry.
// Usage: calbra-editor-icon OUTPUT.png [SIZE]
#include "Pictures.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 32;
    if (size < 16 || size > 512 || !AppIcon(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
