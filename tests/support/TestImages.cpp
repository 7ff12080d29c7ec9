// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestImages.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// Does not clip: the rectangle must lie inside the picture, with x0 + w and row0 + h as exclusive
// ends.
void TestImage::Fill(int x0, int row0, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    for (int row = row0; row < row0 + h; ++row)
        for (int x = x0; x < x0 + w; ++x) {
            unsigned char* p = At(x, row);
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

std::string EncodeJpeg(const TestImage& image, Chroma chroma, bool grey)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager must be in place before the compressor is created. The standard one ends
    // the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Given a null buffer, libjpeg allocates one itself and leaves it to the caller to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // The input stays RGB; only the stored colour space changes, and this must follow the
    // defaults, which would overwrite it.
    if (grey)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, 100, TRUE);
    if (!grey) {
        // Factor 2 for luma against 1 for chroma halves the colour both ways: 16 x 16 pixels keep
        // 8 x 8 chroma samples.
        int factor = chroma == Chroma::Half420 ? 2 : 1;
        info.comp_info[0].h_samp_factor = factor;
        info.comp_info[0].v_samp_factor = factor;
        info.comp_info[1].h_samp_factor = info.comp_info[1].v_samp_factor = 1;
        info.comp_info[2].h_samp_factor = info.comp_info[2].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves this pointer on by one packed
        // row.
        JSAMPROW row = const_cast<unsigned char*>(image.rgb.data()) +
                       static_cast<std::size_t>(info.next_scanline) * image.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string SolidJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    TestImage image(width, height);
    image.Fill(0, 0, width, height, r, g, b);
    return EncodeJpeg(image, Chroma::Half420);
}
