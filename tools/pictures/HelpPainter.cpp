// The help page: the whole of the game's instructions on one sheet, set from
// the lines of its recipe, in order:
//   title = ...     the page's title
//   para = ...      a paragraph across the page
//   column = left | right | full   where the following lines go
//   heading = ...   a heading in the current column
//   keys = KEYS | what they do     a line of the key table
//   note = ...      a paragraph in the current column
//   keys.width = N  width of the key column of the following key lines
//   gap = N         N pixels of space
// Inside any text, [Name] is drawn as a key cap.
#include <cmath>
#include <sstream>

#include "Noise.h"
#include "Shapes.h"
#include "Sign.h"

namespace pictures {

namespace {

struct Run {
    std::string text;
    bool key = false;
};

// Splits a line into words and key caps.
std::vector<Run> Tokenize(const std::string& line) {
    std::vector<Run> runs;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) runs.push_back({word, false});
        word.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '[') {
            size_t end = line.find(']', i);
            if (end != std::string::npos) {
                flush();
                runs.push_back({line.substr(i + 1, end - i - 1), true});
                i = end;
                // Punctuation straight after a key cap stays with it.
                continue;
            }
        }
        if (c == ' ') flush();
        else word += c;
    }
    flush();
    return runs;
}

struct Cap {
    float x, y, w, h; // top-left corner and size
};

class Page {
public:
    Page(int w, int h, Context& ctx, float bodySize)
        : body(w, h), strong(w, h), keyText(w, h), ctx_(ctx), size_(bodySize) {
        bodyStyle_.size = bodySize;
        keyStyle_.size = bodySize * 0.78f;
    }

    Field body, strong, keyText;
    std::vector<Cap> caps;

    float LineHeight() const { return size_ * 1.45f; }
    float CapHeight() const { return size_ * 1.3f; }

    float Width(const Run& r) {
        if (!r.key) return Regular().Advance(r.text, bodyStyle_);
        return std::max(CapHeight(), Bold().Advance(r.text, keyStyle_) + size_ * 0.8f);
    }

    // Sets runs from x0, wrapping before x1, in lines whose top is at y;
    // returns the bottom of the last line.
    float Flow(const std::vector<Run>& runs, float x0, float x1, float y) {
        float x = x0;
        float baseline = y + size_ * 1.02f;
        float space = Regular().Advance(" ", bodyStyle_);
        for (size_t i = 0; i < runs.size(); ++i) {
            float wdt = Width(runs[i]);
            if (x > x0 && x + wdt > x1) {
                x = x0;
                baseline += LineHeight();
            }
            Place(runs[i], x, baseline);
            x += wdt;
            // A key cap followed by punctuation ("[Esc],") keeps it close.
            bool tight = i + 1 < runs.size() && !runs[i + 1].key && !runs[i + 1].text.empty() &&
                         std::string(",.;:)").find(runs[i + 1].text[0]) != std::string::npos;
            x += tight ? space * 0.25f : space;
        }
        return baseline + size_ * 0.42f;
    }

    // A heading whose top is at y; returns its bottom.
    float Heading(const std::string& text, float x, float y) {
        TextStyle hs;
        hs.size = size_ * 1.4f;
        ctx_.Font("DejaVuSerif-Bold").Draw(strong, text, x, y + hs.size * 0.95f, hs);
        return y + hs.size * 1.3f;
    }

private:
    FontFace& Regular() { return ctx_.Font("DejaVuSans"); }
    FontFace& Bold() { return ctx_.Font("DejaVuSans-Bold"); }

    void Place(const Run& r, float x, float baseline) {
        if (!r.key) {
            Regular().Draw(body, r.text, x, baseline, bodyStyle_);
            return;
        }
        float wdt = Width(r), hgt = CapHeight();
        float top = baseline - size_ * 0.72f - (hgt - size_ * 0.72f) / 2;
        caps.push_back({x, top, wdt, hgt});
        float labelCap = Bold().CapHeight(keyStyle_);
        Bold().DrawCentred(keyText, r.text, x + wdt / 2, top + hgt / 2 + labelCap / 2 - 1, keyStyle_);
    }

    Context& ctx_;
    float size_;
    TextStyle bodyStyle_, keyStyle_;
};

void DrawCaps(Image& img, const std::vector<Cap>& caps) {
    const int w = img.width, h = img.height;
    Field all(w, h), top(w, h);
    for (const Cap& c : caps) {
        float r = c.h * 0.22f;
        int x0 = std::max(0, int(c.x) - 2), x1 = std::min(w - 1, int(c.x + c.w) + 2);
        int y0 = std::max(0, int(c.y) - 2), y1 = std::min(h - 1, int(c.y + c.h) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float d = SdRoundBox(px, py, c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2, r);
                all.at(x, y) = std::max(all.at(x, y), Coverage(d));
                // The key's top face, a little smaller and set towards the top.
                float dt = SdRoundBox(px, py, c.x + c.w / 2, c.y + c.h / 2 - c.h * 0.06f, c.w / 2 - c.h * 0.12f,
                                      c.h / 2 - c.h * 0.16f, r * 0.8f);
                top.at(x, y) = std::max(top.at(x, y), Clamp01(0.5f - dt * 0.7f));
            }
    }
    Shadow(img, all, 1.5f, 2.5f, 2.f, 0.7f);
    img.Over(all, Hex(0x9a958a));
    Gradient face{{0.f, Hex(0xfbf8f0)}, {1.f, Hex(0xd6d0c2)}};
    float t0, t1;
    InkRows(top, t0, t1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = top.at(x, y);
            if (a <= 0) continue;
            // Per cap gradient: from the pixel's position in its own cap.
            float t = 0.5f;
            for (const Cap& c : caps)
                if (float(x) >= c.x - 2 && float(x) <= c.x + c.w + 2 && float(y) >= c.y - 2 && float(y) <= c.y + c.h + 2)
                    t = (float(y) - c.y) / c.h;
            img.at(x, y) = Mix(img.at(x, y), face(t), a);
        }
}

