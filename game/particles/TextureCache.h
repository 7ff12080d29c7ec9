// SPDX-License-Identifier: GPL-3.0-or-later
// The particle pictures of one effect collection: a list of picture names
// and the OpenGL textures made from them, newest first, so that effects
// naming the same picture share one texture.
#pragma once

class cTextureCache {
public:
    cTextureCache() = default;
    ~cTextureCache();
    cTextureCache(const cTextureCache&) = delete;
    cTextureCache& operator=(const cTextureCache&) = delete;

    // The texture of the picture file name (relative to the game's folder),
    // loaded without mip-maps or clamping on first use. Names are compared
    // byte for byte. -1 when the picture cannot be loaded; nothing is kept
    // then, so the next lookup of that name tries again.
    int Lookup(const char* name);

    // Deletes the OpenGL textures of every entry (needs the context that
    // made them). The entries stay until Release.
    void DeleteTextures();

    // Frees every entry; the list becomes empty. The textures are not deleted.
    void Release();

private:
    struct cEntry {
        cEntry* next;
        char* name;
        int texture;
    };
    cEntry* entries = nullptr;
};
