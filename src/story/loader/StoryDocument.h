#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"

namespace Framework {

struct CommandField;
struct CommandType;

// A story document after parsing: every command type known, every field of
// the right kind, every id unique and every node reference resolved. It is
// not changed after parsing; the loader builds story objects from it.
struct StoryDocument {
  using Names = std::vector<Kestrix::BaseGame::Nullable<std::string>>;

  struct CommandEntry {
    const CommandType* type = nullptr;
    int32_t itemId = -1;
    bool enabled = true;
    std::string errorMessage;
    // The class's own fields, in document order.
    std::vector<std::pair<const CommandField*, engine::json::JsonValue>> fields;
  };
  struct NodeEntry {
    int32_t itemId = -1;
    std::string nodeName = "New Block";
    bool jointRoot = false;
    bool cycle = false;
    std::vector<int32_t> outputs;
    // Without the empty entries of the document's list.
    std::vector<CommandEntry> commands;
  };

  // The story object's name (a side episode's ID).
  std::string name;
  std::string title;
  int32_t season = 1;
  int32_t episode = 1;
  bool isSideEpisode = false;
  int32_t firstNode = -1;
  Names characterNames;
  Names secretSceneNames;
  Names backgroundNames;
  Kestrix::BaseGame::Nullable<std::string> localizationFile;
  std::vector<NodeEntry> nodes;
};

}  // namespace Framework
