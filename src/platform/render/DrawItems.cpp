/*
 * Turns the gathered scene into sorted lists of draw items. placeSurfaces needs no camera: it
 * resolves mesh slots into surfaces with a world matrix, a bounding sphere and material values.
 * buildCameraLists then filters that shared list by one camera's layers and frustum, adds quads
 * for sprites, labels and particles, and sorts the result. Items hold raw GpuMesh pointers, so the
 * meshes must outlive the lists.
 */
#include "platform/render/DrawItems.h"

#include <algorithm>
#include <cstring>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneGather.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"

namespace hantu {
namespace {

glm::vec3 g(Vec3 v) { return {v.x, v.y, v.z}; }
// The four-value glm::quat constructor takes w first.
glm::quat g(Quat q) { return {q.w, q.x, q.y, q.z}; }

// Read right to left: scale applies first, then rotation, then translation.
glm::mat4 trs(Vec3 p, Quat q, Vec3 s) {
  return glm::scale(glm::translate(glm::mat4(1), g(p)) * glm::mat4_cast(g(q)), g(s));
}

// Places one surface of a mesh with a material; the inline white material of a part that
// wears no slot (materialSlot -1) is passed as none.
class SurfacePlacer {
 public:
  SurfacePlacer(GpuCache& gpu, std::vector<Surface>& out) : gpu_(gpu), out_(out) {}

  // A null mesh adds nothing. fill has to run first: it decides s.transparent, which castsShadow
  // reads, and it writes an identity matrix that the memcpy below replaces with the real one. Slot
  // -1 takes a default Material but still draws the mesh range of slot 0.
  void add(const Renderer& r, const GpuMesh* gm, const glm::mat4& model, int slot, Color tint) {
    if (!gm) return;
    Surface s;
    if (slot >= 0) {
      auto mat = r.drawMaterial(slot);
      fill(s, *mat, tint);
    } else {
      fill(s, Material{}, tint);
    }
    s.item.mesh = gm;
    s.item.range = gm->mesh->surfaceForSlot(std::max(slot, 0));
    s.center = glm::vec3(model * glm::vec4(g(gm->center), 1));
    // The first three columns are the scaled axes, so their lengths are the scale factors. Taking
    // the largest keeps the sphere around the mesh under uneven scale: scale (1, 3, 2) with radius
    // 0.5 gives 1.5.
    float scaleMax = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                               glm::length(glm::vec3(model[2]))});
    s.radius = gm->radius * scaleMax;
    s.layer = r.object().layer();
    s.castsShadow = r.castShadows && !s.transparent;
    std::memcpy(s.item.instance.model, glm::value_ptr(model), sizeof s.item.instance.model);
    out_.push_back(s);
  }

 private:
  // Only the alpha of material colour times tint decides transparency. The texture's own alpha is
  // not consulted, so a texture with holes under an opaque colour still counts as opaque.
  void fill(Surface& s, const Material& mat, Color tint) {
    Color col = mat.color * tint;
    s.item.texture = gpu_.texture(mat.mainTexture);
    s.item.flags = mat.unlit ? 0 : kLit;
    s.transparent = col.a < 0.999f;
    setInstance(s.item.instance, glm::mat4(1), col, mat.mainTextureScale, mat.mainTextureOffset);
  }

  GpuCache& gpu_;
  std::vector<Surface>& out_;
};

// Without parts, the renderer's own mesh is placed once per material slot. With parts, that mesh
// is ignored and each part is placed rigidly with its own slot and tint.
void placeBody(const SkinnedMeshRenderer& r, GpuCache& gpu, SurfacePlacer& placer) {
  glm::mat4 base = worldMatrix(r.transform());
  if (r.parts.empty()) {
    if (r.mesh.empty()) return;
    const GpuMesh* gm = gpu.mesh(findMesh(r.mesh));
    for (int slot = 0; slot < r.materialCount(); ++slot) placer.add(r, gm, base, slot, Color::white());
    return;
  }
  for (const ModelPart& part : r.parts) {
    Transform* bone = part.bone.get();
    // The part's offset is in its bone's space, so it multiplies on the right. A part without a
    // bone hangs on the renderer's transform.
    glm::mat4 model = (bone ? worldMatrix(*bone) : base) * trs(part.position, part.rotation, part.scale);
    placer.add(r, gpu.mesh(findMesh(part.mesh)), model, part.materialSlot, part.color);
  }
}

