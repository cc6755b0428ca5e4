#pragma once
// Which texture the program last bound as GL's 2D texture, so that binding the one already
// bound costs no GL call. Everything that binds a GLTexture goes through bindTexture, so the
// cache and GL agree.
//
// Rules:
//   - bindTexture does not flush the batch: the drawing calls flush first when the texture of
//     what the batch holds changes.
//   - A texture that is deleted is forgotten, so that a later texture at the same address is
//     not taken for the bound one.

class GLTexture;

// The texture last bound through bindTexture; null for none (GL's texture 0).
GLTexture* boundTexture();
// Binds `texture` (null binds texture 0) when it is not the one bound last.
void bindTexture(GLTexture* texture);
// Forgets `texture` if it is the bound one, without touching GL.
void forgetBoundTexture(const GLTexture* texture);
