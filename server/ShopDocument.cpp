/*
 * Turns the shop file into a shop record. Load deals with the file and hands its text to Parse,
 * whose failures it passes on with the path added.
 */
#include "server/ShopDocument.h"

#include <stdexcept>
#include <system_error>

#include "engine/io/File.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace LnF::Server {

using namespace Kestrix::BaseGame;

std::shared_ptr<KestrixShopData> ShopDocument::Parse(std::string_view text) {
  std::shared_ptr<SerializableDataBase> record;
  SerializableDataLibrary::Instance()->SerializeFromJsonString(text, typeid(KestrixShopData), record);
  // The library returns the base type. The cast gives null for a missing record and for one of
  // another class, so a single check covers both.
  auto shop = std::dynamic_pointer_cast<KestrixShopData>(record);
  if (!shop) throw std::runtime_error("no shop record");
  return shop;
}

std::shared_ptr<KestrixShopData> ShopDocument::Load(const std::filesystem::path& path) {
  std::error_code error;
  // With an error code this call does not throw: a path whose status cannot be read also counts as
  // no shop.
  if (!std::filesystem::exists(path, error)) return nullptr;
  std::string text, reason;
  if (!engine::File::ReadAll(path, text, &reason))
    throw std::runtime_error("cannot read the shop document " + path.string() + ": " + reason);
  try {
    return Parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error("the shop document " + path.string() + " does not load: " + e.what());
  }
}

}  // namespace LnF::Server
