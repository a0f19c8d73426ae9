/*
 * Serializes a record on the caller's thread and queues the text for the shared save writer, one
 * file per key. Construction first clears what interrupted saves left behind. The destructor and
 * the static Flush both wait for the queue, so code that reads or deletes the files afterwards
 * does not race with a pending write.
 */
#include "game/save/LocalPlayerDataSaver.h"

#include <exception>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Format.h"
#include "foundation/world/GameData.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/save/PersistentPath.h"

namespace LnF::Game {

LocalPlayerDataSaver::LocalPlayerDataSaver() {
  // SavePath throws without a folder, so the constructor has to leave before calling it.
  if (engine::DataFolders::Persistent().empty()) return;
  if (int removed = engine::File::RemoveOrphanedTemporaries(SavePath()))
    engine::Log::Info(engine::text::Format("Removed {0} unfinished save files", removed));
}

LocalPlayerDataSaver::~LocalPlayerDataSaver() { Flush(); }

void LocalPlayerDataSaver::Flush() { engine::SaveWriter::Shared().Flush(); }

std::filesystem::path LocalPlayerDataSaver::SavePath() { return PersistentPath("/Save/"); }

std::filesystem::path LocalPlayerDataSaver::SaveFile(const std::string& key) {
  return SavePath() / engine::text::Format(FileNamePattern, key);
}

void LocalPlayerDataSaver::Save(Kestrix::BaseGame::PlayerData&, const std::string& key,
                                const std::shared_ptr<Kestrix::BaseGame::GameData>& data) {
  try {
    auto library = Kestrix::BaseGame::SerializableDataLibrary::Instance();
    if (!library) throw std::logic_error("No record registry");
    Kestrix::BaseGame::Nullable<engine::json::JsonValue> tree;
    // A record that yields no tree is skipped without a log entry, and its earlier file stays.
    if (!library->SerializeToJsonObject(data.get(), tree) || !tree) return;
    // The callback reports a failed write, which can come after this method has returned and so
    // cannot reach the catch.
    engine::SaveWriter::Shared().Write(SaveFile(key), tree->ToString(true) + "\n", [](const std::string& error) {
      engine::Log::Error(engine::text::Format("Failed to save local data:{0}", error));
    });
  } catch (const std::exception& error) {
    engine::Log::Error(engine::text::Format("Failed to save local data:{0}", error.what()));
  }
}

}  // namespace LnF::Game
