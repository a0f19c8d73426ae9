/*
 * Sends shares to the social kit and matches the kit's later reports to the requests that caused
 * them. Awake connects the kit's result handler and registers a ShareService, through which the
 * social manager reaches this component. A publish call writes the picture to a temporary file,
 * opens the kit's menu or editor and files the request under the id the kit returns.
 * ShareResultHandler uses that id to find the request, delete the file and call back. Called
 * directly, the publish methods can throw; through ShareService a standard exception becomes a log
 * line and a failed callback.
 */
#include "platform/social/share/Share.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/render/TextureLoader.h"
#include "platform/social/MobShareSDK.h"
#include "platform/social/SocialManager.h"
#include "resources/zip/ZipUpdateSourceHelper.h"

namespace Vantorel::Social {

namespace {

// Hands the social manager's shares to the component while it lives.
class ShareService : public IShare {
 public:
  explicit ShareService(Share* share) : share_(share) {}
  void PublishTo(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms, const std::string& content,
                 const Kestrix::BaseGame::Nullable<std::string>& title, std::shared_ptr<engine::Texture> image,
                 ShareCallback callback) override {
    Share* share = share_.Get();
    if (!share) {
      engine::Log::Error("The sharing component is gone: the share is not made.");
      if (callback) callback(0, false);
      return;
    }
    try {
      // The callback is copied here, not moved, because the catch block may still have to call it.
      share->PublishTo(platforms, content, title, std::move(image), callback);
    } catch (const std::exception& error) {
      // Never thrown into the screen that shares.
      engine::Log::Error(std::string("The share is not made: ") + error.what());
      if (callback) callback(0, false);
    }
  }

 private:
  engine::Handle<Share> share_;
};

}  // namespace

void Share::Awake() {
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  if (Kit* kit = GetComponent<Kit>()) {
    kit_ = kit;
    engine::Handle<Share> self(this);
    // The kit may report after this component is destroyed; the handle then yields null and the
    // report is dropped.
    kit->shareHandler = [self](int id, State state, int platform, const engine::json::JsonValue& data) {
      if (Share* share = self.Get()) share->ShareResultHandler(id, state, platform, data);
    };
  }
  SocialManager::SetShare(std::make_shared<ShareService>(this));
}

void Share::OnDestroy() {
  // Another Share may have replaced this one in its own Awake; that registration must then stay.
  if (instance_.Get() == this) {
    instance_ = nullptr;
    SocialManager::SetShare(nullptr);
  }
  // Pending pictures are not needed once nobody waits for their results.
  for (const auto& [id, require] : requires_)
    if (require.tempResPaths)
      for (const auto& path : *require.tempResPaths) {
        // With an error_code a failed delete does not throw, so the remaining files still get
        // their turn.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      }
  requires_.clear();
}

// Throws when Awake found no kit or the kit has since been destroyed. The publish methods call it
// before MakeRequire, so no picture is written that nobody would send.
Share::Kit& Share::TheKit() const {
  Kit* kit = kit_.Get();
  if (!kit) throw std::runtime_error("No social kit on the sharing component's object.");
  return *kit;
}

Share::ShareRequire Share::MakeRequire(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                                       const std::shared_ptr<const engine::Texture>& image,
                                       ShareCallback callback) const {
  ShareRequire require;
  if (title && !title->empty()) require.content.title = title;
  require.content.text = content;
  if (image) {
    const auto folder = engine::DataFolders::TemporaryCache();
    if (folder.empty()) throw std::runtime_error("No temporary folder for the share picture.");
    // A fresh name for each share keeps pending pictures from overwriting one another.
    const std::string path =
        (folder / (Vantorel::Kelt::ResourceManagement::ZipUpdateSourceHelper::NewGuid() + ".png")).string();
    std::error_code ignored;
    // An error here is not checked because an unusable folder shows up as a failed SavePng.
    std::filesystem::create_directories(folder, ignored);
    if (!engine::TextureLoader::SavePng(*image, path))
      throw std::runtime_error("The share picture could not be written to " + path + ".");
    // The path is kept with the request so that the result handler or OnDestroy can delete the
    // file.
    require.tempResPaths.emplace().push_back(path);
    require.content.imagePath = path;
    require.content.contentType = Content::ContentType::Image;
  } else {
    require.content.contentType = Content::ContentType::Text;
  }
  require.callback = std::move(callback);
  return require;
}

void Share::PublishTo(const Kestrix::BaseGame::Nullable<std::vector<int>>& platforms, const std::string& content,
                      const Kestrix::BaseGame::Nullable<std::string>& title,
                      std::shared_ptr<const engine::Texture> image, ShareCallback callback) {
  Kit& kit = TheKit();
  ShareRequire require = MakeRequire(content, title, image, std::move(callback));
  // The kit is also told what to hide, so the wanted list is inverted: if its platforms were 1, 2
  // and 3 and only 2 was asked for, "1" and "3" would be hidden. A null or empty list hides
  // nothing.
  if (platforms && !platforms->empty()) {
    for (int number : Kit::Platforms())
      if (std::find(platforms->begin(), platforms->end(), number) == platforms->end())
        require.content.hidePlatforms.push_back(std::to_string(number));
  }
  // The request is moved into the map only after the kit has been given its content, as the id is
  // not known earlier.
  const int id = kit.ShowPlatformList(platforms, require.content, 100, 100);
  requires_[id] = std::move(require);
}

void Share::Publish(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                    std::shared_ptr<const engine::Texture> image, ShareCallback callback) {
  PublishTo(Kestrix::BaseGame::Nullable<std::vector<int>>(), content, title, std::move(image), std::move(callback));
}

void Share::PublishTo(int platform, const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                      std::shared_ptr<const engine::Texture> image, ShareCallback callback) {
  Kit& kit = TheKit();
  ShareRequire require = MakeRequire(content, title, image, std::move(callback));
  const int id = kit.ShowShareContentEditor(platform, require.content);
  requires_[id] = std::move(require);
}

// A report with an unknown id is logged but otherwise ignored. States other than the three named
// still end the request, and the callback gets true for Success alone.
void Share::ShareResultHandler(int reqID, State state, int platform, const engine::json::JsonValue& data) {
  switch (state) {
    case State::Success:
      engine::Log::Info("share result :" + data.ToString());
      break;
    case State::Cancel:
      engine::Log::Info("cancel !");
      break;
    case State::Fail:
      engine::Log::Error(MobShareSDK::FailureLine(data));
      break;
    default:
      break;
  }
  auto found = requires_.find(reqID);
  if (found == requires_.end()) return;
  // The request leaves the map before the callback runs, so a callback that starts another share
  // can change requires_ freely, and a repeated report finds nothing.
  ShareRequire require = std::move(found->second);
  requires_.erase(found);
  if (require.tempResPaths)
    for (const auto& path : *require.tempResPaths) {
      std::error_code error;
      // remove also returns false, without an error, when the file is already gone; that case
      // needs no warning.
      if (!std::filesystem::remove(path, error) && error)
        engine::Log::Warning("The share picture " + path + " could not be deleted: " + error.message());
    }
  if (require.callback) require.callback(platform, state == State::Success);
}

}  // namespace Vantorel::Social
