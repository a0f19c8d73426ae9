#pragma once
#include <memory>

#include "engine/ui/core/Rect.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

// A texture (a render image, a picture made at run time) over the rectangle;
// the UV rectangle picks the part shown, (0, 0, 1, 1) the whole.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);
  std::shared_ptr<Texture> mainTexture() const override { return texture_ ? texture_ : Texture::white(); }
  // Sizes the rectangle to the texture's pixels times the UV rectangle.
  void SetNativeSize();

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
