#pragma once
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "story/commands/StoryEditingMode.h"

namespace Framework {

// The editor menu entry of a command class.
class CommandInfoAttribute {
 public:
  CommandInfoAttribute(std::string category, std::string commandName, std::string helpText,
                       StoryEditingMode visibleModes, int priority = 0)
      : Category(std::move(category)),
        CommandName(std::move(commandName)),
        HelpText(std::move(helpText)),
        VisibleModes(visibleModes),
        Priority(priority) {}

  using MenuEntry = std::pair<std::type_index, CommandInfoAttribute>;

  // One entry per "Category/CommandName": the attribute of the highest
  // priority, the first type on a tie, in the order the keys first appear.
  // Only attributes declared on a type itself count, not inherited ones.
  static std::vector<MenuEntry> GetFilteredCommandInfoAttribute(const std::vector<std::type_index>& menuTypes);
  // Orders menu entries by category, then by command name; negative, 0 or positive.
  static int CompareCommandAttributes(const MenuEntry& x, const MenuEntry& y);

  std::string Category;
  std::string CommandName;
  std::string HelpText;
  StoryEditingMode VisibleModes;
  int Priority;
};

}  // namespace Framework
