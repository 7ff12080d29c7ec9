// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpReader.h"

#include <cstdint>
#include <cstdio>

#include "Files.h"

namespace {

// Decodes uncompressed and bit-field BMP pictures into three bytes per pixel, red, green, blue,
// with the bottom row first. ReadBmp bounds the file's size, loads it and passes the bytes to
// DecodeBmp, which also takes data without the file header. DecodeBmp checks the header, the
// palette and the pixel range against the byte count before it allocates the picture, so the row
// loop needs no bounds checks of its own on the source. Whatever is refused gives null.
constexpr std::int64_t kMaxSide = 16384;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Turns a bit-field mask into a shift and a width, to scale a field to 8 bits.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Field(std::uint32_t m) : mask(m)
    {
        // A zero mask has no lowest set bit, so the search below would never find one; bits stays
        // 0 and Get returns 0.
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        // The test against 32 comes first because shifting a 32-bit value by 32 is undefined; a
        // mask that reaches bit 31 ends there.
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0)
            ++bits;
    }

    unsigned char Get(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        std::uint32_t value = (pixel & mask) >> shift;
        std::uint32_t top = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u);
        // Scales with rounding to the nearest: for 5 bits, top is 31 and 16 becomes (16 * 255 +
        // 15) / 31 = 132, while 31 becomes 255. The product is 64-bit because a wide field times
        // 255 overflows 32 bits.
        return static_cast<unsigned char>((static_cast<std::uint64_t>(value) * 255u + top / 2) / top);
    }
};

} // namespace

std::unique_ptr<cBitmap> DecodeBmp(const unsigned char* data, std::size_t size)
{
    if (data == nullptr)
        return nullptr;
    std::size_t headerStart = 0;
    // Staying at -1 means the data begins at the info header, and the pixels are then taken from
    // right after the palette.
    std::int64_t pixelOffset = -1; // from the file header, when there is one
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < 14)
            return nullptr;
        pixelOffset = U32(data + 10);
        headerStart = 14;
    }
    if (size < headerStart + 4)
        return nullptr;
    const unsigned char* info = data + headerStart;
    std::uint32_t infoSize = U32(info);

    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    int paletteEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;

    if (infoSize == 12) {
        if (size < headerStart + 12)
            return nullptr;
        // The 12-byte header stores unsigned 16-bit sides, so its rows always count as bottom-up.
        width = U16(info + 4);
        height = U16(info + 6);
        if (U16(info + 8) != 1)
            return nullptr;
        bitCount = static_cast<int>(U16(info + 10));
        paletteEntrySize = 3;
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (size < headerStart + infoSize)
            return nullptr;
        // The sides are signed here: a negative height marks rows stored from the top down.
        width = static_cast<std::int32_t>(U32(info + 4));
        height = static_cast<std::int32_t>(U32(info + 8));
        if (U16(info + 12) != 1)
            return nullptr;
        bitCount = static_cast<int>(U16(info + 14));
        compression = U32(info + 16);
        colorsUsed = U32(info + 32);
        if (compression == 3) { // bit fields: masks inside a longer header, or right after a 40-byte one
            std::size_t maskAt = headerStart + 40;
            if (size < maskAt + 12)
                return nullptr;
            for (int i = 0; i < 3; ++i)
                masks[i] = U32(data + maskAt + 4 * i);
            hasMasks = true;
        } else if (compression != 0) {
            return nullptr;
        }
    } else {
        return nullptr;
    }

    bool topDown = height < 0;
    // Negating in 64 bits keeps even the lowest 32-bit height representable, and the range check
    // then refuses it.
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        // Masks only make sense for pixels of 16 or 32 bits, read whole as one number.
        if (hasMasks)
            return nullptr;
        break;
    case 16: case 32:
        break;
    default:
        return nullptr;
    }
    if (!hasMasks && bitCount == 16) {
        // Without masks of its own, a 16-bit pixel holds five bits per colour and its top bit is
        // ignored; a 32-bit one ignores its top byte.
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (!hasMasks && bitCount == 32) {
        masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF;
    }

    // The palette follows the header (and the masks of a 40-byte header).
    std::size_t paletteStart = headerStart + infoSize + ((hasMasks && infoSize == 40) ? 12 : 0);
    std::uint32_t paletteCount = 0;
    if (bitCount <= 8) {
        std::uint32_t full = 1u << bitCount;
        // A count of 0 means a full palette, and a larger one is cut to what an index can reach:
        // 300 at 8 bits becomes 256.
        paletteCount = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        if (infoSize == 12)
            paletteCount = full;
    }
    std::size_t paletteEnd = paletteStart + static_cast<std::size_t>(paletteCount) * paletteEntrySize;
    if (paletteEnd > size)
        return nullptr;

    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    std::int64_t rowBytes = ((width * bitCount + 31) / 32) * 4;
    std::int64_t pixelStart = pixelOffset >= 0 ? pixelOffset : static_cast<std::int64_t>(paletteEnd);
    // The sides are at most 16384, so this 64-bit product cannot overflow and slip past the check.
    if (pixelStart < static_cast<std::int64_t>(headerStart + infoSize) ||
        pixelStart + rowBytes * height > static_cast<std::int64_t>(size))
        return nullptr;

    auto picture = std::make_unique<cBitmap>();
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->pixels.resize(static_cast<std::size_t>(width * height * 3));

    Field red(masks[0]), green(masks[1]), blue(masks[2]);
    const unsigned char* palette = data + paletteStart;
    for (std::int64_t row = 0; row < height; ++row) {
        const unsigned char* src = data + pixelStart + row * rowBytes;
        // The output is bottom-up whatever the source order: in a top-down picture of 3 rows,
        // source row 0 goes to output row 2.
        std::int64_t outRow = topDown ? height - 1 - row : row;
        unsigned char* out = picture->pixels.data() + outRow * width * 3;
        for (std::int64_t x = 0; x < width; ++x, out += 3) {
            if (bitCount <= 8) {
                std::uint32_t index;
                if (bitCount == 8) {
                    index = src[x];
                } else {
                    std::int64_t bit = x * bitCount;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0, both within byte 0.
                    int shift = 8 - bitCount - static_cast<int>(bit % 8);
                    index = (src[bit / 8] >> shift) & ((1u << bitCount) - 1u);
                }
                // A shortened palette can leave indices without an entry; they come out black
                // instead of reading past it.
                if (index < paletteCount) {
                    const unsigned char* entry = palette + index * paletteEntrySize;
                    // Palette entries and 24-bit pixels are stored blue, green, red, hence the
                    // swap.
                    out[0] = entry[2];
                    out[1] = entry[1];
                    out[2] = entry[0];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
            } else if (bitCount == 24) {
                out[0] = src[x * 3 + 2];
                out[1] = src[x * 3 + 1];
                out[2] = src[x * 3];
            } else {
                std::uint32_t value = bitCount == 16 ? U16(src + x * 2) : U32(src + x * 4);
                out[0] = red.Get(value);
                out[1] = green.Get(value);
                out[2] = blue.Get(value);
            }
        }
    }
    return picture;
}

std::unique_ptr<cBitmap> ReadBmp(const std::string& path)
{
    // No accepted picture needs more than its pixels at 32 bits plus headers
    // and a full palette; a larger file is refused before it is read.
    constexpr long long kLimit = kMaxSide * kMaxSide * 4 + (1 << 16);
    long long size = FileSize(path);
    if (size <= 0 || size > kLimit)
        return nullptr;
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return nullptr;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Passes the count really read, so after a short read the decoder's checks apply to the bytes
    // that arrived.
    return DecodeBmp(bytes.data(), got);
}
