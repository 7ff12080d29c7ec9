// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made in memory for the tests: JPEG through libjpeg's encoder.
#pragma once
#include <string>
#include <vector>

// An RGB picture, rows top first (as a viewer reads it), packed.
struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    TestImage(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {}
    unsigned char* At(int x, int row) { return rgb.data() + (static_cast<std::size_t>(row) * width + x) * 3; }
    void Fill(int x0, int row0, int w, int h, unsigned char r, unsigned char g, unsigned char b);
};

enum class Chroma { Full444, Half420 };

// JPEG file bytes of image, quality 100.
std::string EncodeJpeg(const TestImage& image, Chroma chroma = Chroma::Full444, bool grey = false);

// JPEG file bytes of a width x height picture of one colour.
std::string SolidJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b);
