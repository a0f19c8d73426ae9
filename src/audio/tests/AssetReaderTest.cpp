/*
 * Checks how the JSON reader turns bus tables, banks and play lists into objects, and how it turns
 * bad documents away. Fixture files cover the accepted forms, while short inline documents each
 * carry one mistake and the path that the error must name. Banks need the clips added to the rig
 * and a bus table read beforehand, since their entries refer to both.
 */
#include <gtest/gtest.h>

#include "audio/banks/AudioAssetException.h"
#include "audio/events/EngineAudioEvent.h"
#include "audio/playlist/FMODAudioPlayable.h"
#include "audio/playlist/LoopControl.h"
#include "audio/playlist/RandomPlayable.h"
#include "AudioLibTestSupport.h"

namespace Vantorel::Audio {
namespace {

using engine::LogLevel;
using engine::json::JsonValue;
using test::AudioLibRig;
using test::LogCapture;

TEST(AssetReaderTest, TheBusTableBuildsOneMixerWithAGroupPerBus) {
  AudioLibRig rig;
  auto group = AudioAssetReader::ReadAudioGroup(test::FixtureJson("audio_group.json"));
  std::vector<std::string> buses;
  // Collected in iteration order. Sorted by name, the Voice bus would come before SFX; it is
  // expected last, so the table must not be sorted.
  for (const auto& entry : group->busList) buses.push_back(entry.first);
  EXPECT_EQ(buses, (std::vector<std::string>{"bus:/", "bus:/Music", "bus:/SFX", "bus:/Music/Voice"}));
  std::shared_ptr<engine::AudioMixer> main, music;
  ASSERT_TRUE(group->TryGetBus("bus:/", main));
  ASSERT_TRUE(group->TryGetBus("bus:/Music", music));
  // Compares the pointers: both names must lead to the same mixer object, not to two alike.
  EXPECT_EQ(main, music) << "buses share their mixer";
  EXPECT_FALSE(group->TryGetBus("bus:/Nowhere", main));
  // Fetched again because the failed lookup above was given the same variable and may have cleared
  // it.
  ASSERT_TRUE(group->TryGetBus("bus:/", main));
  std::shared_ptr<engine::AudioMixerGroup> master, voice, musicGroup;
  ASSERT_TRUE(group->TryGetGroup("bus:/", master));
  ASSERT_TRUE(group->TryGetGroup("bus:/Music/Voice", voice));
  ASSERT_TRUE(group->TryGetGroup("bus:/Music", musicGroup));
  EXPECT_EQ(master, main->masterGroup()) << "the bus without a parent is the master";
  // A group refers to its parent by plain pointer, hence the get() on the shared one.
  EXPECT_EQ(voice->parent(), musicGroup.get());
  EXPECT_TRUE(main->SetFloat("SFXVolume", -6.0f));
  float value = 0;
  ASSERT_TRUE(main->GetFloat("SFXVolume", value));
  // An exact comparison works because -6 has an exact float form and the mixer is expected to
  // return it unchanged.
  EXPECT_EQ(value, -6.0f);
  auto dimmed = main->FindSnapshot("Dimmed");
  ASSERT_NE(dimmed, nullptr);
  EXPECT_EQ(dimmed->GetVolume(*musicGroup), -20.0f);
  // Voice lies under Music yet reads 0 and not -20: a snapshot holds each group's own level, not
  // the sum along its parents.
  EXPECT_EQ(dimmed->GetVolume(*voice), 0.0f);
}

TEST(AssetReaderTest, RefusedDocumentsNameWhere) {
  // The kind picks the reader to run, and where is the path that must open the error message. The
  // path joins keys with dots and puts list positions in brackets, as in banks[0].audioDic.a.clip.
  struct Case {
    const char* name;
    const char* kind;  // "group", "banks" or "lists"
    const char* json;
    const char* where;
  } cases[] = {
      {"group: a parent not there", "group", R"({"busList":{"bus:/a":{"parent":"bus:/b"}}})", "busList.bus:/a.parent"},
      {"group: a parent after its child", "group",
       R"({"busList":{"bus:/a":{"parent":"bus:/"},"bus:/":{"parent":null}}})", "busList.bus:/a.parent"},
      {"group: two buses without a parent", "group", R"({"busList":{"bus:/":{},"bus:/x":{}}})", "busList.bus:/x"},
      {"group: a parameter exposed twice", "group",
       R"({"busList":{"bus:/":{"exposedParameters":["V"]},"bus:/a":{"parent":"bus:/","exposedParameters":["V"]}}})",
       "busList"},
      {"group: two parameters on one bus", "group", R"({"busList":{"bus:/":{"exposedParameters":["V","W"]}}})",
       "busList.bus:/.exposedParameters"},
      {"group: a snapshot of a bus not there", "group",
       R"({"busList":{"bus:/":{}},"snapshots":[{"name":"S","volumes":{"bus:/x":-3}}]})", "snapshots[0].volumes.bus:/x"},
      {"group: not an object", "group", R"([])", "document"},
      {"banks: a class tag that is no text", "banks", R"({"banks":[{"audioDic":{"a":{"type":3,"clip":"a"}}}]})",
       "banks[0].audioDic.a.type"},
      {"banks: a class outside the table", "banks", R"({"banks":[{"audioDic":{"a":{"type":"Shell","clip":"a"}}}]})",
       "banks[0].audioDic.a.type"},
      {"banks: a clip not there", "banks", R"({"banks":[{"audioDic":{"a":{"type":"EngineAudioEvent","clip":"x"}}}]})",
       "banks[0].audioDic.a.clip"},
      {"banks: a bus not there", "banks",
       R"({"banks":[{"audioDic":{"a":{"type":"EngineAudioEvent","clip":"a","bus":"bus:/X"}}}]})",
       "banks[0].audioDic.a.bus"},
      {"banks: a volume as text", "banks",
       R"({"banks":[{"audioDic":{"a":{"type":"EngineAudioEvent","clip":"a","volume":"loud"}}}]})",
       "banks[0].audioDic.a.volume"},
      {"banks: a loop flag as a number", "banks",
       R"({"banks":[{"audioDic":{"a":{"type":"EngineAudioEvent","clip":"a","loop":1}}}]})",
       "banks[0].audioDic.a.loop"},
      {"banks: banks not a list", "banks", R"({"banks":{}})", "banks"},
      {"lists: a class outside the table", "lists", R"({"collection":{"T":{"bpm":60,"playList":[{"type":"Boom"}]}}})",
       "collection.T.playList[0].type"},
      {"lists: a loop inside a loop", "lists",
       R"({"collection":{"T":{"bpm":60,"playList":[{"type":"LoopControl","loopList":[{"type":"LoopControl"}]}]}}})",
       "collection.T.playList[0].loopList[0].type"},
      {"lists: a random name not a text", "lists",
       R"({"collection":{"T":{"bpm":60,"playList":[{"type":"RandomPlayable","randomList":[3]}]}}})",
       "collection.T.playList[0].randomList[0]"},
      {"lists: a bpm with a fraction", "lists", R"({"collection":{"T":{"bpm":60.5}}})", "collection.T.bpm"},
      {"lists: a duration beyond int", "lists",
       R"({"collection":{"T":{"bpm":60,"playList":[{"type":"FMODAudioPlayable","duration":99999999999}]}}})",
       "collection.T.playList[0].duration"},
  };
  // Each case gets a new rig, so no clip or object carries over from the one before, and the trace
  // puts the case's name into any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioLibRig rig;
    // The one clip the bank cases may refer to. Cases with a bad bus, volume or loop use it so
    // that the clip resolves and the intended mistake is what gets refused; the missing-clip case
    // asks for "x".
    rig.AddClip("a", 1, 0.5f);
    auto group = AudioAssetReader::ReadAudioGroup(test::FixtureJson("audio_group.json"));
    // Parsed outside the try block, like the bus table above, so trouble in the preparation fails
    // the test and does not pass for a refusal.
    const JsonValue doc = JsonValue::Parse(c.json);
    try {
      // Made a std::string so that the comparisons below look at the text and not at pointers.
      const std::string kind = c.kind;
      if (kind == "group") AudioAssetReader::ReadAudioGroup(doc);
      if (kind == "banks") AudioAssetReader::ReadBanks(doc, rig.Clips(), group.get());
      if (kind == "lists") AudioAssetReader::ReadPlayListCollection(doc);
      // Reached only when the reader returned without throwing.
      ADD_FAILURE() << "not refused";
    } catch (const AudioAssetException& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The added ": " demands the full path: "busList" does not match a message that begins with
      // "busList.bus:/a".
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.where) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(AssetReaderTest, BankEntriesKeepTheirSettingsAndOrder) {
  AudioLibRig rig;
  rig.AddClip("click1", 0.5, 0.1f);
  rig.AddClip("click2", 0.5, 0.2f);
  rig.AddClip("loop", 1.0, 0.3f);
  auto group = AudioAssetReader::ReadAudioGroup(test::FixtureJson("audio_group.json"));
  auto banks = AudioAssetReader::ReadBanks(test::FixtureJson("banks.json"), rig.Clips(), group.get());
  ASSERT_EQ(banks->banks.size(), 2u);
  // The expected names include "unused", so an entry without a template is still listed.
  EXPECT_EQ(banks->banks[0]->AudioEvents(), (std::vector<std::string>{"click", "unused"}));
  EngineAudioEventBase* evt = nullptr;
  // A known name with no template answers true and null, whereas a name the bank lacks, as with
  // "theme" below, answers false.
  EXPECT_TRUE(banks->banks[0]->TryGetEvent("unused", evt));
  EXPECT_EQ(evt, nullptr);
  EXPECT_FALSE(banks->banks[0]->TryGetEvent("theme", evt));
  ASSERT_TRUE(banks->banks[1]->TryGetEvent("theme", evt));
  auto* theme = dynamic_cast<EngineAudioEvent*>(evt);
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->gameObject()->isTemplate());
  EXPECT_EQ(theme->fadeInTime, 1.0f);
  EXPECT_EQ(theme->fadeOutTime, 1.0f);
  EXPECT_TRUE(theme->audioSource->loop());
  // 0.8 has no exact binary form, so a small rounding difference is allowed; the fade times of 1
  // are exact and compared directly.
  EXPECT_FLOAT_EQ(theme->audioSource->volume(), 0.8f);
  EXPECT_FALSE(theme->audioSource->playOnAwake()) << "an instance waits for its request";
  EXPECT_EQ(theme->audioSource->outputAudioMixerGroup()->name(), "bus:/Music");
}

TEST(AssetReaderTest, PlayListsThatCannotPlayAreLeftOutAndTheOthersLoad) {
  AudioLibRig rig;
  // Has to exist before the read, since the refusals show up as log entries and not as exceptions.
  LogCapture log;
  auto collection = AudioAssetReader::ReadPlayListCollection(test::FixtureJson("playlists.json"));
  std::vector<std::string> names;
  for (const auto& entry : collection->collection) names.push_back(entry.first);
  // The expected order is not alphabetical, so the collection must not sort its lists by name.
  EXPECT_EQ(names, (std::vector<std::string>{"Theme", "Silence"}));
  // Each list left out must be named in an error entry, so that a missing list can be traced to
  // its cause.
  for (const char* refused : {"'NoTempo' refused", "'EmptyLoop' refused", "'EmptyRandom' refused"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, refused)) << refused;

  auto theme = collection->Find("Theme");
  EXPECT_EQ(theme->bpm, 60);
  ASSERT_EQ(theme->playList.size(), 2u);
  auto* a = dynamic_cast<FMODAudioPlayable*>(theme->playList[0].get());
  // The cast gives null for another class; stopping here keeps the lines below from using a null
  // pointer.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->eventName, "A");
  EXPECT_EQ(a->duration, 1);
  auto* loop = dynamic_cast<LoopControl*>(theme->playList[1].get());
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(loop->loopList.size(), 2u);
  auto* random = dynamic_cast<RandomPlayable*>(loop->loopList[1].get());
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->randomList, (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(random->duration, 1);
  // A list with no items is still loaded; having nothing to play is not by itself a reason for
  // refusal.
  EXPECT_TRUE(collection->Find("Silence")->playList.empty());
  // Looking up a refused list gives null, the same as for a name that was never there.
  EXPECT_EQ(collection->Find("NoTempo"), nullptr);
}

}  // namespace
}  // namespace Vantorel::Audio
