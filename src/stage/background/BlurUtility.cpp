/*
 * Blurs a texture's pixels into a new texture with parameters held on the singleton. Waking loads
 * them from the settings, and SetBlurParameters replaces them for later blurs; without an instance
 * both static calls do nothing.
 */
#include "stage/background/BlurUtility.h"

#include <algorithm>

#include "engine/gfx/Texture.h"
#include "engine/render/BoxBlur.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

void BlurUtility::OnAwake() {
  m_BlurSize = FablerSettings::blurSize();
  m_BlurIterations = FablerSettings::blurIterations();
  m_Downsample = FablerSettings::blurDownsample();
}

void BlurUtility::SetBlurParameters(float blurSize, int iterations, int downsample) {
  BlurUtility* self = Instance();
  if (!self) return;
  // Values out of range are pulled to the nearest limit: a call with 12, 0 and 5 stores 10, 1 and
  // 2.
  self->m_BlurSize = std::clamp(blurSize, 0.0f, 10.0f);
  self->m_BlurIterations = std::clamp(iterations, 1, 4);
  self->m_Downsample = std::clamp(downsample, 0, 2);
}

std::shared_ptr<engine::Texture> BlurUtility::BlurTexture(const engine::Texture* texture, bool simplified) {
  (void)simplified;
  BlurUtility* self = Instance();
  if (!texture || !self) return nullptr;
  int width = 0, height = 0;
  // Apply reports the size of its result through width and height, which the new texture needs
  // since down-sampling shrinks it.
  std::vector<engine::Color32> pixels =
      engine::BoxBlur::Apply(texture->pixels(), texture->width(), texture->height(), self->m_BlurSize,
                             self->m_BlurIterations, self->m_Downsample, width, height);
  auto result = std::make_shared<engine::Texture>(width, height, texture->name() + " (blurred)");
  result->pixels() = std::move(pixels);
  result->MarkChanged();
  return result;
}

}  // namespace Framework
