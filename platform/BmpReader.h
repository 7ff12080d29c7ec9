// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmap files (".bmp"), read without any system library.
//
// Accepted: the 40-byte Windows info header (and the longer V4/V5 headers
// that start with it) or the 12-byte OS/2 core header, with or without the
// 14-byte file header in front; 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed (16 and 32 bits also with bit-field masks). Refused (no
// picture): a truncated file, a header with sizes that make no sense, a
// compressed (RLE) or unknown format, a picture wider or higher than 16384.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct cBitmap {
    int width = 0;
    int height = 0;
    // 8-bit R, G, B per pixel, rows packed without padding, bottom row first
    // (a top-down file is turned over to this order too).
    std::vector<unsigned char> pixels;
};

// Reads the bitmap file at path (resolved like any game path); nullptr when
// the file cannot be read or is refused.
std::unique_ptr<cBitmap> ReadBmp(const std::string& path);

// The same from the bytes of a file in memory.
std::unique_ptr<cBitmap> DecodeBmp(const unsigned char* data, std::size_t size);