Image PaintHelp(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 1024);
    Image img(w, h);
    uint32_t seed = uint32_t(r.Integer("seed", 2));
    float frame = float(w) * 0.03f;
    Gradient frameMetal{{0.f, Hex(0xf0d690)}, {0.5f, Hex(0x9a7230)}, {1.f, Hex(0xd0a858)}};
    Plaque(img, frame, frameMetal, r.Tint("panel.inner", Hex(0x1c2c58)), r.Tint("panel.outer", Hex(0x0a1030)), seed);

    float bodySize = r.Number("text.size", float(w) * 0.0205f);
    Page page(w, h, ctx, bodySize);
    const float margin = frame + float(w) * 0.035f;
    const float gutter = float(w) * 0.04f;
    const float mid = float(w) / 2;
    float keyColumn = r.Number("keys.width", float(w) * 0.17f);
    float yFull = margin, yLeft = margin, yRight = margin;
    std::string column = "full";
    Field title(w, h);
    float columnsStart = -1, columnsEnd = -1;
    auto currentY = [&]() -> float& { return column == "left" ? yLeft : column == "right" ? yRight : yFull; };
    auto left = [&]() { return column == "right" ? mid + gutter / 2 : margin; };
    auto right = [&]() { return column == "left" ? mid - gutter / 2 : float(w) - margin; };

    for (const auto& [key, value] : r.Entries()) {
        if (key == "title") {
            TextStyle ts;
            ts.size = bodySize * 2.6f;
            ts.tracking = bodySize * 0.08f;
            title = TextLine(w, h, ctx.Font("DejaVuSerif-Bold"), value, float(w) / 2, yFull + ts.size * 0.45f, ts,
                             float(w) - 2 * margin);
            yFull += ts.size * 1.2f;
        } else if (key == "column") {
            if (value != "left" && value != "right" && value != "full")
                throw std::runtime_error(r.Origin() + ": column must be left, right or full");
            if (value == "full") {
                yFull = std::max({yFull, yLeft, yRight});
                columnsEnd = yFull;
            } else if (column == "full") {
                yLeft = yRight = yFull;
                columnsStart = yFull;
            }
            column = value;
        } else if (key == "heading") {
            float& y = currentY();
            y = page.Heading(value, left(), y + bodySize * 0.7f);
        } else if (key == "para" || key == "note") {
            float& y = currentY();
            y = page.Flow(Tokenize(value), left(), right(), y + bodySize * 0.25f);
        } else if (key == "keys") {
            size_t bar = value.find('|');
            if (bar == std::string::npos) throw std::runtime_error(r.Origin() + ": keys needs KEYS | description");
            float& y = currentY();
            float top = y + bodySize * 0.25f;
            float yKeys = page.Flow(Tokenize(value.substr(0, bar)), left(), left() + keyColumn, top);
            float yText = page.Flow(Tokenize(value.substr(bar + 1)), left() + keyColumn + bodySize * 0.5f, right(), top);
            y = std::max(yKeys, yText);
        } else if (key == "keys.width") {
            keyColumn = std::stof(value);
        } else if (key == "gap") {
            currentY() += std::stof(value);
        }
    }
    float overrun = std::max({yFull, yLeft, yRight}) - (float(h) - margin);
    if (overrun > 0)
        throw std::runtime_error(r.Origin() + ": the text runs " + std::to_string(int(std::ceil(overrun))) +
                                 " pixels past the page");

    // A fine line between the columns.
    if (columnsStart >= 0) {
        if (columnsEnd < 0) columnsEnd = std::max(yLeft, yRight);
        float a = columnsStart + bodySize * 1.2f, b = columnsEnd;
        Field rule = Shape(w, h, [&](float x, float y) {
            float fade = SmoothStep(a, a + 40, y) * (1 - SmoothStep(b - 40, b, y));
            return std::fabs(x - mid) - 0.7f + (1 - fade) * 4;
        });
        img.Over(rule, Hex(0xc8a050), 0.6f);
    }

    DrawCaps(img, page.caps);
    Shadow(img, page.body, 1, 1.5f, 1, 0.6f);
    img.Over(page.body, r.Tint("text.colour", Hex(0xeae4d6)));
    img.Over(page.keyText, Hex(0x2a2622));
    Shadow(img, page.strong, 1.5f, 2, 1.5f, 0.7f);
    MetalFill(img, page.strong, {{0.f, Hex(0xffe8a0)}, {1.f, Hex(0xd09a3a)}}, 1.2f, 6, Light(-0.4f, -0.7f, 0.6f), 0.4f);
    Shadow(img, title, 3, 5, 5, 0.8f);
    Glow(img, title, 10, Hex(0xff9a30), 0.35f);
    MetalFill(img, title, {{0.f, Hex(0xfff6cc)}, {0.35f, Hex(0xf2c55a)}, {0.55f, Hex(0xb07a20)}, {0.75f, Hex(0xe8b850)}, {1.f, Hex(0x8a5a14)}},
              2.5f, 14, Light(-0.4f, -0.7f, 0.6f), 0.9f);
    return img;
}

} // namespace

void RegisterHelpPainter() { RegisterPainter("help", PaintHelp); }

} // namespace pictures