// Camera-facing and flat pictures: sprites, 3D text and particles.
class FlatPlacer {
 public:
  FlatPlacer(const CameraView& view, GpuCache& gpu, CameraLists& out) : view_(view), gpu_(gpu), out_(out) {}

  // Facing copies the camera's rotation instead of aiming at its position, so facing pictures all
  // lie parallel to the image plane, even near the edges of the view.
  glm::mat4 facing(Vec3 pos, Quat objectRotation, bool faceCamera) const {
    return glm::translate(glm::mat4(1), g(pos)) * glm::mat4_cast(g(faceCamera ? view_.rotation : objectRotation));
  }

  void add(GLuint tex, const glm::mat4& model, Color col, Vec3 pos, bool overlay) {
    DrawItem it;
    it.mesh = quad_;
    it.range = quad_->mesh->surfaceForSlot(0);
    it.texture = tex;
    it.flags = kDoubleSided;
    // Depth is measured along the view direction, not as straight distance: a point 3 ahead and 4
    // to the side has depth 3, not 5.
    it.depth = dot(pos - view_.position, view_.forward);
    setInstance(it.instance, model, col, {1, 1}, {0, 0});
    (overlay ? out_.overlay : out_.transparent).push_back(it);
  }

  void sprite(const SpriteRenderer& sp) {
    Vec3 pos = sp.transform().position();
    Vec3 sc = sp.transform().lossyScale();
    glm::mat4 model = facing(pos, sp.transform().rotation(), sp.faceCamera) *
                      glm::scale(glm::mat4(1), glm::vec3(sp.size * sc.x, sp.height() * sc.y, 1));
    add(gpu_.texture(sp.texture), model, sp.color, pos, sp.overlay);
  }

  void label(const TextMesh3D& t) {
    const GpuText* gt = gpu_.text(t.text, t.fontSize, t.bold, 0);
    if (!gt) return;
    // characterSize is the world length of fontSize texture pixels. With characterSize 0.5,
    // fontSize 32 and a 256 by 64 texture, the height is 0.5 * 64 / 32 = 1 and the width 4. The
    // max avoids dividing by a zero font size.
    float hgt = t.characterSize * static_cast<float>(gt->height) / static_cast<float>(std::max(t.fontSize, 1));
    float wid = hgt * static_cast<float>(gt->width) / static_cast<float>(gt->height);
    Vec2 pivot = anchorPivot(t.anchor);
    Vec3 pos = t.transform().position();
    Vec3 sc = t.transform().lossyScale();
    // The quad is sized, then shifted by its pivot, and only then scaled and turned with the
    // object, so the anchor stays at the object's position. A pivot of 0.5 shifts nothing; pivot.x
    // 0 with width 4 shifts by 2.
    glm::mat4 model = facing(pos, t.transform().rotation(), t.faceCamera) * glm::scale(glm::mat4(1), glm::vec3(sc.x, sc.y, 1)) *
                      glm::translate(glm::mat4(1), glm::vec3((0.5f - pivot.x) * wid, (0.5f - pivot.y) * hgt, 0)) *
                      glm::scale(glm::mat4(1), glm::vec3(wid, hgt, 1));
    add(gt->id, model, t.color, pos, t.overlay);
  }

  // Every particle becomes an item of its own, so particles sort individually among the other
  // transparent items.
  void particles(const ParticleSystem& ps) {
    GLuint dot = gpu_.softDot();
    for (const Particle& p : ps.particles()) {
      float size = ps.sizeOf(p);
      glm::mat4 model = facing(p.position, {}, true) * glm::scale(glm::mat4(1), glm::vec3(size, size, 1));
      add(dot, model, ps.colorOf(p), p.position, false);
    }
  }

 private:
  const CameraView& view_;
  GpuCache& gpu_;
  CameraLists& out_;
  // Initialised from gpu_, so it must stay declared after it: members are initialised in
  // declaration order.
  const GpuMesh* quad_ = gpu_.quad();
};

// Which mesh or texture comes first carries no meaning; what counts is that equal ones end up
// adjacent. Depth plays no part.
bool batchOrder(const DrawItem& a, const DrawItem& b) {
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.range.firstIndex != b.range.firstIndex) return a.range.firstIndex < b.range.firstIndex;
  if (a.texture != b.texture) return a.texture < b.texture;
  return a.flags < b.flags;
}

bool backToFront(const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; }

}  // namespace

