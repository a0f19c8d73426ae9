#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Framework {

// A markup pair a scene declares (a start and an end symbol and what each
// becomes). Enabled ones are listed in activeCustomTags.
class CustomTag : public engine::Component {
 public:
  CustomTag() = default;
  CustomTag(const CustomTag& other);

  std::string tagStartSymbol;
  std::string tagEndSymbol;
  std::string replaceTagStartWith;
  std::string replaceTagEndWith;

  static const std::vector<CustomTag*>& activeCustomTags() { return s_activeCustomTags; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<CustomTag*> s_activeCustomTags;
};

}  // namespace Framework
