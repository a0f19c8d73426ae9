#include "storytool/settings/NamePattern.h"

#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

namespace Framework {

bool NamePattern::IsMatch(std::string_view pattern, std::string_view name) {
  // The regex counts code points; a character beyond U+FFFF is two UTF-16
  // units, so it stands as two replacement characters, which no Latin-1 class holds.
  const std::u16string units = engine::text::Utf8ToUtf16(name);
  std::string subject;
  subject.reserve(name.size());
  size_t i = 0;
  while (i < units.size()) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      subject += "\xEF\xBF\xBD\xEF\xBF\xBD";
      i += 2;
      continue;
    }
    subject += engine::text::Utf16ToUtf8(std::u16string_view(&units[i], 1));
    ++i;
  }
  return engine::text::Regex(pattern).Match(subject).has_value();
}

}  // namespace Framework
