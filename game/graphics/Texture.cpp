#include "Texture.h"

#include <GL/glu.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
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

int LoadTexture(const char* name, bool mipmap, bool clamp)
{
    if (name == nullptr)
        return -1;
    std::string path = std::string("./") + name;
    if (path.size() >= kMaxPath)
        return -1;
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (!FileExists(path.c_str()))
        return -1;

    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;
    cPicture* jpeg = nullptr;
    std::unique_ptr<cBitmap> bitmap;
    if (path.find(".JPG") != std::string::npos) {
        jpeg = ReadJpeg(path.c_str());
        if (!jpeg)
            return -1;
        width = jpeg->width;
        height = jpeg->height;
        pixels = jpeg->pixels;
    } else {
        bitmap = ReadBmp(path);
        if (!bitmap)
            return -1;
        width = bitmap->width;
        height = bitmap->height;
        pixels = bitmap->pixels.data();
    }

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
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    }
    glPopClientAttrib();
    delete jpeg;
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
