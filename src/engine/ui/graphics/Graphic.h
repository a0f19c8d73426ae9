#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/graphics/CanvasRenderer.h"
#include "engine/ui/graphics/VertexHelper.h"

namespace engine {

class Canvas;
class Material;

// A UI element that draws a mesh over its rectangle. Derived kinds build the
// mesh in OnPopulateMesh (the default: the rectangle in the graphic's colour);
// the canvas asks for it when it was marked dirty. A graphic that is a raycast
// target takes taps inside its rectangle, whether or not it draws anything.
class Graphic : public UIBehaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& other);

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  CanvasRenderer& canvasRenderer() { return canvasRenderer_; }
  const CanvasRenderer& canvasRenderer() const { return canvasRenderer_; }

  // The nearest canvas among the object and its parents, or null.
  Canvas* canvas() const;
  // The texture the mesh is drawn with; the white texture by default.
  virtual std::shared_ptr<Texture> mainTexture() const { return Texture::white(); }

  // Sizes this graphic would like, for layouts (its rectangle's by default).
  virtual float preferredWidth() const;
  virtual float preferredHeight() const;
  // Whether a point in the graphic's own rectangle space takes the hit; the
  // whole rectangle by default.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

  // The graphic's own material; none draws with the canvas's default look.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetMaterialDirty();
  }
  // The material drawing reads: the graphic's own, or none.
  const std::shared_ptr<Material>& materialForRendering() const { return material_; }
  // The material's values changed: the mesh is built again with them.
  void SetMaterialDirty() { SetVerticesDirty(); }

  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const { return dirty_; }
  // The mesh parts, built now when dirty. Labels give one part per glyph page.
  const std::vector<UIMesh>& GetMesh();

 protected:
  virtual void OnPopulateMesh(VertexHelper& vh);
  // More than one texture: override this instead of OnPopulateMesh.
  virtual void BuildMesh(std::vector<UIMesh>& parts);
  void OnEnable() override { SetVerticesDirty(); }
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget_ = true;
  CanvasRenderer canvasRenderer_;
  std::shared_ptr<Material> material_;
  bool dirty_ = true;
  std::vector<UIMesh> mesh_;
};

}  // namespace engine
