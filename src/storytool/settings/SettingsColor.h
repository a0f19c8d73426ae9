#pragma once
#include "engine/core/Color.h"
#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// A colour as a settings file writes it: {"r": 0, "g": 0, "b": 1, "a": 1}.
class SettingsColor : public Kestrix::BaseGame::SerializableDataBase {
 public:
  ~SettingsColor() override;
  engine::Color ToColor() const { return {r, g, b, a}; }

  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

}  // namespace Framework
