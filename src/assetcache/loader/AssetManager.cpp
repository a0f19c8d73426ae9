/*
 * Turns requests for a location, a node's characters or an episode into loads of the keyed cache
 * LoadManager, and answers the getters from that same cache. A location goes through
 * LoadBackgroundRoutine, which releases the old one and then loads data, texture and objects in
 * that order. Characters go through LoadCharactersRoutine, the current node's before those of the
 * nodes that follow it. Loading, unloading and looking up a location's objects all consult
 * m_BgosCommon, so that map has to be filled before the first location is loaded. LoaderServices
 * hands the same calls to the stage and the story.
 */
#include "assetcache/loader/AssetManager.h"

#include <algorithm>
#include <exception>

#include "assetcache/cache/LoadManager.h"
#include "assetcache/data/SecretSceneData.h"
#include "assetcache/loader/AssetNames.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/device/Log.h"
#include "game/facade/DataCenter.h"
#include "game/shell/EpisodeInfo.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameResource.h"
#include "stage/characters/CharacterManager.h"
#include "stage/services/StageAssets.h"
#include "story/commands/Command.h"
#include "story/commands/IAnimAvatar.h"
#include "story/commands/IAnimExpression.h"
#include "story/commands/IAnimZoom.h"
#include "story/commands/IDialogueLine.h"
#include "story/commands/IStageEntrance.h"
#include "story/commands/IStageExit.h"
#include "story/game/ItemData.h"
#include "story/game/MiniGameCardData.h"
#include "story/graph/Node.h"
#include "story/services/StoryServices.h"

