#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/config/CommandConfig.h"
#include "game/config/CommandType.h"

namespace LnF::Game::SerializableData {

// All parameters of one story command; each command applies the members it
// needs. storyText, overridingName and texts have no JSON key: the data
// facade fills them in the current language.
class DetailCommandConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;
  using CommandType = LnF::Game::Config::CommandType;

  int32_t commandId = 0;
  CommandType commandType = CommandType::COMMAND;
  Nullable<std::string> storyText;
  Nullable<std::string> characterName;
  bool isThinking = false;
  Nullable<std::string> overridingName;
  bool isNarrative = false;
  Nullable<std::string> voice;
  Nullable<std::string> expression;
  Nullable<std::string> avatar;
  Nullable<std::string> zoom;
  float zoomTime = 0;
  bool zoomAlpha = false;
  bool zoomBackground = false;
  bool director = false;
  Nullable<std::string> directorParams;
  bool reposition = false;
  Nullable<std::string> backgroundName;
  bool fadeOut = false;
  bool fadeIn = false;
  bool startAnimation = false;
  Nullable<std::string> animationName;
  Nullable<std::string> timeLineName;
  Nullable<std::string> musicEvent;
  bool isOneShot = false;
  float fadeInTime = 0;
  float fadeOutTime = 0;
  float delayTime = 0;
  int32_t fadeInColor = 0;
  int32_t fadeOutColor = 0;
  float fadeTime = 0;
  float shakeTime = 0;
  bool block = false;
  bool continueMain = false;
  bool continueAffinity = false;
  Nullable<std::vector<int32_t>> targetNodes = std::vector<int32_t>{};
  Nullable<std::vector<Nullable<std::string>>> texts = std::vector<Nullable<std::string>>{};
  Nullable<std::vector<int32_t>> scores = std::vector<int32_t>{};
  int32_t requiredScore = 0;
  Nullable<std::string> secretSceneName;
  int32_t vibrationType = 0;
  float durationTime = 0;
  Nullable<std::string> popUpName;
  Nullable<std::string> param;
  Nullable<std::string> prototypeName;
  Nullable<std::vector<Nullable<std::string>>> expressions = std::vector<Nullable<std::string>>{};
  Nullable<std::vector<Nullable<std::string>>> adornments = std::vector<Nullable<std::string>>{};
  int32_t itemCollectionId = 0;
  int32_t itemId = 0;
  int32_t itemAmount = 0;

  // Dialogue lines (1, 2) carry a line text.
  bool HasStoryText() const;
  // Choices (11, 12) carry option texts; an affinity check shows none of its own.
  bool HasChoiceText() const;
  std::shared_ptr<LnF::Game::Config::CommandConfig> ToSimple() const;
};

}  // namespace LnF::Game::SerializableData
