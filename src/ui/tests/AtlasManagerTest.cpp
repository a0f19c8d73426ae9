/*
 * Checks how sprite atlases are found by tag: a table names the bundle for each tag, a loader
 * fetches the atlas a frame later, and the manager hands it to everyone who asked. Bundles and
 * tables are built in memory, and the fixture notes each load and each answer in order. A manager
 * must be given its table and loader through Initialize() before it can serve requests, including
 * those that come from the engine's own SpriteAtlasManager.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SpriteAtlasManager.h"
#include "engine/gfx/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/tests/TestSupport.h"
#include "ui/toolkit/AtlasManager.h"
#include "ui/toolkit/SpriteAtlasAssetBundleInfo.h"
#include "LoadedBundles.h"

namespace {

using Lanternfall::UI::AtlasManager;
using Lanternfall::UI::SpriteAtlasAssetBundleInfo;
using AtlasPtr = std::shared_ptr<engine::SpriteAtlas>;

using UiTest::Png;

// A bundle holding one atlas of two sprites, as the content builder writes it.
std::shared_ptr<engine::AssetBundle> AtlasBundle(const std::string& bundle, const std::string& atlas) {
  // The texture's name has to match the one in the atlas's JSON, so both are made from `atlas` +
  // "_texture". The 8x4 picture is cut into two 4x4 sprites, the right one starting at x = 4.
  engine::AssetBundleWriter w(bundle);
  w.Add(atlas + "_texture", "Texture2D", "", Png(8, 4));
  w.Add(atlas, "SpriteAtlas", "",
        R"({"texture":")" + atlas + R"(_texture","sprites":[{"name":"left","rect":[0,0,4,4]},{"name":"right","rect":[4,0,4,4]}]})");
  return engine::AssetBundle::LoadFromMemory(w.Build());
}

// Sends the JSON through a real bundle, so the table is read and checked as it would be from
// content. A malformed table throws an AssetBundleException out of this call.
std::shared_ptr<SpriteAtlasAssetBundleInfo> Table(const std::string& json) {
  engine::AssetBundleWriter w("lnfsprite");
  w.Add("LNFSpriteAtlasInfo", "Settings", "SpriteAtlasAssetBundleInfo", json);
  return engine::AssetBundle::LoadFromMemory(w.Build())->LoadAsset<SpriteAtlasAssetBundleInfo>("LNFSpriteAtlasInfo");
}

class AtlasManagerTest : public ::testing::Test {
 protected:
  AtlasManagerTest() {
    engine::Log::SetEnabled(false);
    bundles["ui"] = AtlasBundle("ui", "Items");
    bundles["icons"] = AtlasBundle("icons", "Badges");
    // "Lost" is listed on purpose with a bundle that is not in `bundles`. This separates a tag the
    // table does not know from one whose bundle cannot be loaded.
    info = Table(R"({"datas": [
      {"tag": "Items", "assetBundleName": "ui"},
      {"tag": "Badges", "assetBundleName": "icons"},
      {"tag": "Lost", "assetBundleName": "not_installed"}]})");
  }
  // The engine's atlas registry and the log switch are global, so both are put back for the next
  // test.
  ~AtlasManagerTest() override {
    engine::SpriteAtlasManager::Reset();
    engine::Log::SetEnabled(true);
  }

  // Loads the atlas out of the named bundle a frame later, as an asynchronous
  // bundle load would; a bundle that is not there gives none.
  AtlasManager::AtlasLoader Loader() {
    // The lambda holds the fixture by pointer, so the loader must not be used after the test ends.
    return [this](std::string bundle, std::string atlas, AtlasManager::AtlasCallback done) {
      return LoadLater(this, std::move(bundle), std::move(atlas), std::move(done));
    };
  }
  // A static coroutine with parameters taken by value: they are copied into the coroutine's own
  // frame and survive the wait. Captures of a coroutine lambda would live only as long as the
  // lambda object.
  static engine::Routine LoadLater(AtlasManagerTest* self, std::string bundle, std::string atlas,
                                   AtlasManager::AtlasCallback done) {
    // Noted before the wait, so a test sees the load as soon as it is requested, while the answer
    // comes a frame later.
    self->loads.push_back(bundle + "/" + atlas);
    co_await engine::NextFrame{};
    auto it = self->bundles.find(bundle);
    done(it == self->bundles.end() ? nullptr : it->second->LoadAsset<engine::SpriteAtlas>(atlas));
  }
  AtlasManager* Installed() {
    AtlasManager* manager = AtlasManager::Instance();
    manager->Initialize(info, Loader());
    return manager;
  }
  // Records who was answered and with which atlas, so that one list shows the order of the answers
  // as well as their content; a null atlas is noted as "none".
  AtlasManager::AtlasCallback Note(const std::string& who) {
    return [this, who](AtlasPtr atlas) { served.push_back(who + ":" + (atlas ? atlas->tag() : "none")); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }

  engine::test::LogCapture log;
  engine::Engine engine;
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
  std::shared_ptr<SpriteAtlasAssetBundleInfo> info;
  std::vector<std::string> loads;
  std::vector<std::string> served;
};

TEST(SpriteAtlasAssetBundleInfoTest, BundlesCarryTheTableAndABrokenOneIsRefused) {
  auto table = Table(R"({"datas": [{"tag": "B", "assetBundleName": "x"}, {"tag": "A", "assetBundleName": "y"}]})");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->datas.size(), 2u);
  EXPECT_EQ(table->datas[0].tag, "B") << "in list order";
  EXPECT_EQ(table->datas[0].assetBundleName, "x");
  EXPECT_EQ(table->datas[1].tag, "A");
  // A missing list and an empty one mean the same thing, a table without entries, and neither is
  // an error.
  EXPECT_TRUE(Table(R"({})")->datas.empty());
  EXPECT_TRUE(Table(R"({"datas": []})")->datas.empty());

  const struct {
    const char* name;
    const char* json;
    const char* says;
  } broken[] = {
      {"repeated tag", R"({"datas": [{"tag": "A", "assetBundleName": "x"}, {"tag": "A", "assetBundleName": "y"}]})",
       "repeats the tag \"A\""},
      {"no bundle name", R"({"datas": [{"tag": "A"}]})", "assetBundleName"},
      {"tag not a text", R"({"datas": [{"tag": 3, "assetBundleName": "x"}]})", "tag"},
      {"datas not a list", R"({"datas": {"tag": "A"}})", "datas"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.name);
    try {
      Table(c.json);
      // Reached only when the table was accepted. Without it, a broken table that throws nothing
      // would pass the test.
      ADD_FAILURE() << "accepted";
    } catch (const engine::AssetBundleException& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Three requests make two loads, because the second request for "Items" joins the one already
// waiting. When the atlas arrives, its callbacks run in the order they were added and the waiting
// list is emptied.
TEST_F(AtlasManagerTest, RequestsBeforeTheLoadShareOneLoadAndAreServedInOrder) {
  AtlasManager* manager = Installed();
  manager->RequestAtlas("Items", Note("first"));
  manager->RequestAtlas("Items", Note("second"));
  manager->RequestAtlas("Badges", Note("badge"));
  EXPECT_EQ(loads, (std::vector<std::string>{"ui/Items", "icons/Badges"}));
  EXPECT_TRUE(served.empty());
  ASSERT_EQ(manager->waittingCallbacks().count("Items"), 1u);
  EXPECT_EQ(manager->waittingCallbacks().at("Items").size(), 2u);

  Frames(1);
  EXPECT_EQ(served, (std::vector<std::string>{"first:Items", "second:Items", "badge:Badges"}));
  EXPECT_TRUE(manager->waittingCallbacks().empty());
  AtlasPtr items = manager->loadedSpriteAtlas().at("Items");
  ASSERT_NE(items, nullptr);
  EXPECT_NE(items->GetSprite("right"), nullptr);

  // Loaded: answered inside the request, with the same atlas, and no new load.
  served.clear();
  AtlasPtr again;
  // The callback runs before RequestAtlas() returns, so `again` can be checked without a frame in
  // between. Callers must expect both an immediate and a later answer.
  manager->RequestAtlas("Items", [&](AtlasPtr atlas) { again = atlas; });
  EXPECT_EQ(again, items);
  EXPECT_EQ(loads.size(), 2u);
}

// In neither case is a callback told of the failure; it stays in the waiting list. An unlisted tag
// logs one error and starts no load. A listed tag with a missing bundle starts one load and logs
// no error, and the second request starts no other.
TEST_F(AtlasManagerTest, AnUnlistedTagOrAMissingBundleLeavesItsRequestsWaiting) {
  AtlasManager* manager = Installed();
  const struct {
    const char* tag;
    const char* error;  // logged once, at the first request
    size_t loadsAfter;
  } cases[] = {
      {"Portraits", "cannot find the assetBundle include this sprite altas Portraits", 0},
      {"Lost", nullptr, 1},  // listed, but its bundle gives no atlas
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    loads.clear();
    served.clear();
    // The captured log grows over the whole test, so only the lines after this point belong to the
    // current case.
    const size_t linesBefore = log.lines().size();
    manager->RequestAtlas(c.tag, Note("a"));
    Frames(2);
    manager->RequestAtlas(c.tag, Note("b"));
    Frames(2);
    EXPECT_TRUE(served.empty());
    EXPECT_EQ(loads.size(), c.loadsAfter) << "the later request joins the waiting one";
    EXPECT_EQ(manager->waittingCallbacks().at(c.tag).size(), 2u);
    EXPECT_EQ(manager->loadedSpriteAtlas().count(c.tag), 0u);
    std::vector<std::string> errors;
    const auto lines = log.lines();
    for (size_t i = linesBefore; i < lines.size(); ++i)
      if (lines[i].level == engine::LogLevel::Error) errors.push_back(lines[i].message);
    EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  // Other tags are not held up.
  manager->RequestAtlas("Items", Note("items"));
  Frames(1);
  EXPECT_EQ(served, (std::vector<std::string>{"items:Items"}));
}

// Follows the engine's own route: a sprite asked for by tag makes the engine request the atlas,
// and the manager answers once it has registered. The early request for "Items" gets no answer,
// even after the installation.
TEST_F(AtlasManagerTest, TheEnginesLateAtlasRequestsReachTheInstalledLoader) {
  AtlasManager* manager = AtlasManager::Instance();
  EXPECT_FALSE(manager->isRegistered());
  std::vector<std::string> sprites;
  auto note = [&](std::shared_ptr<engine::Sprite> s) { sprites.push_back(s ? s->name() : "none"); };
  engine::SpriteAtlasManager::GetSprite("Items", "left", note);
  Frames(1);
  EXPECT_TRUE(loads.empty()) << "nothing answers before the table is installed";

  // A second installation replaces the table but registers once: one engine
  // request makes one waiting request here.
  manager->Initialize(nullptr, Loader());
  manager->Initialize(info, Loader());
  EXPECT_TRUE(manager->isRegistered());
  EXPECT_EQ(manager->spriteAtlasAssetBundleInfo().size(), 3u);
  engine::SpriteAtlasManager::GetSprite("Badges", "right", note);
  // If the second Initialize() had registered again, this one engine request would leave two
  // callbacks waiting.
  EXPECT_EQ(manager->waittingCallbacks().at("Badges").size(), 1u);
  Frames(1);
  EXPECT_EQ(sprites, (std::vector<std::string>{"right"}));
  EXPECT_NE(engine::SpriteAtlasManager::Find("Badges"), nullptr) << "the engine keeps what was served";

  // Gone, it no longer answers, and Instance makes a fresh one.
  engine::Handle<AtlasManager> gone(manager);
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(gone);
  // "Lost" is listed in the table, so a manager that was still registered would have started a
  // load for it. The unchanged `loads` shows that the destroyed one no longer listens.
  engine::SpriteAtlasManager::GetSprite("Lost", "left", note);
  Frames(1);
  EXPECT_EQ(loads, (std::vector<std::string>{"icons/Badges"}));
  AtlasManager* fresh = AtlasManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject()->name(), "AtlasLoader");
  EXPECT_FALSE(fresh->isRegistered());
}

// Loading a scene normally removes the objects of the old one. The manager has to survive with its
// table and loader, so the request after the load is served without another Initialize().
TEST_F(AtlasManagerTest, TheInstanceLivesOnAnObjectOfItsOwnAcrossSceneLoads) {
  engine::SceneManager::Register("AtlasTestScene", [](engine::Scene&) {});
  AtlasManager* manager = Installed();
  EXPECT_EQ(manager->gameObject()->name(), "AtlasLoader");
  EXPECT_EQ(AtlasManager::Instance(), manager);
  engine::SceneManager::LoadScene("AtlasTestScene");
  Frames(2);
  EXPECT_EQ(AtlasManager::Instance(), manager);
  manager->RequestAtlas("Items", Note("after"));
  Frames(1);
  EXPECT_EQ(served, (std::vector<std::string>{"after:Items"}));
}

}  // namespace
