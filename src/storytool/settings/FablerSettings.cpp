/*
 * Declares the JSON form of the story tool settings and prepares them for use. After loading,
 * OnPostLoad turns the preset list into a map keyed by zoom type and rejects inconsistent data
 * with an exception. The static look-ups go through GetInstance, which throws instead of returning
 * a missing instance.
 */
#include "storytool/settings/FablerSettings.h"

#include <algorithm>

#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/util/helpers/Colorf.h"

KX_PLAIN_CLASS(Framework::SettingsColor) {
  KX_PLAIN("r", r);
  KX_PLAIN("g", g);
  KX_PLAIN("b", b);
  KX_PLAIN("a", a);
}

KX_PLAIN_CLASS(Framework::ZoomParam) {
  KX_PLAIN("zoomType", zoomType);
  KX_PLAIN("characterScale", characterScale);
  KX_PLAIN("characterPositionY", characterPositionY);
  KX_PLAIN("backgroundScale", backgroundScale);
}

// m_zoomParamsDic is not listed because OnPostLoad derives it from m_zoomParams.
KX_PLAIN_CLASS(Framework::FablerSettings) {
  KX_PLAIN("m_DialogueMaxCharacter", m_DialogueMaxCharacter);
  KX_PLAIN("m_ChoiceMaxCharacter", m_ChoiceMaxCharacter);
  KX_PLAIN("m_HighlightColor", m_HighlightColor);
  KX_PLAIN("m_LocalizationFile", m_LocalizationFile);
  KX_PLAIN("m_SupportedLanguages", m_SupportedLanguages);
  KX_PLAIN("m_DefaultLanguage", m_DefaultLanguage);
  KX_PLAIN("m_SidePositionsOffset", m_SidePositionsOffset);
  KX_PLAIN("m_CharacterMoveDuration", m_CharacterMoveDuration);
  KX_PLAIN("m_ForegroundDistance", m_ForegroundDistance);
  KX_PLAIN("m_defaultExpression", m_defaultExpression);
  KX_PLAIN("m_expressions", m_expressions);
  KX_PLAIN("m_defaultZoom", m_defaultZoom);
  KX_PLAIN("m_zoomParams", m_zoomParams);
  KX_PLAIN("m_unspeakerbrightness", m_unspeakerbrightness);
  KX_PLAIN("m_BlurSize", m_BlurSize);
  KX_PLAIN("m_BlurIterations", m_BlurIterations);
  KX_PLAIN("m_Downsample", m_Downsample);
  KX_PLAIN("m_enterNameRegex", m_enterNameRegex);
}

namespace Framework {

ZoomParam::~ZoomParam() = default;
SettingsColor::~SettingsColor() = default;

FablerSettings::FablerSettings() : m_HighlightColor(std::make_shared<SettingsColor>()) {
  m_HighlightColor->b = 1;
}

FablerSettings::~FablerSettings() = default;

const FablerSettings& FablerSettings::GetInstance() {
  auto settings = instance();
  if (!settings) throw FablerSettingsException("The story tool settings \"FablerSettings\" could not be loaded.");
  return *settings;
}

std::string FablerSettings::highlightColor() {
  const auto& color = GetInstance().m_HighlightColor;
  // A null colour falls back to black with zero alpha, which gives "#00000000".
  const engine::Color c = color ? color->ToColor() : engine::Color(0, 0, 0, 0);
  return "#" + Utils::Colorf::ColorToHex(engine::Color32::FromColor(c));
}

bool FablerSettings::IsLanguageSupported(const std::string& language) {
  const auto& languages = GetInstance().m_SupportedLanguages;
  // Without a list no language is supported. Null entries in a list match nothing.
  if (!languages) return false;
  return std::any_of(languages->begin(), languages->end(),
                     [&](const Nullable<std::string>& entry) { return entry && *entry == language; });
}

std::string FablerSettings::DefaultEnterNameRegex() {
  // The class runs from U+0000 to U+00FF: both characters stand in it as they are.
  static const char kPattern[] = "^.{1,8}$|^[\0-\xC3\xBF]{1,16}$";
  // The pattern contains a zero byte, so the length is given explicitly; built from the pointer
  // alone, the string would end there. The subtracted 1 is the closing terminator.
  return std::string(kPattern, sizeof kPattern - 1);
}

void FablerSettings::OnPostLoad() {
  // Emptied first, or a second load into the same object would report its own earlier presets as
  // repeated.
  m_zoomParamsDic.clear();
  if (m_zoomParams) {
    for (const auto& preset : *m_zoomParams) {
      if (!preset) throw FablerSettingsException("FablerSettings: an empty zoom preset");
      // A preset without a type is stored under the empty name, so two of them count as a repeat.
      const std::string type = preset->zoomType.value_or("");
      // emplace leaves an existing entry alone and returns false, which is how a repeat is
      // noticed.
      if (!m_zoomParamsDic.emplace(type, preset).second)
        throw FablerSettingsException("FablerSettings: the zoom preset \"" + type + "\" is given twice");
    }
  }
  // Every zoom lookup falls back to the default, so it must exist.
  const std::string defaultZoom = m_defaultZoom.value_or("");
  // With m_defaultZoom left at "Normal", a preset of type "Normal" is required. A missing preset
  // list leaves the map empty and therefore fails here too.
  if (!m_zoomParamsDic.count(defaultZoom))
    throw FablerSettingsException("FablerSettings: the default zoom \"" + defaultZoom + "\" is no zoom preset");
}

}  // namespace Framework
