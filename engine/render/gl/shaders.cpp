#include "engine/render/gl/shaders.h"

namespace engine::render::gl::shaders {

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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, right for non-uniform scale.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cof * aNormal;
    vWorld = world.xyz;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    gl_Position = uViewProjection * world;
}
)";

const char* const surfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
#ifdef TEXTURED
uniform sampler2D uMainTex;
#endif
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;   // rgb, a = on
uniform vec2 uFogRange;   // start, end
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
void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    // A variant of its own rather than a branch: a software rasteriser runs both sides of
    // a branch on a uniform and would fetch the texel for every untextured pixel too.
    base *= texture(uMainTex, vUv);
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
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    float sky = 0.75 + 0.25 * normal.y;
    vec3 lamps = vec3(0.0);
#if POINT_LIGHTS > 0
    // Even when it runs no times, a software rasteriser pays for this loop on every pixel:
    // the variant without lamps leaves it out.
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPosition[i].xyz - vWorld;
        float d = length(to);
        float fade = clamp(1.0 - d / max(uPointPosition[i].w, 0.001), 0.0, 1.0);
        lamps += uPointColor[i] * (fade * fade) * max(dot(normal, to / max(d, 0.001)), 0.0);
    }
#endif
    color = base.rgb * (uAmbient * sky + uLightColor * diffuse + lamps);
#endif
#ifdef DISSOLVE
    if (threshold < 0.999 && n > threshold - rim) color = uDissolveEmission.rgb;
#endif
    if (uFogColor.a > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f);
    }
    fragColor = vec4(color, base.a);
}
)";

const char* const skyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uSharpness;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float y = dir.y;
    vec3 color;
    if (y >= 0.0) color = mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 1.0 / max(uSharpness, 0.1)));
    else color = mix(uSkyHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDirection), 0.0);
    color += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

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
