// SPDX-License-Identifier: GPL-3.0-or-later
// The help page: the whole of the game's instructions on one sheet, set from
// the lines of its recipe, in order:
//   title = ...     the page's title
//   para = ...      a paragraph across the page
//   column = left | right | full   where the following lines go
//   heading = ...   a heading in the current column
//   keys = KEYS | what they do     a line of the key table
//   note = ...      a paragraph in the current column
//   keys.width = N  width of the key column of the following key lines
//   keys.align = left | right      where the keys sit in their column: on
//                   the right, each description follows its keys closely
//   gap = N         N pixels of space
//   columns.split = F  where the columns meet, as a fraction of the width
//                   (0.5 when absent)
//   margin = N      room between the frame and the text (3.5 % of the width)
//   title.scale = F the title's size over the text's (2.6)
//   text.scale = F  the size of the following lines over text.size (1)
// Inside any text, [Name] is drawn as a key cap, {Name} as a gamepad button
// (A, B, X and Y in their usual colours, longer names as a grey pill), and
// *words* in bold.
//
// The game shows the sheet rippling: its columns rise and fall against each
// other by several lines near the top. So a key and what it does are best
// set close together, and the title needs room below it.
#include <cmath>
#include <sstream>

#include "Noise.h"
#include "Shapes.h"
#include "Sign.h"

namespace pictures {

namespace {

enum class RunKind { Word, Key, Button };

struct Run {
    std::string text;
    RunKind kind = RunKind::Word;
    bool bold = false;  // a word between asterisks
    bool glued = false; // set straight after the run before it, without a space
};

// Splits a line into words, key caps and buttons.
std::vector<Run> Tokenize(const std::string& line) {
    std::vector<Run> runs;
    std::string word;
    bool bold = false, glued = false;
    auto flush = [&] {
        if (!word.empty()) runs.push_back({word, RunKind::Word, bold, glued});
        word.clear();
        glued = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '[' || c == '{') {
            size_t end = line.find(c == '[' ? ']' : '}', i);
            if (end != std::string::npos) {
                flush();
                runs.push_back({line.substr(i + 1, end - i - 1), c == '[' ? RunKind::Key : RunKind::Button});
                i = end;
                continue;
            }
        }
        if (c == '*') {
            // A bold stretch starts or ends; a word cut by it ("*Moves*:")
            // goes on without a space.
            bool inWord = !word.empty();
            flush();
            glued = inWord;
            bold = !bold;
            continue;
        }
        if (c == ' ') flush();
        else word += c;
    }
    flush();
    return runs;
}

bool Punctuation(const Run& r) {
    return r.kind == RunKind::Word && !r.text.empty() && std::string(",.;:)").find(r.text[0]) != std::string::npos;
}

// A key cap or a gamepad button, with its top-left corner and size.
struct Cap {
    float x, y, w, h;
    std::string label; // buttons only: their colour comes from it
};

class Page {
public:
    Page(int w, int h, Context& ctx, float bodySize, float stretch)
        : body(w, h), lead(w, h), strong(w, h), keyText(w, h), buttonText(w, h), ctx_(ctx) {
        bodyStyle_.stretch = stretch;
        keyStyle_.stretch = stretch;
        SetSize(bodySize);
    }

    // The size of the text set from now on.
    void SetSize(float bodySize) {
        size_ = bodySize;
        bodyStyle_.size = bodySize;
        keyStyle_.size = bodySize * 0.78f;
    }

    Field body, lead, strong, keyText, buttonText;
    std::vector<Cap> caps, buttons;

    float LineHeight() const { return size_ * 1.45f; }
    float CapHeight() const { return size_ * 1.3f; }

    float Width(const Run& r) {
        switch (r.kind) {
        case RunKind::Word: return Face(r).Advance(r.text, bodyStyle_);
        case RunKind::Key: return std::max(CapHeight(), Bold().Advance(r.text, keyStyle_) + size_ * 0.8f);
        case RunKind::Button:
            // A round button for a letter, a pill for a longer name.
            return r.text.size() <= 1 ? CapHeight() : Bold().Advance(r.text, keyStyle_) + size_ * 1.0f;
        }
        return 0;
    }

    static bool IsCap(const Run& r) { return r.kind != RunKind::Word; }

    // The width of run i and of the caps that follow it in a group.
    float GroupWidth(const std::vector<Run>& runs, size_t i) {
        size_t end = i + 1;
        if (IsCap(runs[i]))
            while (end < runs.size() && (IsCap(runs[end]) || (runs[end].text == "+" && end + 1 < runs.size() &&
                                                              IsCap(runs[end + 1]))))
                ++end;
        return LineWidth(std::vector<Run>(runs.begin() + long(i), runs.begin() + long(end)));
    }

