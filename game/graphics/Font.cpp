#include "Font.h"

#include <algorithm>
#include <cstring>

#include "Texture.h"

namespace {
constexpr int kCells = 256;
constexpr double kAdvance = 0.625;
constexpr float kCell = 0.0625f; // one cell of the 16 x 16 grid in texture coordinates
} // namespace

cFont::cFont(const char* fileName, bool mipmap)
{
    if (fileName && *fileName)
        Load(fileName, mipmap);
}

cFont::~cFont() { Free(); }

void cFont::Load(const char* fileName, bool mipmap)
{
    texture = static_cast<GLuint>(LoadTexture(fileName, mipmap, false));
    listBase = glGenLists(kCells);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int i = 0; i < kCells; ++i) {
        float s = static_cast<float>(i % 16) * kCell;
        float t = 1.0f - static_cast<float>(i / 16) * kCell;
        float s2 = s + kCell;
        float t2 = t - kCell;
        glNewList(listBase + i, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s, t2);
        glVertex2f(0.0f, -0.5f);
        glTexCoord2f(s2, t2);
        glVertex2f(1.0f, -0.5f);
        glTexCoord2f(s2, t);
        glVertex2f(1.0f, 0.5f);
        glTexCoord2f(s, t);
        glVertex2f(0.0f, 0.5f);
        glEnd();
        glTranslated(kAdvance, 0.0, 0.0);
        glEndList();
    }
}

void cFont::Print(const char* text, unsigned char glyphSet, bool centred) const
{
    if (listBase == 0 || glyphSet > 1 || text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    glBindTexture(GL_TEXTURE_2D, texture);
    glListBase(listBase + glyphSet * 128 - 32);
    glPushMatrix();
    if (centred)
        glTranslated(-0.5 * kAdvance * static_cast<double>(length), 0.0, 0.0);
    // Every byte becomes a character 32-127, so the lists called stay inside
    // the font's 256. The codes go through a buffer on the stack (a line of
    // text fits in one call), so printing allocates nothing per frame.
    GLubyte codes[256];
    for (std::size_t done = 0; done < length;) {
        std::size_t count = std::min(length - done, sizeof codes);
        for (std::size_t i = 0; i < count; ++i) {
            GLubyte code = static_cast<GLubyte>(text[done + i]);
            codes[i] = code < 32 || code > 127 ? ' ' : code;
        }
        glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, codes);
        done += count;
    }
    glPopMatrix();
}

void cFont::Free()
{
    if (listBase != 0 && glIsList(listBase))
        glDeleteLists(listBase, kCells);
    if (texture != 0 && glIsTexture(texture))
        glDeleteTextures(1, &texture);
    listBase = 0;
    texture = 0;
}
