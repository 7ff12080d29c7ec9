#include "Font.h"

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
    // The whole line goes out as one batch of quads, each glyph placed where
    // its list would have put it after the advances of the glyphs before it.
    // Calling one list per glyph made the renderer start a new draw for every
    // character, which cost more than the text's pixels. Multiples of 0.625
    // are exact in float, so the quads land where the lists put them.
    float x = centred ? static_cast<float>(-0.5 * kAdvance * static_cast<double>(length)) : 0.0f;
    const int first = glyphSet * 128 - 32;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < length; ++i, x += static_cast<float>(kAdvance)) {
        // Every byte becomes a character 32-127: a byte outside is a space.
        const unsigned char code = static_cast<unsigned char>(text[i]);
        const int cell = first + (code < 32 || code > 127 ? ' ' : code);
        const float s = static_cast<float>(cell % 16) * kCell;
        const float t = 1.0f - static_cast<float>(cell / 16) * kCell;
        glTexCoord2f(s, t - kCell);
        glVertex2f(x, -0.5f);
        glTexCoord2f(s + kCell, t - kCell);
        glVertex2f(x + 1.0f, -0.5f);
        glTexCoord2f(s + kCell, t);
        glVertex2f(x + 1.0f, 0.5f);
        glTexCoord2f(s, t);
        glVertex2f(x, 0.5f);
    }
    glEnd();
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
