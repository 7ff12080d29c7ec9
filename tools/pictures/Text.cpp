// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace pictures {

// Sets lines of text with FreeType and turns them into measurements or mask coverage. Advance, Ink
// and Draw all go through Walk, which decodes the text, renders each glyph at its sub-pixel place
// and hands the bitmap to a visitor that ignores, measures or paints it. Walk leaves the final pen
// position in lastPen_, which Advance reads straight afterwards. The faces share one FreeType
// library, and each Walk sets the face's size again, so no style carries over between calls.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The lead byte keeps only its payload bits, and each following byte adds six: 0xC3 0xA9
        // starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            if (i + size_t(k) >= text.size()) { ok = false; break; }
            unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh: 0xC3
            // followed by 'A' gives U+00C3 and then 'A'.
            out.push_back(c);
            ++i;
        } else {
            out.push_back(cp);
            i += size_t(extra) + 1;
        }
    }
    return out;
}

namespace {
FT_Library Library() {
    // Set up on the first call and kept. If the start throws, the static stays uninitialised and
    // the next call tries again.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType cannot start");
        return l;
    }();
    return lib;
}
} // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (FT_New_Face(Library(), path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font " + path);
}

// Defined here because the unique_ptr can only delete Impl where that type is complete.
FontFace::~FontFace() {
    if (impl_->face) FT_Done_Face(impl_->face);
}

// Lays out the text glyph by glyph; visit(bitmap, left, top) gets each
// rendered glyph (may be empty) and its top-left corner in pixels.
template <class Visit>
void FontFace::Walk(const std::string& text, float x, float baseline, const TextStyle& style, Visit&& visit) {
    FT_Face face = impl_->face;
    // Sizes are set in 1/64 pixel, positions in 1/64 pixel too.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(style.size * 64)), 72, 72);
    float pen = x;
    FT_UInt previous = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 is the missing glyph, so pairs with one are not kerned, nor is the first letter.
        // Kerning ignores the transform, hence the stretch applied by hand.
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0)
                pen += float(k.x) / 64.f * style.stretch;
        }
        previous = index;
        // The fractional part of the pen position goes into the transform, so
        // letters sit at exact sub-pixel positions.
        float fx = pen - std::floor(pen), fy = baseline - std::floor(baseline);
        FT_Matrix m;
        // 16.16 fixed point: x becomes stretch * x + slant * y while y stays. A slant of 0.2 is
        // stored as 13107.
        m.xx = FT_Fixed(std::lround(style.stretch * 65536.0));
        m.xy = FT_Fixed(std::lround(style.slant * 65536.0));
        m.yx = 0;
        m.yy = 0x10000;
        FT_Vector delta;
        delta.x = FT_Pos(std::lround(fx * 64));
        // FreeType's y axis points up and the mask's down, hence the minus: baseline 10.25 gives
        // -16, a quarter pixel below row 10.
        delta.y = FT_Pos(-std::lround(fy * 64));
        FT_Set_Transform(face, &m, &delta);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0) {
            FT_GlyphSlot g = face->glyph;
            visit(g->bitmap, std::floor(pen) + float(g->bitmap_left), std::floor(baseline) - float(g->bitmap_top));
            // FreeType has already put the advance through the matrix, so stretch must not be
            // multiplied in again.
            pen += float(g->advance.x) / 64.f + style.tracking;
        }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    lastPen_ = pen;
}

float FontFace::Advance(const std::string& text, const TextStyle& style) {
    Walk(text, 0, 0, style, [](const FT_Bitmap&, float, float) {});
    // Walk adds tracking after the last letter too: three letters of 10 with tracking 2 end at 36,
    // and 34 is returned.
    return lastPen_ - style.tracking * (text.empty() ? 0 : 1);
}

InkBox FontFace::Ink(const std::string& text, const TextStyle& style) {
    InkBox box;
    Walk(text, 0, 0, style, [&](const FT_Bitmap& b, float left, float top) {
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned c = 0; c < b.width; ++c) {
                // Coverage below 8 of 255 does not count as ink, so faint edge pixels do not widen
                // the box.
                if (b.buffer[r * unsigned(b.pitch) + c] < 8) continue;
                float x = left + float(c), y = top + float(r);
                if (box.empty) {
                    // Right and bottom lie one past the pixel: a lone pixel at (3, -5) gives 3 to
                    // 4 and -5 to -4.
                    box = {x, y, x + 1, y + 1, false};
                } else {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
    });
    return box;
}

float FontFace::CapHeight(const TextStyle& style) { return -Ink("H", style).top; }

void FontFace::Draw(Field& mask, const std::string& text, float x, float baseline, const TextStyle& style) {
    Walk(text, x, baseline, style, [&](const FT_Bitmap& b, float left, float top) {
        // Both values are already whole, since Walk adds bitmap offsets to floored positions; the
        // casts lose nothing.
        int l = int(left), t = int(top);
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned c = 0; c < b.width; ++c) {
                int px = l + int(c), py = t + int(r);
                if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
                float v = float(b.buffer[r * unsigned(b.pitch) + c]) / 255.f;
                float& m = mask.at(px, py);
                m = std::max(m, v);
            }
    });
}

void FontFace::DrawCentred(Field& mask, const std::string& text, float cx, float baseline, const TextStyle& style) {
    Draw(mask, text, cx - Advance(text, style) / 2, baseline, style);
}

} // namespace pictures
