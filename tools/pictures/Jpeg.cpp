// SPDX-License-Identifier: GPL-3.0-or-later
#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "Noise.h"

namespace pictures {

// Turns a float picture into a JPEG and reads JPEGs back into bytes, both through libjpeg. When
// writing, Quantise first makes the 8-bit pixels, which then go row by row into path + ".part";
// that file takes its final name only after it has closed without error. Both directions share one
// error path: libjpeg calls OnError, which jumps back to the setjmp of the function at work, and
// that function cleans up and returns false.
std::vector<unsigned char> Quantise(const Image& img) {
    std::vector<unsigned char> out(size_t(img.width) * img.height * 3);
    size_t k = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Colour& c = img.at(x, y);
            // Triangular dither of one step, the same pattern every run.
            float d = HashUnit(x, y, 0, 77) + HashUnit(x, y, 1, 78) - 1.f;
            for (float ch : {c.r, c.g, c.b}) {
                float v = ch * 255.f + 0.5f;
                // The ends of the range get no dither, so plain black and white stay flat: 0 gives
                // v = 0.5, stored as 0, and 1 gives 255.5, clamped to 255.
                if (v > 1.f && v < 254.f) v += d * 0.5f;
                out[k++] = static_cast<unsigned char>(std::clamp(v, 0.f, 255.f));
            }
        }
    return out;
}

namespace {
struct ErrorManager {
    // Must stay the first member: OnError casts the pointer to it back to the whole ErrorManager.
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg requires that error_exit does not return to its caller.
    longjmp(err->jump, 1);
}
} // namespace

bool WriteJpeg(const std::string& path, const Image& img, int quality, std::string& error) {
    std::vector<unsigned char> rgb = Quantise(img);
    std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temporary;
        return false;
    }
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(img.width);
    cinfo.image_height = JDIMENSION(img.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space and fills comp_info, so it has to follow the one and come before the
    // changes to quality and sampling.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = TRUE;
    // Full colour resolution: thin coloured strokes and letters stay clean.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.next_scanline) * size_t(img.width) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered bytes may reach the disk only now, so a full disk can show up as a failed close.
    bool closed = std::fclose(file) == 0;
    if (!closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadJpeg(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    if (setjmp(err.jump)) {
        // width, height and rgb may already be changed when a later error lands here.
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output space, so this choice comes after it and before
    // decompression starts; the three bytes per pixel below depend on it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    rgb.assign(size_t(width) * height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * size_t(width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

} // namespace pictures
