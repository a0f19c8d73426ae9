/*
 * Keeps the table of story command classes, along with the menu texts the editor shows for them.
 * Register checks a class description and stores it; the lookups then find it by name or C++ type,
 * or follow its chain of bases. Nothing here removes an entry, so pointers handed out stay usable
 * while the registry lives. The menu table is separate: StandardMenuInfo searches it by class name
 * without asking whether the class is registered.
 */
#include "story/commands/CommandCatalogue.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "story/commands/Command.h"

namespace Framework {

namespace {

// Each type sits in its own allocation, so the pointers in both maps survive when the vector
// grows. The std::less<> comparator lets byName be searched with a string_view without building a
// string.
struct Registry {
  std::vector<std::unique_ptr<CommandType>> types;  // registration order
  std::map<std::string, const CommandType*, std::less<>> byName;
  std::map<std::type_index, const CommandType*> byType;
};

// Created on the first call, so a registration made while static objects are still being
// initialised finds it ready.
Registry& registry() {
  static Registry r;
  return r;
}

using Mode = StoryEditingMode;

// className is the lookup key and menuName the label: the row for "PlayMusic" is shown as "Play
// Music". Modes are flags joined with |.
struct MenuRow {
  const char* className;
  const char* category;
  const char* menuName;
  const char* helpText;
  StoryEditingMode modes;
};

// The editor menu of the story engine's commands. Classes that are not listed
// are not offered in the menu.
const MenuRow kMenu[] = {
    {"Link", "Flow", "Link", "Execute another block in the same Story as the command, or in a different Story.",
     Mode::Narrative},
    {"Dialogue", "Narrative", "Dialogue", "Writes text in a dialog box.", Mode::Narrative},
    {"DialogueWithExpression", "Narrative", "DialogueWithExpression", "Writes text in a dialog box.",
     Mode::Narrative | Mode::Animator},
    {"Choice", "Narrative", "Choice", "Displays a button in a multiple choice menu", Mode::Direction | Mode::Narrative},
    {"AffinityCheck", "Narrative", "AffinityCheck", "Description",
     Mode::Direction | Mode::GameDesign | Mode::Narrative},
    {"AffinityChoice", "Narrative", "AffinityChoice", "Description",
     Mode::Direction | Mode::GameDesign | Mode::Narrative},
    {"CharacterEnter", "Narrative", "CharacterEnter", "Makes a character enter the screen.",
     Mode::Narrative | Mode::Animator},
    {"CharacterLeave", "Narrative", "CharacterLeave", "Makes a character leave from the screen.", Mode::Narrative},
    {"CharacterExpression", "Animation", "CharacterExpression", "Animates the face of the character", Mode::Animator},
    {"CharacterAvatar", "Animation", "CharacterAvatar", "Change the avatar of the character", Mode::Animator},
    {"CharacterAnimation", "Animation", "CharacterAnimation", "Play the animation of the character", Mode::Animator},
    {"CharacterZoom", "Animation", "CharacterZoom", "Change the zoom of the character", Mode::Animator},
    {"Location", "Narrative", "Location", "Presents a location with its name and a camera movement.",
     Mode::Direction | Mode::Narrative},
    {"CameraAnimation", "Animation", "CameraAnimation", "Play animation with the camera.",
     Mode::Narrative | Mode::Animator},
    {"FadeIn", "Animation", "FadeIn", "FadeIn the camera.", Mode::Narrative | Mode::Animator},
    {"FadeOut", "Animation", "FadeOut", "FadeOut the camera.", Mode::Narrative | Mode::Animator},
    {"ScreenShake", "Animation", "ScreenShake", "Shake the camera.", Mode::Animator},
    {"DeviceVibration", "Animation", "DeviceVibration", "Vibrate the device.", Mode::Animator},
    {"SecretSceneExpression", "Animation", "SecretSceneExpression", "Animates the face of the secretscene",
     Mode::Animator},
    {"PlayMusic", "Audio", "Play Music", "Play a music.", Mode::Sound},
    {"StopMusic", "Audio", "Stop Music", "Stop specific/all music.", Mode::Sound},
    {"StoryEnd", "Flow", "Story End", "Show end title screen.", Mode::Direction | Mode::Narrative},
    {"BackToMainMenu", "Flow", "Back To MainMenu", "Back to main menu.", Mode::Direction | Mode::Narrative},
    {"EnterPetName", "Narrative", "EnterPetName", "Show PetName box", Mode::Narrative},
    {"EnterPlayerName", "Narrative", "EnterPlayerName", "Show PlayerName box", Mode::Narrative},
    {"ShareSecretScene", "Narrative", "ShareSecretScene", "Description", Mode::GameDesign | Mode::Narrative},
    {"ItemCollection", "Animation", "ItemCollection", "Pop up an item collection window and collect the item.",
     Mode::Narrative | Mode::Animator},
    {"PopUpWindow", "Animation", "PopUpWindow", "Pop up a UI.", Mode::Narrative | Mode::Animator},
};

}  // namespace

// Names are tried on all fields before any alias, so a field named "Zoom" wins over an earlier
// field that merely has "Zoom" as an alias. The result points into this type's own field list.
const CommandField* CommandType::FindField(const std::string& key) const {
  for (const auto& f : fields) {
    if (f.name == key) return &f;
  }
  for (const auto& f : fields) {
    for (const auto& a : f.aliases) {
      if (a == key) return &f;
    }
  }
  return nullptr;
}

// Both duplicate checks come before the first change to the registry, so a rejected class leaves
// no partial entry behind. A base of void means none was given, and Command is put in its place.
void CommandCatalogue::Register(CommandType type) {
  Registry& r = registry();
  if (type.base == std::type_index(typeid(void))) type.base = typeid(Command);
  if (r.byType.count(type.type)) throw std::logic_error("command class registered twice: " + type.fullName);
  // Collected before the type is moved into the registry, because type must not be read after
  // that; later steps use stored.
  std::vector<std::string> names{type.name, type.fullName};
  names.insert(names.end(), type.aliases.begin(), type.aliases.end());
  for (const auto& n : names) {
    auto it = r.byName.find(n);
    if (it != r.byName.end() && it->second->type != type.type)
      throw std::logic_error("command name taken: " + n + " (" + type.fullName + ")");
  }
  r.types.push_back(std::make_unique<CommandType>(std::move(type)));
  const CommandType* stored = r.types.back().get();
  // Repeats within one class, such as a name equal to its full name, are harmless: emplace keeps
  // the first entry and both would point to stored.
  for (const auto& n : names) r.byName.emplace(n, stored);
  r.byType.emplace(stored->type, stored);
}

const CommandType* CommandCatalogue::Find(std::string_view name) {
  const Registry& r = registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

// Matches the exact class only; an unregistered subclass of a registered class gives null.
const CommandType* CommandCatalogue::Find(std::type_index type) {
  const Registry& r = registry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

bool CommandCatalogue::DerivesFrom(std::type_index type, std::type_index base) {
  // Bounded by the number of classes, so a broken chain cannot loop.
  for (size_t steps = 0; steps <= registry().types.size(); ++steps) {
    // Compared before the lookup, so a class counts as derived from itself and a base need not be
    // registered to match. If A has base B and B has base C, asking for C fails on A and B and
    // succeeds in the third round.
    if (type == base) return true;
    const CommandType* t = Find(type);
    if (!t) return false;
    type = t->base;
  }
  return false;
}

std::vector<std::type_index> CommandCatalogue::RegisteredTypes() {
  std::vector<std::type_index> out;
  for (const auto& t : registry().types) out.push_back(t->type);
  return out;
}

// The comparison is exact and case-sensitive, and a class without a row gives nullopt.
std::optional<CommandInfoAttribute> CommandCatalogue::StandardMenuInfo(std::string_view className) {
  for (const MenuRow& row : kMenu) {
    if (className == row.className) return CommandInfoAttribute(row.category, row.menuName, row.helpText, row.modes, 0);
  }
  return std::nullopt;
}

}  // namespace Framework
