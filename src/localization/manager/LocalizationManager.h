#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "localization/csv/CsvParser.h"

namespace Framework {

// The current language and its table: the main table of the settings merged
// with every additional table. One instance, made on first use (or by Init)
// and kept for the run; it is the facades' language source too. Missing
// tables or ids are no errors: an id without text shows as itself.
class LocalizationManager {
 public:
  static constexpr const char* MASTER_LANGUAGE = "zh-Hans";
  static constexpr const char* LanguageKey = "lang";
  using LanguageEvent = Utils::LockFreeHandlerList<const std::string&>;

  // Makes the instance: the start language, then its main table.
  static LocalizationManager& Init();
  // Drops the instance (and the facades' language source), for a fresh start.
  static void Reset();

  // None for none; the id itself when the table lacks it.
  static Kestrix::BaseGame::Nullable<std::string> GetLocalizedString(const Kestrix::BaseGame::Nullable<std::string>& id);
  static std::string currentLanguage();
  // Switches the language: the main table, then the additional ones in the
  // order they were first stored, the event, and the "lang" preference.
  // Nothing happens for the current language.
  static void SetCurrentLanguage(const std::string& language);
  // Raised with the new language code; handlers are added and removed without a lock.
  static LanguageEvent& onLanguageChanged();

  // A table file of the built-in data, stored under its file name without extension.
  static void LoadAdditionalLoacalizationFile(const std::filesystem::path& path);
  static void LoadAdditionalLoacalizationString(const std::string& name, const std::string& text);

  // "en", "fr", "es", "zh-Hans", "zh-Hant" for the system languages that have
  // a table; "" for any other.
  static std::string GetISOName(const std::string& systemLanguage);

  // Instance operations.
  void LoadStringsFromCSV(const std::string& language, const std::string& text, bool clear);
  void SetStartLanguage();

 private:
  LocalizationManager() = default;
  static LocalizationManager& Instance();
  // The main table's text; empty, with an error logged, when it cannot be read.
  static std::string MainTableText();

  std::shared_ptr<Csv::LocalizationTable> m_LocalizedStrings = std::make_shared<Csv::LocalizationTable>();
  std::string m_CurrentLanguage;
  // In the order first stored; a table stored again keeps its place.
  std::vector<std::pair<std::string, std::string>> additionalLocalizationStrings;
};

}  // namespace Framework
