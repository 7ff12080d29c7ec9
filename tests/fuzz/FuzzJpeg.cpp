// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a JPEG file. Decoding never ends the process; a
// picture that comes back has packed RGB rows.
#include "Texture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string path = "/tmp/calbra-fuzz-jpeg-" + std::to_string(::getpid()) + ".jpg";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (cPicture* picture = ReadJpeg(path.c_str())) {
        if (picture->width <= 0 || picture->height <= 0 || picture->rowLength != picture->width * 3) std::abort();
        delete picture;
    }
    ::unlink(path.c_str());
    return 0;
}
