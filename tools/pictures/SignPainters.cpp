// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures with words: the intro's credit, presentation and title, the
// main menu's four faces, the level-set choice's title, heading and arrows,
// and the congratulations. Texts come from the recipes.
#include <cmath>
#include <sstream>

#include "Noise.h"
#include "Shapes.h"
#include "Sign.h"

namespace pictures {

namespace {

const float kPi = 3.14159265f;

Gradient FireGold() {
    return {{0.f, Hex(0xfffbe0)}, {0.3f, Hex(0xffd860)}, {0.6f, Hex(0xf08a1a)}, {0.85f, Hex(0xb83a0a)}, {1.f, Hex(0x6a1206)}};
}
Gradient Gold() {
    return {{0.f, Hex(0xfff6cc)}, {0.35f, Hex(0xf2c55a)}, {0.55f, Hex(0xb07a20)}, {0.75f, Hex(0xe8b850)}, {1.f, Hex(0x8a5a14)}};
}
Gradient Silver() {
    return {{0.f, Hex(0xffffff)}, {0.4f, Hex(0xc8d4e4)}, {0.55f, Hex(0x7a8aa4)}, {0.8f, Hex(0xb8c8dc)}, {1.f, Hex(0x5a6a84)}};
}

// Flames rising from the top of a mask: heat carried upwards and torn into
// tongues by noise, coloured from deep red to white.
void Flames(Image& img, const Field& mask, float height, float strength, uint32_t seed) {
    const int w = img.width, h = img.height;
    Field heat(w, h);
    const int steps = 48;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0, weight = 1, reach = 0;
            for (int k = 1; k <= steps; ++k) {
                float dy = height * float(k) / float(steps);
                float sway = 14.f * Fbm2(float(x) / 60.f, (float(y) + dy) / 70.f, 3, 0, seed) * float(k) / float(steps);
                float m = weight * mask.Bilinear(float(x) + 0.5f + sway, float(y) + 0.5f + dy, false);
                sum += m;
                reach += m * float(k) / float(steps);
                weight *= 0.93f;
            }
            // How far above the letters this point is, on average: higher up
            // only the strongest tongues still burn, so they taper to tips.
            float above = sum > 0 ? reach / sum : 1.f;
            float n = 0.5f + 0.5f * Fbm2(float(x) / 26.f, float(y) / 44.f, 4, 0, seed + 1);
            float threshold = 0.25f + 0.7f * above;
            float tongues = SmoothStep(threshold - 0.12f, threshold + 0.12f, n);
            heat.at(x, y) = sum * 0.1f * tongues * (1 - mask.at(x, y));
        }
    Blur(heat, 2.f);
    Gradient fire{{0.f, Colour(0)}, {0.2f, Hex(0x6a0c02)}, {0.45f, Hex(0xd2400a)}, {0.75f, Hex(0xffa028)}, {1.f, Hex(0xfff0b0)}};
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] += fire(Clamp01(heat.v[i] * strength));
}

// Bright specks drifting up: embers and sparks.
void Embers(Image& img, int count, float top, float bottom, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float cx = rng.Range(0.05f, 0.95f) * float(img.width), cy = rng.Range(top, bottom);
        float r = rng.Range(1.f, 3.2f), b = rng.Range(0.4f, 1.f);
        for (int y = int(cy - r * 4); y <= int(cy + r * 4); ++y)
            for (int x = int(cx - r * 4); x <= int(cx + r * 4); ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
                img.at(x, y) += Hex(0xffb040) * (b * std::exp(-d * d));
            }
    }
}

