#pragma once
// GLSL ES 3.0 bodies of the GL backend's programs (GlProgram adds the version line).
namespace engine::glsl {

// Lit, unlit and dissolving meshes, instanced: a model matrix per instance.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Textured, coloured quads: sprites, particles, UI images (pre-transformed vertices).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// Distance-field text with outline and soft shadow.
extern const char* const kTextVertex;
extern const char* const kTextFragment;

} // namespace engine::glsl
