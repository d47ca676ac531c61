#pragma once
// GLSL sources of the renderer's programs (OpenGL 3.3 core).

namespace vandrel::engine::render::shaders {

// Lit meshes: one directional light, a sky-to-ground ambient, up to kMaxLocalLights point and spot
// lights chosen for each mesh, and fog toward the horizon in the camera's clear colour. The sum
// of the light is eased off under a shoulder by its brightest channel, so a lit patch brightens
// toward its own hue instead of clipping to white.
inline constexpr int kMaxLocalLights = 16;

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Local lights: uLightPosition[i].w is the range; uLightDirection[i].xyz the way a spot shines
// and .w its outer cone's cosine (-2 for a point light: no cone); uLightColour[i].w the inner
// cone's cosine. uLocal lists the lights that reach this mesh.
inline constexpr const char* kMeshFragment = R"(#version 330 core
#define MAX_LIGHTS 16  // kMaxLocalLights
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec4 uLightDirection[MAX_LIGHTS];
uniform vec4 uLightColour[MAX_LIGHTS];
uniform int uLocalCount;
uniform int uLocal[MAX_LIGHTS];
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;  // start, end
out vec4 colour;

// Colours up to the knee stay as they are; above it the brightest channel approaches 1 and the
// others keep their ratio to it.
vec3 shoulder(vec3 c) {
  const float knee = 0.8;
  float m = max(max(c.r, c.g), c.b);
  if (m <= knee) return c;
  float eased = knee + (1.0 - knee) * (1.0 - exp(-(m - knee) / (1.0 - knee)));
  return c * (eased / m);
}

void main() {
  vec3 n = normalize(vNormal);
  vec4 base = uColour;
  if (uUseTexture == 1) base *= texture(uTexture, vUv);
  vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  light += uSunColour * max(dot(n, -uSunDirection), 0.0);
  for (int k = 0; k < uLocalCount; ++k) {
    int i = uLocal[k];
    vec3 toLight = uLightPosition[i].xyz - vWorld;
    float d = length(toLight);
    vec3 l = toLight / max(d, 0.0001);
    // Smooth to zero at the range, near an inverse square inside it.
    float x = clamp(d / max(uLightPosition[i].w, 0.001), 0.0, 1.0);
    float window = 1.0 - x * x;
    float falloff = window * window / (1.0 + 2.0 * x * x);
    float cone = smoothstep(uLightDirection[i].w, uLightColour[i].w, dot(-l, uLightDirection[i].xyz));
    light += uLightColour[i].rgb * (falloff * cone * max(dot(n, l), 0.0));
  }
  vec3 lit = shoulder(base.rgb * light);
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  colour = vec4(mix(lit, uFogColour, fog * fog), base.a);
}
)";

// Triangles made on the CPU each frame: particles, trails, world text (3D) and the UI (2D).
// Mode 0: the vertex colour; 1: a soft round spot; 2: glyph coverage from the atlas; 3: a picture.
inline constexpr const char* kBatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRounding;
layout(location = 4) in float aRadius;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColour;
out vec3 vWorld;
out vec4 vRounding;
out float vRadius;
void main() {
  vUv = aUv;
  vRounding = aRounding;
  vRadius = aRadius;
  vColour = aColour;
  vWorld = aPosition;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec3 vWorld;
in vec4 vRounding;
in float vRadius;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec2 uAtlasSize;
uniform int uFog;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 colour;
void main() {
  vec4 c = vColour;
  if (uMode == 1) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.55, 1.0, r);
  } else if (uMode == 2) {
    c.a *= texture(uTexture, vUv / uAtlasSize).r;
  } else if (uMode == 3) {
    c *= texture(uTexture, vUv);
  }
  if (vRadius > 0.0) {
    // Distance to a rounded rectangle, one pixel of soft edge.
    vec2 q = abs(vRounding.xy) - (vRounding.zw - vec2(vRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (uFog == 1) {
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColour, fog * fog);
  }
  if (c.a <= 0.002) discard;
  colour = c;
}
)";

// Full-frame passes: a triangle that covers the frame, corners from gl_VertexID.
inline constexpr const char* kFullFrameVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a separable Gaussian blur.
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texels per tap, in texture coordinates
out vec4 colour;
void main() {
  const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec4 sum = texture(uSource, vUv) * weights[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(uSource, vUv + uStep * float(i)) * weights[i];
    sum += texture(uSource, vUv - uStep * float(i)) * weights[i];
  }
  colour = sum;
}
)";

// Colour correction: saturation toward grey and brightness.
inline constexpr const char* kGradeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform float uSaturation;
uniform float uBrightness;
out vec4 colour;
void main() {
  vec3 c = texture(uSource, vUv).rgb;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  colour = vec4(mix(vec3(grey), c, uSaturation) * uBrightness, 1.0);
}
)";

}  // namespace vandrel::engine::render::shaders
