/*
 * Keeps GL copies of meshes, pictures, text and render targets, found by the address of their
 * source object or, for text, by a key built from its settings. A request looks in its map, checks
 * that the entry still belongs to the object asked for, and uploads when it does not. The weak
 * pointer beside a copy serves both that check and the later clean-up. endFrame advances the
 * counter that text entries are stamped with and every sixtieth frame runs evict, so returned
 * pointers must not be held past it. A current GL context is needed throughout, the destructor
 * included.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/render/GlShaders.h"
#include "platform/ui/Texture.h"

namespace hantu {
namespace {

// Frames a text may go undrawn before its texture is dropped (two seconds at 60).
constexpr uint64_t kTextFrames = 120;

// Expects exactly w * h * 4 bytes with the top row first, and leaves the new texture bound on the
// active unit. The caller owns the returned name.
GLuint uploadPixels(int w, int h, const uint8_t* topDownRgba, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // GL's first row is the bottom one; meshes put v = 0 at the bottom of the picture.
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
  // With h = 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>((h - 1 - y) * w * 4)], topDownRgba + static_cast<size_t>(y * w * 4),
                static_cast<size_t>(w * 4));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // The minifying filter below reads mipmaps, so they must be built once level 0 is filled;
  // without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

// A white 64 by 64 picture whose alpha fades from the centre to nothing at the inscribed circle,
// so a tint alone decides its colour.
std::shared_ptr<Texture> makeSoftDot() {
  const int n = 64;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1; x = 0 gives about -0.98 and x = 63 about 0.98.
      float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // Squaring softens the outer part: halfway out a is 0.5, so alpha is 0.25 * 255, stored as
      // 63. The corners lie beyond distance 1 and were clamped to 0.
      p[3] = static_cast<uint8_t>(a * a * 255);
    }
  return std::make_shared<Texture>(n, n, std::move(px));
}

// Frees the GL names but leaves the map entry, which the caller must erase or discard.
void release(const GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
}

void uploadMesh(GpuMesh& m, const Mesh& mesh) {
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  auto vertexAttrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
  };
  vertexAttrib(attrib::kPosition, 3, offsetof(MeshVertex, position));
  vertexAttrib(attrib::kNormal, 3, offsetof(MeshVertex, normal));
  vertexAttrib(attrib::kUv, 2, offsetof(MeshVertex, uv));
  // The vertex array remembers its element buffer, so this binding has to happen while m.vao is
  // bound; drawing later needs the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // The per-instance attributes; where they read from is set for every batch.
  for (GLuint i = attrib::kModel; i <= attrib::kUvScaleOffset; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

// Size 24, bold, wrap 200 and "Hi" give "24b200:Hi". The letter parts the two numbers and the
// colon ends the second, so a text starting with digits cannot match another entry.
std::string textKey(const std::string& text, int size, bool bold, int wrap) {
  return std::to_string(size) + (bold ? "b" : "r") + std::to_string(wrap) + ":" + text;
}

}  // namespace

GpuCache::GpuCache() : softDot_(makeSoftDot()) {}

// The render targets need no line here, as their unique_ptr destroys them with the map.
GpuCache::~GpuCache() {
  for (auto& [k, m] : meshes_) release(m);
  for (auto& [k, p] : pictures_) glDeleteTextures(1, &p.id);
  for (auto& [k, t] : texts_) glDeleteTextures(1, &t.id);
}

// The returned pointer survives later insertions, since unordered_map does not move its elements;
// it ends when the entry is evicted or replaced. No version is compared, so a mesh's contents
// count as fixed from the first upload.
const GpuMesh* GpuCache::mesh(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second;
  if (it != meshes_.end()) {
    // Another mesh now lives at the address of one that is gone.
    release(it->second);
    meshes_.erase(it);
  }
  GpuMesh m;
  m.source = mesh;
  m.mesh = mesh.get();
  m.center = mesh->boundsCenter();
  m.radius = mesh->boundsRadius();
  uploadMesh(m, *mesh);
  return &(meshes_[mesh.get()] = m);
}

GLuint GpuCache::texture(const std::shared_ptr<const Texture>& tex) {
  if (!tex) return 0;
  if (tex->isRenderTarget()) return target(tex)->colorTexture();
  // uploadPixels reads width * height * 4 bytes unchecked, so any other size is refused here,
  // before an empty slot is created.
  if (tex->width() <= 0 || tex->height() <= 0 ||
      tex->pixels().size() != static_cast<size_t>(tex->width()) * tex->height() * 4)
    return 0;
  auto& slot = pictures_[tex.get()];
  // The address may have been reused by a new picture, so the weak pointer must agree too. A
  // changed version or a changed owner both lead to deleting the old texture and uploading again.
  bool same = slot.source.lock() == tex;
  if (slot.id && same && slot.version == tex->version()) return slot.id;
  if (slot.id) glDeleteTextures(1, &slot.id);
  slot.id = uploadPixels(tex->width(), tex->height(), tex->pixels().data(), true);
  slot.source = tex;
  slot.version = tex->version();
  return slot.id;
}

RenderTarget* GpuCache::target(const std::shared_ptr<const Texture>& tex) {
  if (!tex || !tex->isRenderTarget()) return nullptr;
  auto& slot = targets_[tex.get()];
  // True for a new slot and for one whose address now belongs to another texture; the old target
  // is then destroyed by the assignment.
  if (!slot.target || slot.source.lock() != tex) {
    slot.source = tex;
    slot.target = std::make_unique<RenderTarget>();
    // A fresh render texture reads as clear black until a camera draws into it.
    slot.target->ensure(tex->width(), tex->height());
    slot.target->bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Repeated on each request with the texture's current size, not just when the target is created.
  slot.target->ensure(tex->width(), tex->height());
  return slot.target.get();
}

const GpuText* GpuCache::text(const std::string& s, int size, bool bold, int wrap) {
  std::string key = textKey(s, size, bold, wrap);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextImage img = raster_.render(s, size, bold, wrap);
    // Nothing is stored for an empty result, so the same text is rasterised again on the next
    // request.
    if (img.width <= 0 || img.height <= 0) return nullptr;
    GpuText t;
    t.id = uploadPixels(img.width, img.height, img.rgba.data(), false);
    t.width = img.width;
    t.height = img.height;
    it = texts_.emplace(key, t).first;
  }
  // Stamped on hits and new entries alike; evict measures a text's age from this.
  it->second.lastUsed = frame_;
  return &it->second;
}

// primitiveMesh holds the quad in a static cache, so evict does not find its source expired.
const GpuMesh* GpuCache::quad() { return mesh(primitiveMesh("quad")); }
GLuint GpuCache::softDot() { return texture(softDot_); }

void GpuCache::endFrame() {
  ++frame_;
  // Because the check runs every 60 frames, a text goes between 121 and 180 frames after its last
  // use.
  if (frame_ % 60 == 0) evict();
}

void GpuCache::evict() {
  std::erase_if(meshes_, [](const auto& entry) {
    if (!entry.second.source.expired()) return false;
    release(entry.second);
    return true;
  });
  std::erase_if(pictures_, [](const auto& entry) {
    if (!entry.second.source.expired()) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
  std::erase_if(targets_, [](const auto& entry) { return entry.second.source.expired(); });
  std::erase_if(texts_, [this](const auto& entry) {
    if (frame_ - entry.second.lastUsed <= kTextFrames) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

}  // namespace hantu
