// Record declarations of the redirect answer. The redirect exchange itself uses the
// plain member mapping; these keys serve only the record form.
#include "foundation/SerializableDataRegistration.h"
#include "foundation/TargetServerParameterDTO.h"
#include "foundation/TargetServerResponseDTO.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

KX_RECORD(Kestrix::BaseGame::Redirection::TargetServerResponseDTO) {
  c.Attribute(SerializableDataClassAttribute("TargetServerResponseDTO"));
  KX_PROPERTY("status", Status);
  KX_PROPERTY("redirect_server_name", RedirectServerName);
  KX_PROPERTY("target_server_url", TargetServerUrl);
  KX_PROPERTY("target_patch_id", TargetPatchId);
  KX_PROPERTY("patch_signatue", TargetPatchSignature);
  KX_PROPERTY("parameters", Parameters);
}

KX_RECORD(Kestrix::BaseGame::Redirection::TargetServerParameterDTO) {
  c.Attribute(SerializableDataClassAttribute("TargetServerParameterDTO"));
  KX_PROPERTY("key", Key);
  KX_PROPERTY("value", Value);
}
