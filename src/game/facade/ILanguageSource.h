#pragma once
#include <string>

namespace Lanternfall::Data {

// The localization manager's current language.
class ILanguageSource {
 public:
  virtual ~ILanguageSource() = default;
  // A language code such as "en".
  virtual std::string currentLanguage() const = 0;
};

}  // namespace Lanternfall::Data
