#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "clientsdk/service/IErrorHandler.h"

namespace Lanternfall::UI {

// Turns any error code of the game, the client SDK or the server into one of
// six kinds and shows the one-button error alert with the kind's tip and the
// code. The button (and the back key, so the title can never be left stuck)
// runs the caller's action: a retry, a return to the title, or its own
// recovery. It is the client SDK's error handler and the facades' error alert.
class ErrorHandler : public Kestrix::ClientSDK::IErrorHandler {
 public:
  enum class ErrorType : int32_t {
    UNKNOWN = 0,
    USERNETWORKERROR = 1,
    NETWORKERROR = 2,
    DATAERROR = 3,
    SERVERMAINTAIN = 4,
    VERSION = 5,
  };

  // The classifier: each step decides only while the kind is still UNKNOWN;
  // the first that decides wins. Never answers UNKNOWN.
  class ServerErrorType {
   public:
    static ErrorType GetErrorType(int32_t errorCode);
    static ErrorType GetDisconnectedErrorKey(int32_t code, ErrorType type);
    static ErrorType GetSessionErrorKey(int32_t code, ErrorType type);
    static ErrorType GetCoreActionError(int32_t code, ErrorType type);
    static ErrorType GetOOSError(int32_t code, ErrorType type);
    static ErrorType GetLNFError(int32_t code, ErrorType type);
    static ErrorType GetDefaultError(int32_t code, ErrorType type);
  };

  static constexpr const char* tipsPrefix = "ERROR_TIPS_";
  static constexpr const char* codePrefix = "ERROR_CODE";

  static const char* ToString(ErrorType type);
  // The alert's text: the kind's tip, a line break, the code line.
  static std::string AlertContent(ErrorType type, int32_t code);
  static void ShowAlert(ErrorType type, int32_t code, std::function<void()> action);

  // ShowAlert with the code's kind.
  void ErrorHandle(int32_t code, std::function<void()> action) override;
};

}  // namespace Lanternfall::UI
