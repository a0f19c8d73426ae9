/*
 * Turns parsed JSON documents into the bus table, the banks and the play lists, each in one walk
 * in document order. The helpers carry the path of the value they read, so a misfit deep inside
 * leaves the walk as an exception that names its place. Buses are read before snapshots, because
 * snapshots look their groups up in the table the buses filled. Banks take a finished bus table
 * and a clip lookup from the caller, and their templates are guarded until the whole document has
 * been read. Play lists refer to events by name only and need no guard.
 */
#include "audio/banks/AudioAssetReader.h"

#include <map>
#include <vector>

#include "audio/banks/AudioJson.h"
#include "audio/banks/AudioAssetException.h"
#include "audio/events/EngineAudioEvent.h"
#include "audio/playlist/FMODAudioPlayable.h"
#include "audio/playlist/LoopControl.h"
#include "audio/playlist/RandomPlayable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"

namespace Vantorel::Audio {

namespace {

using engine::json::JsonValue;
using J = AudioJson;

constexpr const char* kTypeKey = "type";

// The item's class name; fallback when it has none (empty: one is needed).
std::string TypeTag(const JsonValue& item, const std::string& path, const std::string& fallback = {}) {
  J::Object(item, path);
  const JsonValue* tag = J::Member(item, kTypeKey);
  // The fallback covers a missing or JSON null tag only; a tag of another type, such as 5, is
  // still refused below.
  if (!tag && !fallback.empty()) return fallback;
  if (!tag || !tag->IsString()) J::Fail(J::Join(path, kTypeKey), "expected the item's class name");
  return tag->AsString();
}

// ---- the bus table

void ReadBuses(const JsonValue& buses, engine::AudioMixer& mixer, EngineAudioGroup& table) {
  J::Object(buses, "busList");
  // Order in the document matters: a parent must stand before its children, as "bus:/" before
  // "bus:/Music". This also rules out a bus that is its own ancestor.
  for (const auto& member : buses.Members()) {
    const std::string at = J::Join("busList", member.name);
    const JsonValue& bus = J::Object(member.value, at);
    const std::string parentName = J::String(bus, "parent", at);
    // Checked before the mixer is touched, so a repeated name adds no group.
    if (table.busGroups.Contains(member.name)) J::Fail(at, "a second bus of that name");
    std::shared_ptr<engine::AudioMixerGroup> group;
    // A missing, a null and an empty parent all arrive here as the empty string.
    if (parentName.empty()) {
      // The master group is the one bus without a parent.
      for (const auto& entry : table.busGroups) {
        // The master is recognised by identity: if some entry already holds the mixer's own master
        // group, a root bus has been read before.
        if (entry.second == mixer.masterGroup()) J::Fail(at, "a second bus without a parent");
      }
      // The mixer brings its master group along, so no group is added; the bus name only becomes
      // its key in the table.
      group = mixer.masterGroup();
    } else {
      std::shared_ptr<engine::AudioMixerGroup> parent;
      if (!table.TryGetGroup(parentName, parent)) J::Fail(J::Join(at, "parent"), "no bus '" + parentName + "' before it");
      group = mixer.AddGroup(member.name, parent.get());
    }
    if (const JsonValue* exposed = J::Member(bus, "exposedParameters")) {
      const std::string exposedPath = J::Join(at, "exposedParameters");
      J::Array(*exposed, exposedPath);
      // With more than one name refused, the loop below runs at most once; an empty array is
      // accepted and exposes nothing.
      if (exposed->Size() > 1) J::Fail(exposedPath, "a bus exposes its volume under one name");
      for (size_t i = 0; i < exposed->Size(); ++i) {
        if (!exposed->At(i).IsString()) J::Fail(J::Index(exposedPath, i), "expected a parameter name");
        mixer.ExposeVolume(exposed->At(i).AsString(), *group);
      }
    }
    table.busGroups.Add(member.name, group);
    // Each bus name also leads to the mixer that owns its group. shared_from_this needs a mixer
    // already under shared ownership, so one on the stack can't be passed in.
    table.busList.Add(member.name, mixer.shared_from_this());
  }
}

void ReadSnapshots(const JsonValue& snapshots, engine::AudioMixer& mixer, const EngineAudioGroup& table) {
  J::Array(snapshots, "snapshots");
  for (size_t i = 0; i < snapshots.Size(); ++i) {
    const std::string at = J::Index("snapshots", i);
    const JsonValue& s = J::Object(snapshots.At(i), at);
    const std::string name = J::String(s, "name", at);
    // A missing name reads as empty, so this one test covers unnamed, empty and repeated names.
    if (name.empty() || mixer.FindSnapshot(name)) J::Fail(J::Join(at, "name"), "a snapshot needs a name of its own");
    auto snapshot = mixer.AddSnapshot(name);
    const JsonValue* volumes = J::Member(s, "volumes");
    // A snapshot without volumes stays in the mixer with no level set by this reader.
    if (!volumes) continue;
    const std::string volumesPath = J::Join(at, "volumes");
    J::Object(*volumes, volumesPath);
    for (const auto& member : volumes->Members()) {
      std::shared_ptr<engine::AudioMixerGroup> group;
      if (!table.TryGetGroup(member.name, group)) J::Fail(J::Join(volumesPath, member.name), "no such bus");
      // A JSON null level counts as missing and takes the fallback, so {"bus:/Music": null} sets
      // 0.
      snapshot->SetVolume(*group, static_cast<float>(J::Number(*volumes, member.name, volumesPath, 0.0)));
    }
  }
}

// ---- banks

// Templates made so far, destroyed again when the document is refused.
struct MadeTemplates {
  std::vector<engine::Handle<engine::GameObject>> objects;
  bool kept = false;
  // Runs on every way out of the reader, including a throw, and spares the templates only once
  // kept is set.
  ~MadeTemplates() {
    if (kept) return;
    for (const auto& object : objects) {
      if (engine::GameObject* o = object.Get()) engine::Object::DestroyImmediate(o);
    }
  }
};

// Reads every member of the item before the template object is created, so a refused item leaves
// no object behind. The returned pointer belongs to the template, and the caller only records it
// in the bank.
EngineAudioEventBase* ReadEvent(const std::string& eventName, const JsonValue& item,
                                const std::string& path, const AudioAssetReader::ClipSource& clips,
                                const EngineAudioGroup* busTable, MadeTemplates& made) {
  const std::string type = TypeTag(item, path, "EngineAudioEvent");
  if (type != "EngineAudioEvent") J::Fail(J::Join(path, kTypeKey), "no item class '" + type + "'");

  const std::string clipName = J::String(item, "clip", path);
  // An empty clip name never reaches the source, and a missing source counts as having no clip;
  // either way the event is refused.
  std::shared_ptr<engine::AudioClip> clip = clipName.empty() || !clips ? nullptr : clips(clipName);
  if (!clip) J::Fail(J::Join(path, "clip"), "no clip '" + clipName + "'");
  std::shared_ptr<engine::AudioMixerGroup> output;
  const std::string bus = J::String(item, "bus", path);
  // Only an event that names a bus needs the table: without "bus" the output stays null, while a
  // named bus with no table is refused.
  if (!bus.empty() && (!busTable || !busTable->TryGetGroup(bus, output)))
    J::Fail(J::Join(path, "bus"), "no bus '" + bus + "'");
  const float fadeIn = static_cast<float>(J::Number(item, "fadeInTime", path, 0.0));
  const float fadeOut = static_cast<float>(J::Number(item, "fadeOutTime", path, 0.0));
  const float volume = static_cast<float>(J::Number(item, "volume", path, 1.0));
  const float pitch = static_cast<float>(J::Number(item, "pitch", path, 1.0));
  const bool loop = J::Bool(item, "loop", path, false);
  const bool mute = J::Bool(item, "mute", path, false);

  engine::GameObject* object = engine::GameObject::CreateTemplate(J::String(item, "object", path, eventName));
  // Recorded before any component is added, so a throw from the steps below still gets the object
  // destroyed.
  made.objects.emplace_back(object);
  auto* source = object->AddComponent<engine::AudioSource>();
  // Switched off before the clip is set, so that the source waits for a play call and does not
  // start by itself.
  source->SetPlayOnAwake(false);
  source->SetClip(clip);
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->SetLoop(loop);
  source->SetMute(mute);
  source->SetOutputAudioMixerGroup(output);
  auto* evt = object->AddComponent<EngineAudioEvent>();
  // The event works on the source of its own object and keeps the clip as well; the fade times are
  // held by the event alone, as the source gets none.
  evt->audioSource = source;
  evt->clip = clip;
  evt->fadeInTime = fadeIn;
  evt->fadeOutTime = fadeOut;
  return evt;
}

// ---- play lists

std::shared_ptr<AudioPlayable> ReadPlayable(const JsonValue& item, const std::string& path,
                                            const std::string& type) {
  // An unknown type answers null instead of failing, because the callers differ: ReadControl goes
  // on to try LoopControl, while a loop refuses the entry.
  if (type == "FMODAudioPlayable") {
    auto playable = std::make_shared<FMODAudioPlayable>();
    playable->duration = J::Int(item, "duration", path, 0);
    playable->eventName = J::String(item, "eventName", path);
    return playable;
  }
  if (type == "RandomPlayable") {
    auto playable = std::make_shared<RandomPlayable>();
    playable->duration = J::Int(item, "duration", path, 0);
    // A missing list leaves randomList empty without a refusal here; Validate judges that once the
    // whole play list has been read.
    if (const JsonValue* list = J::Member(item, "randomList")) {
      const std::string listPath = J::Join(path, "randomList");
      J::Array(*list, listPath);
      for (size_t i = 0; i < list->Size(); ++i) {
        if (!list->At(i).IsString()) J::Fail(J::Index(listPath, i), "expected an event name");
        playable->randomList.push_back(list->At(i).AsString());
      }
    }
    return playable;
  }
  return nullptr;
}

std::shared_ptr<AudioControl> ReadControl(const JsonValue& item, const std::string& path) {
  // No fallback is given, so a play-list item must carry its tag, unlike a bank item.
  const std::string type = TypeTag(item, path);
  if (auto playable = ReadPlayable(item, path, type)) return playable;
  if (type != "LoopControl") J::Fail(J::Join(path, kTypeKey), "no item class '" + type + "'");
  auto loop = std::make_shared<LoopControl>();
  if (const JsonValue* list = J::Member(item, "loopList")) {
    const std::string listPath = J::Join(path, "loopList");
    J::Array(*list, listPath);
    for (size_t i = 0; i < list->Size(); ++i) {
      const std::string at = J::Index(listPath, i);
      const std::string entryType = TypeTag(list->At(i), at);
      auto entry = ReadPlayable(list->At(i), at, entryType);
      // ReadPlayable doesn't know LoopControl, so a loop inside a loop ends here and nesting stays
      // one level deep.
      if (!entry) J::Fail(J::Join(at, kTypeKey), "a loop holds playables only, not '" + entryType + "'");
      loop->loopList.push_back(std::move(entry));
    }
  }
  return loop;
}

}  // namespace

std::shared_ptr<EngineAudioGroup> AudioAssetReader::ReadAudioGroup(const JsonValue& document) {
  J::Object(document, "");
  auto group = std::make_shared<EngineAudioGroup>();
  auto mixer = engine::AudioMixer::Create("EngineAudioGroup");
  // Only std::invalid_argument is translated. An AudioAssetException is a runtime_error, so it
  // passes this handler with its more exact path intact.
  try {
    if (const JsonValue* buses = J::Member(document, "busList")) ReadBuses(*buses, *mixer, *group);
    if (const JsonValue* snapshots = J::Member(document, "snapshots")) ReadSnapshots(*snapshots, *mixer, *group);
  } catch (const std::invalid_argument& refused) {
    // The mixer's own refusals: a repeated group or parameter name.
    J::Fail("busList", refused.what());
  }
  return group;
}

std::shared_ptr<EngineAudioBanks> AudioAssetReader::ReadBanks(const JsonValue& document,
                                                              const ClipSource& clips,
                                                              const EngineAudioGroup* busTable) {
  J::Object(document, "");
  // Declared before result, so on a throw the half-filled banks go first and the templates after
  // them.
  MadeTemplates made;
  auto result = std::make_shared<EngineAudioBanks>();
  if (const JsonValue* banks = J::Member(document, "banks")) {
    J::Array(*banks, "banks");
    for (size_t b = 0; b < banks->Size(); ++b) {
      const std::string at = J::Index("banks", b);
      const JsonValue& bankValue = J::Object(banks->At(b), at);
      auto bank = std::make_shared<EngineAudioBank>();
      bank->name = J::String(bankValue, "name", at);
      if (const JsonValue* dic = J::Member(bankValue, "audioDic")) {
        const std::string dicPath = J::Join(at, "audioDic");
        J::Object(*dic, dicPath);
        for (const auto& member : dic->Members()) {
          const std::string entryPath = J::Join(dicPath, member.name);
          // Tested before ReadEvent, so a repeated name makes no second template. The test covers
          // one bank; two banks may hold the same event name.
          if (bank->audioDic.Contains(member.name)) J::Fail(entryPath, "a second event of that name");
          // The name is kept without a template: TryGetEvent then answers true with a null event,
          // which differs from an unknown name.
          if (member.value.IsNull()) {
            bank->audioDic.Add(member.name, nullptr);
            continue;
          }
          bank->audioDic.Add(member.name,
                             ReadEvent(member.name, member.value, entryPath, clips, busTable, made));
        }
      }
      result->banks.push_back(std::move(bank));
    }
  }
  // Must stay the last step before the return: from here on the guard no longer destroys the
  // templates, so a later throw would leave them behind.
  made.kept = true;
  return result;
}

std::shared_ptr<AudioPlayListCollection> AudioAssetReader::ReadPlayListCollection(
    const JsonValue& document) {
  J::Object(document, "");
  auto result = std::make_shared<AudioPlayListCollection>();
  const JsonValue* lists = J::Member(document, "collection");
  // A document without "collection" gives an empty collection, not a refusal.
  if (!lists) return result;
  J::Object(*lists, "collection");
  for (const auto& member : lists->Members()) {
    const std::string at = J::Join("collection", member.name);
    const JsonValue& value = J::Object(member.value, at);
    auto list = std::make_shared<AudioPlayList>();
    // A missing bpm reads as 0, which Validate then turns down, so a list can't load without a
    // tempo.
    list->bpm = J::Int(value, "bpm", at, 0);
    if (const JsonValue* items = J::Member(value, "playList")) {
      const std::string itemsPath = J::Join(at, "playList");
      J::Array(*items, itemsPath);
      for (size_t i = 0; i < items->Size(); ++i)
        list->playList.push_back(ReadControl(items->At(i), J::Index(itemsPath, i)));
    }
    // Two kinds of fault part here: a wrong shape has already thrown and ended the whole read,
    // while a well-formed list that Validate objects to costs only itself. An empty text means no
    // objection.
    const std::string problem = list->Validate();
    if (!problem.empty()) {
      engine::Log::Error("play list '" + member.name + "' refused: " + problem);
      continue;
    }
    result->collection.Set(member.name, std::move(list));
  }
  return result;
}

}  // namespace Vantorel::Audio
