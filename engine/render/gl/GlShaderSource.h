#pragma once

namespace engine::render {

// One source for every shader: the kind is chosen with a define (each kind declares only what it uses),
// and the version line is added for desktop GL 3.3 core or GL ES 3.0, which both accept this subset.
inline constexpr const char* kVertexShaderBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
#ifdef LIT
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
void main() {
#ifdef LIT
    vNormal = uNormalMatrix * aNormal;
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kFragmentShaderBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uMainTexSt;
out vec4 fragColor;
#ifdef PATH_OVERLAY
uniform float uRotation;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
void main() {
    vec2 uv = vUv * uMainTexSt.xy + uMainTexSt.zw;
#ifdef PATH_OVERLAY
    // The top face's coordinates run south (u) and east (v). Seen from above with north up, the picture's
    // left edge points west at 0 degrees and the picture turns clockwise with the angle.
    vec2 p = vec2(vUv.y - 0.5, 0.5 - vUv.x);
    float r = radians(uRotation);
    float c = cos(r);
    float s = sin(r);
    uv = vec2(p.x * c - p.y * s, p.x * s + p.y * c) + 0.5;
#endif
    vec4 color = texture(uMainTex, vec2(uv.x, 1.0 - uv.y)) * uColor * vColor;
#ifdef LIT
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    color.rgb *= uAmbient + uLightColor * diffuse;
#endif
    fragColor = color;
}
)";

}  // namespace engine::render
