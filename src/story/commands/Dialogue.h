#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "game/facade/DataPlayer.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IDialogueLine.h"

namespace Framework {

// One line of text in the say box or the narration box, and the place where
// reading is paid for: once the player has read it, the line goes to the
// progression check, which moves the story position and charges energy.
// The text comes by the command's item id from the data facade.
class Dialogue : public Command, public IDialogueLine {
 public:
  static constexpr const char* kPlayerName = "Player";
  static constexpr const char* MAX_PROGRESSION_REGEX = "S([0-9]{2})E([0-9]{2})C([0-9]*)T([0-9]{3})";

  Dialogue() = default;
  Dialogue(const Dialogue& other);

  // "Always show this Say text when the command is executed multiple times"
  bool showAlways = true;
  // "Number of times to show this Say text when the command is executed multiple times"
  int32_t showCount = 1;
  // "Type this text in the previous dialog box."
  bool extendPrevious = false;

  // Run state, set by the neighbours when the story starts.
  bool fadeWhenDone = true;
  bool animateStart = true;
  bool waitForClick = true;
  bool waitBeforeDisplay = false;
  bool isAfterChoice = false;

  const std::string& storyText() const { return m_storyText; }
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const { return m_CharacterName; }
  bool isPlayer() const { return m_CharacterName && *m_CharacterName == kPlayerName; }
  bool isNarrativeLine() const { return m_IsNarrative; }
  const std::string& overridingName() const { return m_OverridingName; }
  const Kestrix::BaseGame::Nullable<std::string>& voice() const { return m_Voice; }
  int executionCount() const { return m_ExecutionCount; }

  // The line before a choice waits for a tap and closes its box, whatever
  // the neighbouring lines ask.
  void MarkLastBeforeChoice();

  void OnEnter() override;
  // Releases a line held by waitBeforeDisplay.
  void Resume() { m_Waiting = false; }
  // The box's completion: stops the voice and runs the check.
  void OnComplete();
  void CheckSaveBeforeContinue();
  void OnProgressionPosted(Lanternfall::Data::DataPlayer::Result result);
  virtual void OnProgressionSaved();
  void OnPostProgressionError();
  void UpdateMaximumProgression();
  // The maximum progression to store after reading this step, or none when
  // the stored one is further.
  static Kestrix::BaseGame::Nullable<std::string> NextMaximumProgression(const std::string& stored, int32_t season,
                                                                        int32_t episode, int32_t commandId,
                                                                        int32_t stepNumber);

  // The nearest line before commandIndex / at or after it; with isblock the
  // walk stops at a command that is no line and blocks.
  static Dialogue* GetLastDialogue(const Node* node, int commandIndex, bool isblock);
  static Dialogue* GetNextDialogue(const Node* node, int commandIndex, bool isblock);
  static Dialogue* GetLastDialogue(const Node* node, int commandIndex) { return GetLastDialogue(node, commandIndex, false); }
  static Dialogue* GetNextDialogue(const Node* node, int commandIndex) { return GetNextDialogue(node, commandIndex, false); }

  // Story-text localization.
  std::string GetStandardText() const;
  void SetStandardText(const std::string& standardText);
  std::string GetStringId();

  // IDialogueLine
  bool isNarrative() const override { return m_IsNarrative; }
  bool isPlayerLine() const override { return isPlayer(); }
  bool isThinking() const override { return m_IsThinking; }
  Kestrix::BaseGame::Nullable<std::string> speakerName() const override { return m_CharacterName; }
  void SetFadeWhenDone(bool fade) override;
  void SetAnimateStart(bool animate) override { animateStart = animate; }

  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;
  bool Find(const std::string& text) const override;
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("storyText", &Dialogue::m_storyText)
        .Field("m_CharacterName", &Dialogue::m_CharacterName)
        .Field("showAlways", &Dialogue::showAlways)
        .Field("showCount", &Dialogue::showCount)
        .Field("extendPrevious", &Dialogue::extendPrevious)
        .Field("m_IsThinking", &Dialogue::m_IsThinking)
        .Field("m_OverridingName", &Dialogue::m_OverridingName)
        .Field("m_IsNarrative", &Dialogue::m_IsNarrative)
        .Field("m_Voice", &Dialogue::m_Voice);
  }

 protected:
  void Awake() override;
  void Start() override;
  // The chaining hook: the box stays open into this line when the line
  // before it belongs to the same speaker and kind.
  virtual void OnDialogueStart();
  engine::Routine ShowLine();

  std::string m_storyText;
  Kestrix::BaseGame::Nullable<std::string> m_CharacterName;
  bool m_IsThinking = false;
  std::string m_OverridingName;
  bool m_IsNarrative = false;
  Kestrix::BaseGame::Nullable<std::string> m_Voice;
  int m_ExecutionCount = 0;
  bool m_Waiting = true;
  bool m_BeforeChoice = false;
};

}  // namespace Framework
