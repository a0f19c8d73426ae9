/*
 * Turns the season's configuration and story documents into an in-memory script, then answers
 * questions about it. Load takes the episode list from the configuration, reads one story document
 * for each episode and resolves the shown texts as it goes; a missing piece ends it with an
 * exception. Afterwards the script is only read: Walk follows the node graph from each episode's
 * first node, and the lookups return the first match in their lists. Nodes and branches come from
 * the story documents, command types and their order from the configuration.
 */
#include "SeasonScript.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/json/JsonValue.h"

namespace e2e {
namespace {

using engine::json::JsonValue;

JsonValue ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return JsonValue::Parse(text.str());
  } catch (const std::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// Returns a reference into object, so the document must outlive it. A value that is not an object
// fails the same way as a missing key, with where leading the message.
const JsonValue& Member(const JsonValue& object, std::string_view key, const std::string& where) {
  const JsonValue* found = object.IsObject() ? object.Find(key) : nullptr;
  if (!found) throw std::runtime_error(where + ": no \"" + std::string(key) + "\"");
  return *found;
}

std::string TextOr(const JsonValue& object, std::string_view key) {
  const JsonValue* found = object.Find(key);
  return found && found->IsString() ? found->AsString() : std::string();
}

std::vector<int32_t> Ints(const JsonValue& object, std::string_view key) {
  std::vector<int32_t> out;
  if (const JsonValue* found = object.Find(key); found && found->IsArray())
    for (const auto& item : found->Items()) out.push_back(static_cast<int32_t>(item.AsInt64()));
  return out;
}

// The search resumes after the inserted text, so a player name that itself contains the
// placeholder is not expanded again. from must not be empty: it would match at every position and
// the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The configuration set's item of that key.
const JsonValue& ConfigItem(const JsonValue& document, const std::string& key) {
  // Only the first configuration set is read; further sets are ignored.
  const auto& sets = Member(Member(document, "game", "config"), "conf", "config game");
  if (!sets.IsArray() || sets.Size() == 0) throw std::runtime_error("config: no configuration set");
  for (const auto& item : Member(sets.At(0), "json_outputs", "config set").Items())
    if (TextOr(item, "ref_key") == key) return Member(item, "json_output", "config " + key);
  throw std::runtime_error("config: no item \"" + key + "\"");
}

std::string EpisodeId(int64_t season, int64_t episode) {
  char id[32];
  std::snprintf(id, sizeof id, "S%02lldE%02lld", static_cast<long long>(season), static_cast<long long>(episode));
  return id;
}

}  // namespace

const SeasonScript::Node* SeasonScript::Episode::NodeOf(int32_t nodeId) const {
  for (const auto& node : nodes)
    if (node.id == nodeId) return &node;
  return nullptr;
}

SeasonScript SeasonScript::Load(const std::filesystem::path& contentDir, const std::string& playerName) {
  // config has to stay alive through the whole of Load: story and locs are references into it.
  const JsonValue config = ReadJson(contentDir / "GameConfig" / "config_all.json");
  const JsonValue& story = ConfigItem(config, "Story");
  const JsonValue& locs = Member(ConfigItem(config, "StoryLocs"), "localizes", "StoryLocs");
  auto shown = [&](const std::string& key, const std::string& where) {
    const JsonValue& trans = Member(Member(locs, key, "StoryLocs"), "trans", key);
    if (!trans.IsArray() || trans.Size() == 0) throw std::runtime_error(where + ": no text " + key);
    return Replace(trans.At(0).AsString(), "{playerName}", playerName);
  };

  SeasonScript script;
  for (const auto& rule : ConfigItem(config, "Player").Members())
    if (rule.value.IsNumber()) script.playerRules.emplace_back(rule.name, rule.value.AsInt64());
  for (const auto& season : Member(story, "seasons", "Story").Items()) {
    for (const auto& configured : Member(season, "episodes", "Story season").Items()) {
      const int64_t s = Member(configured, "season", "Story episode").AsInt64();
      const int64_t e = Member(configured, "episode", "Story episode").AsInt64();
      Episode episode;
      episode.id = EpisodeId(s, e);
      // Kept in configuration order, because CommandOrder uses the index in this list as the
      // command's place.
      for (const auto& command : Member(configured, "commands", episode.id).Items())
        episode.configTypes.emplace_back(static_cast<int32_t>(Member(command, "commandId", episode.id).AsInt64()),
                                         TextOr(command, "commandType"));

      std::string file = episode.id;
      std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
      const auto path = contentDir / "stories" / (file + ".json");
      const JsonValue document = ReadJson(path);
      const std::string where = path.filename().string();
      episode.firstNode = static_cast<int32_t>(Member(document, "m_FirstNode", where).AsInt64());
      // Text keys use the plain numbers, without the zero padding of the id: command 7 of season
      // 1, episode 2 looks up "DIALOGUE.S1E2.7".
      const std::string locPrefix = ".S" + std::to_string(s) + "E" + std::to_string(e) + ".";
      for (const auto& n : Member(document, "nodes", where).Items()) {
        Node node;
        node.id = static_cast<int32_t>(Member(n, "itemId", where).AsInt64());
        for (const auto& c : Member(n, "m_CommandList", where).Items()) {
          // Null entries and disabled commands never enter the script, so neither Walk nor
          // KeyLines meets them; a command with no enabled flag counts as enabled.
          if (c.IsNull()) continue;
          const JsonValue* enabled = c.Find("enabled");
          if (enabled && !enabled->AsBool()) continue;
          Command command;
          command.type = TextOr(c, "type");
          command.id = static_cast<int32_t>(Member(c, "itemId", where).AsInt64());
          command.targets = Ints(c, "m_TargetNodes");
          command.scores = Ints(c, "m_Scores");
          if (const JsonValue* required = c.Find("m_RequiredScore")) command.requiredScore = static_cast<int32_t>(required->AsInt64());
          command.secretScene = TextOr(c, "m_SecretSceneName");
          const std::string at = where + " command " + std::to_string(command.id);
          if (command.type == "Dialogue" || command.type == "DialogueWithExpression") {
            command.isLine = true;
            command.line.episodeId = episode.id;
            command.line.commandId = command.id;
            const JsonValue* narrative = c.Find("m_IsNarrative");
            std::string speaker = TextOr(c, "m_OverridingName");
            // An overriding name wins even on a narrative line; the character's name is used only
            // when the line isn't narrative.
            if (speaker.empty() && !(narrative && narrative->AsBool())) speaker = TextOr(c, "m_CharacterName");
            command.line.speaker = speaker;
            command.line.text = shown("DIALOGUE" + locPrefix + std::to_string(command.id), at);
            script.keyLines.push_back(command.line);
          } else if (command.type == "Choice" || command.type == "AffinityChoice") {
            // One option per target, numbered from 1 in the keys, so options[i] is the text that
            // leads to targets[i]. Two targets on command 12 of S01E02 read CHOICE_1.S1E2.12 and
            // CHOICE_2.S1E2.12.
            for (size_t i = 0; i < command.targets.size(); ++i)
              command.options.push_back(shown("CHOICE_" + std::to_string(i + 1) + locPrefix + std::to_string(command.id), at));
          }
          node.commands.push_back(std::move(command));
        }
        episode.nodes.push_back(std::move(node));
      }
      script.episodeIds.push_back(episode.id);
      script.episodes.push_back(std::move(episode));
    }
  }
  if (script.episodes.empty()) throw std::runtime_error("config: the season has no episodes");
  return script;
}

// nextPick and the affinity run on across episodes, so one pick list covers the whole season and
// points won early can open a later gate. A StoryEnd or a node with no way onward ends only the
// current episode.
SeasonPath SeasonScript::Walk(const std::vector<int32_t>& picks) const {
  SeasonPath path;
  size_t nextPick = 0;
  for (const auto& episode : episodes) {
    path.episodes.push_back(episode.id);
    const Node* node = episode.NodeOf(episode.firstNode);
    std::set<int32_t> visited;
    while (node) {
      // No node may be entered twice within an episode; without this check a cycle of links would
      // never end.
      if (!visited.insert(node->id).second) throw std::runtime_error(episode.id + ": the walk loops");
      const Node* next = nullptr;
      bool ended = false;
      for (const auto& command : node->commands) {
        if (command.isLine) {
          path.lines.push_back(command.line);
        } else if (command.type == "Choice" || command.type == "AffinityChoice") {
          int32_t pick = nextPick < picks.size() ? picks[nextPick] : 0;
          ++nextPick;
          // An option that does not exist falls back to the first: with two targets, pick 2 or -1
          // becomes 0. The corrected value is what path.choices records.
          if (pick < 0 || static_cast<size_t>(pick) >= command.targets.size()) pick = 0;
          path.choices.push_back({episode.id, command.id, command.options, pick});
          // Scores may be fewer than targets; an option without one adds nothing.
          if (static_cast<size_t>(pick) < command.scores.size()) path.affinity += command.scores[pick];
          next = episode.NodeOf(command.targets[pick]);
        } else if (command.type == "AffinityCheck" && command.targets.size() >= 2) {
          // The gate opens at the exact score too: with 3 required, an affinity of 3 takes
          // targets[0] and 2 takes targets[1].
          const bool open = path.affinity >= command.requiredScore;
          if (open && !command.secretScene.empty()) path.secretScenes.push_back(command.secretScene);
          next = episode.NodeOf(command.targets[open ? 0 : 1]);
        } else if (command.type == "Link" && !command.targets.empty()) {
          next = episode.NodeOf(command.targets[0]);
        } else if (command.type == "StoryEnd") {
          ended = true;
        }
        // The first command that leads onward or ends the story closes the node; later ones are
        // not played. A target id with no node leaves next null, so the following command gets its
        // turn.
        if (next || ended) break;
      }
      node = ended ? nullptr : next;
    }
  }
  return path;
}

const KeyLine* SeasonScript::Find(const std::string& episodeId, const std::string& speaker,
                                  const std::string& text) const {
  for (const auto& line : keyLines)
    if (line.episodeId == episodeId && line.speaker == speaker && line.text == text) return &line;
  return nullptr;
}

std::string SeasonScript::CommandType(const std::string& episodeId, int32_t commandId) const {
  for (const auto& episode : episodes)
    if (episode.id == episodeId)
      for (const auto& [id, type] : episode.configTypes)
        if (id == commandId) return type;
  return {};
}

int64_t SeasonScript::CommandOrder(const std::string& episodeId, int32_t commandId) const {
  // Leaves room for 1048576 commands per episode, so a command of a later episode ranks above
  // those of earlier ones: index 3 of the second episode gives 1048576 + 3 = 1048579.
  constexpr int64_t kPerEpisode = 1 << 20;
  for (size_t e = 0; e < episodes.size(); ++e) {
    if (episodes[e].id != episodeId) continue;
    for (size_t i = 0; i < episodes[e].configTypes.size(); ++i)
      if (episodes[e].configTypes[i].first == commandId) return static_cast<int64_t>(e) * kPerEpisode + static_cast<int64_t>(i);
  }
  return -1;
}

int64_t SeasonScript::PlayerRule(const std::string& name) const {
  for (const auto& [key, value] : playerRules)
    if (key == name) return value;
  throw std::runtime_error("config: no Player rule \"" + name + "\"");
}

}  // namespace e2e
