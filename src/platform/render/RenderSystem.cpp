#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraEffects.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Texture.h"

namespace hantu {
namespace {

// Shaders --------------------------------------------------------------------------------

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvST;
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
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTex) c *= texture(uTex, vUv);
  if (c.a < 0.004) discard;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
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

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  vNdc = p[gl_VertexID];
  gl_Position = vec4(p[gl_VertexID], 0.0, 1.0);
}
)";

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

GLuint compile(GLenum kind, const char* source, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::warning(std::string("shader '") + name + "' does not compile: " + log);
  }
  return s;
}

GLuint link(const char* vs, const char* fs, const char* name) {
  GLuint p = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::warning(std::string("shader '") + name + "' does not link: " + log);
  }
  return p;
}

glm::vec3 g(Vec3 v) { return {v.x, v.y, v.z}; }
glm::quat g(Quat q) { return {q.w, q.x, q.y, q.z}; }

glm::mat4 trs(Vec3 p, Quat q, Vec3 s) {
  return glm::scale(glm::translate(glm::mat4(1), g(p)) * glm::mat4_cast(g(q)), g(s));
}

glm::mat4 worldMatrix(const Transform& t) {
  glm::mat4 local = trs(t.localPosition(), t.localRotation(), t.localScale());
  if (Transform* p = t.parent()) return worldMatrix(*p) * local;
  return local;
}

// GPU copies -----------------------------------------------------------------------------

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<const Mesh> source;
  Vec3 center;
  float radius = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::weak_ptr<const Texture> source;
  uint32_t version = 0;
};

struct GpuText {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

struct Instance {
  float model[16];
  float color[4];
  float uvST[4];
};

enum ItemFlags : uint8_t { kLit = 1, kDoubleSided = 2 };

struct Item {
  const GpuMesh* mesh;
  GLuint texture;
  uint8_t flags;
  float depth;  // along the camera's forward, for sorting transparent items
  Instance instance;
};

GLuint uploadPixels(int w, int h, const uint8_t* topDownRgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // GL's first row is the bottom one; meshes put v = 0 at the bottom of the picture.
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>((h - 1 - y) * w * 4)], topDownRgba + static_cast<size_t>(y * w * 4),
                static_cast<size_t>(w * 4));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

std::shared_ptr<Texture> makeSoftDot() {
  const int n = 64;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * a * 255);
    }
  return std::make_shared<Texture>(n, n, std::move(px));
}

struct Frustum {
  glm::vec4 planes[6];
  bool sees(glm::vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

Frustum frustumOf(const glm::mat4& m) {
  Frustum f;
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) f.planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
  return f;
}

std::string textKey(const std::string& text, int size, bool bold, int wrap) {
  return std::to_string(size) + (bold ? "b" : "r") + std::to_string(wrap) + ":" + text;
}

}  // namespace

// The GL state of one renderer ------------------------------------------------------------

struct RenderSystem::Impl {
  GLuint sceneProgram = 0, skyProgram = 0, uiProgram = 0;
  GLuint instanceVbo = 0, emptyVao = 0, uiVao = 0, uiVbo = 0;
  GLuint fbo = 0, colorTex = 0, depthRb = 0;
  int width = 0, height = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  std::unordered_map<std::string, GpuText> texts;
  std::shared_ptr<Texture> softDot;
  TextRaster raster;
  uint64_t frame = 0;
  std::vector<Item> opaque, transparent;
  std::vector<Instance> staging;
  std::map<std::string, GLint> uniforms;

  Impl() {
    sceneProgram = link(kSceneVertex, kSceneFragment, "scene");
    skyProgram = link(kSkyVertex, kSkyFragment, "sky");
    uiProgram = link(kUiVertex, kUiFragment, "interface");
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    softDot = makeSoftDot();
  }

