#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A triangle mesh handed over whole each frame: positions, four-byte colours,
// one texture coordinate set (v up from the bottom of the texture), normals,
// tangents and the triangle list. Missing colours draw white, missing texture
// coordinates (0, 0); a triangle with an index outside the vertices is skipped.
// A copy into the mesh reuses its storage, so a mesh refilled every frame allocates nothing.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }

  // A hint that the mesh changes often; kept for the callers that set it.
  void MarkDynamic() { m_dynamic = true; }
  bool isDynamic() const { return m_dynamic; }

  void Clear();
  void SetVertices(const std::vector<Vector3>& v) { m_vertices.assign(v.begin(), v.end()); }
  void SetVertices(std::vector<Vector3>&& v) { m_vertices = std::move(v); }
  void SetColors(const std::vector<Color32>& v) { m_colors.assign(v.begin(), v.end()); }
  void SetColors(std::vector<Color32>&& v) { m_colors = std::move(v); }
  void SetUVs(const std::vector<Vector2>& v) { m_uv.assign(v.begin(), v.end()); }
  void SetUVs(std::vector<Vector2>&& v) { m_uv = std::move(v); }
  void SetNormals(const std::vector<Vector3>& v) { m_normals.assign(v.begin(), v.end()); }
  void SetNormals(std::vector<Vector3>&& v) { m_normals = std::move(v); }
  void SetTangents(const std::vector<Vector4>& v) { m_tangents.assign(v.begin(), v.end()); }
  void SetTangents(std::vector<Vector4>&& v) { m_tangents = std::move(v); }
  void SetTriangles(const std::vector<int>& v) { m_triangles.assign(v.begin(), v.end()); }
  void SetTriangles(std::vector<int>&& v) { m_triangles = std::move(v); }

  const std::vector<Vector3>& vertices() const { return m_vertices; }
  const std::vector<Color32>& colors() const { return m_colors; }
  const std::vector<Vector2>& uv() const { return m_uv; }
  const std::vector<Vector3>& normals() const { return m_normals; }
  const std::vector<Vector4>& tangents() const { return m_tangents; }
  const std::vector<int>& triangles() const { return m_triangles; }
  int vertexCount() const { return static_cast<int>(m_vertices.size()); }

 private:
  std::string m_name;
  bool m_dynamic = false;
  std::vector<Vector3> m_vertices;
  std::vector<Color32> m_colors;
  std::vector<Vector2> m_uv;
  std::vector<Vector3> m_normals;
  std::vector<Vector4> m_tangents;
  std::vector<int> m_triangles;
};

}  // namespace engine
