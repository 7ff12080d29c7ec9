// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap font: a square picture of 16 x 16 cells. Glyph set 0 fills the
// cells of rows 0-5 with the characters 32-127 (code k in cell k - 32) and
// rows 6-7 with the French letters of FontCells.h, glyph set 1 the cells of
// rows 8-15 the same way (128 cells further).
//
// The game draws each glyph as a unit square showing its whole cell and then
// moves on by 0.625 of a cell, with its line centred vertically on the cell.
// So each glyph is centred in the left 5/8 of its cell (its advance box),
// which also keeps centred strings centred, and the ink of every character
// stays a few pixels inside its cell so that mip-maps do not bleed between
// neighbouring cells.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Filters.h"
#include "FontCells.h"
#include "Painters.h"

namespace pictures {

namespace {

constexpr float kAdvance = 0.625f;

struct SetLook {
    std::string font;
    float stretch = 1;    // horizontal scale of the letters
    float fill = 0.68f;   // share of the advance box that a typical small letter fills
    float height = 0.80f; // share of the cell height for ascenders to descenders
    float glow = 0;       // strength of a soft halo around the letters
    float bevel = 0;      // strength of the rounded, lit look inside the letters
    float slant = 0;
};

SetLook ReadLook(const Recipe& r, const std::string& prefix, const SetLook& fallback) {
    SetLook l = fallback;
    l.font = r.Text(prefix + "font", fallback.font);
    l.stretch = r.Number(prefix + "stretch", fallback.stretch);
    l.fill = r.Number(prefix + "fill", fallback.fill);
    l.height = r.Number(prefix + "height", fallback.height);
    l.glow = r.Number(prefix + "glow", fallback.glow);
    l.bevel = r.Number(prefix + "bevel", fallback.bevel);
    l.slant = r.Number(prefix + "slant", fallback.slant);
    return l;
}

std::string CharText(int code) { return std::string(1, char(code)); }

std::string EncodeUtf8(char32_t c) {
    if (c < 0x80) return std::string(1, char(c));
    if (c < 0x800) return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

// Draws the 96 characters of one glyph set into the picture, starting at cell row firstRow.
void PaintSet(Image& img, int firstRow, const SetLook& look, Context& ctx) {
    const int cell = img.width / 16;
    FontFace& face = ctx.Font(look.font);

    // Measure every printable character at a reference size, then scale so
    // that the tallest ascender to the deepest descender fits the cell.
    TextStyle ref;
    ref.size = 100;
    ref.stretch = look.stretch;
    ref.slant = look.slant;
    float top = 0, bottom = 0;
    std::vector<float> lower;
    for (int k = 33; k < 127; ++k) {
        InkBox b = face.Ink(CharText(k), ref);
        if (b.empty) continue;
        top = std::min(top, b.top);
        bottom = std::max(bottom, b.bottom);
        if (k >= 'a' && k <= 'z') lower.push_back(b.right - b.left);
    }
    float scale = look.height * float(cell) / (bottom - top);
    float advanceBox = kAdvance * float(cell);
    // The width is set by the typical small letter, so that words keep an even
    // rhythm in the fixed advance; the few letters still too wide for the
    // advance box (W, M, @) are narrowed on their own.
    std::sort(lower.begin(), lower.end());
    float typical = lower[lower.size() / 2] * scale;
    float stretch = std::clamp(look.fill * advanceBox / typical, 0.8f, 1.4f) * look.stretch;

    TextStyle style = ref;
    style.size = ref.size * scale;
    style.stretch = stretch;
    // The line's extent sits in the middle of the cell.
    float baseline = (float(cell) - (bottom - top) * scale) / 2 - top * scale;

    int pad = cell / 4;
    // ASCII 32-126 in glyphs 0-94, then the extra letters from glyph 96 on
    // (FontCells.h, which the game reads the cells by).
    std::vector<std::pair<int, std::string>> glyphs;
    for (int k = 32; k < 127; ++k)
        glyphs.emplace_back(k - 32, CharText(k));
    for (char32_t c : kExtraCharacters)
        glyphs.emplace_back(GlyphOf(c), EncodeUtf8(c));
    for (const auto& [index, text] : glyphs) {
        int cx = (index % 16) * cell, cy = (firstRow + index / 16) * cell;
        // Work on the cell with some room around it, then keep only the cell.
        Field mask(cell + 2 * pad, cell + 2 * pad);
        TextStyle own = style;
        InkBox ink = face.Ink(text, own);
        // An accented capital rises above every ASCII glyph: smaller, it keeps
        // its accent inside the cell.
        if (!ink.empty && ink.top < top * scale) {
            own.size *= top * scale / ink.top;
            ink = face.Ink(text, own);
        }
        float widest = 0.97f * advanceBox;
        if (!ink.empty && ink.right - ink.left > widest) {
            own.stretch *= widest / (ink.right - ink.left);
            ink = face.Ink(text, own);
        }
        // Centre the ink in the advance box.
        float pen = float(pad) + advanceBox / 2 - (ink.empty ? 0.f : (ink.left + ink.right) / 2);
        face.Draw(mask, text, pen, float(pad) + baseline, own);

        Field lit = mask;
        if (look.bevel > 0) {
            Field height = mask;
            Blur(height, float(cell) / 40.f);
            Shading s = Shade(height, float(cell) * 0.35f, Light(-0.45f, -0.75f, 0.55f), 24, false);
            for (size_t i = 0; i < lit.v.size(); ++i) {
                float shade = Mix(1.f, 0.72f + 0.3f * s.diffuse.v[i], look.bevel) + 0.5f * look.bevel * s.specular.v[i];
                lit.v[i] = mask.v[i] * std::min(1.f, shade);
            }
        }
        Field halo;
        if (look.glow > 0) {
            halo = mask;
            Blur(halo, float(cell) / 22.f);
        }
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                int mx = x + pad, my = y + pad;
                float v = lit.at(mx, my);
                if (look.glow > 0) v = std::max(v, look.glow * halo.at(mx, my) * (1 - mask.at(mx, my)) + v);
                // A black rim of two pixels keeps neighbouring cells apart.
                float rim = std::min({x, y, cell - 1 - x, cell - 1 - y}) < 2 ? 0.f : 1.f;
                img.at(cx + x, cy + y) = Colour(Clamp01(v) * rim);
            }
    }
}

Image PaintFont(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 1024);
    if (w != h || w % 16 != 0) throw std::runtime_error(r.Origin() + ": the font picture must be square, cells of whole pixels");
    Image img(w, h);
    SetLook plain;
    plain.font = "DejaVuSansMono-Bold";
    SetLook display;
    display.font = "DejaVuSerif-Bold";
    display.glow = 0.55f;
    display.bevel = 0.8f;
    PaintSet(img, 0, ReadLook(r, "set0.", plain), ctx);
    PaintSet(img, 8, ReadLook(r, "set1.", display), ctx);
    return img;
}

} // namespace

void RegisterFontPainter() { RegisterPainter("font", PaintFont); }

} // namespace pictures