  ~Impl() {
    for (auto& [k, m] : meshes) release(m);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : texts) glDeleteTextures(1, &t.id);
    glDeleteProgram(sceneProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(uiProgram);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &uiVao);
    releaseTarget();
  }

  static void release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }

  GLint uniform(GLuint program, const char* name) {
    std::string key = std::to_string(program) + name;
    auto it = uniforms.find(key);
    if (it != uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(program, name);
    uniforms[key] = loc;
    return loc;
  }

  void releaseTarget() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorTex) glDeleteTextures(1, &colorTex);
    if (depthRb) glDeleteRenderbuffers(1, &depthRb);
    fbo = colorTex = depthRb = 0;
  }

  void ensureTarget(int w, int h) {
    if (fbo && w == width && h == height) return;
    releaseTarget();
    width = w;
    height = h;
    glGenTextures(1, &colorTex);
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::warning("the offscreen frame of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  }

  const GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes.find(mesh.get());
    if (it != meshes.end() && !it->second.source.expired() && it->second.source.lock() == mesh) return &it->second;
    if (it != meshes.end()) {
      release(it->second);
      meshes.erase(it);
    }
    GpuMesh m;
    m.source = mesh;
    m.center = mesh->boundsCenter();
    m.radius = mesh->boundsRadius();
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
      glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    glBindVertexArray(0);
    return &(meshes[mesh.get()] = m);
  }

  GLuint gpuTexture(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0 ||
        tex->pixels().size() != static_cast<size_t>(tex->width()) * tex->height() * 4)
      return 0;
    auto& slot = textures[tex.get()];
    bool same = !slot.source.expired() && slot.source.lock() == tex;
    if (slot.id && same && slot.version == tex->version()) return slot.id;
    if (slot.id) glDeleteTextures(1, &slot.id);
    slot.id = uploadPixels(tex->width(), tex->height(), tex->pixels().data(), true);
    slot.source = tex;
    slot.version = tex->version();
    return slot.id;
  }

  const GpuText* gpuText(const std::string& s, int size, bool bold, int wrap) {
    std::string key = textKey(s, size, bold, wrap);
    auto it = texts.find(key);
    if (it == texts.end()) {
      TextImage img = raster.render(s, size, bold, wrap);
      if (img.width <= 0 || img.height <= 0) return nullptr;
      GpuText t;
      t.id = uploadPixels(img.width, img.height, img.rgba.data(), false);
      t.width = img.width;
      t.height = img.height;
      it = texts.emplace(key, t).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  // Text not drawn for a while is dropped, so changing numbers do not pile up textures.
  void evictTexts() {
    if (frame % 60 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > 120) {
        glDeleteTextures(1, &it->second.id);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;

int RenderSystem::width() const { return impl_->width; }
int RenderSystem::height() const { return impl_->height; }
TextRaster& RenderSystem::text() { return impl_->raster; }

std::vector<uint8_t> RenderSystem::readPixels() const {
  Impl& s = *impl_;
  std::vector<uint8_t> px(static_cast<size_t>(s.width) * s.height * 4);
  if (!s.fbo) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(px.size());
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < s.height; ++y)
    std::memcpy(&px[static_cast<size_t>(y * s.width * 4)], &bottomUp[static_cast<size_t>((s.height - 1 - y) * s.width * 4)],
                static_cast<size_t>(s.width * 4));
  return px;
}

namespace {

struct CameraView {
  glm::mat4 viewProj;
  Frustum frustum;
  Vec3 position;
  Vec3 forward;
  Quat rotation;
  int mask;
};

void setInstance(Instance& inst, const glm::mat4& m, Color c, Vec2 scale, Vec2 offset) {
  std::memcpy(inst.model, glm::value_ptr(m), sizeof inst.model);
  inst.color[0] = c.r;
  inst.color[1] = c.g;
  inst.color[2] = c.b;
  inst.color[3] = c.a;
  inst.uvST[0] = scale.x;
  inst.uvST[1] = scale.y;
  inst.uvST[2] = offset.x;
  inst.uvST[3] = offset.y;
}

bool visibleTo(const CameraView& v, const SceneObject& o) { return (v.mask >> o.layer()) & 1; }

}  // namespace

void RenderSystem::render(World& world) {
  Impl& s = *impl_;
  ++s.frame;
  stats_ = {};
  Vec2 screen = Screen::size();
  int w = std::max(1, static_cast<int>(screen.x)), h = std::max(1, static_cast<int>(screen.y));
  s.ensureTarget(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  RenderLook look = RenderSettings::of(world);

  // Lights: brightest four.
  std::vector<Light*> lights;
  for (Light* l : world.findComponents<Light>())
    if (l->enabled()) lights.push_back(l);
  std::stable_sort(lights.begin(), lights.end(), [](Light* a, Light* b) { return a->intensity > b->intensity; });
  if (lights.size() > 4) lights.resize(4);
  float lightDir[12] = {}, lightColor[12] = {};
  int lightCount = 0;
  if (lights.empty() && !world.findComponent<Light>(true)) {
    // A scene without any light still shows its shapes.
    Vec3 d = Vec3{0.3f, -1, 0.5f}.normalized();
    lightDir[0] = d.x, lightDir[1] = d.y, lightDir[2] = d.z;
    lightColor[0] = lightColor[1] = lightColor[2] = 0.8f;
    lightCount = 1;
  }
  for (Light* l : lights) {
    Vec3 d = l->transform().forward();
    lightDir[lightCount * 3] = d.x, lightDir[lightCount * 3 + 1] = d.y, lightDir[lightCount * 3 + 2] = d.z;
    lightColor[lightCount * 3] = l->color.r * l->intensity;
    lightColor[lightCount * 3 + 1] = l->color.g * l->intensity;
    lightColor[lightCount * 3 + 2] = l->color.b * l->intensity;
    ++lightCount;
  }

  std::vector<Camera*> cameras;
  for (Camera* c : world.findComponents<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  auto meshRenderers = world.findComponents<MeshRenderer>();
  auto skinned = world.findComponents<SkinnedMeshRenderer>();
  auto sprites = world.findComponents<SpriteRenderer>();
  auto labels = world.findComponents<TextMesh3D>();
  auto emitters = world.findComponents<ParticleSystem>();
  const GpuMesh* quad = s.gpuMesh(primitiveMesh("quad"));
  GLuint softDot = s.gpuTexture(s.softDot);

  for (Camera* cam : cameras) {
    CameraView v;
    v.viewProj = cam->projectionMatrix() * cam->renderViewMatrix();
    v.frustum = frustumOf(v.viewProj);
    v.position = cam->transform().position() + cam->renderOffset;
    v.rotation = cam->transform().rotation();
    v.forward = v.rotation * Vec3::forward();
    v.mask = cam->cullingMask;

    // Clear.
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
      case ClearFlags::Sky: {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(s.skyProgram);
        glm::mat4 inv = glm::inverse(v.viewProj);
        glUniformMatrix4fv(s.uniform(s.skyProgram, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(s.uniform(s.skyProgram, "uTop"), look.skyTopColor.r, look.skyTopColor.g, look.skyTopColor.b);
        glUniform3f(s.uniform(s.skyProgram, "uHorizon"), look.skyHorizonColor.r, look.skyHorizonColor.g, look.skyHorizonColor.b);
        glUniform3f(s.uniform(s.skyProgram, "uBottom"), look.skyBottomColor.r, look.skyBottomColor.g, look.skyBottomColor.b);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        break;
      }
      case ClearFlags::SolidColor: {
        Color c = cam->backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case ClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case ClearFlags::Nothing:
        break;
    }

    // Gather.
    s.opaque.clear();
    s.transparent.clear();
    auto depthOf = [&](Vec3 p) { return dot(p - v.position, v.forward); };
    auto addMesh = [&](const GpuMesh* gm, const glm::mat4& model, const Material& mat, Color tint) {
      glm::vec3 c = glm::vec3(model * glm::vec4(g(gm->center), 1));
      float scaleMax = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                 glm::length(glm::vec3(model[2]))});
      if (!v.frustum.sees(c, gm->radius * scaleMax)) {
        ++stats_.culled;
        return;
      }
      Item it;
      it.mesh = gm;
      it.texture = s.gpuTexture(mat.mainTexture);
      it.flags = mat.unlit ? 0 : kLit;
      it.depth = depthOf({c.x, c.y, c.z});
      Color col = mat.color * tint;
      setInstance(it.instance, model, col, mat.mainTextureScale, mat.mainTextureOffset);
      (col.a < 0.999f ? s.transparent : s.opaque).push_back(it);
    };
    auto addRenderer = [&](const Renderer& r, const GpuMesh* gm, const glm::mat4& model, int slot, Color tint) {
      if (slot < 0) {
        Material own;
        own.color = Color::white();
        addMesh(gm, model, own, tint);
        return;
      }
      auto mat = r.drawMaterial(slot);
      addMesh(gm, model, *mat, tint);
    };

    for (MeshRenderer* r : meshRenderers) {
      if (!r->enabled() || !visibleTo(v, r->object())) continue;
      auto* filter = r->object().getComponent<MeshFilter>();
      if (!filter) continue;
      const GpuMesh* gm = s.gpuMesh(filter->resolved());
      if (!gm) continue;
      glm::mat4 model = worldMatrix(r->transform());
      for (int slot = 0; slot < r->materialCount(); ++slot) addRenderer(*r, gm, model, slot, Color::white());
    }
    for (SkinnedMeshRenderer* r : skinned) {
      if (!r->enabled() || !visibleTo(v, r->object())) continue;
      glm::mat4 base = worldMatrix(r->transform());
      if (r->parts.empty()) {
        if (r->mesh.empty()) continue;
        const GpuMesh* gm = s.gpuMesh(findMesh(r->mesh));
        for (int slot = 0; slot < r->materialCount(); ++slot) addRenderer(*r, gm, base, slot, Color::white());
        continue;
      }
      for (const ModelPart& part : r->parts) {
        const GpuMesh* gm = s.gpuMesh(findMesh(part.mesh));
        if (!gm) continue;
        Transform* bone = part.bone.get();
        glm::mat4 model = (bone ? worldMatrix(*bone) : base) * trs(part.position, part.rotation, part.scale);
        addRenderer(*r, gm, model, part.materialSlot, part.color);
      }
    }

    auto facing = [&](Vec3 pos, Quat objectRotation, bool faceCamera) {
      return glm::translate(glm::mat4(1), g(pos)) * glm::mat4_cast(g(faceCamera ? v.rotation : objectRotation));
    };
    auto addFlat = [&](GLuint tex, const glm::mat4& model, Color col, float depth) {
      Item it;
      it.mesh = quad;
      it.texture = tex;
      it.flags = kDoubleSided;
      it.depth = depth;
      setInstance(it.instance, model, col, {1, 1}, {0, 0});
      s.transparent.push_back(it);
    };
    for (SpriteRenderer* sp : sprites) {
      if (!sp->enabled() || !visibleTo(v, sp->object())) continue;
      Vec3 pos = sp->transform().position();
      Vec3 sc = sp->transform().lossyScale();
      glm::mat4 model = facing(pos, sp->transform().rotation(), sp->faceCamera) *
                        glm::scale(glm::mat4(1), glm::vec3(sp->size * sc.x, sp->height() * sc.y, 1));
      addFlat(s.gpuTexture(sp->texture), model, sp->color, depthOf(pos));
    }
    for (TextMesh3D* t : labels) {
      if (!t->enabled() || t->text.empty() || !visibleTo(v, t->object())) continue;
      const GpuText* gt = s.gpuText(t->text, t->fontSize, t->bold, 0);
      if (!gt) continue;
      float hgt = t->characterSize * static_cast<float>(gt->height) / static_cast<float>(std::max(t->fontSize, 1));
      float wid = hgt * static_cast<float>(gt->width) / static_cast<float>(gt->height);
      Vec2 pivot = anchorPivot(t->anchor);
      Vec3 pos = t->transform().position();
      Vec3 sc = t->transform().lossyScale();
      glm::mat4 model = facing(pos, t->transform().rotation(), t->faceCamera) *
                        glm::scale(glm::mat4(1), glm::vec3(sc.x, sc.y, 1)) *
                        glm::translate(glm::mat4(1), glm::vec3((0.5f - pivot.x) * wid, (0.5f - pivot.y) * hgt, 0)) *
                        glm::scale(glm::mat4(1), glm::vec3(wid, hgt, 1));
      addFlat(gt->id, model, t->color, depthOf(pos));
    }
    for (ParticleSystem* ps : emitters) {
      if (!ps->enabled() || !visibleTo(v, ps->object())) continue;
      for (const Particle& p : ps->particles()) {
        float size = ps->sizeOf(p);
        glm::mat4 model = facing(p.position, {}, true) * glm::scale(glm::mat4(1), glm::vec3(size, size, 1));
        addFlat(softDot, model, ps->colorOf(p), depthOf(p.position));
      }
    }

    // Order: opaque grouped by mesh, picture and flags; transparent back to front.
    std::sort(s.opaque.begin(), s.opaque.end(), [](const Item& a, const Item& b) {
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.texture != b.texture) return a.texture < b.texture;
      return a.flags < b.flags;
    });
    std::stable_sort(s.transparent.begin(), s.transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    s.staging.clear();
    s.staging.reserve(s.opaque.size() + s.transparent.size());
    for (const Item& it : s.opaque) s.staging.push_back(it.instance);
    for (const Item& it : s.transparent) s.staging.push_back(it.instance);
    if (s.staging.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.staging.size() * sizeof(Instance)), s.staging.data(), GL_STREAM_DRAW);

    glUseProgram(s.sceneProgram);
    glUniformMatrix4fv(s.uniform(s.sceneProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3f(s.uniform(s.sceneProgram, "uAmbient"), look.ambientColor.r, look.ambientColor.g, look.ambientColor.b);
    glUniform1i(s.uniform(s.sceneProgram, "uLightCount"), lightCount);
    glUniform3fv(s.uniform(s.sceneProgram, "uLightDir"), 4, lightDir);
    glUniform3fv(s.uniform(s.sceneProgram, "uLightColor"), 4, lightColor);
    glUniform3f(s.uniform(s.sceneProgram, "uCameraPos"), v.position.x, v.position.y, v.position.z);
    glUniform1i(s.uniform(s.sceneProgram, "uFog"), look.fog ? 1 : 0);
    glUniform3f(s.uniform(s.sceneProgram, "uFogColor"), look.fogColor.r, look.fogColor.g, look.fogColor.b);
    glUniform2f(s.uniform(s.sceneProgram, "uFogRange"), look.fogStart, look.fogEnd);
    glUniform1i(s.uniform(s.sceneProgram, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);

    auto drawRuns = [&](const std::vector<Item>& items, size_t firstInstance, bool blended) {
      if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      size_t i = 0;
      while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].texture == items[i].texture &&
               items[j].flags == items[i].flags)
          ++j;
        const Item& it = items[i];
        glBindVertexArray(it.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        size_t base = (firstInstance + i) * sizeof(Instance);
        for (int a = 0; a < 4; ++a)
          glVertexAttribPointer(static_cast<GLuint>(3 + a), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(base + offsetof(Instance, model) + static_cast<size_t>(a) * 16));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, uvST)));
        glUniform1i(s.uniform(s.sceneProgram, "uHasTex"), it.texture ? 1 : 0);
        glUniform1i(s.uniform(s.sceneProgram, "uLit"), (it.flags & kLit) ? 1 : 0);
        if (it.texture) glBindTexture(GL_TEXTURE_2D, it.texture);
        if (it.flags & kDoubleSided)
          glDisable(GL_CULL_FACE);
        else
          glEnable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(j - i);
        i = j;
      }
    };
    drawRuns(s.opaque, 0, false);
    drawRuns(s.transparent, s.opaque.size(), true);
    glDepthMask(GL_TRUE);
  }

  // Interface and flash, in screen pixels.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<float> verts;
  std::vector<std::pair<GLuint, size_t>> runs;  // texture, first vertex
  auto vertex = [&](float x, float y, float u, float vv, Color c) {
    verts.insert(verts.end(), {x, y, u, vv, c.r, c.g, c.b, c.a});
  };
  auto useTexture = [&](GLuint tex) {
    if (runs.empty() || runs.back().first != tex) runs.push_back({tex, verts.size() / 8});
  };
  // A rectangle in top-left pixels with its picture's corners (v = 1 is the top row).
  auto rect = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    vertex(x0, y0, u0, v1, c);
    vertex(x1, y0, u1, v1, c);
    vertex(x1, y1, u1, v0, c);
    vertex(x0, y0, u0, v1, c);
    vertex(x1, y1, u1, v0, c);
    vertex(x0, y1, u0, v0, c);
  };

  if (CameraEffects* fx = world.findComponent<CameraEffects>(); fx && fx->isFlashing()) {
    useTexture(0);
    rect(0, 0, static_cast<float>(w), static_cast<float>(h), 0, 0, 1, 1, fx->flashColor());
  }

  if (uiSource_) {
    for (const UiDrawItem& item : uiSource_(world, {static_cast<float>(w), static_cast<float>(h)})) {
      const ScreenRect& r = item.rect;
      if (item.kind == UiDrawItem::Kind::Text) {
        if (item.text.empty()) continue;
        int wrap = r.width >= 1 ? static_cast<int>(r.width) : 0;
        const GpuText* gt = s.gpuText(item.text, static_cast<int>(std::lround(item.fontSize)), item.bold, wrap);
        if (!gt) continue;
        auto align = static_cast<int>(item.align);
        float tw = static_cast<float>(gt->width), th = static_cast<float>(gt->height);
        float x = r.x + (r.width - tw) * static_cast<float>(align % 3) * 0.5f;
        float y = r.y + (r.height - th) * static_cast<float>(align / 3) * 0.5f;
        x = std::round(x);
        y = std::round(y);
        useTexture(gt->id);
        rect(x, y, x + tw, y + th, 0, 0, 1, 1, item.color);
        continue;
      }
      GLuint tex = s.gpuTexture(item.texture);
      useTexture(tex);
      float fill = clamp01(item.fillAmount);
      float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
      switch (item.fillMethod) {
        case FillMethod::None:
          rect(x0, y0, x1, y1, 0, 0, 1, 1, item.color);
          break;
        case FillMethod::Horizontal:
          if (!item.fillFromEnd)
            rect(x0, y0, x0 + r.width * fill, y1, 0, 0, fill, 1, item.color);
          else
            rect(x1 - r.width * fill, y0, x1, y1, 1 - fill, 0, 1, 1, item.color);
          break;
        case FillMethod::Vertical:
          // From the bottom up; from the top down when filling from the end.
          if (!item.fillFromEnd)
            rect(x0, y1 - r.height * fill, x1, y1, 0, 0, 1, fill, item.color);
          else
            rect(x0, y0, x1, y0 + r.height * fill, 0, 1 - fill, 1, 1, item.color);
          break;
        case FillMethod::Radial360: {
          // From twelve o'clock, clockwise (counter-clockwise from the end).
          if (fill <= 0) break;
          int segments = std::max(1, static_cast<int>(std::ceil(fill * 64)));
          float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
          auto at = [&](float t) {
            float a = t * fill * 2 * 3.14159265f * (item.fillFromEnd ? -1.0f : 1.0f);
            float dx = std::sin(a), dy = -std::cos(a);
            // Out to the rectangle's edge, so a full fill covers the whole picture.
            float k = 1 / std::max(std::fabs(dx), std::fabs(dy));
            return std::make_pair(dx * k, dy * k);
          };
          for (int i = 0; i < segments; ++i) {
            auto [ax, ay] = at(static_cast<float>(i) / segments);
            auto [bx, by] = at(static_cast<float>(i + 1) / segments);
            float hw = r.width / 2, hh = r.height / 2;
            vertex(cx, cy, 0.5f, 0.5f, item.color);
            vertex(cx + ax * hw, cy + ay * hh, 0.5f + ax / 2, 0.5f - ay / 2, item.color);
            vertex(cx + bx * hw, cy + by * hh, 0.5f + bx / 2, 0.5f - by / 2, item.color);
          }
          break;
        }
      }
    }
  }

  if (!verts.empty()) {
    glUseProgram(s.uiProgram);
    glUniform2f(s.uniform(s.uiProgram, "uScreen"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(s.uniform(s.uiProgram, "uTex"), 0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < runs.size(); ++i) {
      size_t end = i + 1 < runs.size() ? runs[i + 1].second : verts.size() / 8;
      glUniform1i(s.uniform(s.uiProgram, "uHasTex"), runs[i].first ? 1 : 0);
      if (runs[i].first) glBindTexture(GL_TEXTURE_2D, runs[i].first);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs[i].second), static_cast<GLsizei>(end - runs[i].second));
      ++stats_.drawCalls;
    }
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);

  // To the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  s.evictTexts();
}

}  // namespace hantu
