// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the bitmap seeds of the fuzz corpus: small valid files of every
// header kind and bit depth the reader accepts, so fuzzing starts from
// inputs that reach deep into the decoder.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes the low 16 bits of v, low byte first, as bitmap headers store their numbers; higher bits
// are dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A bitmap of width x height at bits per pixel, with a palette for <= 8 bits.
std::vector<std::uint8_t> Bitmap(int width, int height, int bits, bool fileHeader, bool os2)
{
    const int colours = bits <= 8 ? 1 << bits : 0;
    // Palette entries are blue, green, red; the 40-byte header's kind adds a fourth, zero byte.
    const int paletteEntry = os2 ? 3 : 4;
    const int infoSize = os2 ? 12 : 40;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, so (120 + 31) /
    // 32 = 4 words, 16 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    // Where the pixels begin: 14 + 40 + 2 * 4 = 62 for a 1-bit file with both headers. The file
    // header stores this value, so it must match what is pushed below.
    const int offset = (fileHeader ? 14 : 0) + infoSize + colours * paletteEntry;
    std::vector<std::uint8_t> b;
    if (fileHeader) {
        b.push_back('B');
        b.push_back('M');
        Put32(b, static_cast<std::uint32_t>(offset + stride * height));
        Put32(b, 0);
        Put32(b, static_cast<std::uint32_t>(offset));
    }
    Put32(b, static_cast<std::uint32_t>(infoSize));
    if (os2) {
        Put16(b, static_cast<unsigned>(width));
        Put16(b, static_cast<unsigned>(height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(bits));
    } else {
        Put32(b, static_cast<std::uint32_t>(width));
        Put32(b, static_cast<std::uint32_t>(height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(bits));
        // The last six fields stay zero: compression 0 means plain rows, and colours used 0 means
        // a full palette, which the loop below writes.
        for (int i = 0; i < 6; ++i) Put32(b, 0);
    }
    for (int c = 0; c < colours; ++c) {
        b.push_back(static_cast<std::uint8_t>(c * 37));
        b.push_back(static_cast<std::uint8_t>(c * 91));
        b.push_back(static_cast<std::uint8_t>(255 - c));
        if (!os2) b.push_back(0);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) b.push_back(static_cast<std::uint8_t>(x * 13 + y * 7));
    return b;
}

} // namespace

// Returns 2 for a wrong argument count and 1 when a seed can't be opened; seeds written before
// that stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    int n = 0;
    for (int bits : {1, 4, 8, 24, 32})
        for (bool fileHeader : {true, false})
            for (bool os2 : {false, true}) {
                // The 12-byte header is not paired with 32 bits, so 5 * 2 * 2 - 2 = 18 seeds come
                // out.
                if (os2 && bits == 32) continue;
                // At 1 bit, 9 pixels spill into a second byte, so the row ends in a partly used
                // one.
                auto bytes = Bitmap(bits == 1 ? 9 : 5, 3, bits, fileHeader, os2);
                std::string name = "seed-" + std::to_string(bits) + (fileHeader ? "-file" : "-dib") + (os2 ? "-os2" : "") + ".bmp";
                std::FILE* f = std::fopen((folder / name).c_str(), "wb");
                if (!f) return 1;
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
                ++n;
            }
    std::printf("%d seeds\n", n);
    return 0;
}
