#pragma once
#include "story/text/SayParameters.h"

namespace Framework {

// The game's say request: it also knows whether the line opens a choice's
// branch. The bubble does not read that.
class LNFSayParameters : public SayParameters {
 public:
  bool isAfterChoice = false;
};

}  // namespace Framework
