/*
 * Serves atlases by tag from one process-wide state and parks callbacks for tags not registered
 * yet. RequestAtlas raises the event for the first waiter of a tag; the answer goes to Register,
 * which stores the atlas and runs the parked callbacks.
 */
#include "engine/gfx/SpriteAtlasManager.h"

namespace engine {

namespace {

struct State {
  Event<const std::string&, SpriteAtlasManager::AtlasCallback> requested;
  std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
  std::map<std::string, std::vector<SpriteAtlasManager::AtlasCallback>> pending;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

Event<const std::string&, SpriteAtlasManager::AtlasCallback>& SpriteAtlasManager::atlasRequested() {
  return TheState().requested;
}

void SpriteAtlasManager::Register(std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  State& s = TheState();
  std::string tag = atlas->tag();
  s.atlases[tag] = atlas;
  auto it = s.pending.find(tag);
  if (it == s.pending.end()) return;
  // Taken out of the map before any callback runs, since a callback may request atlases or reset
  // the state and so change the map.
  std::vector<AtlasCallback> waiting = std::move(it->second);
  s.pending.erase(it);
  for (const auto& callback : waiting) {
    if (callback) callback(atlas);
  }
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::Find(const std::string& tag) {
  State& s = TheState();
  auto it = s.atlases.find(tag);
  return it == s.atlases.end() ? nullptr : it->second;
}

void SpriteAtlasManager::RequestAtlas(const std::string& tag, AtlasCallback callback) {
  if (auto atlas = Find(tag)) {
    if (callback) callback(atlas);
    return;
  }
  State& s = TheState();
  // The callback must be parked before the event is raised: a handler may answer at once, and
  // Register then erases this entry.
  auto [it, first] = s.pending.try_emplace(tag);
  it->second.push_back(std::move(callback));
  if (!first) return;
  // tag is captured by copy, as the answer may come after the caller's string is gone.
  s.requested.Invoke(tag, [tag](std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    // Registered under the tag asked for, whatever the loaded atlas calls itself.
    if (atlas->tag() != tag) {
      // Without the new tag, Register would look up the wrong pending entry and the waiters would
      // stay parked.
      auto renamed = std::make_shared<SpriteAtlas>(tag);
      for (const auto& sprite : atlas->GetSprites()) renamed->Add(sprite);
      atlas = renamed;
    }
    Register(atlas);
  });
}

void SpriteAtlasManager::GetSprite(const std::string& tag, const std::string& name, SpriteCallback callback) {
  RequestAtlas(tag, [name, callback = std::move(callback)](std::shared_ptr<SpriteAtlas> atlas) {
    if (callback) callback(atlas ? atlas->GetSprite(name) : nullptr);
  });
}

bool SpriteAtlasManager::IsPending(const std::string& tag) { return TheState().pending.count(tag) > 0; }

void SpriteAtlasManager::Reset() {
  State& s = TheState();
  s.atlases.clear();
  s.pending.clear();
  s.requested.Clear();
}

}  // namespace engine
