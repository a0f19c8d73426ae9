// Declarations of the redirect query and answer. The redirect exchange uses the
// plain member mapping by member name; the answer's record keys serve only the
// record form, which has never carried the parameters.
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerParameterDTO.h"
#include "foundation/redirect/TargetServerResponse.h"
#include "foundation/redirect/TargetServerResponseDTO.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

KX_RECORD(Kestrix::BaseGame::Redirection::TargetServerResponseDTO) {
  c.Attribute(SerializableDataClassAttribute("TargetServerResponseDTO"));
  KX_PROPERTY("status", Status);
  KX_PROPERTY("redirect_server_name", RedirectServerName);
  KX_PROPERTY("target_server_url", TargetServerUrl);
  KX_PROPERTY("target_patch_id", TargetPatchId);
  KX_PROPERTY("patch_signatue", TargetPatchSignature);
  KX_PLAIN("Parameters", Parameters);
}

KX_RECORD(Kestrix::BaseGame::Redirection::TargetServerParameterDTO) {
  c.Attribute(SerializableDataClassAttribute("TargetServerParameterDTO"));
  KX_PROPERTY("key", Key);
  KX_PROPERTY("value", Value);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::Redirection::TargetServer) {
  KX_PLAIN("PlatformEnum", PlatformEnum);
  KX_PLAIN("GameMainVersion", GameMainVersion);
  KX_PLAIN("GameBuildId", GameBuildId);
  KX_PLAIN("DevideId", DevideId);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::Redirection::TargetServerResponse) {
  KX_PLAIN("Result", Result);
  KX_PLAIN("ErrorCode", ErrorCode);
  KX_PLAIN("ErrorMessage", ErrorMessage);
}

namespace Kestrix::BaseGame::Redirection {

std::string TargetServer::ToJson() const {
  return PlainJsonMapping::Serialize(this, typeid(TargetServer), PlainJsonSettings{});
}

std::shared_ptr<TargetServerResponse> TargetServerResponse::FromJson(std::string_view text) {
  // An empty body is the server's "no answer", not malformed text.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
  PlainJsonSettings settings;
  settings.caseInsensitive = true;
  return PlainJsonMapping::Deserialize<TargetServerResponse>(text, settings);
}

std::string TargetServerResponse::ToJson() const {
  return PlainJsonMapping::Serialize(this, typeid(TargetServerResponse), PlainJsonSettings{});
}

}  // namespace Kestrix::BaseGame::Redirection
