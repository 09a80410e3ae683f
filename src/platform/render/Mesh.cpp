/*
 * Makes meshes in two ways, from built-in shape makers and from OBJ text, and finds them by name
 * or path. findMesh tries the shapes first, then treats a bare name as unknown, and otherwise asks
 * the asset library, whose loader here ends in parseObj. The makers and the reader add vertices
 * and triangles without settling the winding; orientToNormals does that afterwards from the
 * normals, and computeBounds comes last. A failed load becomes a cube marked as a placeholder.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace hantu {
namespace {

constexpr float kPi = 3.14159265358979f;

void addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) { m.vertices.push_back({p, n, uv}); }

// u and v reach from the centre to the edges, so they are half the face's width and height. For
// the unit quad, u = (0.5, 0, 0) and v = (0, 0.5, 0) give corners from (-0.5, -0.5) to (0.5, 0.5).
void addQuadFace(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Vec3 n) {
  // Indices count from the start of the whole mesh, so faces added after others need this offset.
  auto base = static_cast<uint32_t>(m.vertices.size());
  addVertex(m, center - u - v, n, {0, 0});
  addVertex(m, center + u - v, n, {1, 0});
  addVertex(m, center + u + v, n, {1, 1});
  addVertex(m, center - u + v, n, {0, 1});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Faces do not share corners, because their normals differ there: 24 vertices and 36 indices. In
// each face cross(u, v) points against the normal, which is already the winding orientToNormals
// wants; placeholderFor relies on this, as it does not call that method.
std::shared_ptr<Mesh> makeCube() {
  auto m = std::make_shared<Mesh>();
  const float h = 0.5f;
  addQuadFace(*m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  addQuadFace(*m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  addQuadFace(*m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  addQuadFace(*m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  addQuadFace(*m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  addQuadFace(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  return m;
}

// A surface of revolution about y from a profile of (radius, height, normal) rings.
struct Ring {
  float radius, y;
  Vec2 normal;  // (outward, up) in the profile plane
};

// Needs at least two rings, ordered from bottom to top, since v divides by the ring count less
// one. The vertices at angle 0 are repeated at the end of the ring, so 24 segments take 25
// vertices and u can run from 0 to 1 without wrapping back inside the last strip.
void addLathe(Mesh& m, const std::vector<Ring>& rings, int segments) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (size_t r = 0; r < rings.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      // Angle 0 points along +z and a quarter turn along +x.
      Vec3 p{rings[r].radius * sn, rings[r].y, rings[r].radius * c};
      Vec3 n = Vec3{rings[r].normal.x * sn, rings[r].normal.y, rings[r].normal.x * c}.normalized();
      addVertex(m, p, n, {static_cast<float>(s) / static_cast<float>(segments),
                          static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
    }
  }
  auto stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a and b lie on the lower ring, c and d directly above them. With base 0, stride 25, r = 1
      // and s = 2 they are 27, 28, 52 and 53.
      uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

// The cap has vertices of its own, so its flat normal does not blend with the wall's and the rim
// stays sharp. The winding is the same for both directions; orientToNormals later turns the
// triangles of an upward disc.
void addDisc(Mesh& m, float y, float radius, bool up, int segments) {
  auto center = static_cast<uint32_t>(m.vertices.size());
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    addVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  // The rim has segments + 1 vertices, so center + 2 + s still exists for the last segment.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {center, center + 1 + s, center + 2 + s});
}

// Gives steps + 1 rings from low to high for either half, so a lower and an upper half can be
// joined in that order. The latitude runs from -90 to 0 degrees for the bottom and from 0 to 90
// for the top.
std::vector<Ring> hemisphere(float radius, float centerY, bool top, int steps) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    float phi = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;  // latitude
    Ring r{radius * std::cos(phi), centerY + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}};
    rings.push_back(r);
  }
  return rings;
}

std::shared_ptr<Mesh> makeSphere() {
  auto m = std::make_shared<Mesh>();
  auto rings = hemisphere(0.5f, 0, false, 10);
  auto upper = hemisphere(0.5f, 0, true, 10);
  // Both halves contain the equator, so the upper one's first ring is skipped: 11 + 10 = 21 rings.
  rings.insert(rings.end(), upper.begin() + 1, upper.end());
  addLathe(*m, rings, 24);
  return m;
}

std::shared_ptr<Mesh> makeCapsule() {
  auto m = std::make_shared<Mesh>();
  auto rings = hemisphere(0.5f, -0.5f, false, 8);
  auto upper = hemisphere(0.5f, 0.5f, true, 8);
  // Here both equators stay, one at y = -0.5 and one at 0.5; the strip between them is the
  // straight wall. The whole shape reaches from -1 to 1.
  rings.insert(rings.end(), upper.begin(), upper.end());
  addLathe(*m, rings, 24);
  return m;
}

std::shared_ptr<Mesh> makeCylinder() {
  auto m = std::make_shared<Mesh>();
  addLathe(*m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, 24);
  addDisc(*m, 1, 0.5f, true, 24);
  addDisc(*m, -1, 0.5f, false, 24);
  return m;
}

std::shared_ptr<Mesh> makeCone() {
  auto m = std::make_shared<Mesh>();
  // Slant normal of a cone of height 1 and radius 0.5: (1, 0.5) normalised.
  Vec2 n{0.894427f, 0.447214f};
  // The tip keeps a tiny radius. At zero, half of the side triangles would have no area, and
  // orientToNormals could not tell which way they face.
  addLathe(*m, {{0.5f, -0.5f, n}, {0.0001f, 0.5f, n}}, 24);
  addDisc(*m, -0.5f, 0.5f, false, 24);
  return m;
}

// A flat 10 by 10 square in unit cells, centred on the origin: 121 vertices and 200 triangles,
// with the picture stretched once over the whole.
std::shared_ptr<Mesh> makePlane() {
  auto m = std::make_shared<Mesh>();
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      addVertex(*m, {static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0},
                {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
  for (uint32_t z = 0; z < cells; ++z)
    for (uint32_t x = 0; x < cells; ++x) {
      // A row holds 11 vertices, so c and d are the corners one row further along z. Both
      // triangles share the diagonal from b to c.
      uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
      m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
    }
  return m;
}

std::shared_ptr<Mesh> makeQuad() {
  auto m = std::make_shared<Mesh>();
  // The normal faces -z, towards a viewer who looks along +z.
  addQuadFace(*m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return m;
}

using Maker = std::shared_ptr<Mesh> (*)();
const std::map<std::string, Maker>& makers() {
  // Built on the first call, so the table is ready even when asked for while other globals are
  // still being initialised.
  static const std::map<std::string, Maker> table = {
      {"cube", makeCube},         {"sphere", makeSphere}, {"capsule", makeCapsule},
      {"cylinder", makeCylinder}, {"cone", makeCone},     {"plane", makePlane},
      {"quad", makeQuad},
  };
  return table;
}

// Sets the bounds itself, because the cube comes straight from its maker and not through
// primitiveMesh.
std::shared_ptr<Mesh> placeholderFor(const std::string& what) {
  auto m = makeCube();
  m->name = what;
  m->placeholder = true;
  m->computeBounds();
  return m;
}

bool registerModelLoader() {
  // Resolving, reading and parsing are caught separately so that the warning can tell which step
  // failed; each failure returns a cube named after the path, so a load still yields a mesh.
  AssetLibrary::instance().registerLoader(typeid(Mesh), "model", [](const std::string& path) {
    std::shared_ptr<Mesh> mesh;
    std::string file;
    try {
      file = AssetLibrary::instance().resolve(path);
    } catch (const AssetError& e) {
      Log::warning(std::string("model '") + path + "': " + e.what() + "; showing a cube");
      return std::shared_ptr<Asset>(placeholderFor(path));
    }
    std::string text;
    try {
      text = readDataFile(file);
    } catch (const FileReadError& e) {
      Log::warning("model '" + path + "' could not be opened (" + e.what() + "); showing a cube");
      return std::shared_ptr<Asset>(placeholderFor(path));
    }
    try {
      mesh = parseObj(text);
    } catch (const std::exception& e) {
      Log::warning("model '" + path + "' is malformed (" + e.what() + "); showing a cube");
      return std::shared_ptr<Asset>(placeholderFor(path));
    }
    mesh->name = path;
    return std::shared_ptr<Asset>(mesh);
  });
  return true;
}
const bool modelLoaderRegistered = registerModelLoader();

// Surfaces from the index where each usemtl stood; a material named before any face, or two
// in a row, starts no empty surface. One surface stays implicit.
void splitSurfaces(Mesh& mesh, const std::vector<uint32_t>& starts) {
  // With 60 indices, starts of 0, 36, 36 and 60 leave the cuts 0 and 36, and the surfaces become
  // (0, 36) and (36, 24). The first test drops starts that add nothing, the second one after the
  // last face.
  std::vector<uint32_t> cuts{0};
  for (uint32_t s : starts)
    if (s > cuts.back() && s < mesh.indices.size()) cuts.push_back(s);
  if (cuts.size() < 2) return;
  cuts.push_back(static_cast<uint32_t>(mesh.indices.size()));
  for (size_t i = 0; i + 1 < cuts.size(); ++i) mesh.submeshes.push_back({cuts[i], cuts[i + 1] - cuts[i]});
}

}  // namespace

void Mesh::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  // Starting from a real vertex and not from zero keeps the origin out of the box when the mesh
  // lies away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const auto& v : vertices)
    for (int i = 0; i < 3; ++i) {
      boundsMin[i] = std::min(boundsMin[i], v.position[i]);
      boundsMax[i] = std::max(boundsMax[i], v.position[i]);
    }
}

// Relies on normals that already point outwards. Swapping within a triple leaves submesh ranges
// intact, and a triangle with no area or with cancelling normals stays as it is.
void Mesh::orientToNormals() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto& a = vertices[indices[i]];
    const auto& b = vertices[indices[i + 1]];
    const auto& c = vertices[indices[i + 2]];
    Vec3 n = a.normal + b.normal + c.normal;
    // With x right, y up and z into the screen, a triangle wound counter-clockwise on screen
    // has cross(b - a, c - a) pointing away from the viewer, against its outward normal.
    if (dot(cross(b.position - a.position, c.position - a.position), n) > 0)
      std::swap(indices[i + 1], indices[i + 2]);
  }
}

// Out-of-range slots take the nearest surface: with three submeshes, 7 gives the last and -1 the
// first. The lower bound comes before the cast, as a negative number would turn into a huge
// size_t.
SubMesh Mesh::surfaceForSlot(int slot) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  size_t i = std::min(static_cast<size_t>(std::max(slot, 0)), submeshes.size() - 1);
  return submeshes[i];
}

bool isPrimitiveName(const std::string& name) { return makers().count(name) != 0; }

// Returns the same shared object for a name on each call, so a cache that goes by address uploads
// a shape once. The lock covers both the lookup and the making. An unknown name gives null and is
// not remembered.
std::shared_ptr<const Mesh> primitiveMesh(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Mesh>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto maker = makers().find(name);
  if (maker == makers().end()) return nullptr;
  std::shared_ptr<Mesh> m = maker->second();
  m->name = name;
  m->orientToNormals();
  m->computeBounds();
  cache[name] = m;
  return m;
}

// A built-in name wins over anything else. A name with neither a slash nor a dot cannot be a path,
// so it does not reach the asset library.
std::shared_ptr<const Mesh> findMesh(const std::string& nameOrPath) {
  if (auto p = primitiveMesh(nameOrPath)) return p;
  if (nameOrPath.find('/') == std::string::npos && nameOrPath.find('.') == std::string::npos) {
    // Remembering the cube limits the warning to the first request for a name.
    static std::map<std::string, std::shared_ptr<const Mesh>> unknown;
    auto& slot = unknown[nameOrPath];
    if (!slot) {
      Log::warning("mesh '" + nameOrPath + "' is neither a primitive nor a model file; showing a cube");
      slot = placeholderFor(nameOrPath);
    }
    return slot;
  }
  (void)modelLoaderRegistered;
  return AssetLibrary::instance().load<Mesh>(nameOrPath);
}

namespace {

// Reads an OBJ text statement by statement; vertices that repeat a position, texture
// coordinate and normal triple are shared.
class ObjReader {
 public:
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  // Index counts at the moment a usemtl was read, which splitSurfaces later turns into ranges.
  std::vector<uint32_t> surfaceStarts;
  bool anyNormals = false;

  void read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNo_;
      // Files with Windows line endings keep a carriage return after getline.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      statement(line);
    }
  }

 private:
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> uvs_;
  // The key holds zero-based position, texture and normal indices, with -1 for one that is absent;
  // the value is the vertex's place in the mesh.
  std::map<std::tuple<int, int, int>, uint32_t> seen_;
  int lineNo_ = 0;

  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error("line " + std::to_string(lineNo_) + ": " + why);
  }

  void statement(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    // Blank lines yield no word and are skipped along with comments.
    if (!(in >> kind) || kind[0] == '#') return;
    if (kind == "v" || kind == "vn") {
      Vec3 p;
      // Further numbers on the line are ignored. Non-finite values are refused, as they would
      // spread into bounds and normals.
      if (!(in >> p.x >> p.y >> p.z) || !p.isFinite()) fail("expected three numbers");
      (kind == "v" ? positions_ : normals_).push_back(p);
    } else if (kind == "vt") {
      Vec2 t;
      if (!(in >> t.x >> t.y)) fail("expected two numbers");
      uvs_.push_back(t);
    } else if (kind == "f") {
      face(in);
    } else if (kind == "usemtl") {
      surfaceStarts.push_back(static_cast<uint32_t>(mesh->indices.size()));
    }
    // Other statements (o, g, s, mtllib) do not change the shape.
  }

  // A 1-based index, or negative from the end; -1 for an empty one.
  int index(const std::string& tok, size_t count) const {
    // Missing texture and normal parts are allowed; faceVertex itself rejects a missing position.
    if (tok.empty()) return -1;
    size_t used = 0;
    long v = 0;
    try {
      v = std::stol(tok, &used);
    } catch (...) {
      fail("'" + tok + "' is not an index");
    }
    // stol stops at the first character it cannot use, so "3x" would otherwise pass as 3.
    if (used != tok.size()) fail("'" + tok + "' is not an index");
    // With 8 entries read so far, "3" becomes 2 and "-1" becomes 7, while "0" and "9" fail.
    // Negative indices count back from this statement, not from the end of the file.
    long resolved = v < 0 ? static_cast<long>(count) + v : v - 1;
    if (v == 0 || resolved < 0 || resolved >= static_cast<long>(count)) fail("index " + tok + " is out of range");
    return static_cast<int>(resolved);
  }

  // "p", "p/t", "p//n" or "p/t/n": the mesh vertex it stands for.
  uint32_t faceVertex(const std::string& tok) {
    std::string parts[3];
    size_t p = 0;
    // "4//2" splits into "4", an empty part and "2"; a third slash is an error.
    for (char ch : tok) {
      if (ch == '/') {
        if (++p > 2) fail("bad face vertex '" + tok + "'");
      } else {
        parts[p] += ch;
      }
    }
    int vi = index(parts[0], positions_.size());
    if (vi < 0) fail("a face vertex without a position");
    int ti = index(parts[1], uvs_.size());
    int ni = index(parts[2], normals_.size());
    // One normal anywhere makes the whole file count as having normals.
    anyNormals = anyNormals || ni >= 0;
    auto key = std::make_tuple(vi, ti, ni);
    auto it = seen_.find(key);
    if (it == seen_.end()) {
      MeshVertex v{positions_[static_cast<size_t>(vi)], ni >= 0 ? normals_[static_cast<size_t>(ni)] : Vec3{},
                   ti >= 0 ? uvs_[static_cast<size_t>(ti)] : Vec2{}};
      it = seen_.emplace(key, static_cast<uint32_t>(mesh->vertices.size())).first;
      mesh->vertices.push_back(v);
    }
    return it->second;
  }

  // A polygon, as a fan of triangles.
  void face(std::istringstream& in) {
    std::vector<uint32_t> corners;
    std::string tok;
    while (in >> tok) corners.push_back(faceVertex(tok));
    if (corners.size() < 3) fail("a face needs at least three vertices");
    // Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      mesh->indices.insert(mesh->indices.end(), {corners[0], corners[i], corners[i + 1]});
  }
};

// OBJ files are right-handed: z is mirrored into our frame. Without normals in the file, each
// vertex takes the sum of its faces' normals.
void mirrorIntoOurFrame(Mesh& mesh, bool hasNormals) {
  if (hasNormals) {
    for (auto& v : mesh.vertices) {
      v.position.z = -v.position.z;
      v.normal.z = -v.normal.z;
      // Normals in a file may have any length.
      v.normal = v.normal.normalized();
    }
    return;
  }
  // OBJ faces are counter-clockwise seen from outside in a right-handed file, so after the
  // mirror the face normal is -cross(b - a, c - a).
  for (auto& v : mesh.vertices) v.position.z = -v.position.z;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    auto& a = mesh.vertices[mesh.indices[i]];
    auto& b = mesh.vertices[mesh.indices[i + 1]];
    auto& c = mesh.vertices[mesh.indices[i + 2]];
    Vec3 n = -cross(b.position - a.position, c.position - a.position);
    // The cross product is as long as twice the triangle's area, so larger faces weigh more in the
    // sum. Smoothing reaches across faces that share a mesh vertex; a seam with different texture
    // coordinates stays separate.
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (auto& v : mesh.vertices) v.normal = v.normal.normalized();
}

}  // namespace

std::shared_ptr<Mesh> parseObj(const std::string& text) {
  ObjReader reader;
  reader.read(text);
  Mesh& mesh = *reader.mesh;
  if (mesh.indices.empty()) throw std::runtime_error("no faces");
  // The order matters: mirroring changes positions and may create the normals, orientToNormals
  // needs both in the final frame, and the bounds must see the mirrored z.
  splitSurfaces(mesh, reader.surfaceStarts);
  mirrorIntoOurFrame(mesh, reader.anyNormals);
  mesh.orientToNormals();
  mesh.computeBounds();
  return reader.mesh;
}

}  // namespace hantu