namespace Lanternfall {

using Framework::BackgroundData;
using Framework::CharacterData;
using Framework::LoadManager;
using Framework::Node;

namespace {

// Keeps a name at the place where it was first met, so lists built with it hold no repeats and
// keep the order of the commands.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// What the stage and the story read of the loader, through their own interfaces.
class LoaderServices : public Framework::ICharacterAssets,
                       public Framework::ILocationAssets,
                       public Framework::IStoryAssets {
 public:
  // The handle is tested before the lookups below use it, so they answer null instead of reaching
  // a manager that is gone.
  explicit LoaderServices(engine::Handle<AssetManager> manager) : manager(manager) {}

  std::shared_ptr<const CharacterData> GetCharacter(const std::string& name) const override {
    return manager ? manager->GetCharacter(name) : nullptr;
  }
  std::shared_ptr<const BackgroundData> activeBgData() const override {
    return manager ? manager->activeBgData() : nullptr;
  }
  std::shared_ptr<engine::Sprite> activeBgSprite() const override {
    return manager ? manager->activeBgSprite() : nullptr;
  }
  const std::vector<engine::Handle<engine::GameObject>>* activeBgObjects() const override {
    // The manager returns its list by value, so it is parked in a member to give the caller
    // something to point at. The pointer holds until the next call replaces the list. It is null
    // when no location is loaded, but points to an empty list when the location has no objects.
    objects = manager ? manager->activeBgObjects() : std::nullopt;
    return objects ? &*objects : nullptr;
  }
  engine::Routine LoadCharacters(Framework::Story& story, Node* currentNode, int commandIndex,
                                 std::optional<std::vector<std::string>> additionalCharacters) override {
    return manager->LoadCharacters(&story, currentNode, commandIndex, std::move(additionalCharacters));
  }
  // Differs from the const overload above in the type it returns; both end in
  // AssetManager::GetCharacter.
  std::shared_ptr<const Framework::ICharacterDefinition> GetCharacter(const std::string& name) override {
    return manager ? manager->GetCharacter(name) : nullptr;
  }
  engine::Routine LoadBackground(const std::string& backgroundName) override {
    return manager->LoadBackground(backgroundName);
  }
  void UnloadCharacters() override {
    if (manager) manager->UnloadCharacters();
  }
  engine::Routine LoadAlbumBackground(const std::string& backgroundName) override {
    return manager->LoadAlbumBackground(backgroundName);
  }
  std::shared_ptr<const BackgroundData> albumBgData() override { return manager ? manager->albumBgData() : nullptr; }
  std::shared_ptr<engine::Sprite> albumBgSprite() override { return manager ? manager->albumBgSprite() : nullptr; }
  const std::vector<engine::Handle<engine::GameObject>>* albumBgObjects() override {
    // Kept apart from the story's list, so asking for the album's objects does not change what an
    // earlier activeBgObjects() pointer shows.
    albumObjects = manager ? manager->albumBgObjects() : std::nullopt;
    return albumObjects ? &*albumObjects : nullptr;
  }
  std::shared_ptr<const ItemData> LoadItemTable() override {
    try {
      // Loaded on the spot, without the keyed cache, so no key has to be unloaded for it. A
      // std::runtime_error becomes a warning and a null table, which callers have to expect; other
      // exceptions pass through.
      return Vantorel::Kelt::ResourceManagement::AssetBundleManager::LoadAssetImmediately<ItemData>(
          ItemData::kBundleName, ItemData::kAssetName);
    } catch (const std::runtime_error& e) {
      engine::Log::Warning(e.what());
      return nullptr;
    }
  }

 private:
  engine::Handle<AssetManager> manager;
  // Mutable because the const lookup refills it at each call.
  mutable std::optional<AssetManager::ObjectList> objects;
  std::optional<AssetManager::ObjectList> albumObjects;
};

}  // namespace

void AssetManager::InstallServices() {
  // One object fills all three slots. Calling this again puts a new object in each of them, and
  // the lists held by the old one go with it once nobody shares it.
  auto services = std::make_shared<LoaderServices>(engine::Handle<AssetManager>(this));
  Framework::StageAssets::Current().location = services;
  Framework::StageAssets::Current().characters = services;
  Framework::StoryServices::Current().assets = services;
}

// Backgrounds.

engine::Routine AssetManager::LoadBackground(std::string backgroundName) {
  // The three keys decide whose location is replaced; the steps are the same for the story and the
  // album.
  co_await StartRoutine(LoadBackgroundRoutine(std::move(backgroundName), ACTIVE_BG_DATA, ACTIVE_BG_TEXTURE_DATA,
                                              ACTIVE_BG_OBJECT_DATA));
}

// With keys of its own, an album location can be loaded while the story's stays in the cache.
engine::Routine AssetManager::LoadAlbumBackground(std::string backgroundName) {
  co_await StartRoutine(LoadBackgroundRoutine(std::move(backgroundName), ALBUM_BG_DATA, ALBUM_BG_TEXTURE_DATA,
                                              ALBUM_BG_OBJECT_DATA));
}

// The strings are taken by value because a coroutine outlives the call that made it; references to
// a caller's temporaries would dangle after the first wait.
engine::Routine AssetManager::LoadBackgroundRoutine(std::string locationName, std::string dataKey,
                                                    std::string textureKey, std::string objectPrefix) {
  // Checked before anything is released, so an empty name leaves the present location as it is.
  if (locationName.empty()) {
    engine::Log::Error(EmptyBackgroundMessage);
    co_return;
  }
  LoadManager* cache = LoadManager::Instance();
  std::shared_ptr<BackgroundData> current =
      cache->Contains(dataKey) ? cache->GetAsset<BackgroundData>(dataKey) : nullptr;
  // The location is already held, so no second reference is taken and nothing is reloaded; the
  // routine still waits one frame before it ends.
  if (current && current->name == locationName) {
    co_await engine::NextFrame{};
    co_return;
  }
  // Also a key left with no data is released before the new location is asked for.
  UnloadBackground(current, dataKey, textureKey, objectPrefix);
  // Carries a failure of any step out of the handler, so one cleanup below serves them all.
  std::exception_ptr error;
  try {
    co_await cache->LoadAsset<BackgroundData>(dataKey, AssetNames::BackgroundBundle(locationName), locationName);
    // Other code runs during these one-frame waits and can see the location half loaded: its data
    // is there while the sprite and objects are still missing.
    co_await engine::NextFrame{};
    std::shared_ptr<BackgroundData> data = cache->GetAsset<BackgroundData>(dataKey);
    // A load can end without throwing and still give no usable data. Throwing here sends that case
    // down the same cleanup path.
    if (!data) throw std::runtime_error("Background " + locationName + " could not be loaded");
    // A location may name no sprite. The texture key then stays empty and the sprite getter
    // answers null.
    if (const auto& sprite = data->spriteAsset.AssetName(); sprite && !sprite->empty()) {
      // The bundle name is lower-cased but the asset name is not: "BG_Pier" is read as "BG_Pier"
      // from "backgroundtexture_bg_pier".
      co_await cache->LoadAsset<engine::Texture>(textureKey, AssetNames::BackgroundTextureBundle(*sprite), *sprite);
      co_await engine::NextFrame{};
    }
    co_await LoadBgos(data, objectPrefix);
    co_await engine::NextFrame{};
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    // A location that does not load leaves nothing behind, so the next load of it tries again.
    UnloadBackground(cache->Contains(dataKey) ? cache->GetAsset<BackgroundData>(dataKey) : nullptr, dataKey,
                     textureKey, objectPrefix);
    // Rethrown just to read its message. A std::exception ends here as a log line, so whoever
    // awaits the load learns of the failure from the missing data and not from an exception.
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Background ") + locationName + ": " + e.what());
    }
  }
}

