// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a bitmap file. A picture that comes back has
// exactly width x height x 3 bytes.
#include "BmpReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<cBitmap> bitmap = DecodeBmp(data, size);
    if (bitmap) {
        if (bitmap->width <= 0 || bitmap->height <= 0) std::abort();
        if (bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * bitmap->height * 3) std::abort();
    }
    return 0;
}
