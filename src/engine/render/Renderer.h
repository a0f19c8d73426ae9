#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

// What draws a scene object: a shared material, an optional property block laid
// over it, and its place in the painter's order (sorting layer, then order in
// layer, then distance from the camera, farther first).
class Renderer : public Component {
 public:
  Renderer(const Renderer&) = default;

  const std::shared_ptr<Material>& sharedMaterial() const { return m_sharedMaterial; }
  void set_sharedMaterial(std::shared_ptr<Material> m) { m_sharedMaterial = std::move(m); }

  // Copies the block in; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
  // Copies the renderer's values into `block` (empty when it has none).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  bool HasPropertyBlock() const { return !m_block.isEmpty(); }
  const MaterialPropertyBlock* propertyBlock() const {
    return m_block.isEmpty() ? nullptr : &m_block;
  }

  const std::string& sortingLayerName() const { return m_sortingLayerName; }
  void set_sortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
  int sortingOrder() const { return m_sortingOrder; }
  void set_sortingOrder(int order) { m_sortingOrder = order; }

 protected:
  Renderer() = default;

 private:
  std::shared_ptr<Material> m_sharedMaterial;
  MaterialPropertyBlock m_block;
  std::string m_sortingLayerName = "Default";
  int m_sortingOrder = 0;
};

}  // namespace engine
