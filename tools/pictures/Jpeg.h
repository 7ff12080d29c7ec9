// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files of the game's pictures: always three colour components, the
// same bytes for the same picture.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace pictures {

// Converts to 8 bits per channel with a fixed dither (no banding in smooth
// gradients) and writes a baseline JPEG without chroma subsampling. The file
// is written under a temporary name and renamed, so a failed run leaves no
// half-written picture. Returns false with a message in error on failure.
bool WriteJpeg(const std::string& path, const Image& img, int quality, std::string& error);

// The 8-bit pixels the writer would store (row 0 at the top, R G B).
std::vector<unsigned char> Quantise(const Image& img);

// Decodes a JPEG into R G B bytes, row 0 at the top. False when the file
// cannot be opened or decoded.
bool ReadJpeg(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb);

} // namespace pictures
