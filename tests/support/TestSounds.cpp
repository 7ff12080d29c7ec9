// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSounds.h"

#include <cmath>
#include <cstdint>

namespace {
// Appends the lowest `bytes` bytes of v, least significant first, as RIFF requires: 0x1234 in two
// bytes becomes 34 12.
void Put(std::string& s, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
} // namespace

// 100 ms gives 2205 samples, or 4410 data bytes. Amplitude must stay within -1 to 1 to fit 16
// bits.
std::string MakeWav(int milliseconds, double frequency, double amplitude)
{
    const int rate = 22050;
    int samples = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        double v = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate);
        Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))), 2);
    }
    std::string file = "RIFF";
    // 36 is the header after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
    // chunk's header.
    Put(file, 36 + data.size(), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2);        // PCM
    Put(file, 1, 2);        // mono
    Put(file, rate, 4);
    Put(file, rate * 2, 4); // bytes per second
    Put(file, 2, 2);        // block size
    Put(file, 16, 2);       // bits
    file += "data";
    Put(file, data.size(), 4);
    return file + data;
}
