// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPictures.h"

#include <fstream>
#include <string>

#include "TestImages.h"

// Builds the whole JPEG in memory, then writes it in binary mode so no byte is translated;
// channels narrow to unsigned char, so 256 becomes 0.
void WriteTestJpeg(const char* path, int red, int green, int blue)
{
    const std::string bytes = SolidJpeg(8, 8, static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                        static_cast<unsigned char>(blue));
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
