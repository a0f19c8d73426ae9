/*
 * Turns player records into one-line JSON and compares the copies of a profile as text, key by
 * key. ProxyLines renders the server's copies straight from their records, while Compare first
 * reads each mirror file back into a record and renders it through RecordLine, so formatting and
 * left-out members do not count as differences. Compare gathers its findings in a MirrorReport
 * instead of stopping at the first one. Pending local saves are flushed before the folder is
 * searched for and again before its files are read.
 */
#include "MirrorComparison.h"

#include <fstream>
#include <sstream>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/save/LocalPlayerDataSaver.h"

namespace e2e {
namespace {

using engine::json::JsonValue;

// Sets the named members to null wherever they occur, in place. A masked member loses its whole
// value, so there is no need to descend into it.
void Mask(JsonValue& value, const std::set<std::string>& masked) {
  if (value.IsObject()) {
    // The names are copied first, so that the members are not being iterated while Set changes the
    // object.
    std::vector<std::string> names;
    for (const auto& member : value.Members()) names.push_back(member.name);
    for (const auto& name : names) {
      JsonValue* child = value.Find(name);
      if (masked.count(name))
        value.Set(name, JsonValue());
      else
        Mask(*child, masked);
    }
  } else if (value.IsArray()) {
    // The items are copied, masked and gathered into a new array in the same order, which then
    // replaces the old one.
    JsonValue copy = JsonValue::MakeArray();
    for (const auto& item : value.Items()) {
      JsonValue child = item;
      Mask(child, masked);
      copy.Append(std::move(child));
    }
    value = std::move(copy);
  }
}

}  // namespace

std::string MirrorReport::Text() const {
  std::string text;
  for (const auto& difference : differences) text += difference + "\n";
  return text;
}

// No record and a record that yields no tree both read "none", so the two compare as equal.
std::string MirrorComparison::RecordLine(const Kestrix::BaseGame::SerializableDataBase* record) {
  if (!record) return "none";
  Kestrix::BaseGame::Nullable<JsonValue> tree;
  Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonObject(record, tree);
  return tree ? tree->ToString(false) : "none";
}

std::filesystem::path MirrorComparison::FindSaveFolder(const std::filesystem::path& dataDir) {
  // A game in this process may not have written its first save yet: the folder
  // comes with it.
  LnF::Game::LocalPlayerDataSaver::Flush();
  // With an error code, a data folder that is missing or unreadable ends the search with an empty
  // path instead of an exception.
  std::error_code ec;
  const auto serverStore = dataDir / "server";
  for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    // Entries directly in the data folder have depth 0, so "a/b/c/Save", at depth 3, is the
    // deepest that can be found.
    if (it->path() == serverStore || it.depth() > 3) {
      // Going on to the next entry would still descend into this folder; recursion has to be
      // switched off for it.
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().filename() == "Save") return it->path();
  }
  return {};
}

MirrorReport MirrorComparison::Compare(const std::filesystem::path& saveFolder,
                                       const LnF::Server::ServerProfileRecord& heldProfile,
                                       const LnF::Server::ServerProfileRecord* stored) {
  MirrorReport report;
  const auto server = ProxyLines(heldProfile);
  if (server.empty()) report.differences.push_back("the server's profile holds no player data");
  // Without a stored profile only the server and the mirror are compared.
  if (stored) {
    const auto file = ProxyLines(*stored);
    // Keys are checked in both directions: this pass finds records missing from the file or
    // different in it, the next one those that only the file has.
    for (const auto& [key, line] : server) {
      auto found = file.find(key);
      if (found == file.end())
        report.differences.push_back(key + ": not in the stored profile");
      else if (found->second != line)
        report.differences.push_back(key + ": the stored profile holds\n  " + found->second + "\nthe server holds\n  " + line);
    }
    for (const auto& [key, line] : file)
      if (!server.count(key)) report.differences.push_back(key + ": only in the stored profile");
  }

  std::set<std::string> mirrored;
  std::error_code ec;
  // A game in this process may still be writing its last saves.
  LnF::Game::LocalPlayerDataSaver::Flush();
  // Returning here gives one message instead of a missing file for every key.
  if (saveFolder.empty() || !std::filesystem::is_directory(saveFolder, ec)) {
    report.differences.push_back("no save folder " + saveFolder.string());
    return report;
  }
  for (const auto& entry : std::filesystem::directory_iterator(saveFolder, ec))
    if (entry.path().extension() == ".json") mirrored.insert(entry.path().stem().string());
  for (const auto& [key, line] : server) {
    const auto path = saveFolder / (key + ".json");
    // The lines hold only text, and reading the file back needs the record's type. The list can be
    // followed without a check, since ProxyLines gives no keys when it is absent.
    const auto* held = heldProfile.gameData->gameDataList->Find(key);
    // A null entry has no type to ask for, so it is reported before typeid is reached.
    if (!held || !*held) {
      report.differences.push_back(key + ": the server holds none");
      continue;
    }
    if (!mirrored.count(key)) {
      report.differences.push_back(key + ": no mirror file " + path.string());
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // As the game reads its mirror back: a list written as none is left out
    // of the file and reads back as the record's default.
    std::string client;
    // A file that cannot be read as this record counts as one difference, and the remaining keys
    // are still compared.
    try {
      std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> record;
      Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeFromJsonString(
          text.str(), typeid(**held), record);
      client = RecordLine(record.get());
    } catch (const std::exception& e) {
      report.differences.push_back(key + ": the mirror file is not a record: " + e.what());
      continue;
    }
    if (client != line) report.differences.push_back(key + ": the client's mirror holds\n  " + client + "\nthe server holds\n  " + line);
  }
  for (const auto& key : mirrored)
    if (!server.count(key)) report.differences.push_back(key + ": only in the client's mirror");
  return report;
}

// Compare sets these lines beside those of RecordLine, so both have to keep the same JSON form and
// the same "none". A profile without game data gives an empty map.
std::map<std::string, std::string> MirrorComparison::ProxyLines(const LnF::Server::ServerProfileRecord& profile,
                                                                const std::set<std::string>& masked) {
  std::map<std::string, std::string> lines;
  if (!profile.gameData || !profile.gameData->gameDataList) return lines;
  for (const auto& [key, record] : *profile.gameData->gameDataList) {
    Kestrix::BaseGame::Nullable<JsonValue> tree;
    Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonObject(record.get(), tree);
    if (!tree) {
      // The key is kept, so an empty record can be told from a proxy that is not there.
      lines[key] = "none";
      continue;
    }
    Mask(*tree, masked);
    lines[key] = tree->ToString(false);
  }
  return lines;
}

}  // namespace e2e
