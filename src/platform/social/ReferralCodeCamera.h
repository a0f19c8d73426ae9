#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/render/Camera.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"

namespace Lanternfall::Platform {

// Renders the referral share screen (its picture and the player's code) with a
// camera of its own into a picture of the screen's size, and puts everything
// back afterwards. The share screen's canvas is drawn by referralCamera.
class ReferralCodeCamera : public engine::Component {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::Texture>)>;
  // The picture behind the code, among the read-only data's resources.
  static constexpr const char* kShareScreenSprite = "ShareScreen";
  static constexpr const char* kCodeTextId = "Overlay.Sharing.Code";

  ReferralCodeCamera() = default;
  ReferralCodeCamera(const ReferralCodeCamera& other);

  // The callback gets an opaque picture (24-bit colour, alpha always full) of
  // the screen's size, once the camera has drawn. Without a renderer the
  // camera never draws and the callback waits.
  void GenerateShareScreen(const std::string& code, Callback callback);

  // "<read-only data>/content/resources/<name>.png".
  static std::shared_ptr<engine::Sprite> LoadResourceSprite(const std::string& name);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<engine::Label> referralText;
  engine::Handle<engine::Camera> referralCamera;
  engine::Handle<engine::GameObject> canvas;
  engine::Handle<engine::Image> shareScreen;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPostRender();
  void Listen(engine::Camera* camera);

  Callback callback_;
  std::shared_ptr<engine::Sprite> loadedSprite_;
  engine::Handle<engine::Camera> listened_;
  engine::Event<>::Token token_ = 0;
};

}  // namespace Lanternfall::Platform
