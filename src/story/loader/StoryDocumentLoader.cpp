/*
 * Turns a story document's JSON text into a template object tree in two stages. Parsing reads the
 * text into a plain StoryDocument and throws a StoryDocumentException at the first rule it finds
 * broken; building then creates one child object per node and fills in its commands. References to
 * nodes are gathered while reading and checked once all ids are known, so a node may point to a
 * later one. Building reports no errors of its own and relies on a document that came through
 * parsing.
 */
#include "story/loader/StoryDocumentLoader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/json/JsonTokenReader.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"

namespace Framework {

namespace {

using engine::json::JsonValue;
using engine::json::JsonValueKind;
using Error = StoryDocumentError;

// Since it never returns, callers can use a pointer or value right after the check without an else
// branch. A bad node list reads "Story document: document: "nodes" must be a list".
[[noreturn]] void Fail(Error error, const std::string& where, const std::string& what) {
  throw StoryDocumentException(error, "Story document: " + where + ": " + what);
}

// One JSON object's keys, each taken at most once under its name or an older
// name; keys nobody takes are refused at the end.
class ObjectReader {
 public:
  // Keeps a reference to the object, not a copy, so the JSON value must outlive the reader.
  ObjectReader(const JsonValue& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object.IsObject()) Fail(Error::Malformed, where_, "expects an object");
  }

  // Returns null only when the key is absent under every given name; a JSON null comes back as a
  // value, and each caller decides whether to accept it. Giving a field under both its name and an
  // alias is refused, since neither could be preferred. Looked-up names are recorded even when
  // absent, which does no harm because only members present are compared later.
  const JsonValue* Take(const std::string& name, std::initializer_list<const char*> aliases = {}) {
    const JsonValue* found = nullptr;
    std::string foundKey;
    auto look = [&](const std::string& key) {
      if (const JsonValue* v = object_.Find(key)) {
        if (found) Fail(Error::Malformed, where_, "both \"" + foundKey + "\" and \"" + key + "\" are given");
        found = v;
        foundKey = key;
      }
      taken_.insert(key);
    };
    look(name);
    for (const char* alias : aliases) look(alias);
    return found;
  }
  std::string Where(const std::string& key) const { return where_ + ", \"" + key + "\""; }
  const std::string& where() const { return where_; }

  // Call this after the last Take: a key that has not been asked for by then counts as unknown.
  void RefuseOthers() const {
    for (const auto& member : object_.Members()) {
      if (!taken_.count(member.name)) Fail(Error::UnknownField, where_, "unknown field \"" + member.name + "\"");
    }
  }

  // An empty fallback makes the field required. The fallback covers only an absent key; an
  // explicit null is refused as a bad field.
  int32_t Int(const std::string& key, std::initializer_list<const char*> aliases, std::optional<int32_t> fallback) {
    const JsonValue* v = Take(key, aliases);
    if (!v) {
      if (!fallback) Fail(Error::Malformed, where_, "\"" + key + "\" is missing");
      return *fallback;
    }
    return AsInt(*v, Where(key));
  }
  bool Bool(const std::string& key, bool fallback) {
    const JsonValue* v = Take(key);
    if (!v) return fallback;
    if (v->Kind() != JsonValueKind::Boolean) Fail(Error::BadField, Where(key), "expects true or false");
    return v->AsBool();
  }
  std::string Text(const std::string& key, std::initializer_list<const char*> aliases, std::optional<std::string> fallback) {
    const JsonValue* v = Take(key, aliases);
    if (!v) {
      if (!fallback) Fail(Error::Malformed, where_, "\"" + key + "\" is missing");
      return *fallback;
    }
    if (!v->IsString()) Fail(Error::BadField, Where(key), "expects a text");
    return v->AsString();
  }
  // Here, unlike in Text, an explicit null is accepted and means the same as leaving the key out.
  Kestrix::BaseGame::Nullable<std::string> NullableText(const std::string& key, std::initializer_list<const char*> aliases) {
    const JsonValue* v = Take(key, aliases);
    if (!v || v->IsNull()) return std::nullopt;
    if (!v->IsString()) Fail(Error::BadField, Where(key), "expects a text or null");
    return v->AsString();
  }
  // An absent key gives an empty list, but a null in place of the list is refused. Null items stay
  // as empty entries, so the positions of the others do not shift.
  StoryDocument::Names Names(const std::string& key) {
    StoryDocument::Names out;
    const JsonValue* v = Take(key);
    if (!v) return out;
    if (!v->IsArray()) Fail(Error::BadField, Where(key), "expects a list of texts");
    for (const auto& item : v->Items()) {
      if (item.IsNull()) {
        out.push_back(std::nullopt);
      } else if (item.IsString()) {
        out.push_back(item.AsString());
      } else {
        Fail(Error::BadField, Where(key), "expects a list of texts");
      }
    }
    return out;
  }

