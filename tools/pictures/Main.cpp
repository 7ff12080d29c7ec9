// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-pictures: paints one picture from its recipe and writes it as JPEG.
//
//   calbra-pictures --fonts DIR [--translation LANG.po] RECIPE.pic OUTPUT.jpg
//
// With a translation, the recipe's words are painted in that language
// wherever the catalogue translates them (the recipes it names carry none).
// Recipes that refer to other recipes find them beside RECIPE.pic.
#include <cstdio>
#include <exception>
#include <string>

#include "Catalogue.h"
#include "Jpeg.h"
#include "Painters.h"

int main(int argc, char** argv) {
    std::string fonts, translation, recipe, output;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fonts" && i + 1 < argc) {
            fonts = argv[++i];
        } else if (a == "--translation" && i + 1 < argc) {
            translation = argv[++i];
        } else if (recipe.empty()) {
            recipe = a;
        } else if (output.empty()) {
            output = a;
        } else {
            recipe.clear();
            break;
        }
    }
    if (fonts.empty() || recipe.empty() || output.empty()) {
        std::fprintf(stderr, "usage: calbra-pictures --fonts DIR [--translation LANG.po] RECIPE.pic OUTPUT.jpg\n");
        return 2;
    }
    try {
        size_t slash = recipe.find_last_of('/');
        std::string dir = slash == std::string::npos ? "." : recipe.substr(0, slash);
        pictures::Context context(fonts, dir);
        pictures::Recipe r = pictures::Recipe::Load(recipe);
        if (!translation.empty()) {
            r.Translate(pictures::Catalogue::Load(translation));
        }
        pictures::Image img = pictures::Paint(r, context);
        std::string error;
        if (!pictures::WriteJpeg(output, img, r.Integer("quality", 92), error)) {
            std::fprintf(stderr, "calbra-pictures: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "calbra-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
