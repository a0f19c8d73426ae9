#include "story/text/CustomTag.h"

#include <algorithm>

namespace Framework {

CustomTag::CustomTag(const CustomTag& other)
    : engine::Component(other),
      tagStartSymbol(other.tagStartSymbol),
      tagEndSymbol(other.tagEndSymbol),
      replaceTagStartWith(other.replaceTagStartWith),
      replaceTagEndWith(other.replaceTagEndWith) {}

void CustomTag::OnEnable() {
  if (std::find(s_activeCustomTags.begin(), s_activeCustomTags.end(), this) == s_activeCustomTags.end())
    s_activeCustomTags.push_back(this);
}

// Also runs before the component is destroyed, so the list never holds a dead tag.
void CustomTag::OnDisable() {
  s_activeCustomTags.erase(std::remove(s_activeCustomTags.begin(), s_activeCustomTags.end(), this),
                           s_activeCustomTags.end());
}

}  // namespace Framework
