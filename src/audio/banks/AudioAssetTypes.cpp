// The audio library's asset types of the bundle "audio", decoded through the
// readers of AudioAssetReader. The banks take their clips and their bus table
// ("EngineAudioGroup") from the same bundle.
#include "audio/banks/AudioAssetException.h"
#include "audio/banks/AudioAssetReader.h"
#include "audio/settings/AudioSettings.h"
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/json/JsonTokenReader.h"

namespace Vantorel::Audio {

namespace {

using engine::AssetDecodeContext;
using engine::AssetView;
using Views = std::vector<AssetView>;

// The key under which a registration below names the C++ type that its decoder yields.
template <class T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

// A reader's refusal fails the asset, naming it.
template <class Read>
Views Decode(const AssetDecodeContext& c, Read read) {
  // The read runs inside the try, which is why the decoders pass lambdas: parsing happens within
  // them, so malformed JSON is caught here along with a misfit. Other exceptions pass through
  // unchanged.
  try {
    return {AssetView::Of(read())};
  } catch (const AudioAssetException& e) {
    c.Fail(e.what());
  } catch (const engine::json::JsonReaderException& e) {
    c.Fail(std::string("not JSON: ") + e.what());
  }
}

Views DecodeGroup(const AssetDecodeContext& c) {
  return Decode(c, [&] { return AudioAssetReader::ReadAudioGroup(c.ParseJson()); });
}

Views DecodeBanks(const AssetDecodeContext& c) {
  return Decode(c, [&] {
    auto& bundle = c.bundle();
    // Held in a local until ReadBanks returns, since the reader gets only a raw pointer to the
    // table.
    auto busTable = bundle.LoadAsset<EngineAudioGroup>("EngineAudioGroup");
    // Holds the bundle by reference, which is enough because the reader calls it only while
    // ReadBanks runs.
    auto clips = [&bundle](const std::string& name) { return bundle.LoadAsset<engine::AudioClip>(name); };
    return AudioAssetReader::ReadBanks(c.ParseJson(), clips, busTable.get());
  });
}

Views DecodePlayLists(const AssetDecodeContext& c) {
  return Decode(c, [&] { return AudioAssetReader::ReadPlayListCollection(c.ParseJson()); });
}

Views DecodeSettings(const AssetDecodeContext& c) {
  // Unlike the other decoders this one hands over the payload unparsed and leaves the parsing to
  // FromJson.
  return Decode(c, [&] { return AudioSettings::FromJson(c.payload()); });
}

// These four objects register their decoders as they are constructed during static initialization;
// no other code here refers to them.
const engine::AssetTypeRegistration groupType({"EngineAudioGroup", {Type<EngineAudioGroup>()}, DecodeGroup});
const engine::AssetTypeRegistration banksType({"EngineAudioBanks", {Type<EngineAudioBanks>()}, DecodeBanks});
const engine::AssetTypeRegistration listsType(
    {"AudioPlayListCollection", {Type<AudioPlayListCollection>()}, DecodePlayLists});
const engine::AssetTypeRegistration settingsType({"AudioSettings", {Type<AudioSettings>()}, DecodeSettings});

}  // namespace

}  // namespace Vantorel::Audio
