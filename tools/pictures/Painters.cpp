// SPDX-License-Identifier: GPL-3.0-or-later
#include "Painters.h"

#include <mutex>
#include <stdexcept>

namespace pictures {

namespace {
// Maps painter names to functions and runs recipes through them. Paint fills the registry on first
// use, calls the painter the recipe names and checks the size of the result. The Context handed to
// the painter caches fonts and can paint another recipe, which enters Paint again.
std::map<std::string, Painter>& Registry() {
    static std::map<std::string, Painter> registry;
    return registry;
}

void RegisterAll() {
    // A registration function must not call Paint, since entering call_once again on the same flag
    // from inside it would deadlock.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGlowPainters();
        RegisterFontPainter();
        RegisterSkyPainters();
        RegisterMaterialPainters();
        RegisterBallPainter();
        RegisterSignPainters();
        RegisterHelpPainter();
    });
}
} // namespace

void RegisterPainter(const std::string& name, Painter painter) { Registry()[name] = std::move(painter); }

Context::Context(std::string fontsDir, std::string recipesDir)
    : fontsDir_(std::move(fontsDir)), recipesDir_(std::move(recipesDir)) {}

// Nothing removes entries, so the returned reference lasts as long as the Context. If opening the
// font throws, no entry is stored.
FontFace& Context::Font(const std::string& name) {
    auto it = fonts_.find(name);
    if (it == fonts_.end())
        it = fonts_.emplace(name, std::make_unique<FontFace>(fontsDir_ + "/" + name + ".ttf")).first;
    return *it->second;
}

Image Context::PaintRecipe(const std::string& file) { return Paint(Recipe::Load(recipesDir_ + "/" + file), *this); }

Image Paint(const Recipe& recipe, Context& context) {
    RegisterAll();
    std::string name = recipe.Text("painter");
    auto it = Registry().find(name);
    if (it == Registry().end()) throw std::runtime_error(recipe.Origin() + ": unknown painter \"" + name + "\"");
    Image img = it->second(recipe, context);
    // The picture's own size is the fallback, so the check only bites when the recipe has a size
    // key.
    auto [w, h] = recipe.Size(img.width, img.height);
    if (img.width != w || img.height != h)
        throw std::runtime_error(recipe.Origin() + ": painter made a picture of another size");
    return img;
}

} // namespace pictures
