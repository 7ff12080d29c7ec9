#include "TestPictures.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

void WriteTestJpeg(const char* path, int red, int green, int blue)
{
    constexpr int kSide = 8;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(kSide * 3);
    for (int x = 0; x < kSide; ++x) {
        row[x * 3] = static_cast<JSAMPLE>(red);
        row[x * 3 + 1] = static_cast<JSAMPLE>(green);
        row[x * 3 + 2] = static_cast<JSAMPLE>(blue);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}
