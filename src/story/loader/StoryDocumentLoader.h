#pragma once
// Story documents: one JSON document per episode, the story's fields, its
// nodes by itemId and each node's ordered commands by class name with their
// serialized fields (content/stories/README.md describes the format). A
// document is outside input: anything that does not fit is refused with a
// StoryDocumentException naming the place, never half loaded.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "story/loader/StoryDocument.h"
#include "story/loader/StoryDocumentException.h"

namespace Framework {

class Story;

class StoryDocumentLoader {
 public:
  static constexpr int32_t FormatVersion = 1;
  static constexpr size_t MaxDocumentBytes = 8u << 20;
  static constexpr size_t MaxNodes = 10000;
  static constexpr size_t MaxCommands = 200000;

  // Needs no engine, so fuzzing can drive it. Throws StoryDocumentException.
  static std::shared_ptr<const StoryDocument> Parse(std::string_view text);
  // The story object as a template (its hooks never run): the prototype that
  // Instantiate copies into the game scene. Needs a running engine.
  static Story* BuildPrototype(const StoryDocument& document);
  // Parse, then BuildPrototype.
  static Story* LoadPrototype(std::string_view text);
  // Throws StoryDocumentException also for a file that cannot be read.
  static Story* LoadPrototypeFromFile(const std::filesystem::path& path);
};

}  // namespace Framework
