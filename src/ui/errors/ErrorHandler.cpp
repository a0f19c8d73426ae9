/*
 * Sorts an error code into a kind by passing it through a chain of range and value tests, then
 * shows a localized text made from the kind and the code. ErrorHandle is the whole path:
 * GetErrorType picks the kind, and ShowAlert logs it and hands AlertContent's text with the
 * caller's action to the alert view. The steps hold no state; the kind travels as an argument, and
 * a step that finds it settled returns it unchanged. Their order therefore matters wherever two
 * steps could claim the same code.
 */
#include "ui/errors/ErrorHandler.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "game/exceptions/CEC_Network.h"
#include "game/exceptions/CEC_Progression.h"
#include "localization/manager/LocalizableString.h"
#include "ui/dialogs/UIAlertView.h"

namespace Lanternfall::UI {

namespace {

using Kestrix::BaseGame::ClientActionProtocolExceptionCode;
using Kestrix::BaseGame::CoreActionExceptionCode;
using Kestrix::BaseGame::SessionServiceExceptionCode;
using LnF::Game::Exceptions::CEC_Network;
using LnF::Game::Exceptions::CEC_Progression;
using ErrorType = ErrorHandler::ErrorType;

// The families count up from their first member without gaps, so membership is
// the span from the first member to the last.
template <class E>
bool IsMember(int32_t code, E first, E last) {
  // Both ends are included. If a family grows past its last member, the last argument at the call
  // has to move too, or the new codes fall through to later steps.
  return code >= static_cast<int32_t>(first) && code <= static_cast<int32_t>(last);
}

constexpr int32_t Value(auto member) { return static_cast<int32_t>(member); }

}  // namespace

const char* ErrorHandler::ToString(ErrorType type) {
  switch (type) {
    case ErrorType::UNKNOWN: return "UNKNOWN";
    case ErrorType::USERNETWORKERROR: return "USERNETWORKERROR";
    case ErrorType::NETWORKERROR: return "NETWORKERROR";
    case ErrorType::DATAERROR: return "DATAERROR";
    case ErrorType::SERVERMAINTAIN: return "SERVERMAINTAIN";
    case ErrorType::VERSION: return "VERSION";
  }
  // Reached when the value is none of the listed kinds, such as one cast from a stray integer.
  return "UNKNOWN";
}

ErrorType ErrorHandler::ServerErrorType::GetErrorType(int32_t errorCode) {
  ErrorType type = ErrorType::UNKNOWN;
  type = GetDisconnectedErrorKey(errorCode, type);
  type = GetSessionErrorKey(errorCode, type);
  type = GetCoreActionError(errorCode, type);
  type = GetOOSError(errorCode, type);
  type = GetLNFError(errorCode, type);
  // Must stay last: it settles whatever the others left UNKNOWN, so a step placed after it would
  // never decide anything.
  type = GetDefaultError(errorCode, type);
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetDisconnectedErrorKey(int32_t code, ErrorType type) {
  if (type != ErrorType::UNKNOWN) return type;
  if (IsMember(code, ClientActionProtocolExceptionCode::Unknow, ClientActionProtocolExceptionCode::HTTPReponseStatusError))
    return ErrorType::USERNETWORKERROR;
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetSessionErrorKey(int32_t code, ErrorType type) {
  if (type != ErrorType::UNKNOWN) return type;
  // Session codes not singled out below stay UNKNOWN for the later steps. The division groups four
  // neighbours: 24584 / 4 and 24587 / 4 both give 6146, while 24588 / 4 gives 6147.
  if (!IsMember(code, SessionServiceExceptionCode::Unknown, SessionServiceExceptionCode::LoginRequireDeviceIdError2))
    return type;
  // SessionNotOpen, SessionExpired, SessionCreateError, SessionCheckError.
  if (code / 4 == 6146) return ErrorType::NETWORKERROR;
  if (code == Value(SessionServiceExceptionCode::SessionEndForRelogin)) return ErrorType::DATAERROR;
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetCoreActionError(int32_t code, ErrorType type) {
  if (type != ErrorType::UNKNOWN) return type;
  if (code == Value(CoreActionExceptionCode::IpFenceBlock)) return ErrorType::USERNETWORKERROR;
  if (code == Value(CoreActionExceptionCode::InvalidClientVersion)) return ErrorType::VERSION;
  if (code == Value(CoreActionExceptionCode::InMaintenance)) return ErrorType::SERVERMAINTAIN;
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetOOSError(int32_t code, ErrorType type) {
  if (type != ErrorType::UNKNOWN) return type;
  // Out of sync: 65543..65558 but PlayerProfileNameIsEmpty and
  // IllegalBatchMessageCategory; 24588..24592 and 24597..24600.
  if (code >= 65543 && code <= 65558 && ((0xF7DF >> (code - 65543)) & 1) != 0) return ErrorType::DATAERROR;
  // Bit n of the mask stands for code 24588 + n: 24597 shifts by 9 and finds a set bit, 24593
  // shifts by 5 and finds a clear one. The range test comes first so that the shift is never
  // negative or too wide.
  if (code >= 24588 && code <= 24600 && ((0x1E1F >> (code - 24588)) & 1) != 0) return ErrorType::DATAERROR;
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetLNFError(int32_t code, ErrorType type) {
  if (type != ErrorType::UNKNOWN) return type;
  if (IsMember(code, CEC_Progression::Default, CEC_Progression::WrongCommandIndex)) return ErrorType::DATAERROR;
  if (IsMember(code, CEC_Network::Default, CEC_Network::CriticalError)) return ErrorType::USERNETWORKERROR;
  return type;
}

ErrorType ErrorHandler::ServerErrorType::GetDefaultError(int32_t, ErrorType type) {
  return type == ErrorType::UNKNOWN ? ErrorType::DATAERROR : type;
}

std::string ErrorHandler::AlertContent(ErrorType type, int32_t code) {
  // The kind's number is padded to two digits to form the key: DATAERROR is 3 and gives
  // ERROR_TIPS_03. Renumbering the enum would point the kinds at other texts.
  const std::string tip =
      Framework::LocalizableString(engine::text::Format("{0}{1:00}", tipsPrefix, static_cast<int32_t>(type))).localized();
  const std::string codeLine = Framework::LocalizableString(codePrefix, {int64_t{code}}).localized();
  return tip + "\n" + codeLine;
}

void ErrorHandler::ShowAlert(ErrorType type, int32_t code, std::function<void()> action) {
  engine::Log::Error(engine::text::Format("Show Alert:{0} {1}", ToString(type), code));
  const std::string content = AlertContent(type, code);
  if (!UIAlertView::instance()) {
    // Too early for dialogs: the player sees nothing, so the log keeps it.
    engine::Log::Error("No alert view to show the error: " + content);
    // The caller's action is not run on this path.
    return;
  }
  UIAlertView::Show(content, engine::TextAnchor::MiddleCenter, std::nullopt, std::move(action), true, true);
}

void ErrorHandler::ErrorHandle(int32_t code, std::function<void()> action) {
  ShowAlert(ServerErrorType::GetErrorType(code), code, std::move(action));
}

}  // namespace Lanternfall::UI
