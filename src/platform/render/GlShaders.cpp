/*
 * Holds the GLSL sources and builds program objects from them. Constructing a program class
 * compiles and links its pair through linkProgram, then looks up the uniform locations, so a GL
 * context must be current by then. The scene and shadow programs share one block of instance
 * inputs, whose locations must agree with the attrib constants in the header. A failed build is
 * logged and the object still exists, with an unusable program behind it.
 */
#include "platform/render/GlShaders.h"

#include <string>

#include "platform/core/Log.h"

namespace hantu {
namespace {

// Per-instance attributes shared by the scene and shadow programs.
#define HANTU_INSTANCE_INPUTS                \
  "layout(location = 0) in vec3 aPos;\n"     \
  "layout(location = 1) in vec3 aNormal;\n"  \
  "layout(location = 2) in vec2 aUv;\n"      \
  "layout(location = 3) in vec4 iM0;\n"      \
  "layout(location = 4) in vec4 iM1;\n"      \
  "layout(location = 5) in vec4 iM2;\n"      \
  "layout(location = 6) in vec4 iM3;\n"      \
  "layout(location = 7) in vec4 iColor;\n"   \
  "layout(location = 8) in vec4 iUvST;\n"

// The model matrix arrives as four column vectors in locations 3 to 6. Normal example: scale (2,
// 1, 1) and normal (1, 1, 0) give (0.25, 1, 0) after the division and (0.5, 1, 0) after m3, which
// stays perpendicular to the stretched face. The max guards against a zero scale. Length is not
// restored here; the fragment shader normalises. Texture coordinate 0.5 with scale 2 and offset
// 0.25 becomes 1.25.
const char* kSceneVertex = "#version 330 core\n" HANTU_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  mat3 m3 = mat3(m);
  // For rotation times scale, m3 * (n / scale^2) is the inverse-transpose direction.
  vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
  vNormal = m3 * (aNormal / max(s2, vec3(1e-8)));
  vUv = aUv * iUvST.xy + iUvST.zw;
  vColor = iColor;
  gl_Position = uViewProj * w;
}
)";

// Tint times texture is lit first and fogged last, so fog colour is never darkened by lighting.
// Shadow applies to light 0 alone, so the light that owns the shadow map must be uploaded first,
// and uLightCount may not exceed the arrays' 4. Points outside the shadow map count as lit. With
// strength 0.8, no fade and half the taps lit, sunlight gives 1 - 0.8 * 0.5 = 0.6. Fog range
// 10..30 at distance 20 mixes half and half.
const char* kSceneFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform bool uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uCameraPos;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowNormalOffset;
uniform float uShadowBias;
uniform vec2 uShadowFade;
out vec4 fragColor;

// How much of the first light reaches this point: 1 in the open, down to 1 - strength in
// full shadow. Four filtered taps a texel apart give the soft edge (one for hard shadows);
// the normal offset keeps lit faces from shadowing themselves.
float sunlight(vec3 n) {
  vec4 s = uShadowMatrix * vec4(vWorld + n * uShadowNormalOffset, 1.0);
  vec3 p = s.xyz / s.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - uShadowBias;
  float lit;
  if (uShadowTexel.x > 0.0) {
    vec2 o = uShadowTexel * 0.75;
    lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z)) +
                  texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z)));
  } else {
    lit = texture(uShadowMap, vec3(p.xy, z));
  }
  float d = length(vWorld - uCameraPos);
  float fade = clamp((uShadowFade.y - d) / max(uShadowFade.y - uShadowFade.x, 1e-4), 0.0, 1.0);
  return 1.0 - uShadowStrength * fade * (1.0 - lit);
}

void main() {
  vec4 c = vColor;
  if (uHasTex) c *= texture(uTex, vUv);
  if (c.a < 0.004) discard;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
    // The main light's share, taken back where the shadow map says it does not reach.
    if (uShadows) {
      float facing = max(dot(n, -uLightDir[0]), 0.0);
      light -= uLightColor[0] * facing * (1.0 - sunlight(n));
    }
    c.rgb *= light;
  }
  if (uFog) {
    float d = length(vWorld - uCameraPos);
    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  fragColor = c;
}
)";