// Loads the objects one after another, each under its own key, such as
// "ActiveBgObjectData_bgo_Buoy". The shared pointer is taken by value so the lists stay alive
// across the waits.
engine::Routine AssetManager::LoadBgos(std::shared_ptr<BackgroundData> data, std::string objectPrefix) {
  if (!data) co_return;
  for (size_t i = 0; i < data->bgosAsset.size(); ++i) {
    const std::string name = data->bgosAsset[i].AssetName().value_or("");
    // Common objects are already held by m_BgosCommon and get no key of their own; UnloadBgos and
    // GetBackgroundObject skip or redirect them by the same test.
    if (m_BgosCommon.contains(name)) continue;
    // The two lists are matched by index. An object past the end of the bundle list is asked for
    // with an empty bundle name.
    const std::string bundle = i < data->bgosBundleName.size() ? data->bgosBundleName[i] : std::string();
    co_await LoadManager::Instance()->LoadAsset<engine::GameObject>(AssetNames::BackgroundObjectKey(objectPrefix, name),
                                                                   bundle, name);
  }
}

// Mirrors LoadBgos and has to use the same prefix. m_BgosCommon must also hold the same names as
// at load time, since a name added in between would be skipped here and its key would keep its
// reference.
void AssetManager::UnloadBgos(const std::shared_ptr<BackgroundData>& data, const std::string& objectPrefix) {
  if (!data) return;
  for (const auto& asset : data->bgosAsset) {
    const std::string name = asset.AssetName().value_or("");
    if (m_BgosCommon.contains(name)) continue;
    LoadManager::Instance()->UnloadAsset(AssetNames::BackgroundObjectKey(objectPrefix, name));
  }
}

// Releases the story's location only; the album's keys are left alone.
void AssetManager::UnloadBackground() {
  LoadManager* cache = LoadManager::Instance();
  UnloadBackground(cache->Contains(ACTIVE_BG_DATA) ? cache->GetAsset<BackgroundData>(ACTIVE_BG_DATA) : nullptr,
                   ACTIVE_BG_DATA, ACTIVE_BG_TEXTURE_DATA, ACTIVE_BG_OBJECT_DATA);
}

void AssetManager::UnloadBackground(const std::shared_ptr<BackgroundData>& data, const std::string& dataKey,
                                    const std::string& textureKey, const std::string& objectPrefix) {
  // The object keys can be worked out only from the location's data, so with null data just the
  // texture and data keys are released. The caller's shared pointer keeps the data readable
  // meanwhile.
  UnloadBgos(data, objectPrefix);
  // Also runs for a location that loaded no texture, so it relies on the cache accepting a key it
  // does not hold.
  LoadManager::Instance()->UnloadAsset(textureKey);
  LoadManager::Instance()->UnloadAsset(dataKey);
}

