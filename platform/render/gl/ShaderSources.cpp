/*
 * Holds the GLSL text of the renderer's programs as vertex and fragment pairs, in which the
 * outputs of one stage must match the inputs of the other by name and type. The two strings ending
 * in Body have no #version line, because their defines have to be placed between that line and the
 * text. The lit and depth pairs apply the same instance matrix and uLightViewProj to a position,
 * which is what makes their depths comparable. Both water stages paste in one wave function, so
 * the shading follows the displaced surface.
 */
#include "platform/render/gl/ShaderSources.h"

namespace engine::shaders {

// Attribute locations shared with GlRenderBackend: 0 position, 1 normal, 2 uv,
// 3 vertex colour, 4-7 instance model matrix columns, 8 instance colour, 9 instance emission.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadowPos;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without building it: divide by scale squared.
    vec3 invScale2 = vec3(1.0 / max(dot(model[0].xyz, model[0].xyz), 1e-8),
                          1.0 / max(dot(model[1].xyz, model[1].xyz), 1e-8),
                          1.0 / max(dot(model[2].xyz, model[2].xyz), 1e-8));
    vNormal = mat3(model) * (aNormal * invScale2);
    vWorld = world.xyz;
    // Mesh uvs grow upward (v = 1 at the top) while pictures store their top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y) * uUvScale;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Compiled in four variants: LIT_TEXTURE samples the look's picture (a look without one is its
// colour alone), LIT_SHADOWS looks the sun up in the shadow map (draws wholly outside the shadow
// box are in sunlight throughout). A software rasteriser pays for every texture read on every
// pixel, and both reads would change nothing there.
const char* const kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadowPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec3 uCameraPos;
uniform int uUnlit;
uniform float uSpecular;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;

float sunVisibility(vec3 n) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, clamp(dot(n, uToLight), 0.0, 1.0));
    // One linear-filtered compare already blends the four nearest texels (2x2 PCF).
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    return mix(1.0, lit, uShadowStrength);
}

vec3 applyFog(vec3 color) {
    if (uFogMode == 0) return color;
    float d = length(vWorld - uCameraPos);
    // An if, not ?: : a software rasteriser computes both sides of a select for every pixel.
    float keep;
    if (uFogMode == 1) {
        keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
    } else {
        float x = uFogParams.z * d;
        keep = exp(-x * x);
    }
    return mix(uFogColor, color, keep);
}

void main() {
#ifdef LIT_TEXTURE
    vec4 base = texture(uTexture, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToLight), 0.0);
        float sun = 1.0;
#ifdef LIT_SHADOWS
        if (ndl > 0.0) sun = sunVisibility(n);
#endif
        vec3 toEye = normalize(uCameraPos - vWorld);
        // x^32 by squaring: a software rasteriser's pow is an exp and a log for every pixel.
        float h = max(dot(n, normalize(uToLight + toEye)), 0.0);
        h *= h; h *= h; h *= h; h *= h; h *= h;
        float highlight = ndl > 0.0 ? h * uSpecular : 0.0;
        color = base.rgb * (uAmbient + uLightColor * ndl * sun) + uLightColor * highlight * sun;
    }
    color += vEmission;
    fragColor = vec4(applyFog(color), base.a);
}
)";

// Transforms positions for a depth-only pass from the light. Position and model columns keep the
// locations of the lit shader, so the same vertex and instance layout serves both. The lit pass
// must receive the same uLightViewProj, since it turns its own light-space position into a depth
// to compare: a z of 0.2 after the divide becomes 0.2 * 0.5 + 0.5 = 0.6, less a small bias that
// grows as the surface turns away from the light.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Declares no colour output: the depth value is written by the fixed pipeline, so the pass needs
// nothing but a depth target.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs a draw of three vertices starting at 0. The bit tricks give vertex 0 the corner (-1, -1),
// vertex 1 (3, -1) and vertex 2 (-1, 3), a triangle that contains the whole -1 to 1 square. z
// equals w, so the depth is exactly 1, and over a buffer cleared to 1 the depth test must accept
// equal values or no sky appears. w is 1 at all corners, which keeps the interpolation of vFar
// linear on screen. The fragment stage subtracts uCameraPos, so that must belong to the same
// camera as uInvViewProj.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vFar;
void main() {
    // One triangle covering the screen, no vertex buffer, at the far plane (depth 1):
    // drawn after the opaque pass, it only fills pixels nothing else covered.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    // The far-plane point varies linearly across the screen, so it can be interpolated and normalised per pixel.
    vFar = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Compiled once per sky kind with SKY_KIND defined: no per-pixel branch on the kind.
const char* const kSkyFragmentBody = R"(
in vec3 vFar;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec2 uSunEdge;  // cosines of the sun disc's outer and inner edge
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec3 dir = normalize(vFar - uCameraPos);
    float up = dir.y;
    vec3 color = mix(uHorizon, up >= 0.0 ? uTop : uBottom, sqrt(abs(up)));
#if SKY_KIND == 2
    float toSun = max(dot(dir, uToSun), 0.0);
    float disc = smoothstep(uSunEdge.x, uSunEdge.y, toSun);
    float glow = toSun * toSun;  // toSun^64 by squaring
    glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow;
    color += uSunColor * (disc + glow * 0.35);
#elif SKY_KIND == 3
    float star = step(0.997, hash(floor(dir * 220.0)));
    color += vec3(star) * smoothstep(0.0, 0.2, up);
#endif
    fragColor = vec4(color, 1.0);
}
)";

