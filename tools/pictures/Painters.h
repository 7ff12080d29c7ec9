// SPDX-License-Identifier: GPL-3.0-or-later
// The painters: each turns a recipe into a picture. The maker program picks
// one by the recipe's "painter" key; other tools (an icon maker, say) can
// call Paint the same way to reuse a picture at another size.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Canvas.h"
#include "Recipe.h"
#include "Text.h"

namespace pictures {

class Context {
public:
    // fontsDir holds the DejaVu TrueType files; recipesDir the .pic files that
    // a recipe may refer to (a picture painted underneath another, say).
    Context(std::string fontsDir, std::string recipesDir);
    // A font by file name without ".ttf", e.g. "DejaVuSans-Bold"; opened once.
    FontFace& Font(const std::string& name);
    // Paints the recipe file name (relative to the recipes folder).
    Image PaintRecipe(const std::string& file);
    const std::string& RecipesDir() const { return recipesDir_; }

private:
    std::string fontsDir_, recipesDir_;
    std::map<std::string, std::unique_ptr<FontFace>> fonts_;
};

using Painter = std::function<Image(const Recipe&, Context&)>;

// Paints a recipe with the painter it names; throws std::runtime_error for
// an unknown painter or a bad value.
Image Paint(const Recipe& recipe, Context& context);

// Painter registration, one function per family of pictures.
void RegisterPainter(const std::string& name, Painter painter);
void RegisterGlowPainters();     // particles, smoke, light map
void RegisterFontPainter();      // the bitmap font
void RegisterSkyPainters();      // backdrop faces, environment map, menu background
void RegisterMaterialPainters(); // floors, walls, crates, brick
void RegisterBallPainter();      // balls
void RegisterSignPainters();     // intro pictures, menu faces, titles, arrows
void RegisterHelpPainter();      // the help page

} // namespace pictures
