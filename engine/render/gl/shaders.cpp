/*
 * Holds the GLSL text for five kinds of drawing: meshes, the sky, blob shadows, particles and the
 * 2D interface. Each is a vertex and fragment pair, joined by out and in variables that must agree
 * in name and type, or the program will not link. The strings are plain data to the C++ compiler,
 * so a mistake in them shows only when the GL driver compiles them. The surface and sky sources
 * hold #ifdef blocks, so one string yields several variants depending on the macros defined ahead
 * of it. Attribute locations are fixed in the text, and vertex layouts have to match them.
 */
#include "engine/render/gl/shaders.h"

namespace engine::render::gl::shaders {

// Locations 3 to 6 bring the model matrix in as four columns, so a draw can give each instance its
// own. The cofactor matrix changes the normal's length, which is why the fragment stage normalises
// it. Sway is added before vWorld, the fog distance and gl_Position are taken, so all three follow
// the moved vertex. With fog from 40 to 350, a vertex 195 away has f = 155 / 310 = 0.5, eased to
// 0.5 * 1.5 = 0.75. BUMPED must be defined for both stages or neither, since vBump crosses between
// them.
const char* const surfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
#ifdef SWAY
uniform float uSway;  // metres at the top of the mesh (uv v = 1)
uniform float uTime;
#endif
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;  // rgb, a = on
uniform vec2 uFogRange;  // start, end
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vFog;
#ifdef BUMPED
uniform vec2 uBumpFade;  // the normal map fades out between these distances from the camera
out float vBump;         // how much of it shows
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, right for non-uniform scale.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal;
#ifdef SWAY
    // Weighted by the uv's v rather than by height: merged batches arrive already in world
    // space, where a vertex's own height above its card's foot is lost. Squared, so the foot
    // stays put; the phase follows the world position, so neighbours do not move in step.
    // A variant: two sines a vertex are not for every wall and soldier to pay.
    float bend = uSway * clamp(aUv.y, 0.0, 1.0) * clamp(aUv.y, 0.0, 1.0);
    float phase = uTime * 1.7 + world.x * 0.35 + world.z * 0.27;
    world.xz += bend * vec2(sin(phase), 0.6 * sin(phase * 1.31 + 1.7));
#endif
    vWorld = world.xyz;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    // Fog per vertex: it changes slowly over a surface, and a software rasteriser saves a
    // square root and a division on every pixel. Eased in, so the near ground keeps its
    // colour and the far third moves furthest.
    float eyeDistance = distance(world.xyz, uCameraPosition);
    float f = clamp((eyeDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
#ifdef BUMPED
    vBump = 1.0 - smoothstep(uBumpFade.x, uBumpFade.y, eyeDistance);
#endif
    vFog = uFogColor.a > 0.5 ? f * (2.0 - f) : 0.0;
    gl_Position = uViewProjection * world;
}
)";

const char* const surfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vFog;
#ifdef BUMPED
in float vBump;
#endif
uniform vec4 uColor;
#ifdef TEXTURED
uniform sampler2D uMainTex;
#endif
#ifdef BUMPED
uniform sampler2D uBumpMap;
#endif
#ifdef CUTOUT
uniform float uCutoff;
#endif
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef RIM
uniform vec4 uRimColor;   // rgb times strength
#endif
uniform vec4 uTone;       // exposure, S-curve amount, shoulder knee, white
uniform vec2 uToneShape;  // the shoulder's span (white - knee, above 0) and 1 / white
uniform vec4 uFogColor;   // rgb, a = on
#if POINT_LIGHTS > 0
uniform int uPointCount;
uniform vec4 uPointPosition[POINT_LIGHTS];  // xyz, w = range
uniform vec3 uPointColor[POINT_LIGHTS];     // colour times intensity
#endif
#ifdef DISSOLVE
uniform sampler2D uDissolveTex;
uniform vec4 uDissolveST;
uniform float uDissolvePower;
uniform vec4 uDissolveEmission;
uniform float uDissolveThickness;
#endif
out vec4 fragColor;

// The same curve as engine::render::toneCurve (light.cpp), which the tests hold to 0 -> 0
// and rising: exposure, a soft shoulder from the knee up to the white, then an S-curve.
// Rational rather than exponential: three exp() a pixel cost a software rasteriser. What
// depends only on the tone comes worked out once a frame (uToneShape), and scaling to the
// white is a product, not a division.
vec3 tone(vec3 c) {
    vec3 t = max(c * uTone.x, 0.0);
    vec3 over = max(t - uTone.z, 0.0);
    t = min(t, vec3(uTone.z)) + uToneShape.x * over / (over + uToneShape.x);
    vec3 u = clamp(t * uToneShape.y, 0.0, 1.0);
    return mix(t, uTone.w * u * u * (3.0 - 2.0 * u), uTone.y);
}

void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    // A variant of its own rather than a branch: a software rasteriser runs both sides of
    // a branch on a uniform and would fetch the texel for every untextured pixel too.
    base *= texture(uMainTex, vUv);
#endif
#ifdef CUTOUT
    // Cards (grass, leaves) are alpha-tested, not blended: they sort and write depth as
    // opaque surfaces do. A variant, since a discard anywhere costs early depth testing.
    if (base.a < uCutoff) discard;
#endif
    vec3 color = base.rgb;
#ifdef DISSOLVE
    // 0.65 shows the whole surface, 0.2 none of it; the pattern decides what goes first.
    float threshold = (uDissolvePower - 0.2) / 0.45;
    float n = texture(uDissolveTex, vUv * uDissolveST.xy + uDissolveST.zw).r;
    if (n > threshold) discard;
    float rim = abs(uDissolveThickness);
#endif
#ifdef LIT
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
#ifdef BUMPED
    {
        // Tangent frame from screen derivatives: the meshes carry no tangents.
        vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
        vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
        vec3 dp2perp = cross(dp2, normal), dp1perp = cross(normal, dp1);
        vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
        vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
        float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
        vec3 bump = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
        // Faded to the flat normal with distance, so the variant without the map takes
        // over where this one already looks like it.
        bump.xy *= vBump;
        normal = normalize(t * (bump.x * scale) + b * (bump.y * scale) + normal * max(bump.z, 0.001));
    }
#endif
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    // Walls and people take most of the sky's light too, not only the ground: a soldier's
    // front is what must read.
    float sky = 0.85 + 0.15 * normal.y;
    vec3 lamps = vec3(0.0);
#if POINT_LIGHTS > 0
    // Even when it runs no times, a software rasteriser pays for this loop on every pixel:
    // the variant without lamps leaves it out.
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPosition[i].xyz - vWorld;
        float d = length(to);
        // (1 - x^2)^2: flat under the lamp, soft to nothing at its range.
        float x = d / max(uPointPosition[i].w, 0.001);
        float fade = clamp(1.0 - x * x, 0.0, 1.0);
        // Half-wrapped, so a lamp overhead still lights the walls and the people beside it,
        // not only the ground straight below.
        float facing = dot(normal, to / max(d, 0.001)) * 0.6 + 0.4;
        lamps += uPointColor[i] * (fade * fade) * max(facing, 0.0);
    }