std::shared_ptr<BackgroundData> AssetManager::activeBgData() const {
  return LoadManager::Instance()->GetAsset<BackgroundData>(ACTIVE_BG_DATA);
}
std::shared_ptr<BackgroundData> AssetManager::albumBgData() const {
  return LoadManager::Instance()->GetAsset<BackgroundData>(ALBUM_BG_DATA);
}
std::shared_ptr<engine::Sprite> AssetManager::activeBgSprite() const {
  // Builds a new sprite at each call around the cached texture, so two calls give two different
  // sprite objects.
  return CreateSprite(LoadManager::Instance()->GetAsset<engine::Texture>(ACTIVE_BG_TEXTURE_DATA));
}
std::shared_ptr<engine::Sprite> AssetManager::albumBgSprite() const {
  return CreateSprite(LoadManager::Instance()->GetAsset<engine::Texture>(ALBUM_BG_TEXTURE_DATA));
}
std::optional<AssetManager::ObjectList> AssetManager::activeBgObjects() const {
  return GetBackgroundObject(activeBgData(), ACTIVE_BG_OBJECT_DATA);
}
std::optional<AssetManager::ObjectList> AssetManager::albumBgObjects() const {
  return GetBackgroundObject(albumBgData(), ALBUM_BG_OBJECT_DATA);
}

std::optional<AssetManager::ObjectList> AssetManager::GetBackgroundObject(const std::shared_ptr<BackgroundData>& data,
                                                                         const std::string& objectPrefix) const {
  // No value means that no location is loaded; an empty list means that the loaded one has no
  // objects.
  if (!data) return std::nullopt;
  ObjectList objects;
  // Each listed asset adds one entry, in the order of the data, so positions in the result match
  // bgosAsset.
  for (const auto& asset : data->bgosAsset) {
    const std::string name = asset.AssetName().value_or("");
    if (auto common = m_BgosCommon.find(name); common != m_BgosCommon.end())
      objects.push_back(common->second);
    else
      objects.push_back(
          LoadManager::Instance()->GetAsset<engine::GameObject>(AssetNames::BackgroundObjectKey(objectPrefix, name)));
  }
  return objects;
}

// Has to end before locations are loaded; until then a common object is treated like any other and
// gets a key of its own. The bundle must be preloaded because its assets are then read without
// waiting.
engine::Routine AssetManager::LoadBackgroundObjectCommon() {
  co_await GameResource::Instance()->PreloadAssetBundle(COMMON_OBJECTS_BUNDLE);
  // If two objects share a name, the first one stays, as try_emplace does not overwrite. Running
  // this again therefore keeps the handles already stored.
  for (const auto& object :
       Vantorel::Kelt::ResourceManagement::AssetBundleManager::LoadAllAssetsImmediately<engine::GameObject>(
           COMMON_OBJECTS_BUNDLE))
    if (object) m_BgosCommon.try_emplace(object->name(), object);
}

std::shared_ptr<engine::Sprite> AssetManager::CreateSprite(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return nullptr;
  // The rectangle spans the whole texture and the pivot is its centre: a texture 1920 wide gives a
  // rectangle from 0 to 1920 with the pivot halfway.
  return std::make_shared<engine::Sprite>(
      texture->name(), texture,
      engine::SpriteRect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      engine::Vector2{0.5f, 0.5f}, 100.0f);
}

// Characters.

std::vector<std::string> AssetManager::FindNodeCharacterDependencies(const Node* node, int commandIndex) {
  std::vector<std::string> names;
  if (!node) return names;
  const auto& commands = node->commandList();
  // A negative index counts as 0 and one past the end gives an empty list. With entrances of Ghost
  // and Mara, index 0 gives both and index 1 gives just Mara.
  for (size_t i = static_cast<size_t>(std::max(commandIndex, 0)); i < commands.size(); ++i) {
    Framework::Command* command = commands[i].Get();
    if (!command) continue;
    Kestrix::BaseGame::Nullable<std::string> name;
    // The first interface that matches supplies the name. A command that has several of them is
    // asked through the earliest in this chain, and one that has none adds nothing.
    if (auto* line = dynamic_cast<Framework::IDialogueLine*>(command))
      name = line->speakerName();
    else if (auto* enter = dynamic_cast<Framework::IStageEntrance*>(command))
      name = enter->characterName();
    else if (auto* leave = dynamic_cast<Framework::IStageExit*>(command))
      name = leave->characterName();
    else if (auto* expression = dynamic_cast<Framework::IAnimExpression*>(command))
      name = expression->characterName();
    else if (auto* avatar = dynamic_cast<Framework::IAnimAvatar*>(command))
      name = avatar->characterName();
    else if (auto* zoom = dynamic_cast<Framework::IAnimZoom*>(command))
      name = zoom->characterName();
    // Both a null and an empty name mean that the command names nobody.
    if (name && !name->empty()) AddOnce(names, *name);
  }
  return names;
}

