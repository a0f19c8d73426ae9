#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/helpers/CustomProjectSettings.h"
#include "storytool/settings/SettingsColor.h"
#include "storytool/settings/ZoomParam.h"

namespace Framework {

// A settings asset that is missing, unreadable or inconsistent: the game
// cannot start without it.
class FablerSettingsException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The story tool's project settings, read from "content/settings/FablerSettings.json"
// of the built-in data: text limits, the highlight colour, the main
// localization table and the languages, stage geometry, expressions, zoom
// presets, background blur and the pattern of player-entered names.
class FablerSettings : public Utils::CustomProjectSettings<FablerSettings> {
 public:
  using Names = std::vector<Kestrix::BaseGame::Nullable<std::string>>;
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  FablerSettings();
  ~FablerSettings() override;

  // The loaded instance. Throws FablerSettingsException when the asset is
  // missing or could not be read (the log says why).
  static const FablerSettings& GetInstance();

  static int dialogueMaxCharacter() { return GetInstance().m_DialogueMaxCharacter; }
  static int choiceMaxCharacter() { return GetInstance().m_ChoiceMaxCharacter; }
  // "#RRGGBBAA".
  static std::string highlightColor();
  // The name of the main table among the built-in files ("content/" + name); none without one.
  static const Nullable<std::string>& localizationFile() { return GetInstance().m_LocalizationFile; }
  static const Nullable<Names>& supportedLanguages() { return GetInstance().m_SupportedLanguages; }
  static const Nullable<std::string>& defaultLanguage() { return GetInstance().m_DefaultLanguage; }
  static float sidePositionsOffsetRatio() { return GetInstance().m_SidePositionsOffset; }
  static float characterMoveDuration() { return GetInstance().m_CharacterMoveDuration; }
  static float foregroundDistance() { return GetInstance().m_ForegroundDistance; }
  static std::string defaultExpression() { return GetInstance().m_defaultExpression.value_or(""); }
  static const Nullable<Names>& expressions() { return GetInstance().m_expressions; }
  static std::string defaultZoom() { return GetInstance().m_defaultZoom.value_or(""); }
  static const std::map<std::string, std::shared_ptr<ZoomParam>>& zoomParam() { return GetInstance().m_zoomParamsDic; }
  static float unspeakerbrightness() { return GetInstance().m_unspeakerbrightness; }
  static float blurSize() { return GetInstance().m_BlurSize; }
  static int blurIterations() { return GetInstance().m_BlurIterations; }
  static int blurDownsample() { return GetInstance().m_Downsample; }
  static std::string enterNameRegex() { return GetInstance().m_enterNameRegex.value_or(""); }
  // An entry of the supported languages equal to it, letter for letter.
  static bool IsLanguageSupported(const std::string& language);

  // The default name pattern: 1 to 8 characters other than a line break, or
  // 1 to 16 characters of U+0000 to U+00FF.
  static std::string DefaultEnterNameRegex();

  int m_DialogueMaxCharacter = 60;
  int m_ChoiceMaxCharacter = 30;
  std::shared_ptr<SettingsColor> m_HighlightColor;
  Nullable<std::string> m_LocalizationFile;
  Nullable<Names> m_SupportedLanguages;
  Nullable<std::string> m_DefaultLanguage;
  float m_SidePositionsOffset = 0.25f;
  float m_CharacterMoveDuration = 0.5f;
  float m_ForegroundDistance = 0.1f;
  Nullable<std::string> m_defaultExpression = std::string("Face-Normal");
  Nullable<Names> m_expressions;
  Nullable<std::string> m_defaultZoom = std::string("Normal");
  Nullable<std::vector<std::shared_ptr<ZoomParam>>> m_zoomParams;
  std::map<std::string, std::shared_ptr<ZoomParam>> m_zoomParamsDic;
  float m_unspeakerbrightness = 0.8f;
  float m_BlurSize = 3;
  int m_BlurIterations = 2;
  int m_Downsample = 1;
  Nullable<std::string> m_enterNameRegex = DefaultEnterNameRegex();

 protected:
  // Builds the zoom map; a repeated preset or a default zoom that names no
  // preset is an error of the asset.
  void OnPostLoad() override;
};

}  // namespace Framework