// Model matrix, colour, texture scale and offset may differ within a batch, since they travel per
// instance.
bool sameBatch(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.range.firstIndex == b.range.firstIndex && a.range.indexCount == b.range.indexCount &&
         a.texture == b.texture && a.flags == b.flags;
}

void sortForBatches(std::vector<DrawItem>& items) { std::sort(items.begin(), items.end(), batchOrder); }

// glm indexes by column, so row gathers one component from each. The clip rule -w <= x <= w
// becomes r3 + r0 >= 0 and r3 - r0 >= 0, likewise for y and z. Dividing by the normal's length
// turns plane values into world distances, which sees compares with a radius.
Frustum Frustum::of(const glm::mat4& m) {
  Frustum f;
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) f.planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
  return f;
}

// With radius 0.5, a centre 0.4 behind a plane still counts as seen and one 0.6 behind does not. A
// sphere just outside a corner can pass, which costs a draw but loses nothing visible.
bool Frustum::sees(glm::vec3 c, float r) const {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

// Climbs to the root on each call. Multiplying whole matrices keeps the shear that a turned child
// gets under an unevenly scaled parent.
glm::mat4 worldMatrix(const Transform& t) {
  glm::mat4 local = trs(t.localPosition(), t.localRotation(), t.localScale());
  if (Transform* p = t.parent()) return worldMatrix(*p) * local;
  return local;
}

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

// A renderer without a MeshFilter is skipped. Layers and visibility to a camera are left to the
// users of the list.
std::vector<Surface> placeSurfaces(const SceneLists& scene, GpuCache& gpu) {
  std::vector<Surface> out;
  SurfacePlacer placer(gpu, out);
  for (const MeshRenderer* r : scene.meshes) {
    auto* filter = r->object().getComponent<MeshFilter>();
    if (!filter) continue;
    const GpuMesh* gm = gpu.mesh(filter->resolved());
    glm::mat4 model = worldMatrix(r->transform());
    for (int slot = 0; slot < r->materialCount(); ++slot) placer.add(*r, gm, model, slot, Color::white());
  }
  for (const SkinnedMeshRenderer* r : scene.bodies) placeBody(*r, gpu, placer);
  return out;
}

CameraView CameraView::of(const Camera& cam) {
  CameraView v;
  v.viewProj = cam.projectionMatrix() * cam.renderViewMatrix();
  v.frustum = Frustum::of(v.viewProj);
  v.position = cam.transform().position() + cam.renderOffset;
  v.rotation = cam.transform().rotation();
  v.forward = v.rotation * Vec3::forward();
  v.mask = cam.cullingMask;
  v.fog = cam.fog;
  return v;
}

// Clearing keeps the vectors' capacity, so reusing the same lists avoids allocations. Surfaces
// dropped by layer do not count as culled, and sprites, labels and particles skip the frustum
// test.
void buildCameraLists(const CameraView& view, const std::vector<Surface>& surfaces, const SceneLists& scene,
                      GpuCache& gpu, CameraLists& out, RenderStats& stats) {
  out.opaque.clear();
  out.transparent.clear();
  out.overlay.clear();
  for (const Surface& s : surfaces) {
    if (!view.showsLayer(s.layer)) continue;
    if (!view.frustum.sees(s.center, s.radius)) {
      ++stats.culled;
      continue;
    }
    // Copied because depth belongs to this camera while the surfaces are shared.
    DrawItem it = s.item;
    it.depth = dot(Vec3{s.center.x, s.center.y, s.center.z} - view.position, view.forward);
    (s.transparent ? out.transparent : out.opaque).push_back(it);
  }
  FlatPlacer flats(view, gpu, out);
  for (const SpriteRenderer* sp : scene.sprites)
    if (view.showsLayer(sp->object().layer())) flats.sprite(*sp);
  for (const TextMesh3D* t : scene.labels)
    if (!t->text.empty() && view.showsLayer(t->object().layer())) flats.label(*t);
  for (const ParticleSystem* ps : scene.emitters)
    if (view.showsLayer(ps->object().layer())) flats.particles(*ps);
  sortForBatches(out.opaque);
  // Stable, so items of equal depth keep their insertion order (surfaces, sprites, labels,
  // particles) and do not swap between frames.
  std::stable_sort(out.transparent.begin(), out.transparent.end(), backToFront);
  std::stable_sort(out.overlay.begin(), out.overlay.end(), backToFront);
}

}  // namespace hantu
