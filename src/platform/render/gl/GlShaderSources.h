#pragma once
// GLSL ES 3.0 bodies of the GL backend's programs (GlProgram adds the version line).
namespace engine::glsl {

// Defines for a program built for one fog mode (0 none, 1 linear, 2 exponential,
// 3 exponential squared): FOG_MODE and, with fog, fogFactor(distance, u_fog).
const char* FogDefines(int mode);

// Lit, unlit and dissolving meshes, instanced: a model matrix per instance (with FogDefines).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Textured, coloured quads: sprites, particles, UI images (pre-transformed vertices; with FogDefines).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// Distance-field text with outline and soft shadow.
extern const char* const kTextVertex;
extern const char* const kTextFragment;

} // namespace engine::glsl
