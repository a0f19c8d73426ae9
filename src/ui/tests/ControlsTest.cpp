/*
 * Covers the small controls of the menus: sprite atlases, the replacers that fill popups from a
 * parameter string, the version label, the mute and online toggles, the address button, the rating
 * view and the reset of the save. Many of them work through process-wide state such as the sprite
 * manager, the facade services, the player's host and the stored preferences, so the fixture or
 * the test puts that state back. Components that read their fields on activation are built on an
 * inactive object, filled in, and only then activated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "LoadedBundles.h"
#include "RecordingShellHost.h"
#include "audio/game/GameAudioManager.h"
#include "audio/settings/AudioSettings.h"
#include "audio/settings/EngineAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/facade/IPlatformServices.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Player.h"
#include "ui/controls/MusicToggle.h"
#include "ui/controls/NetworkSettingsButton.h"
#include "ui/controls/OpenURLButton.h"
#include "ui/controls/ServerSettings.h"
#include "ui/controls/UIGameVersion.h"
#include "ui/controls/UIReplaceItems.h"
#include "ui/controls/UIReplaceText.h"
#include "ui/popups/PopUpRating.h"
#include "ui/popups/PopUpViews.h"
#include "ui/popups/UIPopUp.h"
#include "ui/screens/UIRatingView.h"
#include "ui/screens/UISettingsView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/toolkit/UISpriteManager.h"

namespace {

using namespace Lanternfall::UI;
using engine::GameObject;
using engine::UIFactory;

// Takes the place of the real platform and keeps each requested address instead of opening it.
class RecordingPlatform : public Lanternfall::Data::IPlatformServices {
 public:
  void OpenURL(const std::string& url) override { urls.push_back(url); }
  std::string ServicesDeviceId() override { return "services-id"; }
  std::vector<std::string> urls;
};

class ControlsTest : public DialogTest::DialogFixture {
 public:
  void SetUp() override {
    DialogFixture::SetUp();
    canvas = UIFactory::CreateCanvas("Screen")->transform();
    // Atlases left by an earlier test would make lookups succeed that must fail here, so each test
    // starts with a fresh manager.
    UISpriteManager::DeleteInstance();
  }
  void TearDown() override {
    // This runs before the fixture's members are destroyed, so the manager is gone before the
    // bundles its sprites came from.
    UISpriteManager::DeleteInstance();
    Lanternfall::Data::FacadeServices::Reset();
    Lanternfall::Player::SetHost(nullptr);
  }
  // The bundle "ui" with the atlas "Items", loaded as the start-up leaves it.
  void LoadItemsAtlas(const std::vector<std::string>& sprites = {"coin", "gem"}) {
    engine::AssetBundleWriter w("ui");
    UiTest::AddAtlas(w, "Items", sprites);
    bundles.Write(w, "ui");
    bundles.Load(engine, "ui");
    // The bundle has to be loaded before this call, since Initialize throws for one that is not.
    UISpriteManager::Instance().Initialize("ui", "Items");
  }
  // The default text marks a label that nothing has written to, which differs from one that was
  // set to an empty string.
  engine::Label* Label(const std::string& name, const std::string& text = "unset") {
    return UIFactory::CreateLabel(name, canvas, text);
  }
  engine::Image* Image(const std::string& name) { return UIFactory::CreateImage(name, canvas, {10, 10}); }
  // Gives an image without a sprite a name as well, so a table can expect it like any other.
  static std::string SpriteName(engine::Image* image) {
    return image->sprite() ? image->sprite()->name() : "<none>";
  }

  engine::Transform* canvas = nullptr;
  // Declared before bundles, which takes its path on construction, and destroyed after it.
  engine::test::TempDir bundleDir;
  UiTest::LoadedBundles bundles{bundleDir.path()};
};

// Sprite atlases.

TEST_F(ControlsTest, AtlasesComeFromLoadedBundlesAndAnUnknownAtlasIsAMissingKey) {
  LoadItemsAtlas();
  auto coin = UISpriteManager::GetSprite("coin", "Items");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "coin");
  EXPECT_NE(UISpriteManager::GetSprite("gem", "Items"), nullptr);
  EXPECT_EQ(UISpriteManager::GetSprite("ruby", "Items"), nullptr) << "a sprite the atlas lacks is none";
  // The two misses differ: a sprite lacking from a known atlas gives null, whereas an unknown
  // atlas throws, so callers have to handle both.
  EXPECT_THROW(UISpriteManager::GetSprite("coin", "Badges"), std::out_of_range);
  EXPECT_THROW(UISpriteManager::Instance().Initialize("icons", "Badges"), std::exception)
      << "a bundle that is not loaded";
  // The failed call must leave no entry behind, or later lookups would find an atlas of that name
  // instead of throwing.
  EXPECT_EQ(UISpriteManager::Instance().Atlas.count("Badges"), 0u);
}

TEST_F(ControlsTest, ALaterInitialisationOfTheSameNameReplacesTheAtlas) {
  LoadItemsAtlas({"coin"});
  engine::AssetBundleWriter w("items2");
  UiTest::AddAtlas(w, "Items", {"star"});
  bundles.Write(w, "items2");
  bundles.Load(engine, "items2");
  // Atlases are kept by their own name, not by bundle. The new one takes the place of the old as a
  // whole, so coin is gone and not merged with star.
  UISpriteManager::Instance().Initialize("items2", "Items");
  EXPECT_NE(UISpriteManager::GetSprite("star", "Items"), nullptr);
  EXPECT_EQ(UISpriteManager::GetSprite("coin", "Items"), nullptr);
}

// Popup parameters.

TEST_F(ControlsTest, ReplaceItemsFillsTargetsPartByPart) {
  LoadItemsAtlas();
  struct Case {
    const char* name;
    std::string parameter;
    std::vector<char> kinds;  // 'l' label, 'i' image, 'o' neither
    std::vector<std::string> want;  // label text or sprite name per target
  };
  // The parameter is split at commas and part i goes to target i, as a text id for a label or a
  // sprite name for an image. Nothing is trimmed: "coin, gem" gives "coin" and " gem", and no
  // sprite has the second name. ",SYSTEM_OK," gives three parts, so the outer labels become empty,
  // while an empty parameter leaves the labels as they were. Surplus parts are ignored, and
  // surplus targets keep what they had.
  const std::vector<Case> cases = {
      {"three parts, two targets", "SYSTEM_OK,coin,SYSTEM_CANCEL", {'l', 'i'}, {"OK", "coin"}},
      {"one part, two targets", "SYSTEM_CANCEL", {'l', 'l'}, {"Cancel", "unset"}},
      {"a part after a comma and a space keeps its space", "coin, gem", {'i', 'i'}, {"coin", "<none>"}},
      {"a spaced id is its own missing key", "SYSTEM_OK, SYSTEM_OK", {'l', 'l'}, {"OK", " SYSTEM_OK"}},
      {"a target of neither kind is skipped", "SYSTEM_OK,SYSTEM_OK,gem", {'l', 'o', 'i'}, {"OK", "", "gem"}},
      {"empty parts", ",SYSTEM_OK,", {'l', 'l', 'l'}, {"", "OK", ""}},
      {"an empty parameter changes nothing", "", {'l', 'i'}, {"unset", "<none>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* replace = GameObject::Create("Replace")->AddComponent<UIReplaceItems>();
    std::vector<engine::Label*> labels;
    std::vector<engine::Image*> images;
    for (char kind : c.kinds) {
      GameObject* target = kind == 'l'   ? Label("Target")->gameObject()
                           : kind == 'i' ? Image("Target")->gameObject()
                                         : GameObject::Create("Plain");
      // Null for a target of the other kind. Both vectors still grow by one on each pass, so index
      // i means the same target in labels, images and want.
      labels.push_back(target->GetComponent<engine::Label>());
      images.push_back(target->GetComponent<engine::Image>());
      replace->targets.emplace_back(target);
    }
    replace->Replace(c.parameter);
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      if (labels[i]) EXPECT_EQ(labels[i]->text(), c.want[i]) << i;
      if (images[i]) EXPECT_EQ(SpriteName(images[i]), c.want[i]) << i;
    }
  }
}

TEST_F(ControlsTest, ReplaceItemsWithoutTheItemsAtlasLeavesTheImageAndLogs) {
  // The atlas is deliberately not loaded, so the sprite lookup fails. Replace has to log that and
  // carry on with the next target, not let the error out.
  auto* replace = GameObject::Create("Replace")->AddComponent<UIReplaceItems>();
  engine::Image* image = Image("Icon");
  engine::Label* label = Label("Name");
  replace->targets = {engine::Handle<GameObject>(image->gameObject()), engine::Handle<GameObject>(label->gameObject())};
  EXPECT_NO_THROW(replace->Replace("coin,SYSTEM_OK"));
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(label->text(), "OK") << "the targets after it are still filled";
  EXPECT_EQ(Lines(engine::LogLevel::Error, "UIReplaceItems").size(), 1u);
}

TEST_F(ControlsTest, ReplaceTextSetsLabelsFromTheParts) {
  struct Case {
    const char* name;
    std::string parameter;
    int targets;
    std::vector<std::string> want;
  };
  // The same rule as for the item replacer: part i goes to label i as a text id with its spaces
  // kept. "SYSTEM_OK, SYSTEM_CANCEL" therefore gives "OK" and then the unknown id "
  // SYSTEM_CANCEL", shown as it stands.
  const std::vector<Case> cases = {
      {"more parts than labels", "SYSTEM_OK,SYSTEM_CANCEL,SYSTEM_OK", 2, {"OK", "Cancel"}},
      {"fewer parts than labels", "SYSTEM_CANCEL", 2, {"Cancel", "unset"}},
      {"spaces are kept", "SYSTEM_OK, SYSTEM_CANCEL", 2, {"OK", " SYSTEM_CANCEL"}},
      {"empty text", "", 2, {"unset", "unset"}},
      {"no targets", "SYSTEM_OK", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* replace = GameObject::Create("Replace")->AddComponent<UIReplaceText>();
    std::vector<engine::Label*> labels;
    for (int i = 0; i < c.targets; ++i) {
      labels.push_back(Label("Line"));
      // The targets here are the labels themselves, not the objects that carry them as in
      // UIReplaceItems.
      replace->targets.emplace_back(labels.back());
    }
    replace->Replace(c.parameter);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text(), c.want[i]) << i;
  }
}

TEST_F(ControlsTest, ThePopUpsOpeningHandsItsParameterToTheReplacers) {
  LoadItemsAtlas();
  UIPopUp* popUp = DialogTemplates::BuildPopUp("Reward", canvas);
  auto* items = popUp->gameObject()->AddComponent<UIReplaceItems>();
  engine::Image* icon = UIFactory::CreateImage("Icon", popUp->transform(), {10, 10});
  items->targets.emplace_back(icon->gameObject());
  // Open raises this event with its first argument, so "gem" reaches Replace and the icon is
  // filled by the time Open returns.
  popUp->OpenEventParam.AddPersistentListener(items, "Replace", &UIReplaceItems::Replace);
  popUp->Open("gem", nullptr);
  EXPECT_EQ(SpriteName(icon), "gem");
}

// Version label.

TEST_F(ControlsTest, TheVersionLabelShowsVersionDotCodeInItsFormat) {
  const auto settings = dir.path() / "device.json";
  std::ofstream(settings) << R"({"app_version": "1.2", "version_code": 34})";
  ASSERT_TRUE(engine::DeviceInfo::Load(settings));
  GameObject* object = GameObject::Create("Version");
  // Kept inactive until the label and the format are set, because the component fills the label
  // once it becomes active.
  object->SetActive(false);
  auto* version = object->AddComponent<UIGameVersion>();
  version->label = Label("VersionLabel");
  // The argument given here must be replaced. From version 1.2 and code 34 the component makes
  // 1.2.34, and the format turns that into v1.2.34.
  version->verStr = Framework::LocalizableString("v{0}", {std::string("stale")});
  object->SetActive(true);
  h.Step();
  // The device settings are global, so they are reset at once. The label already has its text and
  // does not depend on them any more.
  engine::DeviceInfo::Reset();
  EXPECT_EQ(version->label->text(), "v1.2.34");
}

// Toggles and the address button.

TEST_F(ControlsTest, TheMusicToggleShowsAndSetsTheMuteFlag) {
  // The game's mute flag is that of the audio group "main".
  auto settings = std::make_shared<Vantorel::Audio::AudioSettings>();
  auto main = std::make_shared<Vantorel::Audio::AudioSettings::AudioGroupData>();
  main->name = "main";
  main->bus = "bus:/";
  main->volumeParamName = "MasterVolume";
  main->volume = 1.0f;
  settings->settings.push_back(main);
  // The group has to be known to the audio manager before the loop sets and reads the mute flag.
  Vantorel::Audio::EngineAudioManager::Instance()->InitializeSettings(settings, false);
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "muted" : "playing");
    Lanternfall::GameAudioManager::Instance()->SetIsMute(muted);
    GameObject* object = GameObject::Create("Music");
    object->SetActive(false);
    auto* music = object->AddComponent<MusicToggle>();
    engine::Toggle* toggle = UIFactory::CreateToggle("MusicToggle", canvas, "Music");
    toggle->SetIsOnWithoutNotify(muted);  // the opposite of what it must show
    music->toggle = toggle;
    // Activation copies the flag into the toggle, where on means that music plays.
    object->SetActive(true);
    EXPECT_EQ(toggle->isOn(), !muted);
    // Takes the toggle away from its state and back. In the first round it starts on: switching it
    // off mutes, and switching it on again unmutes.
    toggle->SetIsOn(muted);
    EXPECT_EQ(Lanternfall::GameAudioManager::Instance()->IsMute(), !muted);
    toggle->SetIsOn(!muted);
    EXPECT_EQ(Lanternfall::GameAudioManager::Instance()->IsMute(), muted);
    // Removes this round's component at once, so that it does not live on beside the one the next
    // round creates.
    engine::Object::DestroyImmediate(object);
  }
  // The audio manager outlives the test, so the music is left unmuted for the others.
  Lanternfall::GameAudioManager::Instance()->SetIsMute(false);
}

TEST_F(ControlsTest, SwitchingTheOnlineToggleOffStoresOfflineAndQuits) {
  GameObject* object = GameObject::Create("Network");
  object->SetActive(false);
  auto* network = object->AddComponent<NetworkSettingsButton>();
  engine::Toggle* toggle = UIFactory::CreateToggle("OnlineToggle", canvas, "Online");
  // Starts in the wrong state without raising an event, so the toggle can only be on below because
  // activation set it.
  toggle->SetIsOnWithoutNotify(false);
  network->onlineButton = toggle;
  object->SetActive(true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServerSettings::offlineModePrefName)) << "showing it stores nothing";

  toggle->SetIsOn(false);
  EXPECT_FALSE(engine.isQuitting()) << "not inside the toggle's own change";
  // Quitting is put off to the next step, so the toggle's change can finish first.
  h.Step();
  EXPECT_TRUE(engine.isQuitting());

  // The next start reads the stored preference, and still runs online.
  engine::PlayerPrefs::Reload();
  // The key is spelled out here to pin down the name under which the value is stored. The default
  // of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("isOffline", -1), 1);
  // The stored 1 does not make IsOffline true: the preference is written but does not decide the
  // mode.
  EXPECT_FALSE(ServerSettings::IsOffline());
  ServerSettings::SetIsOffline(false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("isOffline", -1), 0);
}

TEST_F(ControlsTest, TheAddressButtonOpensItsUrl) {
  auto* button = GameObject::Create("Support")->AddComponent<OpenURLButton>();
  button->url = "https://support.example/lanternfall?x=1";
  // Without platform services the click must end in a single warning, not in an exception.
  EXPECT_NO_THROW(button->OnClicked()) << "no URL handler installed";
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "OpenURLButton").size(), 1u);
  auto platform = std::make_shared<RecordingPlatform>();
  // The button looks the platform up at click time, so installing one afterwards is enough for the
  // same button to work.
  Lanternfall::Data::FacadeServices::Current().platform = platform;
  button->OnClicked();
  EXPECT_EQ(platform->urls, std::vector<std::string>{"https://support.example/lanternfall?x=1"});
}

// Rating view.

TEST_F(ControlsTest, TheFirstRatingViewWinsAndIsWhatTheRatingPopUpOpens) {
  UIPopUp* first = DialogTemplates::BuildPopUp("RatingA", canvas);
  UIPopUp* second = DialogTemplates::BuildPopUp("RatingB", canvas);
  first->gameObject()->SetActive(true);
  second->gameObject()->SetActive(true);
  // The object is already active, so the component starts as soon as it is added. The first takes
  // the shared instance and the second finds it taken, which makes the order of these two lines
  // decide the winner.
  auto* view = first->gameObject()->AddComponent<UIRatingView>();
  second->gameObject()->AddComponent<UIRatingView>();
  EXPECT_EQ(UIRatingView::instance.Get(), view);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "it hides itself";
  EXPECT_FALSE(second->gameObject()->activeSelf());
  // The losing view is hidden at once, but its object only goes away with the next step.
  h.Step();
  EXPECT_EQ(h.Find("Screen/RatingB"), nullptr) << "the later one is destroyed";

  // This flag is what makes the request valid. Rating clears it, so the same request fails its
  // check further down.
  Lanternfall::Data::DataCenter::Instance().SetIsNeedRating(true);
  PopUpRating request("Rating");
  EXPECT_TRUE(request.Validate());
  // The request finds its popup through the shared rating view, so it gets the object of the first
  // one.
  EXPECT_EQ(request.LoadUIPopUp(), first);
  int closed = 0;
  EXPECT_TRUE(PopUpViews().TryOpen("Rating", "PopUpRating", "", [&] { ++closed; }));
  EXPECT_TRUE(first->gameObject()->activeSelf());

  auto platform = std::make_shared<RecordingPlatform>();
  Lanternfall::Data::FacadeServices::Current().platform = platform;
  auto config = std::make_shared<Lanternfall::GameGlobalConfig>();
  // Set so that the address to be opened is known to the test.
  config->androidConfig->OverrideRatingURL = std::string("https://store.example/rate");
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
  h.ClearLog();
  // One call does three things, checked below: it opens the address, clears the flag and closes
  // the popup.
  view->Rating();
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
  EXPECT_EQ(platform->urls, std::vector<std::string>{"https://store.example/rate"});
  EXPECT_FALSE(Lanternfall::Data::DataCenter::Instance().IsNeedRating());
  EXPECT_EQ(Lines(engine::LogLevel::Info, "close!"), std::vector<std::string>{"RatingA close!"});
  EXPECT_FALSE(request.Validate()) << "asked once";

  engine::Object::Destroy(first->gameObject());
  // Lets the destruction take effect. The shared instance then reads as none, and the lookup
  // returns null with an error in place of a dead popup.
  h.Step();
  EXPECT_EQ(request.LoadUIPopUp(), nullptr);
  EXPECT_EQ(Lines(engine::LogLevel::Error), std::vector<std::string>{"UIPopUp:Rating not found!"});
}

// Reset of the save.

TEST_F(ControlsTest, ResetSaveDeletesTheSavesReloadsThePlayerAndLoadsTheTitle) {
  // The second round has no save folder, since the first one deleted it. A reset must then work
  // the same way and log no error.
  for (bool withSaves : {true, false}) {
    SCOPED_TRACE(withSaves ? "with saves" : "no save folder");
    auto host = std::make_shared<UiTest::RecordingShellHost>();
    Lanternfall::Player::SetHost(host);
    int titleLoads = 0;
    // The callback refers to this round's counter, which ends with the round, so the scene is
    // registered anew each time.
    engine::SceneManager::Register("GameOpening", [&](engine::Scene&) { ++titleLoads; });
    const auto saves = dir.path() / "Save";
    if (withSaves) {
      std::filesystem::create_directories(saves / "nested");
      std::ofstream(saves / "PlayerSave.json") << "{}";
      std::ofstream(saves / "nested" / "x.json") << "{}";
    }
    // Lies beside the save folder to show that the reset removes only that folder and not the
    // directory around it.
    std::ofstream(dir.path() / "keep.txt") << "other files stay";
    auto* view = GameObject::Create("Settings")->AddComponent<UISettingsView>();
    EXPECT_EQ(view->mainScene, "GameOpening");
    // Makes the error check below cover the reset alone.
    h.ClearLog();
    view->ResetSave();
    EXPECT_FALSE(std::filesystem::exists(saves));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keep.txt"));
    // The order counts: the data centre is deleted before the player goes home.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"DeleteDataCenter", "GoHome 0"}));
    EXPECT_TRUE(Lanternfall::Player::Instance()->isLoaded()) << "the player loads again";
    EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
    // The scene change requested by the reset happens in the next step, so the counter is read
    // after it.
    h.Step();
    EXPECT_EQ(titleLoads, 1);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameOpening");
    // The old canvas belonged to the scene that was replaced, so the pointer is renewed before
    // anything uses it again.
    canvas = UIFactory::CreateCanvas("Screen")->transform();
  }
}

}  // namespace
