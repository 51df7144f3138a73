// engine/render/gl_shaders.h — the GL renderer's shader sources: the same text for GL 3.3 core
// and GLES 3.0, compiled after a header that names the dialect. The mesh sources take
// "#define TEXTURED 1" first for meshes that have a texture.
#pragma once

namespace engine::gl_shaders {

extern const char* const fogFunction;
extern const char* const meshVertex;
extern const char* const meshFragment;
extern const char* const worldVertex;
extern const char* const effectFragment;
extern const char* const spriteFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const shadowVertex;
extern const char* const shadowFragment;
extern const char* const overlayVertex;
extern const char* const overlayFragment;

}  // namespace engine::gl_shaders
