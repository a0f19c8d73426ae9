// The plain mapping over the redirect exchange: the reply as the client reads
// it and the query as the server reads it. Each reads or fails with an error
// of the mapping or the JSON reader, and a reply read writes back to text
// that reads again, the written form settling.
#include "FuzzSupport.h"
#include "engine/json/JsonTokenReader.h"
#include "foundation/plainjson/PlainJsonException.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/plainjson/PlainJsonSettings.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponse.h"

using Kestrix::BaseGame::Redirection::TargetServerResponse;

namespace {

template <class Read>
auto Refused(Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const Kestrix::BaseGame::PlainJsonException&) {
  } catch (const engine::json::JsonReaderException&) {
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lnf_fuzz::Prepare();
  const std::string_view text = lnf_fuzz::Text(data, size);

  Refused([&] {
    return Kestrix::BaseGame::PlainJsonMapping::Deserialize<Kestrix::BaseGame::Redirection::TargetServer>(
        text, Kestrix::BaseGame::PlainJsonSettings{});
  });

  auto reply = Refused([&] { return TargetServerResponse::FromJson(text); });
  if (!reply) return 0;
  lnf_fuzz::CheckWritingSettles(reply->ToJson(), [](const std::string& written) {
    auto again = Refused([&] { return TargetServerResponse::FromJson(written); });
    if (!again) lnf_fuzz::Fail("written reply does not read back", written);
    return again->ToJson();
  });
  return 0;
}
