#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "story/text/LNFSayParameters.h"

namespace Framework {

class ICharacterDefinition;
class SpeechBubble;
class Writer;

// What the say box and the narration box share: the bubble, the current
// speaker, the one say request reused for every line, and how the speaker
// is brought forward and the bubble placed by the speaker's stage slot.
class StoryDialogBox : public engine::Component {
 public:
  using Completion = std::function<void()>;

  StoryDialogBox() = default;
  StoryDialogBox(const StoryDialogBox& other);

  engine::Handle<SpeechBubble> m_SpeechBubble;

  SpeechBubble* bubble() const { return m_SpeechBubble.Get(); }
  Writer* writer() const { return m_Writer.Get(); }
  // Empty while no speaker is set.
  const std::string& speakingCharacterName() const { return m_SpeakingCharacterName; }
  const LNFSayParameters& cachedParameters() const { return m_CachedParameters; }

  // The shown name: overrideName when not empty, else the speaker's first
  // name; nothing without a known speaker.
  void UpdateCharacterName(const std::string& overrideName);
  // Replaces the line on display; isPlayer is not read.
  void SetOverrideText(const std::string& text, bool isPlayer);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

  // Fills and hands over the cached request. sayBox: with at most one
  // character on screen the bubble stands left, whatever the slot.
  void SayLine(const std::string& text, const ICharacterDefinition* character, const std::string& overrideName,
               bool waitForInput, bool fadeWhenDone, bool animateStart, bool isThinking, bool wrapThought,
               Completion onComplete, bool isAfterChoice, bool sayBox);

 private:
  void SetCharacter(const ICharacterDefinition* character, const std::string& overrideName, bool sayBox);

  std::string m_SpeakingCharacterName;
  LNFSayParameters m_CachedParameters;
  engine::Handle<Writer> m_Writer;
};

}  // namespace Framework
