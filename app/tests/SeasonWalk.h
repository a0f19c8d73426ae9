/*
 * Walks a story document as a graph of nodes, turning the commands it passes into lines of text in
 * one shared list. A node's commands are taken in order until one picks the next node or ends the
 * episode. Events, the position in the picks and the score all persist between calls, so one
 * object must be given the episodes in playing order.
 */
#pragma once
// What a headless run must print for the sample season, worked out from the
// story documents themselves: their lines in order along the branches the
// picks and the affinity lead to.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/json/JsonValue.h"

namespace app_test {

class SeasonWalk {
 public:
  SeasonWalk(std::vector<int> choices, std::string name) : choices_(std::move(choices)), name_(std::move(name)) {}

  // Appends the episode's events from its first node; the affinity carries on.
  void Episode(const std::filesystem::path& document) {
    std::string text;
    if (!engine::File::ReadAll(document, text)) throw std::runtime_error("cannot read " + document.string());
    const auto doc = engine::json::JsonValue::Parse(text);
    std::map<int64_t, const engine::json::JsonValue*> nodes;
    // The map points into doc, which stays alive and unchanged until the walk returns.
    for (const auto& n : doc.Find("nodes")->Items()) nodes[n.Find("itemId")->AsInt64()] = &n;
    const std::string id = doc.Find("name")->AsString();
    events.push_back("EPISODE " + id);
    const engine::json::JsonValue* node = nodes.at(doc.Find("m_FirstNode")->AsInt64());
    while (node) {
      const engine::json::JsonValue* next = nullptr;
      for (const auto& c : node->Find("m_CommandList")->Items()) {
        const std::string type = c.Find("type")->AsString();
        if (type == "Dialogue" || type == "DialogueWithExpression") {
          std::string speaker = Text(c, "m_OverridingName");
          if (speaker.empty()) speaker = Text(c, "m_CharacterName");
          // Narration overrides both names, so its event reads "LINE : " and then the text.
          if (Flag(c, "m_IsNarrative")) speaker.clear();
          std::string line = Text(c, "storyText");
          for (size_t at; (at = line.find("{playerName}")) != std::string::npos;) line.replace(at, 12, name_);
          events.push_back("LINE " + speaker + ": " + line);
        } else if (type == "Choice" || type == "AffinityChoice") {
          const auto& texts = c.Find("m_Texts")->Items();
          for (size_t i = 0; i < texts.size(); ++i) events.push_back("CHOICE " + std::to_string(i) + " " + texts[i].AsString());
          // Picks are used up across episodes and fall back to 0 when they run out or exceed the
          // options: with picks {1, 5} and two options each time, the choices give 1, 0, then 0
          // again.
          int pick = picks_ < choices_.size() ? choices_[picks_] : 0;
          ++picks_;
          if (pick >= static_cast<int>(texts.size())) pick = 0;
          events.push_back("PICK " + std::to_string(pick));
          // Choices without scores leave the total as it was.
          if (const auto* scores = c.Find("m_Scores")) points_ += scores->Items().at(static_cast<size_t>(pick)).AsInt64();
          next = nodes.at(c.Find("m_TargetNodes")->Items().at(static_cast<size_t>(pick)).AsInt64());
          break;
        } else if (type == "AffinityCheck") {
          // A tie counts as earned: 3 points against a required 3 lead to target 0, 2 points to
          // target 1.
          const bool earned = points_ >= c.Find("m_RequiredScore")->AsInt64();
          next = nodes.at(c.Find("m_TargetNodes")->Items().at(earned ? 0 : 1).AsInt64());
          break;
        } else if (type == "Link") {
          next = nodes.at(c.Find("m_TargetNodes")->Items().at(0).AsInt64());
          break;
        } else if (type == "StoryEnd") {
          events.push_back("END " + id);
          return;
        }
      }
      // When no command chose a target this is null, and the walk stops without an END event.
      node = next;
    }
  }

  std::vector<std::string> events;

 private:
  static std::string Text(const engine::json::JsonValue& c, const char* key) {
    const auto* v = c.Find(key);
    return v && v->IsString() ? v->AsString() : std::string();
  }
  static bool Flag(const engine::json::JsonValue& c, const char* key) {
    const auto* v = c.Find(key);
    return v && v->AsBool();
  }

  std::vector<int> choices_;
  std::string name_;
  size_t picks_ = 0;
  int64_t points_ = 0;
};

}  // namespace app_test
