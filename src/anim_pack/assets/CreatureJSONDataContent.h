#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/base/OrderedMap.h"

// A mesh named by the region JSON: its first and last position in the triangle index list.
struct RegionPart {
  int32_t id = 0;
  int32_t startIndex = 0;
  int32_t endIndex = 0;
};

struct CreatureJSONData {
  Kestrix::BaseGame::OrderedMap<std::string, RegionPart> meshes;
  // Reads {"meshes": {name: {"id", "startIndex", "endIndex"}}}, keys by exact name, other
  // keys ignored. Throws std::runtime_error on text that is not such a document.
  static CreatureJSONData Parse(const std::string& text);
};

// Holds the region JSON of a model and its parsed form.
class CreatureJSONDataContent : public engine::Component {
 public:
  // The region JSON text; none when the content sets no file.
  std::shared_ptr<const std::string> creatureMetaFile;

  CreatureJSONDataContent() = default;
  // A copy keeps the text and parses it again on first use.
  CreatureJSONDataContent(const CreatureJSONDataContent& other)
      : engine::Component(other), creatureMetaFile(other.creatureMetaFile) {}

  // Parsed once, on first use or when the component starts. A document that does not
  // parse is logged and reads as no meshes.
  const CreatureJSONData& JsonData();

 protected:
  void Start() override;

 private:
  std::unique_ptr<CreatureJSONData> m_JsonData;
};
