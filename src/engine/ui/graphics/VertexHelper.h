#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/gfx/Texture.h"

namespace engine {

// One vertex of a UI mesh in the graphic's own rectangle space (the pivot at
// the origin, y upwards); texture coordinates with v upwards (0 = bottom row).
struct UIVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv;
};

// A graphic's mesh as its builder leaves it: vertices and triangles over one texture.
struct UIMesh {
  std::shared_ptr<Texture> texture;
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

// The builder a graphic fills in OnPopulateMesh.
class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  // Four corners in order lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const UIVertex (&quad)[4]) {
    int start = currentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
  }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  std::vector<UIVertex>& vertices() { return vertices_; }
  std::vector<int>& indices() { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
