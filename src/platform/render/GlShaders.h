#pragma once
// The renderer's GLSL programs. Each one resolves its uniform locations once, when it is
// linked; drawing only sets values.
#include <epoxy/gl.h>

namespace hantu {

// Compiles and links a vertex and a fragment shader; a failure is a warning naming the
// program (the renderer then draws nothing with it, it does not stop the game).
GLuint linkProgram(const char* vertex, const char* fragment, const char* name);

// A linked program that deletes itself.
class GlProgram {
 public:
  GlProgram(const char* vertex, const char* fragment, const char* name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_;
};

// Lit, fogged and shadowed surfaces, one instance per object (model matrix, colour, texture
// scale and offset as per-instance attributes).
struct SceneProgram : GlProgram {
  SceneProgram();
  GLint viewProj, hasTex, lit, tex, ambient, lightCount, lightDir, lightColor, cameraPos;
  GLint fog, fogColor, fogRange;
  GLint shadows, shadowMap, shadowMatrix, shadowStrength, shadowTexel, shadowNormalOffset, shadowBias, shadowFade;
};

// Depth only, from the light, for the shadow map.
struct ShadowProgram : GlProgram {
  ShadowProgram();
  GLint viewProj;
};

// The sky gradient behind everything, for cameras that clear to the sky.
struct SkyProgram : GlProgram {
  SkyProgram();
  GLint invViewProj, top, horizon, bottom;
};

// Interface quads in screen pixels from the top-left.
struct InterfaceProgram : GlProgram {
  InterfaceProgram();
  GLint screen, hasTex, tex;
};

// The vertex layout of meshes and the per-instance attributes every mesh program reads.
namespace attrib {
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7, kUvScaleOffset = 8;
}

}  // namespace hantu
