/*
 * Turns the text of a configuration index into a loaded collection and its version. Load reads the
 * file and hands the text to Parse, which checks the format, gathers the first set's items by key
 * and passes them to the collection. Failures surface as exceptions, and Load adds the file's path
 * to them.
 */
#include "server/ConfigDocument.h"

#include <stdexcept>

#include "engine/io/File.h"
#include "foundation/config/GameConfigCollectionAllIndex.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigItem.h"
#include "foundation/config/GameConfigCollectionAllIndexConfigSet.h"
#include "foundation/config/GameConfigCollectionAllIndexGame.h"
#include "foundation/config/GameConfigCollectionDoc.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/plainjson/PlainJsonMapping.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

LoadedConfigs ConfigDocument::Parse(std::string_view text) {
  auto index = PlainJsonMapping::Deserialize<GameConfigCollectionAllIndex>(text, GameConfigCollectionDoc::DocSerializerSettings);
  if (!index) throw std::runtime_error("not a configuration index document");
  if (index->ConfigFormatVersion != 1)
    throw std::runtime_error("Can't support ConfigFormatVersion " + std::to_string(index->ConfigFormatVersion));
  // Only the first set is read, so a null first entry is refused even when later ones are filled.
  if (!index->Game || !index->Game->ConfigSetList || index->Game->ConfigSetList->empty() ||
      !index->Game->ConfigSetList->front())
    throw std::runtime_error("Game Config should has at least one config set!");

  // A later item of the same key replaces the earlier one in its place.
  OrderedMap<std::string, std::shared_ptr<GameConfigCollection::JsonRepresentation>> items;
  const auto& set = *index->Game->ConfigSetList->front();
  // A set without an item list is accepted and yields a collection loaded from no items.
  if (set.JsonList) {
    for (const auto& out : *set.JsonList) {
      if (!out || !out->RefKey) throw std::runtime_error("a configuration item without \"ref_key\"");
      auto item = std::make_shared<GameConfigCollection::JsonRepresentation>();
      item->Key = out->RefKey;
      // An item with missing or null output still keeps its key, only without a JSON object.
      if (out->JsonOutput && !out->JsonOutput->IsNull()) item->JsonObject = out->JsonOutput;
      items.Set(*out->RefKey, item);
    }
  }
  std::vector<std::shared_ptr<GameConfigCollection::JsonRepresentation>> values;
  // Follows the map's order: keys a, b, a give two values, the second a and then b.
  for (const auto& [key, item] : items) values.push_back(item);

  LoadedConfigs loaded;
  loaded.configs = std::make_shared<GameConfigCollection>();
  loaded.configs->LoadFromJsonRepresentation(values, true);
  // A document that names no version counts as "1".
  loaded.version = index->Game->ConfigVersion.value_or("1");
  return loaded;
}

LoadedConfigs ConfigDocument::Load(const std::filesystem::path& path) {
  std::string text, error;
  if (!engine::File::ReadAll(path, text, &error))
    throw std::runtime_error("cannot read the configuration document " + path.string() + ": " + error);
  try {
    // Parse knows no path, so its errors are rethrown here with the file named and the original
    // reason at the end.
    return Parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error("the configuration document " + path.string() + " does not load: " + e.what());
  }
}

}  // namespace LnF::Server
