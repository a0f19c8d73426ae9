/*
 * Takes a picture of the referral share screen with a camera that Awake switches off until it is
 * needed. GenerateShareScreen shows the canvas, fills in sprite and code, gives the camera a
 * render target and renders. OnPostRender then copies the target into a picture, switches the
 * objects off again and hands the picture to the callback. Listen keeps at most one subscription
 * to the camera's event, which ties the two halves together.
 */
#include "platform/social/ReferralCodeCamera.h"

#include <utility>
#include <vector>

#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureLoader.h"
#include "localization/manager/LocalizableString.h"
#include "platform/social/share/OpaquePicture.h"

namespace Lanternfall::Platform {

// Copies the scene references alone. The pending callback, the loaded sprite and the subscription
// stay with the source, whose token stands for a lambda that captured the source's own address.
ReferralCodeCamera::ReferralCodeCamera(const ReferralCodeCamera& other)
    : engine::Component(other),
      referralText(other.referralText),
      referralCamera(other.referralCamera),
      canvas(other.canvas),
      shareScreen(other.shareScreen) {}

void ReferralCodeCamera::RemapReferences(const engine::CloneMap& map) {
  map.Remap(referralText);
  map.Remap(referralCamera);
  map.Remap(canvas);
  map.Remap(shareScreen);
}

void ReferralCodeCamera::Awake() {
  if (engine::Camera* camera = referralCamera.Get()) camera->gameObject()->SetActive(false);
  if (engine::Image* image = shareScreen.Get()) image->SetEnabled(false);
}

// The subscribed lambda holds a bare this, so it has to be removed before the component goes away.
void ReferralCodeCamera::OnDestroy() { Listen(nullptr); }

void ReferralCodeCamera::Listen(engine::Camera* camera) {
  // Asking for the same camera again keeps the present subscription; a second one would run
  // OnPostRender twice for each draw.
  if (listened_.Get() == camera) return;
  if (engine::Camera* old = listened_.Get()) old->onPostRender.Remove(token_);
  listened_.Reset();
  token_ = 0;
  if (!camera) return;
  listened_ = camera;
  token_ = camera->onPostRender.Add([this] { OnPostRender(); });
}

std::shared_ptr<engine::Sprite> ReferralCodeCamera::LoadResourceSprite(const std::string& name) {
  const auto path = engine::DataFolders::ReadOnlyData() / "content" / "resources" / (name + ".png");
  std::string text, error;
  if (!engine::File::ReadAll(path, text, &error)) {
    engine::Log::Error("The resource sprite \"" + name + "\" cannot be read: " + error);
    return nullptr;
  }
  // ReadAll fills a string while the decoder takes bytes, hence the copy. Its error text goes into
  // the log line below.
  auto texture = engine::TextureLoader::TryDecode(std::vector<uint8_t>(text.begin(), text.end()), name, error);
  if (!texture) {
    engine::Log::Error("The resource sprite \"" + name + "\" is no picture: " + error);
    return nullptr;
  }
  return engine::Sprite::Create(name, std::move(texture));
}

void ReferralCodeCamera::GenerateShareScreen(const std::string& code, Callback callback) {
  callback_ = std::move(callback);
  if (engine::GameObject* screen = canvas.Get()) screen->SetActive(true);
  loadedSprite_ = LoadResourceSprite(kShareScreenSprite);
  // If the picture could not be loaded the sprite is null, and the screen is still rendered with
  // the code.
  if (engine::Image* image = shareScreen.Get()) {
    image->SetSprite(loadedSprite_);
    image->SetEnabled(true);
  }
  if (engine::Label* label = referralText.Get())
    label->SetText(Framework::LocalizableString(kCodeTextId, {code}).localized());
  engine::Camera* camera = referralCamera.Get();
  if (!camera) {
    engine::Log::Error("The referral share screen has no camera to render it");
    return;
  }
  // Target and listener have to be in place before Render: OnPostRender ignores a draw without a
  // target, and a draw that ends inside Render would otherwise go unheard.
  camera->set_targetTexture(
      std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), "ReferralCode"));
  Listen(camera);
  camera->gameObject()->SetActive(true);
  camera->SetEnabled(true);
  camera->Render();
}

void ReferralCodeCamera::OnPostRender() {
  if (!isActiveAndEnabled()) return;
  engine::Camera* camera = referralCamera.Get();
  if (!camera || !camera->targetTexture()) return;
  const std::shared_ptr<engine::RenderTexture> target = camera->targetTexture();
  // The pixels are copied out before the camera lets go of its target and the screen is taken
  // down.
  auto picture =
      Vantorel::Social::OpaquePicture::Of(*target, engine::Screen::width(), engine::Screen::height(), "ReferralCode");
  // With the target cleared, a further draw of this camera stops at the check above, so one
  // request gives one picture.
  camera->set_targetTexture(nullptr);
  camera->SetEnabled(false);
  camera->gameObject()->SetActive(false);
  if (engine::GameObject* screen = canvas.Get()) screen->SetActive(false);
  if (engine::Image* image = shareScreen.Get()) {
    image->SetEnabled(false);
    image->SetSprite(nullptr);
  }
  loadedSprite_.reset();
  // Moved out and cleared before the call, so a callback that asks for another picture does not
  // have its new callback wiped afterwards. The explicit null is needed because a moved-from
  // std::function has an unspecified state.
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(std::move(picture));
}

}  // namespace Lanternfall::Platform
