// libFuzzer entry point of the localization table readers: any input must be
// read or refused with a CsvException; anything else (or a crash) is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/csv/CsvException.h"
#include "localization/csv/CsvParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Framework::Csv::CsvParser::ReadTable(text, "en");
  } catch (const Framework::Csv::CsvException&) {
  }
  Framework::Csv::CsvParser::ParseLocalizationCSV(text, "fr", 4);
  Framework::Csv::CsvParser().Parse(text);
  return 0;
}
