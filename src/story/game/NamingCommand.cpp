/*
 * Runs a loop of typing and confirming a name. The name box passes the typed name to a routine
 * that offers two menu options; option 0 sends the name on, and another index opens the box again.
 * The string behind enteredName() carries the name from the box to the later choice. A name that
 * is taken continues the story, and a refused one goes home.
 */
#include "story/game/NamingCommand.h"

#include "engine/core/GameObject.h"
#include "engine/ui/text/RichText.h"
#include "story/game/EnterNameConfig.h"
#include "story/services/StoryServices.h"
#include "story/text/MenuDialog.h"
#include "story/text/SayDialog.h"
#include "storytool/settings/FablerSettings.h"

namespace Lanternfall {

NamingCommand::NamingCommand(std::string acceptId, std::string recreateId, std::string promptId)
    : choiceTexts{Framework::LocalizableString(std::move(acceptId)), Framework::LocalizableString(std::move(recreateId))},
      nameText(std::move(promptId)) {}

void NamingCommand::OpenNameBox() {
  Framework::SayDialog* say = Framework::SayDialog::GetSayDialog();
  if (!say) return;
  say->gameObject()->SetActive(true);
  const UI::EnterNameConfig config(Framework::FablerSettings::enterNameRegex(), true);
  engine::Handle<NamingCommand> self(this);
  say->EnterName(nameText.stringID.value_or(""), config.limit, config.sensitiveWords, [self](const std::string& name) {
    if (self) self->OnNameEntered(name);
  });
}

void NamingCommand::OnNameEntered(const std::string& name) {
  if (Framework::SayDialog* say = Framework::SayDialog::GetSayDialog()) say->gameObject()->SetActive(false);
  // Stored before the menu opens, because OnChoice reads it back when the player accepts.
  enteredName() = name;
  StartRoutine(ShowConfirmation(name));
}

// The name is taken by value: the routine still needs it for the second option after a wait, when
// the caller's reference may be gone.
engine::Routine NamingCommand::ShowConfirmation(std::string name) {
  Framework::MenuDialog* menu = Framework::MenuDialog::GetMenuDialog();
  if (!menu) co_return;
  // The menu can be destroyed during the waits, so it is held by handle and tested before each
  // option.
  engine::Handle<Framework::MenuDialog> held(menu);
  menu->gameObject()->SetActive(true);
  engine::Handle<NamingCommand> self(this);
  // The loop index doubles as the answer given to OnChoice, so choiceTexts must keep accept first.
  for (int i = 0; i < 2 && i < static_cast<int>(choiceTexts.size()); ++i) {
    // The name shows as typed: no markup of it is read.
    choiceTexts[static_cast<size_t>(i)].SetArguments({engine::RichText::Literal(name)});
    if (held) {
      held->AddOption(choiceTexts[static_cast<size_t>(i)].localized(), nullptr, i,
                      [self](int index) { return self && self->OnChoice(index); }, kSelectDuration);
    }
    co_await engine::WaitForSeconds(kOptionInterval);
  }
  co_await engine::WaitForSecondsRealtime(kSettleSeconds);
}

bool NamingCommand::OnChoice(int index) {
  if (index != 0) {
    OpenNameBox();
    return true;
  }
  engine::Handle<NamingCommand> self(this);
  SendName(enteredName(), [self](bool taken) {
    if (self) self->OnNameTaken(taken);
  });
  return true;
}

void NamingCommand::OnNameTaken(bool taken) {
  if (taken) {
    Continue();
    return;
  }
  if (auto flow = Framework::StoryServices::Current().flow) flow->GoHome(kHomeDelay);
}

}  // namespace Lanternfall
