// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap reader: every accepted layout gives the same R, G, B rows,
// bottom row first; truncated or nonsensical files give no picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "TempGameFolder.h"

namespace {

constexpr int kWidth = 5; // odd, so every row needs padding in most depths
constexpr int kHeight = 3;

struct Rgb {
    unsigned char r, g, b;
};

// The colours of the palette formats (and of the direct ones, for index i).
Rgb PaletteColour(int i) { return {static_cast<unsigned char>(i * 40 % 256), static_cast<unsigned char>(255 - i * 30), static_cast<unsigned char>(i * 7)}; }

// The picture: pixel (x, row) with row 0 at the bottom uses colour index
// (x + 2 * row) % colours.
int IndexAt(int x, int row, int colours) { return (x + 2 * row) % colours; }

// Appends the low 16 bits, low byte first, whatever the byte order of the machine.
void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// One way to store the same picture. The 12-byte header has no place for topDown or bitFields:
// MakeBmp would still turn the rows over for topDown but write a positive height, so such layouts
// leave both false.
struct Layout {
    const char* name;
    int header;       // 40 or 12 (or 124 for a V5 header)
    bool fileHeader;
    int bits;
    bool topDown;
    bool bitFields;   // 16/32-bit with explicit masks
};

// Bytes of a bitmap file holding the test picture, and the R, G, B rows it
// must decode to (bottom row first).
std::string MakeBmp(const Layout& layout, std::vector<unsigned char>* expected)
{
    int colours = layout.bits <= 8 ? (1 << layout.bits) : 0;
    // At most 6 colours, or 2 at 1 bit. Pixel indices stay below this, so a short palette still
    // covers them.
    int used = colours > 6 ? 6 : colours; // palette entries the picture uses
    std::string info;
    if (layout.header == 12) {
        Put32(info, 12);
        Put16(info, kWidth);
        Put16(info, kHeight);
        Put16(info, 1);
        Put16(info, layout.bits);
    } else {
        Put32(info, layout.header);
        Put32(info, kWidth);
        // A negative height marks rows stored top first; -3 is written as 0xFFFFFFFD.
        Put32(info, static_cast<std::uint32_t>(layout.topDown ? -kHeight : kHeight));
        Put16(info, 1);
        Put16(info, layout.bits);
        Put32(info, layout.bitFields ? 3 : 0);
        Put32(info, 0);             // image size (may be 0 for uncompressed)
        Put32(info, 2835);
        Put32(info, 2835);
        // A count other than 0 shortens the palette: the 8-bit layout stores 6 entries instead of
        // 256, and the pixels start that much earlier.
        Put32(info, colours ? used : 0); // colours used: a short palette
        Put32(info, 0);
        std::uint32_t masks[3] = {0, 0, 0};
        if (layout.bits == 16)
            masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F; // 5-6-5 with masks
        else
            masks[0] = 0x0000FF00, masks[1] = 0x00FF0000, masks[2] = 0xFF000000; // unusual order
        if (layout.bitFields)
            for (std::uint32_t m : masks)
                Put32(info, m);
        // With a 40-byte header the masks follow it as 12 extra bytes, 52 in all, so nothing is
        // padded. A 124-byte header is filled with zeros up to its stated size.
        while (static_cast<int>(info.size()) < layout.header + (layout.header == 40 && layout.bitFields ? 12 : 0))
            info += '\0';
    }
    std::string palette;
    // The 12-byte header has no field for the number of colours, so its palette must be full: 256
    // entries at 8 bits, although the picture uses only 6.
    int paletteEntries = layout.header == 12 ? colours : used;
    for (int i = 0; i < paletteEntries; ++i) {
        Rgb c = PaletteColour(i);
        palette += static_cast<char>(c.b);
        palette += static_cast<char>(c.g);
        palette += static_cast<char>(c.r);
        if (layout.header != 12)
            palette += '\0';
    }

    expected->assign(kWidth * kHeight * 3, 0);
    std::string pixels;
    // Rounds the row up to 4 bytes: 5 pixels take 4 bytes at 1 or 4 bits, 8 at 8, 12 at 16, 16 at
    // 24 and 20 at 32, where no padding is needed.
    int rowBytes = ((kWidth * layout.bits + 31) / 32) * 4;
    for (int fileRow = 0; fileRow < kHeight; ++fileRow) {
        // In a top-down file row 0 is the top of the picture, which is row 2 counted from the
        // bottom.
        int row = layout.topDown ? kHeight - 1 - fileRow : fileRow; // row counted from the bottom
        std::string bytes(rowBytes, '\0');
        for (int x = 0; x < kWidth; ++x) {
            Rgb c;
            if (colours) {
                int index = IndexAt(x, row, used);
                c = PaletteColour(index);
                // The leftmost pixel goes in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 8 - 4 - 4 = 0, so both share byte 0 and have to be combined with OR.
                int bit = x * layout.bits;
                bytes[bit / 8] = static_cast<char>(static_cast<unsigned char>(bytes[bit / 8]) |
                                                   (index << (8 - layout.bits - bit % 8)));
            } else if (layout.bits == 24) {
                c = PaletteColour(IndexAt(x, row, 6));
                bytes[x * 3] = static_cast<char>(c.b);
                bytes[x * 3 + 1] = static_cast<char>(c.g);
                bytes[x * 3 + 2] = static_cast<char>(c.r);
            } else if (layout.bits == 32) {
                c = PaletteColour(IndexAt(x, row, 6));
                // With masks the lowest byte is unused and red, green and blue follow it; without
                // them the bytes are blue, green, red and zero. A reader that ignored the masks
                // would get different colours.
                std::uint32_t v = layout.bitFields ? (c.r << 8) | (c.g << 16) | (static_cast<std::uint32_t>(c.b) << 24)
                                                   : (c.r << 16) | (c.g << 8) | c.b;
                for (int k = 0; k < 4; ++k)
                    bytes[x * 4 + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
            } else { // 16 bits: full and empty channels, and 5-bit 16 (= 132 in 8 bits)
                // Only values whose 8-bit result is clear are used: 16 * 255 / 31 is 131.6,
                // rounded to 132, and for six bits 33 * 255 / 63 is 133.6, rounded to 134.
                static const std::uint32_t five[3] = {31, 0, 16};
                int i = IndexAt(x, row, 3);
                // The three values rotate through the channels, so a swapped channel shows. Index
                // 0 gives red 31, green 0 and blue 16.
                std::uint32_t r = five[i], g = five[(i + 1) % 3], b = five[(i + 2) % 3];
                // With 5-6-5 masks green has 6 bits: 63 is full, 33 is 134.
                std::uint32_t g6 = g == 31 ? 63 : g == 16 ? 33 : 0;
                // Without masks 16 bits means 5-5-5 with the top bit unused: index 0 is stored as
                // 0x7C10, and as 0xF810 with 5-6-5 masks.
                std::uint32_t v = layout.bitFields ? (r << 11) | (g6 << 5) | b : (r << 10) | (g << 5) | b;
                auto eight = [](std::uint32_t f) { return static_cast<unsigned char>(f == 31 ? 255 : f == 16 ? 132 : 0); };
                c = {eight(r), eight(g), eight(b)};
                // The lambda knows only the 5-bit scale, so half green stored in six bits is
                // corrected here.
                if (layout.bitFields && g == 16)
                    c.g = 134;
                bytes[x * 2] = static_cast<char>(v & 0xFF);
                bytes[x * 2 + 1] = static_cast<char>(v >> 8);
            }
            // The expected rows are packed and bottom first, whatever the order in the file: row
            // 2, x = 1 lands at byte (2 * 5 + 1) * 3 = 33.
            unsigned char* out = expected->data() + (row * kWidth + x) * 3;
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
        // Appends the whole row with its zero padding.
        pixels += bytes;
    }

    std::string file;
    if (layout.fileHeader) {
        // Counted from the start of the file: 14 + 40 = 54 for plain 24-bit, and 78 with a palette
        // of six 4-byte entries.
        std::uint32_t offset = 14 + info.size() + palette.size();
        file += "BM";
        Put32(file, offset + pixels.size());
        Put32(file, 0);
        Put32(file, offset);
    }
    // Without a file header the data starts at the info header and nothing states where the pixels
    // begin; the reader has to work it out from the header and palette sizes.
    return file + info + palette + pixels;
}

const Layout kLayouts[] = {
    {"windows 24-bit", 40, true, 24, false, false},
    {"windows 24-bit, no file header", 40, false, 24, false, false},
    {"windows 24-bit top-down", 40, true, 24, true, false},
    {"windows 32-bit", 40, true, 32, false, false},
    {"windows 32-bit bit fields", 40, true, 32, false, true},
    {"windows 16-bit", 40, true, 16, false, false},
    {"windows 16-bit 5-6-5 bit fields", 40, true, 16, false, true},
    {"windows 8-bit short palette", 40, true, 8, false, false},
    {"windows 4-bit", 40, true, 4, false, false},
    {"windows 1-bit", 40, true, 1, false, false},
    {"windows 4-bit, no file header", 40, false, 4, false, false},
    {"v5 header 24-bit", 124, true, 24, false, false},
    {"os/2 24-bit", 12, true, 24, false, false},
    {"os/2 8-bit", 12, true, 8, false, false},
    {"os/2 1-bit, no file header", 12, false, 1, false, false},
};

// Passes the exact length, so a shortened string reaches the decoder as a shortened file.
std::unique_ptr<cBitmap> Decode(const std::string& bytes)
{
    return DecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(BmpReader, EveryLayoutGivesTheSameBottomUpRgbRows)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        std::vector<unsigned char> expected;
        std::string bytes = MakeBmp(layout, &expected);
        auto picture = Decode(bytes);
        // Stops the test here on a null picture, which the lines below would dereference.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, kWidth);
        EXPECT_EQ(picture->height, kHeight);
        // Compares the length too: 5 * 3 * 3 = 45 bytes, so row padding left in the result would
        // fail.
        EXPECT_EQ(picture->pixels, expected);
    }
}

// Tries each length from 0 to one byte short of the file. Even a file that lacks only the last
// row's padding must be refused.
TEST(BmpReader, EveryTruncationIsRefused)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        std::vector<unsigned char> expected;
        std::string bytes = MakeBmp(layout, &expected);
        for (std::size_t size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(Decode(bytes.substr(0, size))) << "cut to " << size << " of " << bytes.size();
    }
}

TEST(BmpReader, NonsensicalHeadersAreRefused)
{
    // The offsets below hold for this layout alone: the info header starts at byte 14, so width is
    // at 18, height at 22, planes at 26, bits at 28 and compression at 30. Byte 10 holds the pixel
    // offset.
    const Layout plain = {"", 40, true, 24, false, false};
    struct Damage {
        const char* name;
        std::size_t offset; // into the file
        int width;          // bytes to write
        std::uint32_t value;
    };
    const Damage damages[] = {
        {"width 0", 18, 4, 0},
        {"negative width", 18, 4, static_cast<std::uint32_t>(-5)},
        {"width beyond the limit", 18, 4, 100000},
        {"height 0", 22, 4, 0},
        {"huge height for a small file", 22, 4, 16000},
        {"two planes", 26, 2, 2},
        {"7 bits per pixel", 28, 2, 7},
        {"run-length compression", 30, 4, 1},
        {"unknown compression", 30, 4, 77},
        {"info header of 20 bytes", 14, 4, 20},
        {"info header of 4000 bytes", 14, 4, 4000},
        {"pixels said to start inside the header", 10, 4, 20},
        {"pixels said to start past the end", 10, 4, 0x7FFFFFF0},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<unsigned char> expected;
        std::string bytes = MakeBmp(plain, &expected);
        // The undamaged file must decode first; otherwise a refusal below would prove nothing
        // about the damage.
        ASSERT_TRUE(Decode(bytes));
        // Overwrites only the field's own bytes, low byte first, so a 2-byte damage leaves the
        // next field alone.
        for (int k = 0; k < d.width; ++k)
            bytes[d.offset + k] = static_cast<char>((d.value >> (8 * k)) & 0xFF);
        EXPECT_FALSE(Decode(bytes));
    }
    EXPECT_FALSE(Decode(""));
    EXPECT_FALSE(Decode("BM"));
    EXPECT_FALSE(Decode(std::string("not a bitmap at all, just some text")));
}

TEST(BmpReader, ReadsAFileWithoutRegardToCase)
{
    TempGameFolder folder;
    std::vector<unsigned char> expected;
    folder.Write("textures/Tile.bmp", MakeBmp(kLayouts[0], &expected));
    // Both the folder and the file name differ in case from what was written, so a plain open on a
    // case-sensitive file system would not find it.
    auto picture = ReadBmp("./TEXTURES/TILE.BMP");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, expected);
    EXPECT_FALSE(ReadBmp("./textures/missing.bmp"));
    EXPECT_FALSE(ReadBmp("./textures")); // a folder
}
