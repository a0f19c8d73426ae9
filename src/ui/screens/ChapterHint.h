#pragma once
#include <functional>
#include <string>

namespace Lanternfall::UI {

// Where the chapter list shows its one-line hints: the hint popup of the
// name views, installed by whoever builds the screens; until then a hint is
// only logged.
class ChapterHint {
 public:
  using Shower = std::function<void(const std::string& text)>;
  static void Install(Shower shower);
  static void Show(const std::string& text);
};

}  // namespace Lanternfall::UI
