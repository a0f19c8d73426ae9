#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/gfx/SpriteAtlas.h"

namespace engine {

// The atlases known by tag, and the late-bound ones: an atlas that is not
// registered yet is asked for through atlasRequested when one of its sprites
// is first needed; the game's handler loads it (from a content bundle) and
// answers through the callback, which registers it and serves everything that
// waited. While a tag is being asked for, further requests wait on the same
// load instead of asking again. Main thread only.
class SpriteAtlasManager {
 public:
  using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using SpriteCallback = std::function<void(std::shared_ptr<Sprite>)>;

  // Raised with the tag and the callback to answer with.
  static Event<const std::string&, AtlasCallback>& atlasRequested();

  static void Register(std::shared_ptr<SpriteAtlas> atlas);
  // None when no atlas of the tag is registered.
  static std::shared_ptr<SpriteAtlas> Find(const std::string& tag);
  // The atlas now when registered; else asks for it (once per pending tag) and
  // calls back when it arrives. A tag nobody answers leaves its callbacks waiting.
  static void RequestAtlas(const std::string& tag, AtlasCallback callback);
  // The sprite of a (possibly late-bound) atlas; none when the atlas lacks it.
  static void GetSprite(const std::string& tag, const std::string& name, SpriteCallback callback);
  // Whether the tag is being asked for.
  static bool IsPending(const std::string& tag);
  // Forgets every atlas and pending request (tests).
  static void Reset();
};

}  // namespace engine
