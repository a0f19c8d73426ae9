/*
 * Holds the texts of the current language and reloads them when the language changes. Instance
 * makes the object on first use, picks the start language and loads the main table. Additional
 * tables are kept as raw text as well as merged, because each load takes only one language's
 * column out of them. LoadStringsFromCSV does all the merging, and later tables override earlier
 * ones for the same id.
 */
#include "localization/manager/LocalizationManager.h"

#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "game/facade/FacadeServices.h"
#include "localization/csv/CsvException.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

namespace {

std::unique_ptr<LocalizationManager>& Held() {
  static std::unique_ptr<LocalizationManager> instance;
  return instance;
}

// The event lives outside the instance, so handlers stay subscribed across Reset.
LocalizationManager::LanguageEvent& LanguageChanged() {
  static LocalizationManager::LanguageEvent event;
  return event;
}

// Asks the manager at each call instead of keeping a copy, so the facades see a language switch at
// once.
class LanguageSource : public Lanternfall::Data::ILanguageSource {
 public:
  std::string currentLanguage() const override { return LocalizationManager::currentLanguage(); }
};

}  // namespace

LocalizationManager& LocalizationManager::Init() { return Instance(); }

LocalizationManager& LocalizationManager::Instance() {
  auto& held = Held();
  if (!held) {
    // The object is held before SetStartLanguage runs, so a call to Instance() during loading
    // would get this object and not start another.
    held.reset(new LocalizationManager());
    held->SetStartLanguage();
    Lanternfall::Data::FacadeServices::Current().language = std::make_shared<LanguageSource>();
  }
  return *held;
}

void LocalizationManager::Reset() {
  Held().reset();
  Lanternfall::Data::FacadeServices::Current().language.reset();
}

LocalizationManager::LanguageEvent& LocalizationManager::onLanguageChanged() { return LanguageChanged(); }

Kestrix::BaseGame::Nullable<std::string> LocalizationManager::GetLocalizedString(
    const Kestrix::BaseGame::Nullable<std::string>& id) {
  if (!id) return std::nullopt;
  const auto& table = *Instance().m_LocalizedStrings;
  auto it = table.find(*id);
  return it == table.end() ? *id : it->second;
}

std::string LocalizationManager::currentLanguage() { return Instance().m_CurrentLanguage; }

void LocalizationManager::SetCurrentLanguage(const std::string& language) {
  LocalizationManager& self = Instance();
  if (language == self.m_CurrentLanguage) return;
  // The language and all its tables are in place before the event is raised, so handlers that look
  // up texts get the new ones. The main table clears the old texts and the additional ones are
  // laid over it, which keeps their overrides. The preference is written only after the handlers
  // have run.
  self.m_CurrentLanguage = language;
  self.LoadStringsFromCSV(language, MainTableText(), true);
  for (const auto& [name, text] : self.additionalLocalizationStrings) {
    (void)name;
    self.LoadStringsFromCSV(language, text, false);
  }
  if (!LanguageChanged().empty()) LanguageChanged().Invoke(language);
  engine::PlayerPrefs::SetString(LanguageKey, language);
  engine::PlayerPrefs::Save();
}

void LocalizationManager::LoadAdditionalLoacalizationFile(const std::filesystem::path& path) {
  std::string text;
  if (!engine::File::ReadAll(path, text)) {
    engine::Log::Error("The localization table \"" + path.string() + "\" could not be read.");
    return;
  }
  LoadAdditionalLoacalizationString(path.stem().string(), text);
}

void LocalizationManager::LoadAdditionalLoacalizationString(const std::string& name, const std::string& text) {
  LocalizationManager& self = Instance();
  bool stored = false;
  for (auto& entry : self.additionalLocalizationStrings) {
    // A known name has its text replaced in place, which keeps its turn in the merge order at the
    // next language switch.
    if (entry.first == name) {
      entry.second = text;
      stored = true;
    }
  }
  if (!stored) self.additionalLocalizationStrings.emplace_back(name, text);
  self.LoadStringsFromCSV(self.m_CurrentLanguage, text, false);
}

void LocalizationManager::LoadStringsFromCSV(const std::string& language, const std::string& text, bool clear) {
  if (clear) m_LocalizedStrings->clear();
  try {
    // The table is parsed on its own and merged only when the whole of it was accepted, so a
    // broken additional table leaves the texts already loaded as they were. Clearing happens
    // earlier, so a broken main table leaves none.
    auto table = Csv::CsvParser::ReadTable(text, language);
    for (auto& [id, value] : *table) (*m_LocalizedStrings)[id] = std::move(value);
  } catch (const Csv::CsvException& error) {
    // A broken table gives no texts; its ids show as ids.
    engine::Log::Error(std::string("A localization table could not be read: ") + error.what());
  }
}

std::string LocalizationManager::GetISOName(const std::string& systemLanguage) {
  if (systemLanguage == "English") return "en";
  if (systemLanguage == "French") return "fr";
  if (systemLanguage == "Spanish") return "es";
  // Plain "Chinese" names no script and counts as simplified.
  if (systemLanguage == "ChineseSimplified" || systemLanguage == "Chinese") return "zh-Hans";
  if (systemLanguage == "ChineseTraditional") return "zh-Hant";
  return "";
}

void LocalizationManager::SetStartLanguage() {
  // A stored choice the settings no longer list would show nothing but ids.
  std::string language;
  if (engine::PlayerPrefs::HasKey(LanguageKey)) language = engine::PlayerPrefs::GetString(LanguageKey);
  // The stored choice comes first, then the system language, then the settings' default. If "de"
  // is stored but not listed and the system is French, the result is "fr" when that is listed,
  // otherwise the default. The result is not written back as a preference.
  if (language.empty() || !FablerSettings::IsLanguageSupported(language)) {
    language = GetISOName(engine::DeviceInfo::systemLanguage());
    if (!FablerSettings::IsLanguageSupported(language)) language = FablerSettings::defaultLanguage().value_or("");
  }
  m_CurrentLanguage = language;
  LoadStringsFromCSV(language, MainTableText(), true);
}

std::string LocalizationManager::MainTableText() {
  const auto& name = FablerSettings::localizationFile();
  // Settings without a table name are accepted quietly; an error is logged only for a named file
  // that cannot be read.
  if (!name) return "";
  const auto path = engine::DataFolders::ReadOnlyData() / "content" / *name;
  std::string text;
  if (!engine::File::ReadAll(path, text)) {
    engine::Log::Error("The main localization table \"" + path.string() + "\" could not be read.");
    return "";
  }
  return text;
}

}  // namespace Framework
