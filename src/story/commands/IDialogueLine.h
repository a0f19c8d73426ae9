#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A dialogue line as the link's start hook and the neighbouring-line searches
// see it; the dialogue commands implement it.
class IDialogueLine {
 public:
  virtual ~IDialogueLine() = default;
  virtual bool isNarrative() const = 0;
  virtual bool isPlayerLine() const = 0;
  virtual bool isThinking() const = 0;
  virtual Kestrix::BaseGame::Nullable<std::string> speakerName() const = 0;
  // Whether the box fades out when the line is done.
  virtual void SetFadeWhenDone(bool fade) = 0;
  // Whether the box animates in when the line starts.
  virtual void SetAnimateStart(bool animate) = 0;
};

}  // namespace Framework
