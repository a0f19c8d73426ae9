/*
 * Gives decoders their shared error wording and JSON parsing: parser exceptions go through Fail,
 * so they too become a DamagedPayload error naming the asset, its type and its bundle.
 */
#include "engine/assets/AssetDecodeContext.h"

#include "engine/assets/AssetBundleException.h"

namespace engine {

std::string AssetDecodeContext::Where() const {
  return "asset \"" + entry_.name + "\" (" + entry_.type + ") of bundle \"" + bundle_.name() + "\"";
}

void AssetDecodeContext::Fail(const std::string& why) const {
  throw AssetBundleException(AssetBundleError::DamagedPayload, "Damaged " + Where() + ": " + why);
}

json::JsonValue AssetDecodeContext::ParseJson() const {
  try {
    return json::JsonValue::Parse(payload_);
  } catch (const std::exception& e) {
    Fail(std::string("not JSON: ") + e.what());
  }
}

}  // namespace engine