#endif
    color = base.rgb * (uAmbient * sky + uLightColor * diffuse + lamps);
#ifdef RIM
    // An edge light on the side away from the key light keeps an outline where the surface
    // meets a background of its own value. A variant: only people wear it.
    vec3 view = normalize(uCameraPosition - vWorld);
    float edge = 1.0 - max(dot(normal, view), 0.0);
    float away = 0.45 + 0.55 * max(dot(normal, uLightDirection), 0.0);
    color += uRimColor.rgb * (edge * edge * edge * away);
#endif
    color = tone(color);
#endif
#ifdef DISSOLVE
    if (threshold < 0.999 && n > threshold - rim) color = uDissolveEmission.rgb;
#endif
    fragColor = vec4(mix(color, uFogColor.rgb, vFog), base.a);
}
)";

// Needs no vertex attributes: gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// a triangle that overhangs the screen and is clipped to it. Setting z equal to w puts the sky at
// depth 1, the far plane, so against a depth buffer cleared to 1 it needs a comparison that
// accepts equal values. vDirection is not of unit length; the fragment stage normalises it.
const char* const skyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view direction through a point of the far plane, up to its length: far.xyz / far.w
    // minus the eye, times far.w. That is linear across the screen, so it is worked out at the
    // corners and interpolated rather than unprojected on every sky pixel.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Layers are laid down in order: gradient, sun with its glow, clouds over both, then stars dimmed
