/*
 * Checks how group volumes and mutes get from the defaults or the saved JSON file to the mixer.
 * InitializeSettings merges the two and applies them; later changes come from the manager directly
 * or from a toggle or slider bound to a group. Db reads the mixer parameter back, so a test sees
 * the level in force and not just the stored value. A file has to be written before
 * InitializeSettings, and a bound control enabled after it, since each reads its state at that
 * point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/settings/AudioMuteToggle.h"
#include "audio/settings/AudioSnapshotControl.h"
#include "audio/settings/AudioVolumeSlider.h"
#include "audio/settings/EngineAudioManager.h"
#include "AudioLibTestSupport.h"

// The libFuzzer entry point, declared by hand. It needs C linkage to match the name the fuzzer
// defines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Vantorel::Audio {
namespace {

using engine::LogLevel;
using test::AudioLibRig;
using test::LogCapture;
using Group = AudioSettings::AudioGroupData;

// 80 * log10(v) through the natural logarithm, apart from the code's log10.
float Oracle(double v) { return static_cast<float>(80.0 * std::log(v) / std::log(10.0)); }

// Stores the volume as given, without clamping, so a clamped value in a test comes from the code
// under test.
std::shared_ptr<Group> MakeGroup(std::string name, std::string bus, std::string param, float volume,
                                 bool mute = false) {
  auto g = std::make_shared<Group>();
  g->name = std::move(name);
  g->bus = std::move(bus);
  g->volumeParamName = std::move(param);
  g->volume = volume;
  g->mute = mute;
  return g;
}

// main on the master bus at 0.5, B at 1 and C at 0.25.
std::shared_ptr<AudioSettings> Defaults() {
  // Each call builds new groups, so a test may change them or compare them by pointer without
  // touching another's.
  auto s = std::make_shared<AudioSettings>();
  s->settings = {MakeGroup("main", "bus:/", "MasterVolume", 0.5f), MakeGroup("B", "bus:/Music", "MusicVolume", 1.0f),
                 MakeGroup("C", "bus:/SFX", "SFXVolume", 0.25f)};
  return s;
}

class SettingsRig : public AudioLibRig {
 public:
  // The bank list is empty because nothing is played here; only the mixer and its buses are
  // needed.
  SettingsRig() { Initialize(test::Fixture("audio_group.json"), R"({"banks":[]})"); }
  float Db(const std::string& param) {
    std::shared_ptr<engine::AudioMixer> mixer;
    EXPECT_TRUE(group->TryGetBus("bus:/", mixer));
    // Lies outside the levels expected here, so a failed read cannot pass for a real one.
    float value = 999;
    EXPECT_TRUE(mixer->GetFloat(param, value));
    return value;
  }
  void WriteFile(const std::string& text) {
    ASSERT_TRUE(engine::File::WriteAllAtomic(dataFolder() / "audioSettings", text));
  }
  EngineAudioManager* manager() { return EngineAudioManager::Instance(); }
};

TEST(SettingsTest, DecibelsFollowTheLogRule) {
  struct Case {
    float volume;
    // The rule is 80 * log10(volume), held between -80 and 0. So 0.5 gives about -24.08, 0.1 lands
    // exactly on -80, anything lower stays there, and 2 gives 0. NaN, which fails ordinary
    // comparisons, must also end at -80.
    float db;
  } cases[] = {{1.0f, 0.0f},          {0.5f, Oracle(0.5)}, {0.25f, Oracle(0.25)}, {0.1f, -80.0f},
               {0.05f, -80.0f},       {0.0f, -80.0f},      {2.0f, 0.0f},          {-1.0f, -80.0f},
               {std::nanf(""), -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(EngineAudioManager::GetVolumeDb(c.volume), c.db, 1e-4);
  }
  // Fixed numbers tie Oracle down, so a wrong formula shared with the code would not pass.
  EXPECT_NEAR(Oracle(0.5), -24.08f, 0.005f);
  EXPECT_NEAR(Oracle(0.25), -48.16f, 0.005f);
}

TEST(SettingsTest, MuteAndVolumeRules) {
  SettingsRig rig;
  EngineAudioManager* m = rig.manager();
  m->InitializeSettings(Defaults(), false);
  EXPECT_EQ(m->mainSettingsName, "main");
  const float main = Oracle(0.5), c = Oracle(0.25), off = -80.0f;
  // The rows run in order on one manager and build on each other: moving one changes what the
  // later ones should expect.
  struct Step {
    const char* name;
    std::function<void()> act;
    float main, b, c;
  } steps[] = {
      {"after initialisation", [] {}, main, 0.0f, c},
      {"main muted: every group silent", [&] { m->SetMute("main", true); }, off, off, off},
      {"C muted under a muted main", [&] { m->SetMute("C", true); }, off, off, off},
      {"main back: C stays muted by itself", [&] { m->SetMute("main", false); }, main, 0.0f, off},
      {"C back", [&] { m->SetMute("C", false); }, main, 0.0f, c},
      {"B at 1.7 is stored as 1", [&] { m->SetVolume("B", 1.7f); }, main, 0.0f, c},
      {"B at 0.05", [&] { m->SetVolume("B", 0.05f); }, main, off, c},
      {"B muted keeps its volume", [&] { m->SetMute("B", true); }, main, off, c},
      {"B's volume changed while muted stays silent", [&] { m->SetVolume("B", 1.0f); }, main, off, c},
  };
  // All three parameters are read after each step, so a change that leaks into another group shows
  // at once.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_NEAR(rig.Db("MasterVolume"), s.main, 1e-4);
    EXPECT_NEAR(rig.Db("MusicVolume"), s.b, 1e-4);
    EXPECT_NEAR(rig.Db("SFXVolume"), s.c, 1e-4);
  }
  // Volume and mute are stored apart: the mixer is at -80 while the volume set during the mute is
  // kept.
  EXPECT_EQ(m->GetVolume("B"), 1.0f);
  EXPECT_TRUE(m->GetMute("B"));
}

TEST(SettingsTest, TheFileOverridesTheDefaultsWhichFillInWhatItLacks) {
  SettingsRig rig;
  // main is above the range and B below it, B comes twice, and C is missing, so one file covers
  // clamping, repeats and filling in.
  const std::string file =
      R"({"settings":[{"name":"main","bus":"bus:/","volumeParamName":"MasterVolume","mute":false,"volume":7},)"
      R"({"name":"B","bus":"bus:/Music","volumeParamName":"MusicVolume","mute":true,"volume":-0.5},)"
      R"({"name":"B","bus":"bus:/Music","volumeParamName":"MusicVolume","mute":false,"volume":0.9}]})";
  rig.WriteFile(file);
  LogCapture log;
  auto defaults = Defaults();
  rig.manager()->InitializeSettings(defaults, false);
  const AudioSettings& s = *rig.manager()->settings;
  ASSERT_EQ(s.settings.size(), 3u);
  EXPECT_EQ(s.settings[0]->name, "main");
  EXPECT_EQ(s.settings[0]->volume, 1.0f) << "clamped";
  EXPECT_EQ(s.settings[1]->name, "B");
  EXPECT_EQ(s.settings[1]->volume, 0.0f) << "clamped";
  EXPECT_TRUE(s.settings[1]->mute) << "the first of a repeated name is kept";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'B' is listed twice"));
  // Compared by pointer: C is the very object of the defaults, not a copy of it.
  EXPECT_EQ(s.settings[2], defaults->settings[2]) << "C came from the defaults";
  EXPECT_NEAR(rig.Db("MasterVolume"), 0.0f, 1e-4);
  // B is silent twice over, by its mute and by its volume of 0.
  EXPECT_EQ(rig.Db("MusicVolume"), -80.0f);
  EXPECT_NEAR(rig.Db("SFXVolume"), Oracle(0.25), 1e-4);
  std::string after;
  ASSERT_TRUE(engine::File::ReadAll(rig.dataFolder() / "audioSettings", after));
  EXPECT_EQ(after, file) << "the game never writes the file";
}

TEST(SettingsTest, ABrokenFileLeavesTheDefaultsInPlace) {
  // The rows go from text that is not JSON, through a wrong top level, to a wrong type in a single
  // field. One bad field is enough to drop the whole file; nothing of it is merged.
  const char* files[] = {
      "not json",
      "[1, 2]",
      R"({"settings": {"name": "main"}})",
      R"({"settings": [{"name": "main", "volume": "loud"}]})",
      R"({"settings": [{"name": "main", "mute": 1}]})",
      R"({"settings": [null]})",
      "",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text);
    SettingsRig rig;
    rig.WriteFile(text);
    LogCapture log;
    auto defaults = Defaults();
    rig.manager()->InitializeSettings(defaults, false);
    // The manager uses the given object itself, so the pointers are equal.
    EXPECT_EQ(rig.manager()->settings, defaults);
    EXPECT_NEAR(rig.Db("MasterVolume"), Oracle(0.5), 1e-4);
    // A broken file may be logged, but below the level of an error.
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
  }
}

TEST(SettingsTest, OverwriteSavesTheDefaultsInTheFileForm) {
  SettingsRig rig;
  auto defaults = std::make_shared<AudioSettings>();
  // The empty bus and parameter names must be written out, not left out. Both volumes are exact in
  // binary, so their text has no rounding.
  defaults->settings = {MakeGroup("main", "bus:/", "MasterVolume", 0.5f), MakeGroup("B", "", "", 0.25f, true)};
  rig.manager()->InitializeSettings(defaults, true);
  std::string text;
  ASSERT_TRUE(engine::File::ReadAll(rig.dataFolder() / "audioSettings", text));
  // Compared as text, so the order of the keys and the absence of spaces count too.
  EXPECT_EQ(text,
            R"({"settings":[{"name":"main","bus":"bus:/","volumeParamName":"MasterVolume","mute":false,"volume":0.5},)"
            R"({"name":"B","bus":"","volumeParamName":"","mute":true,"volume":0.25}]})");
  auto back = AudioSettings::FromJson(text);
  ASSERT_EQ(back->settings.size(), 2u);
  EXPECT_EQ(back->settings[1]->name, "B");
  EXPECT_TRUE(back->settings[1]->mute);
  EXPECT_EQ(back->settings[1]->volume, 0.25f);
  // Reading and writing again gives the same text, so nothing is lost on the way.
  EXPECT_EQ(back->ToJson(), text);
}

TEST(SettingsTest, WithoutAMainGroupNothingBreaks) {
  SettingsRig rig;
  auto only = std::make_shared<AudioSettings>();
  // Neither group is on the master bus, so no main group exists and B's level depends on B alone:
  // 1 gives 0 dB.
  only->settings = {MakeGroup("B", "bus:/Music", "MusicVolume", 1.0f), MakeGroup("X", "bus:/Gone", "Nothing", 1.0f)};
  rig.manager()->InitializeSettings(only, false);
  // Asking for a group that is not there answers false.
  EXPECT_FALSE(rig.manager()->GetMute("main"));
  EXPECT_EQ(rig.Db("MusicVolume"), 0.0f) << "no main group mutes nothing";
  LogCapture log;
  rig.manager()->SetMute("nope", true);
  EXPECT_FALSE(rig.manager()->GetMute("nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "audio group 'nope' is not in the audio settings"));
}

TEST(SettingsTest, TheGroupOnTheMasterBusIsTheMainGroupWhateverItsName) {
  SettingsRig rig;
  auto s = std::make_shared<AudioSettings>();
  // Both start at full volume, so the -80 on B below can only come from muting the group on the
  // master bus.
  s->settings = {MakeGroup("master", "bus:/", "MasterVolume", 1.0f), MakeGroup("B", "bus:/Music", "MusicVolume", 1.0f)};
  rig.manager()->InitializeSettings(s, false);
  EXPECT_EQ(rig.manager()->mainSettingsName, "master");
  rig.manager()->SetMute("master", true);
  EXPECT_EQ(rig.Db("MusicVolume"), -80.0f);
}

TEST(SettingsTest, AMuteToggleShowsAndSetsItsGroup) {
  SettingsRig rig;
  rig.manager()->InitializeSettings(Defaults(), false);
  rig.manager()->SetMute("C", true);
  engine::GameObject* o = engine::GameObject::Create("Toggle");
  auto* toggle = o->AddComponent<engine::Toggle>();
  // Inactive while the component is added and its fields are set, so it first runs enabled with
  // its toggle and group known.
  o->SetActive(false);
  auto* bound = o->AddComponent<AudioMuteToggle>();
  bound->toggle = toggle;
  bound->groupName = "C";
  o->SetActive(true);
  // The toggle is the inverse of the mute: on means audible.
  EXPECT_FALSE(toggle->isOn()) << "C is muted";
  EXPECT_TRUE(rig.manager()->GetMute("C")) << "showing it wrote nothing back";
  toggle->SetIsOn(true);
  EXPECT_NEAR(rig.Db("SFXVolume"), Oracle(0.25), 1e-4);
  toggle->SetIsOn(false);
  EXPECT_EQ(rig.Db("SFXVolume"), -80.0f);
  EXPECT_NEAR(rig.Db("MusicVolume"), 0.0f, 1e-4) << "only C";
  rig.manager()->SetMute("main", true);
  // Clears C's own mute while main still silences it, so the stored flag and the level heard
  // differ.
  toggle->SetIsOn(true);
  EXPECT_EQ(rig.Db("SFXVolume"), -80.0f) << "the main group is muted";
  EXPECT_FALSE(rig.manager()->GetMute("C"));
}

TEST(SettingsTest, AVolumeSliderShowsAndSetsItsGroup) {
  SettingsRig rig;
  rig.manager()->InitializeSettings(Defaults(), false);
  engine::GameObject* o = engine::GameObject::Create("Slider");
  auto* slider = o->AddComponent<engine::Slider>();
  // Switched off for the same reason as with the toggle: the fields must be set before the
  // component is enabled.
  o->SetActive(false);
  auto* bound = o->AddComponent<AudioVolumeSlider>();
  bound->slider = slider;
  bound->groupName = "C";
  o->SetActive(true);
  // The slider shows the stored volume, not decibels.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(rig.manager()->GetVolume("C"), 0.5f);
  EXPECT_NEAR(rig.Db("SFXVolume"), Oracle(0.5), 1e-4);
}

TEST(SettingsTest, ASnapshotControlMovesTheMixWhileItsObjectLives) {
  SettingsRig rig;
  std::shared_ptr<engine::AudioMixer> mixer;
  ASSERT_TRUE(rig.group->TryGetBus("bus:/", mixer));
  engine::GameObject* o = engine::GameObject::Create("Dialog");
  o->SetActive(false);
  auto* control = o->AddComponent<AudioSnapshotControl>();
  control->onEnable = mixer->FindSnapshot("Dimmed");
  control->onDisable = mixer->FindSnapshot("Normal");
  control->onEnableTime = 0.5f;
  control->onDisableTime = 0.0f;
  o->SetActive(true);
  // Half of the 0.5 s transition from 0 to -20 dB gives about -10; the tolerance allows for whole
  // frames.
  rig.RunUntil(rig.audio().dspTime() + 0.25);
  float music = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
  EXPECT_NEAR(music, -10.0f, 0.5f) << "halfway there";
  // Now 0.75 s in, past the end of the transition, so the level is exact.
  rig.RunUntil(rig.audio().dspTime() + 0.5);
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
  EXPECT_EQ(music, -20.0f);
  // Destroying the object also disables it, which moves the mix back. That transition takes 0 s,
  // so two frames are enough.
  engine::Object::Destroy(o);
  rig.Frames(2);
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
  EXPECT_EQ(music, 0.0f);
}

TEST(SettingsTest, TheSampleFileReadsAndItsBrokenPrefixesAreRefusedCleanly) {
  const std::string text = test::Fixture("audioSettings");
  auto sample = AudioSettings::FromJson(text);
  ASSERT_EQ(sample->settings.size(), 2u);
  EXPECT_TRUE(sample->settings[1]->mute);
  // Runs from the empty text up to and including the full length.
  for (size_t n = 0; n <= text.size(); ++n) {
    std::string piece = text.substr(0, n);
    // Flips the top two bits of the middle byte, which turns an ASCII character into a byte above
    // 127: '"' (0x22) becomes 0xE2. An empty piece has no byte to change.
    if (n > 0) piece[n / 2] ^= 0xC0;
    // The result is ignored: damaged input may be refused, but no exception may escape.
    EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
  }
}

}  // namespace
}  // namespace Vantorel::Audio
