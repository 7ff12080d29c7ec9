// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texture.h"

#include <GL/glu.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <vector>
#include <new>
#include <string>

#include <jpeglib.h>

#include "BmpReader.h"
#include "Files.h"

namespace {

// The longest path handled, terminating zero included.
constexpr std::size_t kMaxPath = 260;
// Larger pictures are refused before any allocation.
constexpr long kMaxSide = 16384;

// libjpeg reports a fatal error through error_exit, which must not return:
// jump back into ReadJpeg, which then gives no picture. Warnings about
// slightly damaged data are not printed and do not stop the decoding.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jumpBack;
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jumpBack, 1);
}

void JpegQuiet(j_common_ptr) {}

} // namespace

bool FileExists(const char* path) { return path != nullptr && PathExists(path); }

cPicture* ReadJpeg(const char* path)
{
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return nullptr;

    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = JpegQuiet;
    // Everything that must be freed after a jump lives outside the jump's
    // reach of automatic variables: volatile, or owned through the picture.
    cPicture* volatile picture = nullptr;
    JSAMPROW* volatile rows = nullptr;

    if (setjmp(error.jumpBack)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        delete[] rows;
        delete picture;
        return nullptr;
    }

    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Colour and grey pictures come out as R, G, B; a four-component
    // (CMYK) picture has no such conversion and is refused.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
        static_cast<long>(info.image_width) > kMaxSide || static_cast<long>(info.image_height) > kMaxSide) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return nullptr;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    picture = new (std::nothrow) cPicture;
    if (picture) {
        picture->width = static_cast<int>(info.output_width);
        picture->height = static_cast<int>(info.output_height);
        picture->rowLength = picture->width * info.output_components;
        picture->pixels =
            new (std::nothrow) unsigned char[static_cast<std::size_t>(picture->rowLength) * picture->height];
    }
    rows = new (std::nothrow) JSAMPROW[info.rec_outbuf_height];
    if (!picture || !picture->pixels || !rows || info.output_components != 3)
        std::longjmp(error.jumpBack, 1);

    // The top scanline goes to the last row: the picture is stored bottom-up.
    while (info.output_scanline < info.output_height) {
        JDIMENSION first = info.output_scanline;
        JDIMENSION count = info.output_height - first;
        if (count > static_cast<JDIMENSION>(info.rec_outbuf_height))
            count = info.rec_outbuf_height;
        for (JDIMENSION k = 0; k < count; ++k)
            rows[k] = picture->pixels + static_cast<std::size_t>(info.output_height - 1 - (first + k)) *
                                            picture->rowLength;
        jpeg_read_scanlines(&info, rows, count);
    }
    delete[] rows;
    rows = nullptr;

    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return picture;
}