// by the cloud cover. Both gradient halves equal uSkyHorizon at y = 0, so they join; the ground
// colour is complete by y = -1/6. A sharpness of 3 makes the exponent 1/3, so y = 0.125 is already
// halfway to the top colour. The halo is sun to the power 256 + 32 + 8 + 4 = 300, the wide glow to
// the power 12. About 7% of star cells are lit; a star sits at most 0.3 off centre with radius
// 0.16, so it never crosses its cell's edge.
const char* const skyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uSunDirection;  // towards the sun (or the moon)
uniform vec3 uSunColor;
uniform vec4 uSkyClouds;     // colour, a = how much of the sky they cover
uniform vec2 uSkyDisc;       // the disc's brightness, its size (cosine of its radius)
uniform float uSkyStars;     // brightness of the stars
uniform float uTime;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(127.1, 311.7));
    p += dot(p, p + 19.19);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
    vec3 dir = normalize(vDirection);
    float y = dir.y;
    vec3 color;
    if (y >= 0.0) color = mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 1.0 / max(uSharpness, 0.1)));
    else color = mix(uSkyHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDirection), 0.0);
    // The disc, its halo, and the broad glow round it. The powers by squaring: pow() is a
    // logarithm and an exponential on every sky pixel of a software rasteriser.
    float s4 = sun * sun;
    s4 *= s4;
    float s8 = s4 * s4, s32 = s8 * s8;
    s32 *= s32;
    float s256 = s32 * s32;
    s256 *= s256;
    s256 *= s256;
    float disc = smoothstep(uSkyDisc.y - 0.00012, uSkyDisc.y + 0.00012, sun);
    color += uSunColor * (disc * uSkyDisc.x + s256 * s32 * s8 * s4 * 0.35 * uSkyDisc.x + s8 * s4 * 0.12);
    if (y > 0.0) {
        // Clouds on a flat layer overhead: two octaves of noise, thinning to the horizon so
        // the horizon stays the fog's colour and meets the far ground without a seam.
        vec2 at = dir.xz / (y + 0.08) * 1.6 + vec2(uTime * 0.012, uTime * 0.004);
        // One octave of noise: the sky covers much of the screen, and each octave is four
        // hashes a pixel.
        float n = noise(at);
        float cover = smoothstep(1.0 - uSkyClouds.a, 1.05 - uSkyClouds.a * 0.55, n);
        float lit = 0.82 + 0.18 * sun;
        color = mix(color, uSkyClouds.rgb * lit, cover * smoothstep(0.0, 0.22, y) * 0.92);
#ifdef STARS
        {
            // A sparse grid of points, dimmed where clouds pass and near the horizon.
            vec2 cell = dir.xz / (y + 1.0) * 180.0;
            vec2 id = floor(cell);
            float h = hash(id);
            float d = length(fract(cell) - 0.5 - (vec2(hash(id + 7.3), hash(id + 1.9)) - 0.5) * 0.6);
            float star = step(0.93, h) * (1.0 - smoothstep(0.0, 0.16, d)) * (0.4 + 0.6 * fract(h * 37.0));
            color += vec3(star * uSkyStars * (1.0 - cover) * smoothstep(0.05, 0.3, y));
        }
#endif
    }
    fragColor = vec4(color, 1.0);
}
)";