// Declares the same inputs as the scene shader, so one vertex and instance layout serves both,
// though only position and matrix are used.
const char* kShadowVertex = "#version 330 core\n" HANTU_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Writes no colour; the depth of each fragment is stored without any shader code.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// One oversized triangle built from gl_VertexID, so no vertex buffer is read. Its corners at 3
// reach far enough to cover the whole -1..1 square, without the diagonal seam of two triangles.
// Draw it with three vertices.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  vNdc = p[gl_VertexID];
  gl_Position = vec4(p[gl_VertexID], 0.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes; their difference is the view direction,
// whatever the camera's position. The exponent below 1 makes the colour leave the horizon quickly:
// at d.y 0.1 the mix is already about 0.25. Below the horizon d.y is negated because pow is
// undefined for a negative base.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uBottom, pow(-d.y, 0.6));
  fragColor = vec4(c, 1.0);
}
)";

// Maps pixels to clip space and flips y, since pixels count downward and clip space upward. On an
// 800 by 600 screen, (0, 0) goes to (-1, 1) and (400, 300) to (0, 0). uScreen must not be zero in
// either axis.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTex) c *= texture(uTex, vUv);
  fragColor = c;
}
)";

// One warning with the driver's log when a shader or program failed its step.
template <class GetStatus, class GetLog>
void warnUnless(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, const char* name, const char* what) {
  // Starts at 0, so a status query that fails without writing a value is also reported. The two
  // getters are parameters because GL has separate functions for shaders and programs.
  GLint ok = 0;
  getStatus(id, status, &ok);
  if (ok) return;
  // A longer driver log is cut to fit, terminator included.
  char log[2048];
  getLog(id, sizeof log, nullptr, log);
  Log::warning(std::string("shader '") + name + "' does not " + what + ": " + log);
}

// Returns the shader even when it did not compile. The link then fails too, so one bad source
// brings both a compile and a link warning.
GLuint compile(GLenum kind, const char* source, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  warnUnless(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, name, "compile");
  return s;
}

}  // namespace

GLuint linkProgram(const char* vs, const char* fs, const char* name) {
  GLuint p = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once the program is deleted, so no
  // detach is needed.
  glDeleteShader(v);
  glDeleteShader(f);
  warnUnless(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, name, "link");
  return p;
}

GlProgram::GlProgram(const char* vertex, const char* fragment, const char* name)
    : id_(linkProgram(vertex, fragment, name)) {}
// Needs the context current as well. A program still in use is only marked, and goes when another
// one replaces it.
GlProgram::~GlProgram() { glDeleteProgram(id_); }

// Each string must match its GLSL uniform exactly. A misspelled or unused name gives location -1,
// which the glUniform calls ignore silently, so a typo shows up only as a wrong picture.
SceneProgram::SceneProgram() : GlProgram(kSceneVertex, kSceneFragment, "scene") {
  viewProj = uniform("uViewProj");
  hasTex = uniform("uHasTex");
  lit = uniform("uLit");
  tex = uniform("uTex");
  ambient = uniform("uAmbient");
  lightCount = uniform("uLightCount");
  // For an array this is the location of element 0; a glUniform3fv call with a count fills the
  // following elements from there.
  lightDir = uniform("uLightDir");
  lightColor = uniform("uLightColor");
  cameraPos = uniform("uCameraPos");
  fog = uniform("uFog");
  fogColor = uniform("uFogColor");
  fogRange = uniform("uFogRange");
  shadows = uniform("uShadows");
  shadowMap = uniform("uShadowMap");
  shadowMatrix = uniform("uShadowMatrix");
  shadowStrength = uniform("uShadowStrength");
  shadowTexel = uniform("uShadowTexel");
  shadowNormalOffset = uniform("uShadowNormalOffset");
  shadowBias = uniform("uShadowBias");
  shadowFade = uniform("uShadowFade");
}

// Locations belong to a single program, so this one cannot stand in for the scene program's
// viewProj despite the shared name.
ShadowProgram::ShadowProgram() : GlProgram(kShadowVertex, kShadowFragment, "shadow") {
  viewProj = uniform("uViewProj");
}

SkyProgram::SkyProgram() : GlProgram(kSkyVertex, kSkyFragment, "sky") {
  // The shader expects the matrix already inverted and does not invert it per pixel.
  invViewProj = uniform("uInvViewProj");
  top = uniform("uTop");
  horizon = uniform("uHorizon");
  bottom = uniform("uBottom");
}

InterfaceProgram::InterfaceProgram() : GlProgram(kUiVertex, kUiFragment, "interface") {
  screen = uniform("uScreen");
  hasTex = uniform("uHasTex");
  tex = uniform("uTex");
}

}  // namespace hantu