    // The width of runs set on one line.
    float LineWidth(const std::vector<Run>& runs) {
        float x = 0;
        for (size_t i = 0; i < runs.size(); ++i) x += Width(runs[i]) + (i + 1 < runs.size() ? Space(runs, i) : 0);
        return x;
    }

    // Sets runs from x0, wrapping before x1, in lines whose top is at y;
    // returns the bottom of the last line.
    float Flow(const std::vector<Run>& runs, float x0, float x1, float y) {
        float x = x0;
        float baseline = y + size_ * 1.02f;
        for (size_t i = 0; i < runs.size(); ++i) {
            float wdt = Width(runs[i]);
            // Caps side by side ("[←] [→]", "[Ctrl]+[Y]") go to the next
            // line together. (A hair of slack: runs set to end exactly at x1
            // stay on the line.)
            bool joined = i > 0 && ((IsCap(runs[i - 1]) && (IsCap(runs[i]) || runs[i].text == "+")) ||
                                    (runs[i - 1].text == "+" && i > 1 && IsCap(runs[i - 2]) && IsCap(runs[i])));
            float group = joined ? 0 : GroupWidth(runs, i);
            if (x > x0 && x + group > x1 + 0.01f && !runs[i].glued && !joined) {
                x = x0;
                baseline += LineHeight();
            }
            Place(runs[i], x, baseline);
            x += wdt;
            if (i + 1 < runs.size()) x += Space(runs, i);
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
    FontFace& Face(const Run& r) { return r.bold ? Bold() : Regular(); }

    // The space after run i: none before a glued run, a little before
    // punctuation after a cap ("[Esc],") and around the plus of a chord
    // ("[Ctrl]+[Y]"), else a blank.
    float Space(const std::vector<Run>& runs, size_t i) {
        const Run &a = runs[i], &b = runs[i + 1];
        if (b.glued) return 0;
        float space = Regular().Advance(" ", bodyStyle_);
        bool tight = (a.kind != RunKind::Word && (Punctuation(b) || b.text == "+")) ||
                     (a.text == "+" && b.kind != RunKind::Word);
        return tight ? space * 0.25f : space;
    }

    void Place(const Run& r, float x, float baseline) {
        if (r.kind == RunKind::Word) {
            Face(r).Draw(r.bold ? lead : body, r.text, x, baseline, bodyStyle_);
            return;
        }
        float wdt = Width(r), hgt = CapHeight();
        float top = baseline - size_ * 0.72f - (hgt - size_ * 0.72f) / 2;
        (r.kind == RunKind::Key ? caps : buttons).push_back({x, top, wdt, hgt, r.text});
        float labelCap = Bold().CapHeight(keyStyle_);
        Bold().DrawCentred(r.kind == RunKind::Key || r.text == "Y" ? keyText : buttonText, r.text, x + wdt / 2,
                           top + hgt / 2 + labelCap / 2 - 1, keyStyle_);
    }

    Context& ctx_;
    float size_;
    TextStyle bodyStyle_, keyStyle_;
};

// The coverage of every cap's whole shape and of its top face, which is a
// little smaller and set towards the top.
void CapShapes(int w, int h, const std::vector<Cap>& caps, float roundness, Field& all, Field& top) {
    for (const Cap& c : caps) {
        float r = std::min(c.h * roundness, c.w / 2);
        int x0 = std::max(0, int(c.x) - 2), x1 = std::min(w - 1, int(c.x + c.w) + 2);
        int y0 = std::max(0, int(c.y) - 2), y1 = std::min(h - 1, int(c.y + c.h) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float d = SdRoundBox(px, py, c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2, r);
                all.at(x, y) = std::max(all.at(x, y), Coverage(d));
                float dt = SdRoundBox(px, py, c.x + c.w / 2, c.y + c.h / 2 - c.h * 0.06f, c.w / 2 - c.h * 0.12f,
                                      c.h / 2 - c.h * 0.16f, std::max(0.f, r - c.h * 0.12f));
                top.at(x, y) = std::max(top.at(x, y), Clamp01(0.5f - dt * 0.7f));
            }
    }
}

// Paints the top faces: each pixel takes colour(cap, t) where t runs from 0
// at the top of its own cap to 1 at the bottom.
template <class ColourOf>
void PaintFaces(Image& img, const std::vector<Cap>& caps, const Field& top, ColourOf&& colour) {
    for (const Cap& c : caps) {
        int x0 = std::max(0, int(c.x) - 2), x1 = std::min(img.width - 1, int(c.x + c.w) + 2);
        int y0 = std::max(0, int(c.y) - 2), y1 = std::min(img.height - 1, int(c.y + c.h) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float a = top.at(x, y);
                if (a > 0) img.at(x, y) = Mix(img.at(x, y), colour(c, (float(y) - c.y) / c.h), a);
            }
    }
}

void DrawCaps(Image& img, const std::vector<Cap>& caps) {
    Field all(img.width, img.height), top(img.width, img.height);
    CapShapes(img.width, img.height, caps, 0.22f, all, top);
    Shadow(img, all, 1.5f, 2.5f, 2.f, 0.7f);
    img.Over(all, Hex(0x9a958a));
    Gradient face{{0.f, Hex(0xfbf8f0)}, {1.f, Hex(0xd6d0c2)}};
    PaintFaces(img, caps, top, [&](const Cap&, float t) { return face(t); });
}

// A gamepad's buttons: A, B, X and Y in the colours pads print on them, any
// other (the shoulders, Start, Back, the d-pad) dark grey.
void DrawButtons(Image& img, const std::vector<Cap>& buttons) {
    Field all(img.width, img.height), top(img.width, img.height);
    CapShapes(img.width, img.height, buttons, 0.5f, all, top);
    Shadow(img, all, 1.5f, 2.5f, 2.f, 0.7f);
    img.Over(all, Hex(0x15171c));
    auto base = [](const std::string& label) {
        if (label == "A") return Hex(0x3cae4a);
        if (label == "B") return Hex(0xd8423a);
        if (label == "X") return Hex(0x2f74d6);
        if (label == "Y") return Hex(0xf0c030);
        return Hex(0x4a4e58);
    };
    PaintFaces(img, buttons, top, [&](const Cap& c, float t) { return Mix(Mix(base(c.label), Colour(1), 0.15f), base(c.label) * 0.8f, t); });
}

Image PaintHelp(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(1024, 1024);
    Image img(w, h);
    uint32_t seed = uint32_t(r.Integer("seed", 2));
    float frame = float(w) * 0.03f;
    Gradient frameMetal{{0.f, Hex(0xf0d690)}, {0.5f, Hex(0x9a7230)}, {1.f, Hex(0xd0a858)}};
    Plaque(img, frame, frameMetal, r.Tint("panel.inner", Hex(0x1c2c58)), r.Tint("panel.outer", Hex(0x0a1030)), seed);

    float bodySize = r.Number("text.size", float(w) * 0.0205f);
    Page page(w, h, ctx, bodySize, r.Number("text.stretch", 1));
    const float margin = frame + r.Number("margin", float(w) * 0.035f);
    const float gutter = float(w) * 0.04f;
    const float mid = float(w) * r.Number("columns.split", 0.5f); // where the left column gives way to the right
    float keyColumn = r.Number("keys.width", float(w) * 0.17f);
    bool keysRight = false;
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
            ts.size = bodySize * r.Number("title.scale", 2.6f);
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
            std::vector<Run> keys = Tokenize(value.substr(0, bar));
            float keysWidth = page.LineWidth(keys);
            float keysFrom = keysRight && keysWidth <= keyColumn ? left() + keyColumn - keysWidth : left();
            float yKeys = page.Flow(keys, keysFrom, left() + keyColumn, top);
            float yText = page.Flow(Tokenize(value.substr(bar + 1)), left() + keyColumn + bodySize * 0.5f, right(), top);
            y = std::max(yKeys, yText);
        } else if (key == "text.scale") {
            page.SetSize(bodySize * std::stof(value));
        } else if (key == "keys.width") {
            keyColumn = std::stof(value);
        } else if (key == "keys.align") {
            if (value != "left" && value != "right")
                throw std::runtime_error(r.Origin() + ": keys.align must be left or right");
            keysRight = value == "right";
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
    DrawButtons(img, page.buttons);
    Shadow(img, page.body, 1, 1.5f, 1, 0.6f);
    img.Over(page.body, r.Tint("text.colour", Hex(0xeae4d6)));
    Shadow(img, page.lead, 1, 1.5f, 1, 0.6f);
    img.Over(page.lead, r.Tint("lead.colour", Hex(0xf4cf78)));
    img.Over(page.keyText, Hex(0x2a2622));
    img.Over(page.buttonText, Hex(0xffffff));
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
