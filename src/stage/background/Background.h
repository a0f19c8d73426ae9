#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "stage/background/BackgroundObjectDrawer.h"

namespace engine {
class BlurEffect;
class SpriteRenderer;
}  // namespace engine

namespace Framework {

// The stage background of the story scene: the location's picture tinted with
// its light, its background objects, a copy of the picture that cross-fades to
// a new framing, and the screen blur that is on while characters stand on the
// stage. The scene gives it the main sprite and the blur post effect.
class Background : public engine::Component {
 public:
  // Off: every blur change happens at once.
  static inline bool s_EnableBlurTransitions = true;
  // Raised after a location is shown.
  static inline engine::Event<> OnBackgroundShow;

  Background() = default;
  Background(engine::SpriteRenderer* sprite, engine::BlurEffect* blur);
  Background(const Background& other);

  // The remembered background, else the scene's active one (then remembered).
  static Background* instance();

  // Shows the active location of the story asset loader. Without one it logs
  // an error and leaves the background as it is.
  void Show();
  void UnloadBgos();
  // The active location's ambient light and true; white, 0 and false before one.
  static bool GetAmbientData(engine::Color& ambientLight, float& brightness);

  // Cross-fades to a new framing of the picture (scale and local position).
  void SetFade(engine::Vector3 scale, engine::Vector3 position, float duration);
  // Moves the picture; the caller runs the routine.
  engine::Routine MoveTo(engine::Vector3 position, float duration);
  void ResetFade();
  engine::Vector3 GetLocalPosition() const;
  float GetFadeAlpha() const;
  void SetFadeAlpha(float alpha);

  void Blur(float duration, bool blurIfInterrupted);
  void Unblur(float duration, bool blurIfInterrupted);
  // The characters' rule: blur when the first one enters, clear when the last
  // one leaves. The slot map still counts from before the pending change.
  void UpdateBlurStatus(bool blur);
  // The secret-scene expressions on the first animated background object.
  bool UpdateExpression(const std::vector<std::string>& expressions);

  engine::SpriteRenderer* sprite() const { return m_Sprite.Get(); }
  engine::SpriteRenderer* fadeSprite() const { return m_FadeSprite.Get(); }
  engine::BlurEffect* blurComponent() const { return m_BlurComponent.Get(); }
  BackgroundObjectDrawer* objectDrawer() const { return m_backgroundObjectDrawer.get(); }
  bool isBlurred() const { return m_IsBlurred; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine FadeRoutine(engine::Vector3 scale, engine::Vector3 position, float duration);
  engine::Routine BlurRoutine(float from, float to, float duration);
  bool Animated(float duration) const { return duration != 0 && s_EnableBlurTransitions; }

  engine::Handle<engine::SpriteRenderer> m_Sprite;
  engine::Handle<engine::SpriteRenderer> m_FadeSprite;
  std::unique_ptr<BackgroundObjectDrawer> m_backgroundObjectDrawer = std::make_unique<BackgroundObjectDrawer>();
  engine::Handle<engine::BlurEffect> m_BlurComponent;
  bool m_IsBlurred = false;
  float m_BlurSize = 3;

  static inline engine::Handle<Background> m_instance;
};

}  // namespace Framework