// Lays the quad flat in the model's xz plane by using the corner's second coordinate as z. vLocal
// is taken before the model matrix, so the round blob stretches into an ellipse when an instance
// is scaled unevenly. The matrix uses the same locations as in the surface shader, with the alpha
// after it at 7.
const char* const shadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in float aAlpha;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vAlpha;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vLocal = aCorner;
    vAlpha = aAlpha;
    gl_Position = uViewProjection * model * vec4(aCorner.x, 0.0, aCorner.y, 1.0);
}
)";

// Doubling the length makes d equal 1 at 0.5 from the centre. The blob is at full strength up to d
// = 0.35 and gone at 1, so a quad corner at (0.5, 0.5), where d is about 1.41, draws nothing and
// the square outline never shows. Halfway, at d = 0.675, an alpha of 0.55 gives 0.275.
const char* const shadowFragment = R"(
in vec2 vLocal;
in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vLocal) * 2.0;
    float a = (1.0 - smoothstep(0.35, 1.0, d)) * vAlpha;
    if (a <= 0.002) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Builds the quad in world space along the camera's right and up vectors, which should be of unit
// length or they scale the particle. With size 2, the corner (0.5, 0.5) lands one unit right and
// one up from the centre. The same corner plus 0.5 gives the uv, so corners from -0.5 to 0.5 cover
// the texture once.
const char* const particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aCenterSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The particle colour tints the texel and its alpha fades it. Nearly invisible pixels are
// discarded, which spares them the blend and any depth write.
const char* const particleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

// Maps pixels, with the origin at the top left and y downwards, to clip space, where y points up;
// hence the flipped sign. On a 1920 by 1080 screen, (480, 270) becomes (-0.5, 0.5). Shape and fill
// are interpolated like everything else, so all vertices of one element must carry the same values
// for the fragment stage to read them back unchanged.
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aShape;   // width, height, corner radius (pixels)
layout(location = 5) in vec4 aFill;    // method, amount, origin, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec3 vShape;
out vec4 vFill;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Adding 0.5 before int() rounds, so small interpolation errors cannot change a mode, method or
// origin. Mode 1 takes only coverage from the glyph texture's red channel, mode 2 multiplies by
// the image, and other values leave the plain colour. Radial fill with amount 0.25 and origin 0
// keeps the quarter from the top round to the right. For rounded corners d is a signed distance in
// pixels, negative inside: alpha falls from full at d = -0.5 to none at 0.5, a one-pixel soft
// edge. The radius should not exceed half the shorter side.
const char* const uiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec3 vShape;
in vec4 vFill;
uniform sampler2D uGlyphs;
uniform sampler2D uImage;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    vec4 c = vColor;
    int mode = int(vFill.w + 0.5);
    if (mode == 1) c.a *= texture(uGlyphs, vUv).r;
    else if (mode == 2) c *= texture(uImage, vUv);
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (method == 1) {
        float t = origin == 1 ? 1.0 - vLocal.x : vLocal.x;
        if (t > amount) discard;
    } else if (method == 2) {
        float t = origin == 1 ? vLocal.y : 1.0 - vLocal.y;
        if (t > amount) discard;
    } else if (method == 3) {
        vec2 v = vLocal - 0.5;
        // Clockwise from the top, then turned by a quarter per origin step.
        float a = atan(v.x, -v.y) - float(origin) * (TAU * 0.25);
        a = mod(a + TAU, TAU);
        if (amount < 1.0 && a > amount * TAU) discard;
    }
    if (vShape.z > 0.0) {
        vec2 half_ = vShape.xy * 0.5;
        vec2 p = abs(vLocal * vShape.xy - half_) - (half_ - vec2(vShape.z));
        float d = length(max(p, 0.0)) + min(max(p.x, p.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace engine::render::gl::shaders
