#pragma once
#include <functional>
#include <memory>
#include <string>

#include "audio/banks/EngineAudioBanks.h"
#include "audio/banks/EngineAudioGroup.h"
#include "audio/playlist/AudioPlayListCollection.h"
#include "engine/audio/AudioClip.h"
#include "engine/json/JsonValue.h"

namespace Vantorel::Audio {

// Reads the audio assets from their JSON documents, the form the content keeps
// them in (content/audio/). Items of mixed classes carry a "type" tag, and only
// the tags of the closed tables below are accepted: content never names code.
//
//   bank items:      "EngineAudioEvent" (the only one, so the tag may be left out)
//   play-list items: "FMODAudioPlayable", "RandomPlayable", "LoopControl"
//
// A document that does not fit is refused whole with an AudioAssetException
// naming where; nothing is half made (event templates made before the fault are
// destroyed again).
class AudioAssetReader {
 public:
  // The clip of a name; null when there is none.
  using ClipSource = std::function<std::shared_ptr<engine::AudioClip>(const std::string& name)>;

  // "EngineAudioGroup": the buses of one mixer, each a mixer group under its
  // parent bus, the one without a parent the master; each may expose its volume
  // under one parameter name; snapshots give levels in dB by bus.
  //   {"busList": {"bus:/": {"parent": null, "exposedParameters": ["MasterVolume"]},
  //                "bus:/Music": {"parent": "bus:/", "exposedParameters": ["MusicVolume"]}},
  //    "snapshots": [{"name": "Dimmed", "volumes": {"bus:/Music": -20}}]}
  static std::shared_ptr<EngineAudioGroup> ReadAudioGroup(const engine::json::JsonValue& document);

  // "EngineAudioBanks":
  //   {"banks": [{"name": "UI", "audioDic": {
  //       "click": {"type": "EngineAudioEvent", "clip": "click", "bus": "bus:/SFX",
  //                 "loop": false, "volume": 1, "pitch": 1, "mute": false,
  //                 "fadeInTime": 0, "fadeOutTime": 0},
  //       "unused": null}}]}
  // Each event becomes a template object named after "object" (default: the event
  // name); its source plays into the bus's group, or straight to the listener
  // without "bus".
  static std::shared_ptr<EngineAudioBanks> ReadBanks(const engine::json::JsonValue& document,
                                                     const ClipSource& clips,
                                                     const EngineAudioGroup* busTable);

  // "AudioPlayListCollection":
  //   {"collection": {"Theme": {"bpm": 60, "playList": [
  //       {"type": "FMODAudioPlayable", "duration": 1, "eventName": "A"},
  //       {"type": "LoopControl", "loopList": [
  //           {"type": "RandomPlayable", "duration": 2, "randomList": ["B", "C"]}]}]}}}
  // A play list that cannot play (a bpm of 0 or less, an empty loop, an empty
  // random item) is refused with an error logged and left out; the others load.
  static std::shared_ptr<AudioPlayListCollection> ReadPlayListCollection(
      const engine::json::JsonValue& document);
};

}  // namespace Vantorel::Audio
