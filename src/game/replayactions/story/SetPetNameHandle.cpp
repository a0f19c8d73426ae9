/*
 * Checks a submitted pet name and stores it in the player's progression. PreHandle hands the name
 * to Regular, which converts it to UTF-16 and consults the length pattern and the configured word
 * list. A refused name throws before the progression field is written, so nothing is saved and no
 * event is built.
 */
#include "game/replayactions/story/SetPetNameHandle.h"

#include <algorithm>

#include "engine/text/Utf.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/SetPetName.h"

namespace LnF::ReplayActions {

using namespace LnF::Game::Exceptions;

// Eight Chinese characters pass as the short form and nine fail both forms, while sixteen plain
// Latin letters pass as the long one. A character outside the Basic Multilingual Plane takes two
// units, so four such emoji already fill the short form.
bool SetPetNameHandle::NamePattern::IsMatch(std::u16string_view name) const {
  const bool anyShort = !name.empty() && name.size() <= 8 && name.find(u'\n') == std::u16string_view::npos;
  const bool latinLong = !name.empty() && name.size() <= 16 &&
                         std::all_of(name.begin(), name.end(), [](char16_t unit) { return unit <= 0xFF; });
  return anyShort || latinLong;
}

const SetPetNameHandle::NamePattern& SetPetNameHandle::Pattern() {
  static const NamePattern pattern;
  return pattern;
}

bool SetPetNameHandle::Regular(const Kestrix::BaseGame::Nullable<std::string>& name, const NamePattern& pattern,
                               const LnF::Game::Config::SensitiveWordConfig& sensitiveWords) {
  // None has to be ruled out first, because the next line dereferences the name.
  if (!name || name->empty()) return false;
  const std::u16string units = engine::text::Utf8ToUtf16(*name);
  // Bytes that are not UTF-8 would be counted as U+FFFD and stored as they
  // came; a name has to be text.
  if (engine::text::Utf16ToUtf8(units) != *name) return false;
  return pattern.IsMatch(units) && !sensitiveWords.CheckSensitiveWord(std::u16string_view(units));
}

void SetPetNameHandle::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                 Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<SetPetName>(baseAction);
  auto& progression = *HandlerSupport::Proxy<LnF::Game::Data::PlayerProgressionProxy>(context).Writer();
  auto sensitiveWords = HandlerSupport::RequireConfig<LnF::Game::Config::SensitiveWordConfig>(context, "SensitiveWord");

  if (!Regular(action.PetName, Pattern(), *sensitiveWords)) throw GameError(CEC_Player::Default);

  // Regular has returned true here, so the name is known to hold a value when the event
  // dereferences it below.
  progression.petName = action.PetName;
  HandlerSupport::Save(context);
  HandlerSupport::SigmaWave(context).AddName("set_pet_name").AddString("pet_name", *action.PetName).Build();
}

}  // namespace LnF::ReplayActions

KX_ACTION_HANDLER(LnF::ReplayActions::SetPetNameHandle) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::SetPetName)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
