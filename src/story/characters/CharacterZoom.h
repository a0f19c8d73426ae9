#pragma once
#include <string>

#include "story/characters/CharacterCommand.h"
#include "story/commands/CommandCatalogue.h"
#include "story/commands/IAnimZoom.h"

namespace Framework {

// Sets a character's zoom preset, over time when on screen and at once when
// not; goes on at once, before the zoom ends.
class CharacterZoom : public CharacterCommand, public IAnimZoom {
 public:
  CharacterZoom() = default;
  CharacterZoom(const CharacterZoom& other) = default;

  Kestrix::BaseGame::Nullable<std::string> characterName() const override { return m_CharacterName; }
  Kestrix::BaseGame::Nullable<std::string> zoom() const override { return Zoom; }
  float zoomTime() const { return m_ZoomTime; }
  bool alpha() const { return m_Alpha; }
  bool zoomBackground() const { return m_ZoomBackground; }

  void OnEnter() override;
  std::string GetSummary() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    type.Field("m_CharacterName", &CharacterZoom::m_CharacterName)
        .Field("Zoom", &CharacterZoom::Zoom)
        .Field("m_ZoomTime", &CharacterZoom::m_ZoomTime)
        .Field("m_Alpha", &CharacterZoom::m_Alpha)
        .Field("m_ZoomBackground", &CharacterZoom::m_ZoomBackground);
  }

 private:
  Kestrix::BaseGame::Nullable<std::string> Zoom;
  float m_ZoomTime = 0.3f;
  bool m_Alpha = false;
  bool m_ZoomBackground = false;
};

}  // namespace Framework
