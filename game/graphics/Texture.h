// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures as OpenGL textures. Loading needs a current OpenGL context; the
// screens load their pictures while they are built, never per frame.
#pragma once
#include <GL/gl.h>

// True when the path names an existing file or folder (found without regard to case).
bool FileExists(const char* path);

// A decoded picture: 8-bit R, G, B, rows packed without padding, bottom row first.
struct cPicture {
    int width = 0;
    int height = 0;
    int rowLength = 0; // bytes per row: width x components
    unsigned char* pixels = nullptr;
    ~cPicture() { delete[] pixels; }
};

// Decodes a JPEG file (colour or grey, as R, G, B); nullptr when it cannot
// be opened or decoded: a damaged file never ends the program. Refused too:
// four-component (CMYK) pictures and sides above 16384 pixels. Slightly
// damaged data (a file cut inside its picture) decodes with the rest filled in.
cPicture* ReadJpeg(const char* path);

// Makes a texture from "textures/..." (relative to the game's folder, no
// leading "./"). A path holding ".JPG" (any case) is read as JPEG, any other
// as a Windows bitmap. mipmap: build mip-maps and filter with them; clamp:
// clamp to the edge instead of repeating. Returns the texture name, or -1
// when the file is missing or holds no readable picture, or the path is 260
// characters or more (nothing is created then). Rows are uploaded with an
// unpack alignment of 1, so every width loads; the caller's alignment is kept.
// The new texture is left bound.
int LoadTexture(const char* name, bool mipmap, bool clamp);

// Starts reading a picture for LoadTexture on a thread of its own, so that
// the decoding (and the smaller levels, for a mip-mapped texture) happens
// while the caller goes on with other work; needs no OpenGL context. The next
// LoadTexture of the same name takes the result, waiting for it if need be,
// and gives the same texture as without this.
void PrefetchTexture(const char* name, bool mipmap);

// Records a display list that binds texture and draws a width x height quad
// centred on the origin in the plane z = 0, facing +z, showing the whole texture.
GLuint MakeQuadList(GLuint texture, float width, float height);
