#pragma once
// Whether the graphics driver can draw into a texture: framebuffer objects with mipmap
// generation (OpenGL 3.0, or the GL_ARB_framebuffer_object extension). Only painting onto a
// track picture needs them; everything else draws without.
//
// Rules:
//   - Asks the current GL context; GLEW must have been started on it.
//   - The version and the extension are read from the driver's own strings, and every entry
//     point painting calls must have been found: some drivers hand out an entry point for any
//     name.

// True when the current context offers framebuffer objects and glGenerateMipmap.
bool framebufferObjectsUsable();
