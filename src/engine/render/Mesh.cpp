/*
 * Empties the geometry lists; the name and dynamic hint stay.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
  m_vertices.clear();
  m_colors.clear();
  m_uv.clear();
  m_normals.clear();
  m_tangents.clear();
  m_triangles.clear();
}

}  // namespace engine
