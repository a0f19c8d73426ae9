/*
 * Looks PendrixClient up once, at construction, and forwards exceptions under the source
 * "RemoteService" while the handle still resolves.
 */
#include "clientsdk/startup/EngineRemoteReporter.h"

namespace Kestrix::ClientSDK {

EngineRemoteReporter::EngineRemoteReporter() : pendrixClient(PendrixClient::Instance()) {}

void EngineRemoteReporter::ReportRemoteServiceException(const std::string& message, const std::string& stackTrace) {
  if (PendrixClient* client = pendrixClient.Get()) client->ReportException("RemoteService", message, stackTrace);
}

}  // namespace Kestrix::ClientSDK