engine::Routine AssetManager::LoadCharacters(Framework::Story*, Node* currentNode, int commandIndex,
                                             std::optional<std::vector<std::string>> additionalCharacters) {
  co_await StartRoutine(LoadCharactersRoutine(currentNode, commandIndex, std::move(additionalCharacters)));
}

engine::Routine AssetManager::LoadCharactersRoutine(Node* currentNode, int commandIndex,
                                                    std::optional<std::vector<std::string>> additionalCharacters) {
  // Starts at commandIndex, so characters named only by earlier commands are not loaded, unless
  // the caller adds them through additionalCharacters.
  m_CurrentNodeCharacterNames = FindNodeCharacterDependencies(currentNode, commandIndex);
  if (additionalCharacters)
    for (const auto& name : *additionalCharacters) AddOnce(m_CurrentNodeCharacterNames, name);
  m_NextNodeCharacterNames.clear();
  // Looks one step ahead: the nodes reached directly from this one, each read from its first
  // command. Nodes further on wait for a later call.
  if (currentNode)
    for (const auto& output : currentNode->outputs())
      for (const auto& name : FindNodeCharacterDependencies(output.Get(), 0)) AddOnce(m_NextNodeCharacterNames, name);
  // The loops below wait between names, and another call may rebuild the members meanwhile. Copies
  // keep the loops' iterators valid.
  const std::vector<std::string> current = m_CurrentNodeCharacterNames;
  const std::vector<std::string> next = m_NextNodeCharacterNames;
  for (const auto& name : current) co_await LoadCharacter(name);
  // The stage gets its characters before the look-ahead loads begin, so it does not wait for them.
  // The whole list is passed, including names whose load has just failed.
  if (auto* manager = Framework::CharacterManager::active()) manager->CreateCharacters(current);
  co_await engine::NextFrame{};
  // Loaded ahead into the cache, but not created on the stage here.
  for (const auto& name : next) co_await LoadCharacter(name);
  co_await engine::NextFrame{};
}

engine::Routine AssetManager::LoadCharacter(std::string name) {
  // A loaded name ends at once and takes no further reference. A name that failed is not in the
  // list, so it is tried again.
  if (std::find(m_LoadedCharacterNames.begin(), m_LoadedCharacterNames.end(), name) != m_LoadedCharacterNames.end())
    co_return;
  co_await StartRoutine(LoadCharacterRoutine(std::move(name)));
}

engine::Routine AssetManager::LoadCharacterRoutine(std::string name) {
  // The key is the character's bare name, so characters share one key space with the fixed keys,
  // the cards and the secret scenes.
  LoadManager* cache = LoadManager::Instance();
  std::string failure;
  try {
    co_await cache->LoadAsset<CharacterData>(name, AssetNames::CharacterBundle(name), name);
    // Catches a load that ended without an exception but left nothing usable as CharacterData
    // under the key.
    if (!cache->GetAsset<CharacterData>(name)) failure = "no character definition";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    // Release what the load took, so the name is tried again when asked for later.
    cache->UnloadAsset(name);
    engine::Log::Error("Character " + name + " could not be loaded: " + failure);
    co_return;
  }
  // Recorded only after the definition has been found in the cache, since UnloadCharacters works
  // from this list.
  AddOnce(m_LoadedCharacterNames, name);
}

void AssetManager::UnloadCharacters() {
  while (!m_LoadedCharacterNames.empty()) {
    // The entry is erased after the call, not before, because UnloadCharacter receives a reference
    // to that very string.
    UnloadCharacter(m_LoadedCharacterNames.front());
    m_LoadedCharacterNames.erase(m_LoadedCharacterNames.begin());
  }
}

void AssetManager::UnloadCharacter(const std::string& name) {
  // The character leaves the stage before its definition is released. The name stays in
  // m_LoadedCharacterNames; UnloadCharacters removes it itself.
  if (auto* manager = Framework::CharacterManager::active()) manager->DestroyCharacter(name);
  // The lookup keeps an empty name, or a key that holds something other than a character, from
  // being unloaded.
  if (GetCharacter(name)) LoadManager::Instance()->UnloadAsset(name);
}