  static int32_t AsInt(const JsonValue& v, const std::string& where) {
    // The kind and oversize tests must come before AsInt64, which is then read only from an
    // integer that fits 64 bits. 2147483647 passes and 2147483648 is refused rather than wrapped
    // by the cast.
    if (v.Kind() != JsonValueKind::Integer || v.IsOversizedInteger() ||
        v.AsInt64() < std::numeric_limits<int32_t>::min() || v.AsInt64() > std::numeric_limits<int32_t>::max())
      Fail(Error::BadField, where, "expects a 32-bit integer");
    return static_cast<int32_t>(v.AsInt64());
  }

 private:
  const JsonValue& object_;
  std::string where_;
  std::set<std::string> taken_;
};

std::string Lower(std::string text) {
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads the fields common to all commands through the reader, then matches the remaining members
// against the command type's own fields. Node ids found in those fields are appended to the
// references together with their place, for Parse to check at the end.
StoryDocument::CommandEntry ReadCommand(const JsonValue& value, const std::string& where, int32_t nodeId,
                                        std::vector<std::pair<int32_t, std::string>>& references) {
  ObjectReader r(value, where);
  StoryDocument::CommandEntry entry;
  const std::string typeName = r.Text("type", {}, std::nullopt);
  entry.type = CommandCatalogue::Find(typeName);
  if (!entry.type) Fail(Error::UnknownCommandType, where, "unknown command type \"" + typeName + "\"");
  const std::string here = where + " (" + entry.type->name + ")";
  entry.itemId = r.Int("itemId", {"commandId"}, std::nullopt);
  entry.enabled = r.Bool("enabled", true);
  entry.errorMessage = r.Text("errorMessage", {}, std::string());
  // The owner is optional, as the enclosing list already fixes it; when given, it must agree with
  // that list.
  if (const JsonValue* owner = r.Take("m_Node", {"m_Block"})) {
    if (ObjectReader::AsInt(*owner, r.Where("m_Node")) != nodeId)
      Fail(Error::BrokenReference, here, "\"m_Node\" names another node than the one that lists the command");
  }
  for (const auto& member : value.Members()) {
    // This list stands in for RefuseOthers and must match the keys taken above. A common key
    // missing here would be looked up among the type's own fields.
    if (member.name == "type" || member.name == "itemId" || member.name == "commandId" || member.name == "enabled" ||
        member.name == "errorMessage" || member.name == "m_Node" || member.name == "m_Block")
      continue;
    const CommandField* field = entry.type->FindField(member.name);
    if (!field) Fail(Error::UnknownField, here, "unknown field \"" + member.name + "\"");
    // Compares the resolved fields rather than the member names, so two spellings that lead to the
    // same field are caught as well.
    for (const auto& [f, v] : entry.fields) {
      (void)v;
      if (f == field) Fail(Error::Malformed, here, "the field \"" + field->name + "\" is given twice");
    }
    std::vector<int32_t> refs;
    try {
      // Only checks the value and collects the node ids in it; the raw JSON is kept in the entry
      // and read into the command when the story is built.
      field->check(member.value, refs);
    } catch (const FieldValueError& e) {
      Fail(Error::BadField, here + ", \"" + member.name + "\"", e.what());
    }
    for (int32_t id : refs) references.emplace_back(id, here + ", \"" + member.name + "\"");
    entry.fields.emplace_back(field, member.value);
  }
  return entry;
}

}  // namespace

std::shared_ptr<const StoryDocument> StoryDocumentLoader::Parse(std::string_view text) {
  // Tested before parsing, so an oversized text costs no parsing work.
  if (text.size() > MaxDocumentBytes)
    Fail(Error::TooLarge, "document", "larger than " + std::to_string(MaxDocumentBytes) + " bytes");
  JsonValue root;
  try {
    root = JsonValue::Parse(text);
  } catch (const engine::json::JsonReaderException& e) {
    Fail(Error::Malformed, "line " + std::to_string(e.Line()) + ", position " + std::to_string(e.Position()),
         e.what());
  }

  auto document = std::make_shared<StoryDocument>();
  ObjectReader r(root, "document");
  const int32_t version = r.Int("format", {}, std::nullopt);
  if (version != FormatVersion)
    Fail(Error::UnsupportedVersion, "document", "format " + std::to_string(version) + " is not supported");
  document->name = r.Text("name", {}, std::nullopt);
  document->title = r.Text("m_Title", {}, std::string());
  document->season = r.Int("m_Season", {}, 1);
  document->episode = r.Int("m_Episode", {}, 1);
  document->isSideEpisode = r.Bool("m_IsSideEpisode", false);
  document->characterNames = r.Names("m_CharacterNames");
  document->secretSceneNames = r.Names("m_SecretSceneNames");
  document->backgroundNames = r.Names("m_BackgroundNames");
  document->localizationFile = r.NullableText("m_LocalizationFile", {"localizationFile"});
  document->firstNode = r.Int("m_FirstNode", {}, std::nullopt);
  const JsonValue* nodes = r.Take("nodes");
  if (!nodes || !nodes->IsArray()) Fail(Error::Malformed, "document", "\"nodes\" must be a list");
  r.RefuseOthers();
  if (nodes->Size() > MaxNodes) Fail(Error::TooLarge, "document", "more than " + std::to_string(MaxNodes) + " nodes");

  // Nodes and commands share one set of ids: a command with id 5 is refused when a node already
  // has 5.
  std::map<int32_t, std::string> ids;  // id -> where it was first used
  // Kept apart from the shared ids so that a reference to a command's id is still reported as
  // broken.
  std::set<int32_t> nodeIds;
  std::map<std::string, std::string> names;  // lower-case node name -> where
  std::vector<std::pair<int32_t, std::string>> references;
  size_t commandCount = 0;
  auto claimId = [&](int32_t id, const std::string& where) {
    // When the id is taken, emplace leaves the first entry in place, so the message can name the
    // earlier user.
    auto [it, fresh] = ids.emplace(id, where);
    if (!fresh) Fail(Error::RepeatedId, where, "the id " + std::to_string(id) + " is used by " + it->second + " too");
  };

  for (size_t n = 0; n < nodes->Size(); ++n) {
    const std::string where = "node " + std::to_string(n);
    ObjectReader nr(nodes->At(n), where);
    StoryDocument::NodeEntry node;
    node.itemId = nr.Int("itemId", {}, std::nullopt);
    const std::string here = where + " (id " + std::to_string(node.itemId) + ")";
    claimId(node.itemId, here);
    nodeIds.insert(node.itemId);
    node.nodeName = nr.Text("m_NodeName", {"nodeName"}, std::string("New Block"));
    // Names differing only in case clash, such as "Rain" and "rain". The default name is claimed
    // too, so a second node without a name is refused.
    auto [named, freshName] = names.emplace(Lower(node.nodeName), here);
    if (!freshName) Fail(Error::RepeatedId, here, "the node name \"" + node.nodeName + "\" is used by " + named->second + " too");
    node.jointRoot = nr.Bool("jointRoot", false);
    node.cycle = nr.Bool("m_cycle", false);
    if (const JsonValue* outputs = nr.Take("m_Outputs")) {
      if (!outputs->IsArray()) Fail(Error::BadField, nr.Where("m_Outputs"), "expects a list of node ids");
      for (const auto& o : outputs->Items()) {
        const int32_t id = ObjectReader::AsInt(o, nr.Where("m_Outputs"));
        node.outputs.push_back(id);
        references.emplace_back(id, nr.Where("m_Outputs"));
      }
    }
    const JsonValue* commands = nr.Take("m_CommandList", {"commandList"});
    nr.RefuseOthers();
    if (commands) {
      if (!commands->IsArray()) Fail(Error::BadField, nr.Where("m_CommandList"), "expects a list of commands");
      for (size_t c = 0; c < commands->Size(); ++c) {
        const JsonValue& value = commands->At(c);
        // An empty entry would make the numbering and the next-command lookup disagree.
        if (value.IsNull()) continue;
        // Counts commands over the whole document, not per node; empty entries are skipped before
        // this and do not count.
        if (++commandCount > MaxCommands)
          Fail(Error::TooLarge, "document", "more than " + std::to_string(MaxCommands) + " commands");
        // The number is the place in the document's list, empty entries included. In [null, A, B],
        // A is reported as command 1 although it is built with index 0.
        const std::string at = here + ", command " + std::to_string(c);
        StoryDocument::CommandEntry entry = ReadCommand(value, at, node.itemId, references);
        claimId(entry.itemId, at);
        node.commands.push_back(std::move(entry));
      }
    }
    document->nodes.push_back(std::move(node));
  }

  // The first node goes through the same check as other references. As it is required, a document
  // with an empty node list always fails here.
  references.emplace_back(document->firstNode, "document, \"m_FirstNode\"");
  for (const auto& [id, where] : references) {
    if (!nodeIds.count(id)) Fail(Error::BrokenReference, where, "no node has the id " + std::to_string(id));
  }
  return document;
}

Story* StoryDocumentLoader::BuildPrototype(const StoryDocument& document) {
  engine::GameObject* root = engine::GameObject::CreateTemplate(document.name);
  Story* story = root->AddComponent<Story>();
  story->m_Title = document.title;
  story->m_Season = document.season;
  story->m_Episode = document.episode;
  story->m_IsSideEpisode = document.isSideEpisode;
  story->m_CharacterNames = document.characterNames;
  story->m_SecretSceneNames = document.secretSceneNames;
  story->m_BackgroundNames = document.backgroundNames;
  story->m_LocalizationFile = document.localizationFile;

  // All nodes are created before any output or command is filled in, so the lookup can already
  // find nodes that come later in the document. In a single pass those references would come out
  // null.
  std::map<int32_t, Node*> nodes;
  for (const auto& entry : document.nodes) {
    engine::GameObject* object = engine::GameObject::CreateTemplate(entry.nodeName);
    object->transform()->SetParent(root->transform(), false);
    Node* node = object->AddComponent<Node>();
    node->m_itemId = entry.itemId;
    node->m_NodeName = entry.nodeName;
    node->jointRoot = entry.jointRoot;
    node->m_cycle = entry.cycle;
    nodes[entry.itemId] = node;
  }
  const NodeLookup lookup = [&nodes](int32_t id) -> Node* {
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : it->second;
  };
  story->m_FirstNode = lookup(document.firstNode);
  for (const auto& entry : document.nodes) {
    Node* node = nodes.at(entry.itemId);
    for (int32_t id : entry.outputs) node->m_Outputs.push_back(lookup(id));
    // Restarts for each node and follows the order of the list, so a command's index equals its
    // position in m_CommandList.
    int index = 0;
    for (const auto& c : entry.commands) {
      Command* command = c.type->create(*node->gameObject());
      command->SetItemId(c.itemId);
      command->SetEnabled(c.enabled);
      command->SetErrorMessage(c.errorMessage);
      command->SetNode(node);
      command->SetCommandIndex(index++);
      // The type's own fields are read last, with the node and index already set. The lookup turns
      // the node ids stored in them into the nodes built above.
      for (const auto& [field, value] : c.fields) field->read(*command, value, lookup);
      node->m_CommandList.push_back(command);
    }
  }
  return story;
}

// The parsed document lives only until the build returns.
Story* StoryDocumentLoader::LoadPrototype(std::string_view text) { return BuildPrototype(*Parse(text)); }

Story* StoryDocumentLoader::LoadPrototypeFromFile(const std::filesystem::path& path) {
  std::string text;
  // A missing file and one that fails to read give the same Malformed error, with the path as its
  // place.
  if (!engine::File::Exists(path) || !engine::File::ReadAll(path, text))
    Fail(Error::Malformed, path.string(), "the file cannot be read");
  return LoadPrototype(text);
}

}  // namespace Framework
