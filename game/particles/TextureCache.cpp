// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextureCache.h"

#include <GL/gl.h>

#include <cstring>

#include "Texture.h"

// Keeps a linked list of picture names and their textures, so that a repeated name costs string
// comparisons instead of another load. Destruction frees only the entries: DeleteTextures has to
// run before it, and before Release, because the texture numbers are lost with the list.
cTextureCache::~cTextureCache()
{
    Release();
}

int cTextureCache::Lookup(const char* name)
{
    for (cEntry* entry = entries; entry; entry = entry->next) {
        if (std::strcmp(entry->name, name) == 0)
            return entry->texture;
    }
    // An empty name names no picture file.
    if (name[0] == '\0')
        return -1;
    const int texture = LoadTexture(name, false, false);
    if (texture == -1)
        return -1;
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    // The extra byte is the terminating zero, which strcmp needs in later lookups.
    std::memcpy(copy, name, length + 1);
    entries = new cEntry{entries, copy, texture};
    return texture;
}

void cTextureCache::DeleteTextures()
{
    for (cEntry* entry = entries; entry; entry = entry->next) {
        const GLuint name = static_cast<GLuint>(entry->texture);
        glDeleteTextures(1, &name);
    }
}

void cTextureCache::Release()
{
    while (cEntry* entry = entries) {
        entries = entry->next;
        delete[] entry->name;
        delete entry;
    }
}
