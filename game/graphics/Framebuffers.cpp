// SPDX-License-Identifier: GPL-3.0-or-later
#include "Framebuffers.h"

#include <GL/freeglut.h>

#include <cstring>

namespace {

// True when the space-separated extension list holds name as a whole word.
bool HasExtension(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    // A hit inside a longer name is passed over: GL_EXT_texture found in GL_EXT_texture3D is
    // followed by '3', so the search resumes one character on. Testing at == list first keeps
    // at[-1] from reading before the string.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

template <class Call>
void LookUp(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(glutGetProcAddress(name));
}

} // namespace

const cFramebufferCalls* FramebufferCalls()
{
    static cFramebufferCalls calls;
    // One pointer stands for the whole table, since calls is only assigned once all five are
    // found. A failed lookup is not remembered, so the next call tries again.
    if (calls.checkFramebufferStatus != nullptr)
        return &calls;
    // Checked before the lookups because some drivers return a non-null address even for functions
    // they do not support.
    if (!HasExtension("GL_EXT_framebuffer_object"))
        return nullptr;
    cFramebufferCalls found;
    LookUp(found.genFramebuffers, "glGenFramebuffersEXT");
    LookUp(found.deleteFramebuffers, "glDeleteFramebuffersEXT");
    LookUp(found.bindFramebuffer, "glBindFramebufferEXT");
    LookUp(found.framebufferTexture2D, "glFramebufferTexture2DEXT");
    LookUp(found.checkFramebufferStatus, "glCheckFramebufferStatusEXT");
    if (!found.genFramebuffers || !found.deleteFramebuffers || !found.bindFramebuffer ||
        !found.framebufferTexture2D || !found.checkFramebufferStatus)
        return nullptr;
    calls = found;
    return &calls;
}