std::shared_ptr<CharacterData> AssetManager::GetCharacter(const std::string& name) const {
  if (name.empty()) return nullptr;
  return LoadManager::Instance()->GetAsset<CharacterData>(name);
}

std::vector<std::shared_ptr<CharacterData>> AssetManager::loadedCharacters() const {
  std::vector<std::shared_ptr<CharacterData>> all;
  // Runs parallel to loadedCharacterNames(); an entry is null where the cache has no definition.
  for (const auto& name : m_LoadedCharacterNames) all.push_back(GetCharacter(name));
  return all;
}

// Mini-game cards and secret scenes.

std::vector<std::string> AssetManager::GetMiniGameAssetNames() {
  std::vector<std::string> names;
  auto config = Data::DataCenter::Instance().MiniGameConfig();
  // Without a configuration or a card list there is nothing to load, which is not treated as an
  // error.
  if (!config || !config->miniGameCards) return names;
  for (const auto& card : *config->miniGameCards)
    if (card && card->gameCardId) names.push_back(*card->gameCardId);
  return names;
}

engine::Routine AssetManager::LoadMiniGame() {
  // Each card is stored under its own id, which is also its asset name in the shared bundle.
  co_await LoadManager::Instance()->LoadAssets<MiniGameCardData>(MINIGAME_BUNDLE, GetMiniGameAssetNames());
}

// Builds the id list again from the configuration, so the configuration must still name the cards
// it named at load time; a card dropped since then would keep its reference.
void AssetManager::UnloadMiniGame() { LoadManager::Instance()->UnloadAsset(GetMiniGameAssetNames()); }

std::vector<std::string> AssetManager::GetSecretSceneAssetNames() {
  std::vector<std::string> names;
  auto scenes = Data::DataCenter::Instance().GetAlbumSecretScenes();
  if (!scenes) return names;
  for (const auto& scene : *scenes)
    if (scene && scene->secretSceneId) names.push_back(*scene->secretSceneId);
  return names;
}

engine::Routine AssetManager::LoadSecretScene() {
  co_await LoadManager::Instance()->LoadAssets<SecretSceneData>(SECRETSCENE_BUNDLE, GetSecretSceneAssetNames());
}

// Like the cards, released by the ids that the album's list gives at this moment.
void AssetManager::UnloadSecretScene() { LoadManager::Instance()->UnloadAsset(GetSecretSceneAssetNames()); }

// The episode.

engine::Routine AssetManager::LoadStoryAssetInfo(EpisodeInfo& episode) {
  // Copied before the first co_await, so the episode is not read again once the load is waiting.
  const std::string text = episode.ToString();
  // For S01E01 this reads "s01e01_assetsInfo" from the bundle "s01e01".
  co_await LoadManager::Instance()->LoadAsset<Framework::StoryAssetsInfo>(
      ACTIVE_STORY_INFO, AssetNames::EpisodeBundle(text), AssetNames::StoryAssetsInfoAsset(text));
}

void AssetManager::UnloadStoryAssetInfo() { LoadManager::Instance()->UnloadAsset(ACTIVE_STORY_INFO); }

std::shared_ptr<Framework::StoryAssetsInfo> AssetManager::activeStoryInfo() const {
  return LoadManager::Instance()->GetAsset<Framework::StoryAssetsInfo>(ACTIVE_STORY_INFO);
}

engine::Routine AssetManager::LoadStoryObject(EpisodeInfo& episode) {
  const std::string text = episode.ToString();
  // Comes from the same bundle as the asset list but under another key, so each of the two holds a
  // reference and has to be unloaded on its own.
  co_await LoadManager::Instance()->LoadAsset<engine::GameObject>(ACTIVE_STORY_OBJECT, AssetNames::EpisodeBundle(text),
                                                                  AssetNames::StoryObjectAsset(text));
}

void AssetManager::UnloadStoryObject() { LoadManager::Instance()->UnloadAsset(ACTIVE_STORY_OBJECT); }

engine::Handle<engine::GameObject> AssetManager::activeStoryObject() const {
  return LoadManager::Instance()->GetAsset<engine::GameObject>(ACTIVE_STORY_OBJECT);
}

}  // namespace Lanternfall