// The title of the game, in fire and gold, on black (the intro adds it to a black screen).
Image PaintTitle(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    FontFace& face = ctx.Font(r.Text("font", "DejaVuSerif-Bold"));
    std::string text = r.Text("text", "Calbra");
    uint32_t seed = uint32_t(r.Integer("seed", 4));
    TextStyle st;
    st.size = float(h) * 0.5f;
    st.tracking = float(h) * 0.01f;
    Field mask = TextLine(w, h, face, text, float(w) / 2, float(h) * 0.56f, st, float(w) * 0.86f);
    Image img(w, h);
    Flames(img, mask, float(h) * 0.3f, 1.1f, seed);
    Glow(img, mask, float(h) * 0.05f, Hex(0xff6a10), 0.9f);
    Glow(img, mask, float(h) * 0.015f, Hex(0xffc060), 0.5f);
    MetalFill(img, mask, FireGold(), float(h) * 0.012f, float(h) * 0.06f, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    Embers(img, 60, float(h) * 0.05f, float(h) * 0.45f, seed + 7);
    // A subtitle under the name.
    std::string sub = r.Text("subtitle");
    if (!sub.empty()) {
        TextStyle ss;
        ss.size = float(h) * 0.075f;
        ss.tracking = float(h) * 0.02f;
        Field m = TextLine(w, h, ctx.Font(r.Text("subtitle.font", "DejaVuSans-Bold")), sub, float(w) / 2, float(h) * 0.86f, ss,
                           float(w) * 0.8f);
        Glow(img, m, 6, Hex(0xff8a20), 0.6f);
        img.Add(m, Hex(0xffe6b0), 1);
    }
    return img;
}

// The author's name as a cool, silver mark on black between two lines of light.
Image PaintLogo(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    FontFace& face = ctx.Font(r.Text("font", "DejaVuSans-Bold"));
    std::string text = r.Text("text", "Quorin");
    TextStyle st;
    st.size = float(h) * 0.3f;
    st.tracking = float(h) * 0.06f;
    Field mask = TextLine(w, h, face, text, float(w) / 2, float(h) * 0.5f, st, float(w) * 0.8f);
    Image img(w, h);
    Glow(img, mask, float(h) * 0.06f, Hex(0x2a6aff), 0.8f);
    Glow(img, mask, float(h) * 0.012f, Hex(0x9ad0ff), 0.6f);
    MetalFill(img, mask, Silver(), float(h) * 0.01f, float(h) * 0.05f, Light(-0.3f, -0.8f, 0.55f), 1.f);
    // Lines of light above and below, with a diamond in the middle.
    float top, bottom;
    InkRows(mask, top, bottom);
    for (float ly : {top - float(h) * 0.08f, bottom + float(h) * 0.08f}) {
        Field line = Shape(w, h, [&](float x, float y) {
            float along = std::fabs(x - float(w) / 2) / (float(w) * 0.36f);
            float thick = 1.6f * (1 - along * along);
            float d = std::fabs(y - ly) - thick;
            float diamond = std::fabs(x - float(w) / 2) + std::fabs(y - ly) - float(h) * 0.03f;
            return std::min(d, diamond);
        });
        Glow(img, line, 5, Hex(0x4a8aff), 0.9f);
        img.Add(line, Hex(0xdaeeff), 1);
    }
    return img;
}

// A word announcing the game, in an elegant slanted serif, on black.
Image PaintPresents(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    FontFace& face = ctx.Font(r.Text("font", "DejaVuSerif"));
    std::string text = r.Text("text", "presents");
    TextStyle st;
    st.size = float(h) * 0.24f;
    st.slant = 0.22f;
    st.tracking = float(h) * 0.03f;
    Field mask = TextLine(w, h, face, text, float(w) / 2, float(h) * 0.5f, st, float(w) * 0.7f);
    Image img(w, h);
    Glow(img, mask, float(h) * 0.05f, Hex(0xff9a40), 0.55f);
    MetalFill(img, mask, Gold(), float(h) * 0.008f, float(h) * 0.04f, Light(-0.3f, -0.8f, 0.55f), 0.9f);
    // Flourishes: two curling strokes that fade out towards the sides.
    float top, bottom;
    InkRows(mask, top, bottom);
    float baseY = bottom + float(h) * 0.07f;
    Field curl = Shape(w, h, [&](float x, float y) {
        float t = (x - float(w) / 2) / (float(w) * 0.42f);
        if (std::fabs(t) > 1) return 1e9f;
        float cy = baseY + std::sin(t * kPi * 2.f) * float(h) * 0.02f * (1 - std::fabs(t));
        float thick = 2.2f * (1 - std::fabs(t)) + 0.3f;
        return std::fabs(y - cy) - thick;
    });
    Glow(img, curl, 4, Hex(0xff9a40), 0.6f);
    img.Add(curl, Hex(0xffe0a0), 0.9f);
    return img;
}

// Icons for the menu's faces, drawn as signed distances in a unit square
// centred on the origin (y down).
float IconDistance(const std::string& icon, float x, float y) {
    if (icon == "play") {
        std::vector<Vec2> tri{{-0.32f, -0.42f}, {0.46f, 0.f}, {-0.32f, 0.42f}};
        return SdPolygon(x, y, tri) - 0.04f;
    }
    if (icon == "gear") {
        float r = std::hypot(x, y), a = std::atan2(y, x);
        float teeth = 0.5f + 0.5f * std::tanh(std::cos(a * 8.f) * 4.f);
        float outer = r - (0.4f + 0.11f * teeth);
        float hole = 0.16f - r;
        return std::max(outer, hole);
    }
    if (icon == "power") {
        float r = std::hypot(x, y);
        float ring = std::fabs(r - 0.34f) - 0.07f;
        // A gap at the top of the ring for the bar.
        float a = std::atan2(x, -y);
        if (std::fabs(a) < 0.55f) ring = std::max(ring, 0.16f - std::fabs(x) * 1.2f);
        float bar = SdRoundBox(x, y, 0, -0.22f, 0.07f, 0.24f, 0.07f);
        return std::min(ring, bar);
    }
    return 1e9f;
}

// One face of the main menu's turning prism: a framed plaque with an icon in
// a medallion and the entry's name.
Image PaintMenuFace(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    uint32_t seed = uint32_t(r.Integer("seed", 1));
    Image img(w, h);
    Colour inner = r.Tint("panel.inner", Hex(0x2a6a4a)), outer = r.Tint("panel.outer", Hex(0x0c2a1c));
    Gradient frame{{0.f, Hex(0xe8c878)}, {0.5f, Hex(0x8a6428)}, {1.f, Hex(0xc8a050)}};
    float frameWidth = float(h) * 0.075f;
    Plaque(img, frameWidth, frame, inner, outer, seed);
    // The medallion with the icon, on the left.
    float mcx = float(h) * 0.56f, mcy = float(h) / 2, mr = float(h) * 0.3f;
    Field disc = Shape(w, h, [&](float x, float y) { return SdCircle(x, y, mcx, mcy, mr); });
    Shadow(img, disc, 6, 10, 12, 0.6f);
    Gradient discMetal{{0.f, Hex(0xf4dc98)}, {0.5f, Hex(0xa87a30)}, {1.f, Hex(0x6a4a18)}};
    MetalFill(img, disc, discMetal, mr * 0.15f, mr * 0.4f, Light(-0.4f, -0.6f, 0.7f), 0.6f);
    Field face = Shape(w, h, [&](float x, float y) { return SdCircle(x, y, mcx, mcy, mr * 0.84f); });
    Gradient deep{{0.f, inner * 1.3f}, {1.f, outer * 0.8f}};
    MetalFill(img, face, deep, mr * 0.05f, -mr * 0.3f, Light(-0.4f, -0.6f, 0.7f), 0.2f);
    std::string icon = r.Text("icon");
    FontFace& iconFont = ctx.Font("DejaVuSans-Bold");
    Field iconMask;
    if (icon == "help") {
        TextStyle is;
        is.size = mr * 1.35f;
        iconMask = TextLine(w, h, iconFont, "?", mcx, mcy, is, mr * 1.2f);
    } else {
        iconMask = Shape(w, h, [&](float x, float y) {
            return IconDistance(icon, (x - mcx) / mr, (y - mcy) / mr) * mr;
        });
    }
    Shadow(img, iconMask, 3, 5, 5, 0.7f);
    Glow(img, iconMask, mr * 0.12f, r.Tint("glow", Hex(0x9affc8)), 0.35f);
    MetalFill(img, iconMask, Gold(), mr * 0.04f, mr * 0.25f, Light(-0.4f, -0.6f, 0.7f), 0.9f);
    // The entry's name.
    FontFace& font = ctx.Font(r.Text("font", "DejaVuSans-Bold"));
    TextStyle st;
    st.size = float(h) * 0.34f;
    float textLeft = mcx + mr + float(h) * 0.1f, textRight = float(w) - frameWidth - float(h) * 0.1f;
    Field name = TextLine(w, h, font, r.Text("text"), (textLeft + textRight) / 2, float(h) * 0.5f, st, textRight - textLeft);
    Shadow(img, name, 5, 8, 8, 0.75f);
    Glow(img, name, float(h) * 0.03f, r.Tint("glow", Hex(0x9affc8)), 0.3f);
    MetalFill(img, name, Gold(), float(h) * 0.012f, float(h) * 0.05f, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    return img;
}

// A title drawn over the very part of the menus' background that lies behind
// it on the screen, so that it seems to float there. "underlay" names the
// background's recipe, "region" gives the part of it (left, bottom, right,
// top, 0..1 with 0 at the left and bottom), "lift" the light a panel adds.
// Without it the title stands on "ground" (#rrggbb, black when absent): the
// plain colour of an opaque panel it is drawn on.
Image PaintHeading(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    Image img(w, h, r.Tint("ground", Colour(0)));
    if (r.Has("underlay")) {
        Image under = ctx.PaintRecipe(r.Text("underlay"));
        std::istringstream in(r.Text("region", "0 0 1 1"));
        float l = 0, b = 0, rt = 1, t = 1;
        in >> l >> b >> rt >> t;
        float lift = r.Number("lift", 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = l + (rt - l) * (float(x) + 0.5f) / float(w);
                float tt = t - (t - b) * (float(y) + 0.5f) / float(h);
                Colour c = under.Bilinear(s * float(under.width), (1 - tt) * float(under.height), false);
                img.at(x, y) = Clamp01(c + Colour(lift));
            }
    }
    FontFace& font = ctx.Font(r.Text("font", "DejaVuSerif-Bold"));
    TextStyle st;
    st.size = float(h) * r.Number("text.size", 0.26f);
    st.tracking = st.size * r.Number("text.tracking", 0.02f);
    Field name = TextLine(w, h, font, r.Text("text"), float(w) / 2, float(h) * r.Number("text.y", 0.5f), st, float(w) * 0.9f);
    Shadow(img, name, float(h) * 0.012f, float(h) * 0.02f, float(h) * 0.02f, 0.8f);
    Glow(img, name, float(h) * 0.04f, r.Tint("glow", Hex(0xff9a30)), 0.5f);
    MetalFill(img, name, Gold(), float(h) * 0.01f, float(h) * 0.05f, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    return img;
}

// An arrow button: a rounded glassy key on a dark rim with a chevron arrow,
// pointing left or right.
Image PaintArrow(const Recipe& r, Context&) {
    auto [w, h] = r.Size(256, 128);
    bool left = r.Text("direction") == "left";
    Image img(w, h, Hex(0x0c1026));
    float cx = float(w) / 2, cy = float(h) / 2;
    float hw = float(w) / 2 - 4, hh = float(h) / 2 - 4, rad = float(h) * 0.45f;
    // The dark surround carries a faint sheen so it does not read as a hole.
    img.ForEach([&](int, int y, Colour& c) {
        float v = (float(y) + 0.5f) / float(h);
        c = Mix(Hex(0x141c44), Hex(0x080a1e), v);
    });
    Field key = Shape(w, h, [&](float x, float y) { return SdRoundBox(x, y, cx, cy, hw, hh, rad); });
    Gradient glass{{0.f, Hex(0x6ab8ff)}, {0.45f, Hex(0x2a5ad0)}, {1.f, Hex(0x0c2070)}};
    Gradient rim{{0.f, Hex(0xf0d890)}, {0.5f, Hex(0x9a7030)}, {1.f, Hex(0xd8b060)}};
    MetalFill(img, key, rim, 3, float(h) * 0.12f, Light(-0.4f, -0.7f, 0.6f), 0.7f);
    Field inner = Shape(w, h, [&](float x, float y) { return SdRoundBox(x, y, cx, cy, hw - 7, hh - 7, rad - 7); });
    MetalFill(img, inner, glass, float(h) * 0.08f, float(h) * 0.35f, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    // A gloss across the upper half of the key.
    Field gloss = Shape(w, h, [&](float x, float y) {
        return std::max(SdRoundBox(x, y, cx, cy, hw - 12, hh - 12, rad - 12), -(cy - 4 - y));
    });
    img.Add(gloss, Colour(1), 0.18f);
    // The arrow: a chevron with a shaft.
    float dir = left ? -1.f : 1.f;
    Field arrow = Shape(w, h, [&](float x, float y) {
        float ax = (x - cx) * dir, ay = y - cy;
        std::vector<Vec2> head{{float(h) * 0.42f, 0}, {float(h) * 0.02f, -float(h) * 0.3f}, {float(h) * 0.02f, float(h) * 0.3f}};
        float d = SdPolygon(ax, ay, head);
        float shaft = SdRoundBox(ax, ay, -float(h) * 0.22f, 0, float(h) * 0.26f, float(h) * 0.1f, 3);
        return std::min(d, shaft) - 1.5f;
    });
    Shadow(img, arrow, 2, 4, 4, 0.7f);
    Glow(img, arrow, 6, Hex(0xffd070), 0.45f);
    MetalFill(img, arrow, Gold(), 2.5f, float(h) * 0.12f, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    return img;
}

// A laurel branch along an arc of the circle (cx, cy, radius), from angle
// "from" (its root) to "to" (its tip), angles with y downwards; mirror draws
// it reflected about the circle's vertical middle line; leaf is the length
// of the largest leaves.
void Laurel(Image& img, float cx, float cy, float radius, float from, float to, float leaf, bool mirror, uint32_t seed) {
    const int w = img.width, h = img.height;
    Field branch(w, h);
    Rng rng(seed);
    auto plot = [&](float px, float py, float dx, float dy, float length, float width) {
        if (mirror) {
            px = 2 * cx - px;
            dx = -dx;
        }
        float lx = px + dx * length, ly = py + dy * length;
        int x0 = std::max(0, int(lx - length - 2)), x1 = std::min(w - 1, int(lx + length + 2));
        int y0 = std::max(0, int(ly - length - 2)), y1 = std::min(h - 1, int(ly + length + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float qx = float(x) + 0.5f - lx, qy = float(y) + 0.5f - ly;
                float a = (qx * dx + qy * dy) / length, b = (-qx * dy + qy * dx) / width;
                // A leaf: pointed at both ends.
                float d = std::fabs(b) - (1 - a * a) * (1 - 0.3f * a);
                float cover = Clamp01(0.5f - d * width);
                branch.at(x, y) = std::max(branch.at(x, y), cover);
            }
    };
    const int count = 11;
    float sign = to > from ? 1.f : -1.f;
    for (int i = 0; i <= count; ++i) {
        float f = float(i) / float(count);
        float t = from + (to - from) * f;
        float px = cx + std::cos(t) * radius, py = cy + std::sin(t) * radius;
        float tx = -std::sin(t) * sign, ty = std::cos(t) * sign; // towards the tip
        float length = leaf * (1.1f - 0.5f * f), width = length * 0.4f;
        for (int side = -1; side <= 1; side += 2) {
            float turn = float(side) * (0.65f + rng.Range(-0.08f, 0.08f));
            float dx = tx * std::cos(turn) - ty * std::sin(turn), dy = tx * std::sin(turn) + ty * std::cos(turn);
            plot(px, py, dx, dy, length, width);
        }
        // The stem between this leaf pair and the next.
        if (i < count) {
            for (int k = 0; k < 8; ++k) {
                float tt = t + (to - from) / float(count) * float(k) / 8.f;
                plot(cx + std::cos(tt) * radius, cy + std::sin(tt) * radius, -std::sin(tt) * sign, std::cos(tt) * sign,
                     leaf * 0.3f, leaf * 0.08f + 1.f);
            }
        }
    }
    plot(cx + std::cos(to) * radius, cy + std::sin(to) * radius, -std::sin(to) * sign, std::cos(to) * sign,
         leaf * 0.6f, leaf * 0.25f);
    Shadow(img, branch, 3, 5, 5, 0.6f);
    MetalFill(img, branch, Gold(), 2.f, leaf * 0.3f, Light(-0.4f, -0.7f, 0.6f), 0.8f);
}

// A star of five points as a mask.
Field Star(int w, int h, float cx, float cy, float r) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float rr = (i & 1) ? r * 0.45f : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return Shape(w, h, [&](float x, float y) { return SdPolygon(x, y, pts); });
}

// The congratulations: a velvet plaque in a gold frame, the word in gold
// between laurel branches, stars above and a line below.
Image PaintCongratulations(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 512);
    uint32_t seed = uint32_t(r.Integer("seed", 9));
    Image img(w, h);
    Gradient frame{{0.f, Hex(0xf6dc8c)}, {0.5f, Hex(0xa87a28)}, {1.f, Hex(0xd8ac50)}};
    float fw = float(h) * 0.06f;
    Plaque(img, fw, frame, Hex(0x6a1a4a), Hex(0x1e0618), seed);
    // Rays of light behind the words.
    img.ForEach([&](int x, int y, Colour& c) {
        float dx = float(x) + 0.5f - float(w) / 2, dy = float(y) + 0.5f - float(h) * 0.48f;
        float a = std::atan2(dy, dx), d = std::hypot(dx, dy) / float(h);
        float rays = std::pow(0.5f + 0.5f * std::cos(a * 16.f), 3.f) * std::exp(-d * 1.6f);
        c += Hex(0xff7aa0) * (0.12f * rays);
    });
    // Two laurel branches under the words, from the middle out and up.
    float lr = float(h) * 1.45f, lcy = float(h) * 0.85f - lr;
    Laurel(img, float(w) / 2, lcy, lr, kPi / 2 - 0.025f, kPi / 2 - 0.5f, float(h) * 0.055f, false, seed + 1);
    Laurel(img, float(w) / 2, lcy, lr, kPi / 2 - 0.025f, kPi / 2 - 0.5f, float(h) * 0.055f, true, seed + 2);
    FontFace& font = ctx.Font(r.Text("font", "DejaVuSerif-Bold"));
    TextStyle st;
    st.size = float(h) * 0.17f;
    Field word = TextLine(w, h, font, r.Text("text", "Congratulations!"), float(w) / 2, float(h) * 0.46f, st, float(w) * 0.84f);
    Shadow(img, word, 4, 7, 7, 0.8f);
    Glow(img, word, float(h) * 0.03f, Hex(0xffc060), 0.55f);
    MetalFill(img, word, Gold(), float(h) * 0.008f, float(h) * 0.04f, Light(-0.4f, -0.7f, 0.6f), 1.f);
    std::string sub = r.Text("subtitle");
    if (!sub.empty()) {
        TextStyle ss;
        ss.size = float(h) * 0.07f;
        ss.tracking = float(h) * 0.008f;
        Field line = TextLine(w, h, ctx.Font(r.Text("subtitle.font", "DejaVuSans-Bold")), sub, float(w) / 2, float(h) * 0.62f, ss,
                              float(w) * 0.6f);
        Shadow(img, line, 2, 3, 3, 0.7f);
        img.Over(line, Hex(0xffe8c0), 1);
    }
    // Three stars above the word.
    for (int i = -1; i <= 1; ++i) {
        float sr = float(h) * (i == 0 ? 0.07f : 0.05f);
        Field s = Star(w, h, float(w) / 2 + float(i) * float(h) * 0.2f, float(h) * (i == 0 ? 0.2f : 0.23f), sr);
        Shadow(img, s, 2, 4, 4, 0.6f);
        Glow(img, s, 8, Hex(0xffd060), 0.5f);
        MetalFill(img, s, Gold(), 2, sr * 0.4f, Light(-0.4f, -0.7f, 0.6f), 1.f);
    }
    return img;
}

} // namespace

void RegisterSignPainters() {
    RegisterPainter("title", PaintTitle);
    RegisterPainter("logo", PaintLogo);
    RegisterPainter("presents", PaintPresents);
    RegisterPainter("menuface", PaintMenuFace);
    RegisterPainter("heading", PaintHeading);
    RegisterPainter("arrow", PaintArrow);
    RegisterPainter("congratulations", PaintCongratulations);
}

} // namespace pictures
