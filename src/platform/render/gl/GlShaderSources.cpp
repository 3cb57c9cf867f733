/*
 * Holds the GLSL bodies of the mesh, sky, quad and text programs, each a vertex and fragment pair
 * joined by matching v_ names. The strings have no #version line, so whoever builds a program must
 * put that first, then the defines, then the body. MODE_UNLIT, MODE_DISSOLVE and TEXTURED add or
 * remove varyings in the mesh pair, so both of its stages need the same set. The text from
 * FogDefines has to precede the mesh fragment and both quad stages, which test FOG_MODE and call
 * fogFactor.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace engine::glsl {

// Returns a string literal, so the caller has nothing to free. The shaders use the factor to mix
// from u_fogColor (0) to the surface's own colour (1).
const char* FogDefines(int mode) {
    // The fog factor (1 clear, 0 fogged) at distance d, for the programs' u_fog:
    // linear (end / (end - start), 1 / (end - start)), exponential (0, 0, density).
    switch (mode) {
    // With start 10 and end 50, u_fog holds 50 / 40 = 1.25 and 1 / 40 = 0.025: distance 10 gives
    // 1, 30 gives 0.5 and 50 gives 0. The clamp keeps nearer and farther points within that range.
    case 1:
        return "#define FOG_MODE 1\n"
               "float fogFactor(float d, vec4 f) { return clamp(f.x - d * f.y, 0.0, 1.0); }\n";
    // Reads only the density in z: 0.02 at distance 50 gives exp(-1), about 0.37.
    case 2:
        return "#define FOG_MODE 2\n"
               "float fogFactor(float d, vec4 f) { return clamp(exp(-f.z * d), 0.0, 1.0); }\n";
    // Squaring keeps the near range clearer: density 0.02 at distance 25 gives exp(-0.25), about
    // 0.78, against 0.61 for mode 2, and both meet at distance 50.
    case 3:
        return "#define FOG_MODE 3\n"
               "float fogFactor(float d, vec4 f) { float k = f.z * d; return clamp(exp(-k * k), 0.0, 1.0); "
               "}\n";
    // Any other mode means no fog. FOG_MODE must still be defined, because GLSL does not treat an
    // unknown name in #if as 0 the way C does, and fogFactor can be left out as its calls sit
    // inside those #if blocks.
    default:
        return "#define FOG_MODE 0\n";
    }
}

// The model matrix is built from the per-instance attributes 4..7, one column each. For a
// dissolve, v_height runs from 0 at the bottom to 1 at the top: a range of (2, 0.25, 1) puts world
// height 3 at 0.25. The fragment stage shifts it by up to 0.06 of noise and discards what lies
// above its front. That front is -0.06 at cutoff 0, hiding everything, and 1.06 plus the edge
// width at cutoff 1, showing everything. v_local is untransformed, so the ragged pattern sticks to
// the mesh as it moves.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform vec3 u_heightRange; // min y, 1 / height, 1 when in world space (dissolve)
#ifndef MODE_UNLIT
out vec3 v_normal;
#endif
out vec4 v_color;
out vec3 v_world;
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef MODE_DISSOLVE
out vec3 v_local;
out float v_height;
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
#ifndef MODE_UNLIT
    v_normal = mat3(model) * a_normal;
#endif
    v_color = a_color;
#ifdef TEXTURED
    v_uv = a_uv;
#endif
#ifdef MODE_DISSOLVE
    v_local = a_position;
    float y = u_heightRange.z > 0.5 ? world.y : a_position.y;
    v_height = (y - u_heightRange.x) * u_heightRange.y;
#endif
    gl_Position = u_viewProj * world;
}
)";

// Built with MODE_UNLIT or MODE_DISSOLVE (else lit) and TEXTURED defined as needed.
const char* const kMeshFragment = R"(
#ifndef MODE_UNLIT
in vec3 v_normal;
#endif
in vec4 v_color;
in vec3 v_world;
#ifdef TEXTURED
in vec2 v_uv;
#endif
#ifdef MODE_DISSOLVE
in vec3 v_local;
in float v_height;
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_tex;
uniform vec3 u_lightDir;     // the way the light travels
uniform vec3 u_lightColor;   // colour times intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_eye;
uniform vec4 u_fog;          // see the fog function
uniform vec3 u_fogColor;
uniform float u_gloss;
uniform float u_cutoff;
uniform float u_edgeWidth;
uniform vec3 u_edgeColor;
out vec4 o_color;

#ifdef MODE_DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif
void main() {
    vec4 base = u_color * v_color;
#ifdef TEXTURED
    base *= texture(u_tex, v_uv);
#endif
    vec3 emit = u_emission;
#ifdef MODE_DISSOLVE
    // Revealed from the bottom up with a ragged, glowing front.
    float ragged = (noise(v_local * 7.0) - 0.5) * 0.12;
    float front = u_cutoff * (1.0 + u_edgeWidth + 0.12) - 0.06;
    float h = v_height + ragged;
    if (h > front) discard;
    if (u_cutoff < 0.999) {
        float glow = 1.0 - smoothstep(0.0, max(u_edgeWidth, 1e-3), front - h);
        emit += u_edgeColor * glow * 1.5;
    }
#endif
    vec3 rgb = base.rgb;
    // One square root for the view direction and the fog distance.
    vec3 toEye = u_eye - v_world;
    float eyeDist2 = max(dot(toEye, toEye), 1e-12);
    float invEyeDist = inversesqrt(eyeDist2);
#ifndef MODE_UNLIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_lightDir;
    float ndl = dot(n, l);
    // A soft terminator keeps shapes readable without harsh black sides.
    float diffuse = smoothstep(-0.3, 0.7, ndl);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 view = toEye * invEyeDist;
    float facing = 1.0 - clamp(dot(n, view), 0.0, 1.0);
    float rim = facing * facing * facing;
    float s = max(dot(n, normalize(l + view)), 0.0);
    s *= s; s *= s; s *= s; s *= s; // ^16
    float spec = s * u_gloss * 0.35 * step(0.0, ndl);
    rgb = rgb * (ambient + u_lightColor * diffuse) + u_lightColor * spec + rim * 0.18 * (ambient + rgb);
#endif
    rgb += emit;
#if FOG_MODE > 0
    rgb = mix(u_fogColor, rgb, fogFactor(eyeDist2 * invEyeDist, u_fog));
#endif
    o_color = vec4(rgb, base.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen. Its depth is exactly 1, so against a depth buffer cleared
// to 1 it passes with GL_LEQUAL but not with GL_LESS. The corners run counter-clockwise, which is
// the back side under glFrontFace(GL_CW), so face culling must be off for this draw.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    // The view ray from the near to the far plane: affine across the screen, so it
    // interpolates exactly and the fragments only normalise it.
    vec4 a = u_invViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = u_invViewProj * vec4(ndc, 1.0, 1.0);
    v_ray = b.xyz / b.w - a.xyz / a.w;
    // On the far plane: drawn after the scene, it fills only what nothing covers.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_exponent;
uniform vec3 u_sunDir;   // the way sunlight travels
uniform vec3 u_sunColor;
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_ray);
    float y = dir.y;
    // Above the horizon towards the top colour, below it (faster) towards the bottom one.
    bool up = y >= 0.0;
    float t = clamp(up ? y * 1.25 : -y * 2.5, 0.0, 1.0);
    float e = up ? max(u_exponent, 0.05) * 0.7 : 0.6;
    vec3 c = mix(u_horizon, up ? u_top : u_bottom, pow(t, e));
    // A small bright sun (cos^300) and a wide glow around it (cos^12), by squaring.
    float d = max(dot(dir, -u_sunDir), 0.0);
    float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d12 = d8 * d4;
    float d32 = d8 * d8;
    d32 *= d32;
    float d256 = d32 * d32;
    d256 *= d256;
    d256 *= d256;
    c += u_sunColor * (d256 * d32 * d12 * 0.5 + d12 * 0.12);
    o_color = vec4(c, 1.0);
}
)";

// Positions arrive already placed in the world, as there is no model matrix. Attribute locations
// 0, 1, 2 and 4 agree with kTextVertex; 3 is the outline there and is skipped here. The fog
// distance is taken at the corners and interpolated across the quad.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 4) in vec4 a_params;
layout(location = 5) in vec4 a_shape;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec4 v_shape;
out float v_dist;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    v_shape = a_shape;
#if FOG_MODE > 0
    v_dist = distance(u_eye, a_position);
#else
    v_dist = 0.0;
#endif
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// v_shape holds the position relative to the centre in xy and the half size in zw, read only when
// the radius in v_params.x is above 0. For half size (50, 20) and radius 8, the point (50, 0)
// gives q = (8, -12) and d = 0, so the outline itself gets half the alpha. The corner (50, 20)
// gives d of about 3.3 and is discarded. Fog changes the colour but not the alpha.
const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
in vec4 v_shape;
in float v_dist;
uniform sampler2D u_tex;
uniform vec4 u_fog;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
#ifdef UNTEXTURED
    vec4 c = v_color; // drawn on the white texture
#else
    vec4 c = texture(u_tex, v_uv) * v_color;
#endif
    float radius = v_params.x;
    if (radius > 0.0) {
        // Rounded rectangle: distance to the rounded outline in pixels, antialiased over one pixel.
        vec2 q = abs(v_shape.xy) - (v_shape.zw - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
#if FOG_MODE > 0
    c.rgb = mix(u_fogColor, c.rgb, fogFactor(v_dist, u_fog));
#endif
    o_color = c;
}
)";

// a_uv is in atlas texels, so u_atlasSize must be the size of the bound atlas: texel 256 of 1024
// becomes 0.25. The fragment stage reads the atlas as a distance field with the glyph's edge at
// 0.5. An extra weight of 0.05 moves that edge to 0.45 and thickens the glyph, and an outline
// width of 0.1 then reaches out to 0.35. Fill and outline come from the same sample, so outlined
// text needs no second quad.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outline;
layout(location = 4) in vec4 a_params;
uniform mat4 u_viewProj;
uniform vec2 u_atlasSize;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out vec4 v_params;
void main() {
    v_uv = a_uv / u_atlasSize;
    v_color = a_color;
    v_outline = a_outline;
    v_params = a_params;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// params: x outline width and y softness in distance units (1 = the whole field),
// z extra weight, w 1 for a shadow copy.
const char* const kTextFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in vec4 v_params;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    float d = texture(u_tex, v_uv).r;
    float aa = max(fwidth(d) * 0.7, 0.004);
    float edge = 0.5 - v_params.z;
    float outline = v_params.x;
    vec4 c;
    if (v_params.w > 0.5) {
        float soft = max(v_params.y, aa);
        c = vec4(v_color.rgb, v_color.a * smoothstep(edge - outline - soft, edge - outline + soft, d));
    } else {
        float fill = smoothstep(edge - aa, edge + aa, d);
        if (outline > 0.0) {
            float outer = smoothstep(edge - outline - aa, edge - outline + aa, d);
            c = mix(v_outline, v_color, fill);
            c.a *= outer;
        } else {
            c = vec4(v_color.rgb, v_color.a * fill);
        }
    }
    if (c.a <= 0.003) discard;
    o_color = c;
}
)";

} // namespace engine::glsl
