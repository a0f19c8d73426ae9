/*
 * Joins callbacks, finds the service behind a worker, and turns records, failed actions and
 * exceptions into log text. The text helpers put a substitute where data is missing, so an error
 * line can still be written.
 */
#include "clientsdk/clients/ActionClientSupport.h"

#include <exception>

#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/base/ExceptionUtil.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace Kestrix::ClientSDK::ActionClientSupport {

using namespace Kestrix::BaseGame;

NetActionCallback Chain(NetActionCallback own, NetActionCallback caller) {
  // With one handler empty the other is returned unwrapped; with both empty the result is empty
  // too.
  if (!caller) return own;
  if (!own) return caller;
  return [own = std::move(own), caller = std::move(caller)](const NetActionCallbackContext& context) {
    // The worker logs an exception of the callback; the caller's part must run
    // whatever the client's own handler met.
    try {
      own(context);
    } catch (...) {
      caller(context);
      // Passes the client's own failure on to the worker; if the caller's part throws above, that
      // exception leaves instead.
      throw;
    }
    caller(context);
  };
}

RemoteService* ServiceOf(RemoteServiceActionWorker& worker) { return dynamic_cast<RemoteService*>(&worker.Facade()); }

std::string RecordText(const std::shared_ptr<SerializableDataBase>& record) {
  if (!record) return "null";
  auto library = SerializableDataLibrary::Instance();
  Nullable<std::string> text;
  // A failed serialization falls through to the placeholder, so debug text does not disturb the
  // action being logged.
  try {
    if (library && library->SerializeToJsonStringAuto(record, text) && text) return *text;
  } catch (...) {
  }
  return "<record>";
}

std::string ErrorText(const NetActionCallbackContext& context) {
  return std::to_string(context.ErrorCode()) + ":" + context.DebugErrorMessage().value_or(std::string());
}

// Belongs inside a catch block; elsewhere current_exception is null and the fixed text is
// returned.
std::string CurrentExceptionText() {
  std::exception_ptr current = std::current_exception();
  return current ? ExceptionUtil::FlattenException(current) : std::string("Unknown exception");
}

}  // namespace Kestrix::ClientSDK::ActionClientSupport