namespace {

// The path LoadTexture reads for a name: "./" before it, upper case (files
// are found without regard to case); empty when the name is unusable.
std::string TexturePath(const char* name)
{
    if (name == nullptr)
        return {};
    std::string path = std::string("./") + name;
    if (path.size() >= kMaxPath)
        return {};
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return path;
}

// A picture as the texture receives it: level 0 and, for a mip-mapped
// texture, each smaller level down to 1 x 1, all R, G, B rows bottom first.
using cLevels = std::vector<std::unique_ptr<cPicture>>;

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The next mip level: each texel the mean of the 2 x 2 below it, rounded to
// nearest ((a + b + c + d + 2) / 4); once a side is 1, of the pair along the
// other, rounded down ((a + b) / 2). That is how gluBuild2DMipmaps makes
// them, so a texture gets the same levels either way.
std::unique_ptr<cPicture> Halve(const cPicture& in)
{
    auto out = std::make_unique<cPicture>();
    out->width = in.width > 1 ? in.width / 2 : 1;
    out->height = in.height > 1 ? in.height / 2 : 1;
    out->rowLength = out->width * 3;
    out->pixels = new unsigned char[static_cast<std::size_t>(out->rowLength) * out->height];
    const int right = in.width > 1 ? 3 : 0;              // from a texel to the one on its right
    const int up = in.height > 1 ? in.rowLength : 0;     // and to the one above it
    const bool both = right != 0 && up != 0;
    unsigned char* o = out->pixels;
    for (int y = 0; y < out->height; ++y) {
        const unsigned char* t = in.pixels + static_cast<std::size_t>(up != 0 ? 2 * y : y) * in.rowLength;
        for (int x = 0; x < out->width; ++x, t += 2 * right) {
            for (int c = 0; c < 3; ++c) {
                if (both)
                    *o++ = static_cast<unsigned char>((t[c] + t[c + right] + t[c + up] + t[c + up + right] + 2) / 4);
                else
                    *o++ = static_cast<unsigned char>((t[c] + t[c + right + up]) / 2);
            }
        }
    }
    return out;
}

// Reads a picture file into level 0, and the smaller levels when asked and
// both sides are powers of two (other sizes are left to the library, which
// scales them when it uploads). Empty when the file holds no readable picture.
cLevels ReadLevels(const std::string& path, bool mipmap)
{
    cLevels levels;
    if (path.find(".JPG") != std::string::npos) {
        levels.emplace_back(ReadJpeg(path.c_str()));
    } else if (std::unique_ptr<cBitmap> bitmap = ReadBmp(path)) {
        auto picture = std::make_unique<cPicture>();
        picture->width = bitmap->width;
        picture->height = bitmap->height;
        picture->rowLength = bitmap->width * 3;
        picture->pixels = new unsigned char[bitmap->pixels.size()];
        std::memcpy(picture->pixels, bitmap->pixels.data(), bitmap->pixels.size());
        levels.push_back(std::move(picture));
    }
    if (levels.empty() || !levels[0])
        return {};
    if (mipmap && IsPowerOfTwo(levels[0]->width) && IsPowerOfTwo(levels[0]->height)) {
        while (levels.back()->width > 1 || levels.back()->height > 1)
            levels.push_back(Halve(*levels.back()));
    }
    return levels;
}

// Pictures being read ahead on threads of their own. A load takes the read
// of its path whatever mip-mapping it asked for: levels it lacks are made
// when it is uploaded, levels it does not want are left out.
struct cPrefetch {
    std::string path;
    std::future<cLevels> levels;
};
std::vector<cPrefetch>& Prefetches()
{
    static std::vector<cPrefetch> prefetches;
    return prefetches;
}

} // namespace

void PrefetchTexture(const char* name, bool mipmap)
{
    std::string path = TexturePath(name);
    if (path.empty())
        return;
    auto levels = std::async(std::launch::async, [path, mipmap]() -> cLevels {
        if (!FileExists(path.c_str()))
            return {};
        return ReadLevels(path, mipmap);
    });
    Prefetches().push_back(cPrefetch{path, std::move(levels)});
}

int LoadTexture(const char* name, bool mipmap, bool clamp)
{
    const std::string path = TexturePath(name);
    if (path.empty())
        return -1;

    // A picture read ahead is taken (waiting for its thread if need be);
    // otherwise it is read now. Either way the file must still be there.
    cLevels picture;
    bool prefetched = false;
    auto& prefetches = Prefetches();
    for (auto it = prefetches.begin(); it != prefetches.end(); ++it) {
        if (it->path == path) {
            picture = it->levels.get();
            prefetches.erase(it);
            prefetched = true;
            break;
        }
    }
    if (!FileExists(path.c_str()))
        return -1;
    if (!prefetched)
        picture = ReadLevels(path, false);
    if (picture.empty())
        return -1;
    const cPicture& base = *picture[0];

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Rows are packed without padding, so every width needs an alignment of 1.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (picture.size() > 1 && base.width <= largest && base.height <= largest) {
            // Levels made ahead, the same as the library's.
            for (std::size_t level = 0; level < picture.size(); ++level) {
                const cPicture& l = *picture[level];
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGB, l.width, l.height, 0, GL_RGB,
                             GL_UNSIGNED_BYTE, l.pixels);
            }
        } else {
            gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, base.width, base.height, GL_RGB, GL_UNSIGNED_BYTE,
                              base.pixels);
        }
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, base.width, base.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     base.pixels);
    }
    glPopClientAttrib();
    return static_cast<int>(texture);
}

GLuint MakeQuadList(GLuint texture, float width, float height)
{
    GLuint list = glGenLists(1);
    float x = width / 2.0f;
    float y = height / 2.0f;
    glNewList(list, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-x, -y, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x, -y, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x, y, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-x, y, 0.0f);
    glEnd();
    glEndList();
    return list;
}
