#pragma once
// Small pieces every feature client shares.
#include <memory>
#include <string>

#include "clientsdk/worker/NetActionCallback.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

class RemoteService;
class RemoteServiceActionWorker;

namespace ActionClientSupport {

// The client's own handler first, then the caller's, with the same context, so
// the caller already sees the client's state updated. Either may be empty.
NetActionCallback Chain(NetActionCallback own, NetActionCallback caller);

// The service that owns the worker; null when the worker's facade is another one.
RemoteService* ServiceOf(RemoteServiceActionWorker& worker);

// A record's text for debug lines: its JSON with the class key, or "null".
std::string RecordText(const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& record);

// "{code}:{message}" of a failed action, for the clients' error lines.
std::string ErrorText(const NetActionCallbackContext& context);

// The text of the exception in flight.
std::string CurrentExceptionText();

}  // namespace ActionClientSupport
}  // namespace Kestrix::ClientSDK
