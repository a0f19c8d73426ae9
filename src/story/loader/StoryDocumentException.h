#pragma once
#include <string>

#include "foundation/errors/BaseActionException.h"
#include "story/loader/StoryDocumentError.h"

namespace Framework {

// A story document that cannot be played; the message says where and why.
class StoryDocumentException : public Kestrix::BaseGame::BaseActionException {
 public:
  StoryDocumentException(StoryDocumentError error, const std::string& message)
      : BaseActionException(static_cast<int32_t>(error), message), m_Error(error) {}
  StoryDocumentError Error() const { return m_Error; }

 private:
  StoryDocumentError m_Error;
};

}  // namespace Framework
