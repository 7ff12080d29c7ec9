// SPDX-License-Identifier: GPL-3.0-or-later
// Framebuffer objects (GL_EXT_framebuffer_object): the calls are looked up
// from the driver, since the OpenGL library need not export them.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

struct cFramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus = nullptr;
};

// The calls, looked up at the first use with a current context; nullptr
// when the driver does not offer the extension or one of its calls.
const cFramebufferCalls* FramebufferCalls();
