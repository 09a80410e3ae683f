/*
 * Turns a flash colour and a list of interface items into triangles in screen pixels and draws
 * them in list order. QuadBuilder collects vertices of eight floats, and notes a new run whenever
 * the texture changes. InterfacePass fills the builder first, fetching textures from the cache as
 * it goes, then uploads the vertices once and issues one draw call per run. A texture must be
 * chosen with useTexture before its vertices are added, because a run records where it starts and
 * not where it ends.
 */
#include "platform/render/InterfacePass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GpuCache.h"

namespace hantu {

void QuadBuilder::clear() {
  verts_.clear();
  runs_.clear();
}

void QuadBuilder::vertex(float x, float y, float u, float v, Color c) {
  verts_.insert(verts_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

void QuadBuilder::useTexture(GLuint tex) {
  // Neighbouring items with the same texture share a run. The start is a vertex number: after one
  // rectangle there are 48 floats, so the next run starts at 48 / 8 = 6.
  if (runs_.empty() || runs_.back().first != tex) runs_.push_back({tex, verts_.size() / 8});
}

// Pixel y grows downwards while v grows upwards, so the top edge y0 takes v1 and the bottom edge
// y1 takes v0.
void QuadBuilder::rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
  vertex(x0, y0, u0, v1, c);
  vertex(x1, y0, u1, v1, c);
  vertex(x1, y1, u1, v0, c);
  vertex(x0, y0, u0, v1, c);
  vertex(x1, y1, u1, v0, c);
  vertex(x0, y1, u0, v0, c);
}

// A partial fill cuts the picture by the same share as the rectangle, so the picture is revealed
// and not squeezed.
void QuadBuilder::fill(const UiDrawItem& item) {
  const ScreenRect& r = item.rect;
  float fill = clamp01(item.fillAmount);
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  switch (item.fillMethod) {
    case FillMethod::None: rect(x0, y0, x1, y1, 0, 0, 1, 1, item.color); break;
    // With width 200 and fill 0.25 this covers the first 50 pixels with u from 0 to 0.25; from the
    // end it covers pixels 150 to 200 with u from 0.75 to 1.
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
    case FillMethod::Radial360: radial(item, fill); break;
  }
}

// From twelve o'clock, clockwise (counter-clockwise from the end), as a fan of triangles
// reaching out to the rectangle's edge, so a full fill covers the whole picture.
void QuadBuilder::radial(const UiDrawItem& item, float fill) {
  if (fill <= 0) return;
  const ScreenRect& r = item.rect;
  // Steps span at most 1/64 of a turn: a fill of 0.5 gives 32 triangles.
  int segments = std::max(1, static_cast<int>(std::ceil(fill * 64)));
  float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
  auto at = [&](float t) {
    float a = t * fill * 2 * 3.14159265f * (item.fillFromEnd ? -1.0f : 1.0f);
    float dx = std::sin(a), dy = -std::cos(a);
    // Stretches the unit circle onto a square of half-size 1. At an eighth of a turn (0.707,
    // -0.707) becomes (1, -1), the top right corner; a full fill meets the corners at steps 8, 24,
    // 40 and 56.
    float k = 1 / std::max(std::fabs(dx), std::fabs(dy));
    return std::make_pair(dx * k, dy * k);
  };
  for (int i = 0; i < segments; ++i) {
    auto [ax, ay] = at(static_cast<float>(i) / segments);
    auto [bx, by] = at(static_cast<float>(i + 1) / segments);
    vertex(cx, cy, 0.5f, 0.5f, item.color);
    vertex(cx + ax * hw, cy + ay * hh, 0.5f + ax / 2, 0.5f - ay / 2, item.color);
    vertex(cx + bx * hw, cy + by * hh, 0.5f + bx / 2, 0.5f - by / 2, item.color);
  }
}

// The vertex array records the layout together with vbo_, so draw may refill that buffer without
// describing it again. Position, picture coordinates and colour take floats 0-1, 2-3 and 4-7.
InterfacePass::InterfacePass() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

InterfacePass::~InterfacePass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Wrapped to its rectangle's width, placed by its alignment on whole pixels.
void InterfacePass::addText(const UiDrawItem& item, GpuCache& gpu) {
  if (item.text.empty()) return;
  const ScreenRect& r = item.rect;
  int wrap = r.width >= 1 ? static_cast<int>(r.width) : 0;
  const GpuText* gt = gpu.text(item.text, static_cast<int>(std::lround(item.fontSize)), item.bold, wrap);
  if (!gt) return;
  auto align = static_cast<int>(item.align);
  float tw = static_cast<float>(gt->width), th = static_cast<float>(gt->height);
  // The alignment value counts along rows of three: 5 gives column 2 and row 1, so the text sits
  // at the right edge and halfway down. Rounding keeps texels on whole pixels, since the rectangle
  // is exactly the texture's size.
  float x = std::round(r.x + (r.width - tw) * static_cast<float>(align % 3) * 0.5f);
  float y = std::round(r.y + (r.height - th) * static_cast<float>(align / 3) * 0.5f);
  quads_.useTexture(gt->id);
  quads_.rect(x, y, x + tw, y + th, 0, 0, 1, 1, item.color);
}

void InterfacePass::draw(Color flash, const std::vector<UiDrawItem>& items, Vec2 screen, GpuCache& gpu,
                         RenderStats& stats) {
  quads_.clear();
  if (flash.a > 0) {
    // Texture 0 marks a run of plain colour; the drawing loop then binds nothing and clears
    // hasTex.
    quads_.useTexture(0);
    quads_.rect(0, 0, screen.x, screen.y, 0, 0, 1, 1, flash);
  }
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Kind::Text) {
      addText(item, gpu);
      continue;
    }
    // Fetching may upload and so bind a texture, which does no harm here because the drawing loop
    // binds its own afterwards.
    quads_.useTexture(gpu.texture(item.texture));
    quads_.fill(item);
  }
  if (quads_.empty()) return;

  // Order in the list decides what lies on top, so depth must not; QuadBuilder's triangles are not
  // wound for culling either.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage adds up: 0.5 over an opaque pixel gives 0.5 +
  // 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(program_.screen, screen.x, screen.y);
  glUniform1i(program_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto& verts = quads_.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
  const auto& runs = quads_.runs();
  for (size_t i = 0; i < runs.size(); ++i) {
    // A run ends where the next begins, the last one at the vertex total: starts 0, 6 and 18 with
    // 24 vertices give 6, 12 and 6.
    size_t end = i + 1 < runs.size() ? runs[i + 1].second : verts.size() / 8;
    glUniform1i(program_.hasTex, runs[i].first ? 1 : 0);
    if (runs[i].first) glBindTexture(GL_TEXTURE_2D, runs[i].first);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs[i].second), static_cast<GLsizei>(end - runs[i].second));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace hantu
