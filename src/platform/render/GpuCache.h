#pragma once
// The renderer's copies on the graphics card: meshes, pictures, rasterised text and the
// framebuffers of render textures, each made on first use and kept while its source lives.
// Text not drawn for two seconds is dropped, so counters that change every frame do not
// pile up textures; copies of meshes and pictures that are gone are dropped too.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/TextRaster.h"

namespace hantu {

class Texture;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  std::weak_ptr<const Mesh> source;
  const Mesh* mesh = nullptr;  // valid while `source` lives
  Vec3 center;
  float radius = 0;
};

struct GpuText {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // None for no mesh.
  const GpuMesh* mesh(const std::shared_ptr<const Mesh>& mesh);
  // 0 for no picture (draw untextured). A render texture gives its framebuffer's colour.
  GLuint texture(const std::shared_ptr<const Texture>& texture);
  // The framebuffer a camera draws into for a render texture; none for any other picture.
  RenderTarget* target(const std::shared_ptr<const Texture>& renderTexture);
  // None when the text rasterises to nothing.
  const GpuText* text(const std::string& text, int pixelSize, bool bold, int wrapWidth);

  const GpuMesh* quad();
  GLuint softDot();
  TextRaster& raster() { return raster_; }

  // Counts frames for text eviction and drops what is no longer used.
  void endFrame();

 private:
  struct PictureCopy {
    GLuint id = 0;
    std::weak_ptr<const Texture> source;
    uint32_t version = 0;
  };
  struct TargetCopy {
    std::weak_ptr<const Texture> source;
    std::unique_ptr<RenderTarget> target;
  };
  void evict();

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, PictureCopy> pictures_;
  std::unordered_map<const Texture*, TargetCopy> targets_;
  std::unordered_map<std::string, GpuText> texts_;
  std::shared_ptr<Texture> softDot_;
  TextRaster raster_;
  uint64_t frame_ = 0;
};

}  // namespace hantu
