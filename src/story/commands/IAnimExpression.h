#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A command that sets a character's expression.
class IAnimExpression {
 public:
  virtual ~IAnimExpression() = default;
  virtual Kestrix::BaseGame::Nullable<std::string> expression() const = 0;
  virtual Kestrix::BaseGame::Nullable<std::string> characterName() const = 0;
};

}  // namespace Framework