// Builds a quad that faces the camera: the corner is rotated in its own plane, scaled by the size
// in iPositionSize.w and laid out along the camera's right and up vectors. With corner (0.5, 0), a
// rotation of a quarter turn (in radians) and size 2, the offset is (0, 1), one unit along
// uCameraUp. vCorner is taken before the rotation, so the shape turns with the quad. The attribute
// locations have their own meaning here: 1 is position and size, 2 is colour.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float c = cos(iRotation), s = sin(iRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iPositionSize.w;
    vec3 world = iPositionSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shape 0 is a soft round dot: opacity is (1 - d) squared, so it is 1 in the middle, 0.25 at d =
// 0.5 and 0 from d = 1 outwards, which hides the quad's corners. Any other shape fills the whole
// quad. The fade goes into alpha alone and rgb is not multiplied by it, so blending has to weight
// the colour by source alpha.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform int uShape;
out vec4 fragColor;
void main() {
    float alpha = 1.0;
    if (uShape == 0) {
        float d = length(vCorner);
        alpha = clamp(1.0 - d, 0.0, 1.0);
        alpha *= alpha;
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Three crossing sine waves from world positions, so tiles meet without a seam: x is the
// height, yz the slope. Far waves flatten out: too small to see, and far tiles can then be
// flat quads without cracks. The vertices move by the height; the slope gives each pixel
// its own normal, so a coarse grid of vertices still shades like fine waves.
#define FLIPLINE_WAVES \
    "uniform float uTime;\n" \
    "uniform float uWaveHeight;\n" \
    "uniform float uWaveLength;\n" \
    "uniform float uWaveSpeed;\n" \
    "uniform vec3 uCameraPos;\n" \
    "uniform vec2 uWaveFade;\n" \
    "vec3 waves(vec2 xz) {\n" \
    "    vec2 dirs[3] = vec2[3](vec2(1.0, 0.0), vec2(0.6, 0.8), vec2(-0.7, 0.7));\n" \
    "    float scales[3] = float[3](1.0, 0.55, 0.3);\n" \
    "    vec3 sum = vec3(0.0);\n" \
    "    for (int i = 0; i < 3; ++i) {\n" \
    "        float k = 6.2831853 / (uWaveLength * scales[i]);\n" \
    "        float phase = k * (dot(dirs[i], xz) - uWaveSpeed * uTime);\n" \
    "        float a = uWaveHeight * scales[i];\n" \
    "        sum += vec3(a * sin(phase), dirs[i] * (a * k * cos(phase)));\n" \
    "    }\n" \
    "    return sum * (1.0 - smoothstep(uWaveFade.x, uWaveFade.y, length(xz - uCameraPos.xz)));\n" \
    "}\n"

// The wave text follows the #version line, which GLSL wants first, and brings its own uniforms,
// uCameraPos among them. Waves are added after the model matrix, so their height is in world units
// whatever the tile's scale. The three amplitudes are 1, 0.55 and 0.3 times uWaveHeight, so a
// crest stays within 1.85 times it. Lengths shrink by the same factors: uWaveLength 10 gives 10,
// 5.5 and 3, and it must not be zero because it is a divisor. Only y moves, so the fragment stage
// evaluates the waves at the same xz.
const char* const kWaterVertex = "#version 330 core\n" FLIPLINE_WAVES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;  // one tile per instance
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
uniform int uDetailed;
out vec3 vWorld;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    if (uDetailed == 1) world.y += waves(world.xz).x;
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kWaterFragment = "#version 330 core\n" FLIPLINE_WAVES R"(
in vec3 vWorld;
uniform int uDetailed;
uniform vec4 uShallow;
uniform vec4 uDeep;
uniform vec3 uSkyColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
    vec3 n = vec3(0.0, 1.0, 0.0);
    if (uDetailed == 1) {
        vec2 slope = waves(vWorld.xz).yz;
        n = normalize(vec3(-slope.x, 1.0, -slope.y));
    }
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec4 color;
    if (uDetailed == 1) {
        float facing = clamp(dot(n, toEye), 0.0, 1.0);
        float away = 1.0 - facing;
        float fresnel = away * away * away;
        vec4 body = mix(uShallow, uDeep, facing);
        vec3 reflected = mix(body.rgb, uSkyColor, fresnel * 0.8);
        float g = max(dot(reflect(-uToLight, n), toEye), 0.0);  // g^96 = g^64 g^32, by squaring
        g *= g; g *= g; g *= g; g *= g; g *= g;
        float glint = g * g * g;
        color = vec4(reflected * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0)) + uLightColor * glint,
                     mix(body.a, 1.0, fresnel));
    } else {
        color = vec4(uShallow.rgb * (uAmbient + uLightColor * max(uToLight.y, 0.0)), uShallow.a);
    }
    if (uFogMode != 0) {
        float d = length(vWorld - uCameraPos);
        float keep;
        if (uFogMode == 1) {
            keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
        } else {
            float x = uFogParams.z * d;
            keep = exp(-x * x);
        }
        color.rgb = mix(uFogColor, color.rgb, keep);
    }
    fragColor = color;
}
)";

#undef FLIPLINE_WAVES

// Maps positions measured from the top left corner, y downwards, to clip space. On a 1280 by 720
// uScreen, (0, 0) goes to (-1, 1) and (640, 180) to (0, 0.5). Neither part of uScreen may be zero.
// All vertices share one depth, so overlapping elements can only be layered by draw order. The uvs
// pass through unflipped, unlike in the lit shader, so v = 0 must mean the picture's first row.
const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is read for every pixel, so a plain coloured area needs a white one bound:
// multiplying by 1 leaves the vertex colour and its alpha as they are.
const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace engine::shaders
