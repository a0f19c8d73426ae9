#pragma once
// What a player of the sample season reads, from the content's story
// documents and the texts the server hands out (the configuration's
// "StoryLocs"): every key line of the season, and the lines, choices and
// episodes of one play-through for a given list of picks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct KeyLine {
  std::string episodeId;  // "S01E01"
  int32_t commandId = 0;
  std::string speaker;  // the shown name; empty for narration
  std::string text;     // as shown, the player's name put in
  bool operator==(const KeyLine& other) const = default;
};

struct ChoiceShown {
  std::string episodeId;
  int32_t commandId = 0;
  std::vector<std::string> options;
  int32_t pick = 0;
};

struct SeasonPath {
  std::vector<std::string> episodes;  // in the order played
  std::vector<KeyLine> lines;
  std::vector<ChoiceShown> choices;
  // The secret scenes whose gate opened on the way.
  std::vector<std::string> secretScenes;
  int32_t affinity = 0;  // at the end
};

class SeasonScript {
 public:
  // contentDir is the source content folder (stories and configuration).
  // Throws std::runtime_error naming what it could not read.
  static SeasonScript Load(const std::filesystem::path& contentDir, const std::string& playerName = "Robin");

  // Every line of the season, both branches of every choice, in document order.
  const std::vector<KeyLine>& KeyLines() const { return keyLines; }
  const std::vector<std::string>& EpisodeIds() const { return episodeIds; }
  // The play-through taking these options in turn, then option 0, with no
  // secret-scene key: an affinity gate opens on enough points only.
  SeasonPath Walk(const std::vector<int32_t>& picks) const;
  // The key line of that episode shown with this speaker and text; null when none.
  const KeyLine* Find(const std::string& episodeId, const std::string& speaker, const std::string& text) const;
  // The configuration's command type of a command id ("DIALOGUE", ...); empty when unknown.
  std::string CommandType(const std::string& episodeId, int32_t commandId) const;
  // Where the season's configuration places a command: episodes in order,
  // then the command's index in its episode; -1 when unknown.
  int64_t CommandOrder(const std::string& episodeId, int32_t commandId) const;
  // A number of the configuration's "Player" rules ("dialogueCost", ...); throws when missing.
  int64_t PlayerRule(const std::string& name) const;

 private:
  struct Command {
    std::string type;
    int32_t id = 0;
    std::vector<int32_t> targets;
    std::vector<int32_t> scores;
    std::vector<std::string> options;
    int32_t requiredScore = 0;
    std::string secretScene;
    bool isLine = false;
    KeyLine line;
  };
  struct Node {
    int32_t id = 0;
    std::vector<Command> commands;
  };
  struct Episode {
    std::string id;
    int32_t firstNode = 0;
    std::vector<Node> nodes;
    std::vector<std::pair<int32_t, std::string>> configTypes;
    const Node* NodeOf(int32_t id) const;
  };
  std::vector<Episode> episodes;
  std::vector<std::string> episodeIds;
  std::vector<KeyLine> keyLines;
  std::vector<std::pair<std::string, int64_t>> playerRules;
};

}  // namespace e2e
