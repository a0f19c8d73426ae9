/*
 * Plays small, hand-made clips through an audio engine and compares the rendered output with
 * values worked out per frame. Where a test listens to the result, it sets up sources on an
 * AudioRig, advances it with RunUntil, and calls Finish last to get the left and right channels as
 * plain float vectors. Times in seconds become frame indices by multiplying by 48000 and rounding.
 * Clip levels are mostly fractions a float holds exactly, so exact comparison works; gains
 * computed from decibels are mostly compared with a tolerance. The last two tests check mixer
 * parameters, construction and lifetime without rendering.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "AudioTestSupport.h"

namespace engine {
namespace {

using test::AudioRig;
using test::ClipOf;
using test::ConstantClip;

// The first frame that is not silent, or -1.
int64_t FirstSound(const std::vector<float>& v, int64_t from = 0) {
  // The comparison is exact, so even a tiny residue counts as sound. A start beyond the end
  // returns -1, which lets callers use -1 to mean silence from a given frame to the end.
  for (size_t i = static_cast<size_t>(from); i < v.size(); ++i) {
    if (v[i] != 0.0f) return static_cast<int64_t>(i);
  }
  return -1;
}

// A ramp whose every frame differs, so a skipped or repeated frame shows.
std::vector<float> Ramp(int n) {
  // Dividing by 1024 keeps each value exact in a float, and starting at 1/1024 instead of 0 makes
  // frame 0 visible to FirstSound. Long ramps pass 1.0: frame 1999 holds 1.953125.
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = (i + 1) / 1024.0f;
  return v;
}

// The same start is tried with different tick lengths and block sizes. The result must depend only
// on the scheduled time, even when one tick spans many blocks, as 0.2 s (9600 frames) does with
// blocks of 256.
TEST(AudioMixTest, ScheduledStartLandsOnItsFrameWhateverTheFrameRate) {
  using test::FramePace;
  for (const FramePace& c :
       {FramePace{"60 fps", 1.0 / 60, 1024}, FramePace{"24 fps", 1.0 / 24, 1024},
        FramePace{"7 fps", 1.0 / 7, 512}, FramePace{"5 fps, small blocks", 0.2, 256}}) {
    SCOPED_TRACE(c.name);
    AudioRig rig(c.frameSeconds, 48000, c.block);
    AudioSource* s = rig.Source(ConstantClip(100, 0.5f));
    rig.engine().Tick();
    // Off every block and frame boundary.
    const double at = 0.3 + 7.0 / 48000;
    // The start is frame 14407, which lies 71 frames into its block for block sizes 1024, 512 and
    // 256 alike.
    s->PlayScheduled(at);
    EXPECT_TRUE(s->isPlaying()) << "a scheduled source counts as playing";
    rig.RunUntil(0.5);
    auto mix = rig.Finish();
    const int64_t expected = std::llround(at * 48000);
    EXPECT_EQ(FirstSound(mix.left), expected);
    // The loop and the check after it index the vector directly, so a mix that is too short must
    // end the test here.
    ASSERT_GT(mix.left.size(), static_cast<size_t>(expected + 101));
    for (int64_t i = expected; i < expected + 100; ++i) ASSERT_EQ(mix.left[i], 0.5f) << i;
    EXPECT_EQ(mix.left[expected + 100], 0.0f);
    EXPECT_EQ(mix.right, mix.left) << "a mono clip sounds alike on both sides";
  }
}

// The clips have different levels so that each kind of bad join shows: a gap would read 0, an
// overlap the sum 0.75, and an early or late switch the wrong level. The first clip lasts 30000
// frames, or 0.625 s, and the second start is computed from the same base time, not from the clock
// at the time of the call.
TEST(AudioMixTest, ItemsScheduledEndToEndJoinWithoutGapOrOverlap) {
  AudioRig rig;
  auto a = ConstantClip(30000, 0.25f);
  auto b = ConstantClip(20000, 0.5f);
  AudioSource* first = rig.Source(a, "A");
  AudioSource* second = rig.Source(b, "B");
  rig.engine().Tick();
  const double start = rig.audio().dspTime() + 0.1;
  first->PlayScheduled(start);
  rig.engine().Tick();
  // The second is scheduled frames later, as a play list does while the first plays.
  second->PlayScheduled(start + a->length());
  rig.RunUntil(start + a->length() + b->length() + 0.1);
  auto mix = rig.Finish();
  const int64_t from = std::llround(start * 48000);
  EXPECT_EQ(FirstSound(mix.left), from);
  for (int64_t i = from; i < from + 30000; ++i) ASSERT_EQ(mix.left[i], 0.25f) << i;
  for (int64_t i = from + 30000; i < from + 50000; ++i) ASSERT_EQ(mix.left[i], 0.5f) << i;
  // The run goes on 0.1 s past the second clip, so this also covers the tail after it.
  EXPECT_EQ(FirstSound(mix.left, from + 50000), -1);
}

TEST(AudioMixTest, AStartStoppedBeforeItsTimeNeverSounds) {
  AudioRig rig;
  AudioSource* s = rig.Source(ConstantClip(4800, 1.0f));
  s->PlayScheduled(0.2);
  rig.RunUntil(0.1);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  rig.RunUntil(0.5);
  auto mix = rig.Finish();
  // The mix must reach well past frame 9600, where the start was due; otherwise silence would
  // prove nothing.
  EXPECT_GT(mix.left.size(), 0.4 * 48000);
  EXPECT_EQ(FirstSound(mix.left), -1);
}

TEST(AudioMixTest, AStartAlreadyPastStartsWithTheNextBlock) {
  AudioRig rig;
  AudioSource* s = rig.Source(ConstantClip(10, 1.0f));
  rig.RunUntil(0.2);
  // Read before the call, this is the first frame not yet rendered, and so the earliest one the
  // late start can reach.
  const int64_t next = rig.audio().framesRendered();
  // The requested time is 2400 frames back, far longer than the 10-frame clip. Sound at the next
  // block therefore shows that a late start plays from the clip's beginning and does not skip the
  // part it missed.
  s->PlayScheduled(rig.audio().dspTime() - 0.05);
  rig.RunUntil(0.3);
  auto mix = rig.Finish();
  EXPECT_EQ(FirstSound(mix.left), next);
  EXPECT_EQ(next % 1024, 0);
}

// With 1000 clip frames against blocks of 1024, the wrap falls inside a block and at a different
// place each time round.
TEST(AudioMixTest, ALoopPlaysWithoutAGap) {
  AudioRig rig;
  const std::vector<float> ramp = Ramp(1000);  // not a multiple of the block
  AudioSource* s = rig.Source(ClipOf(ramp));
  s->SetLoop(true);
  s->Play();
  rig.RunUntil(0.2);
  EXPECT_TRUE(s->isPlaying());
  auto mix = rig.Finish();
  const int64_t from = FirstSound(mix.left);
  ASSERT_GE(from, 0);
  ASSERT_GT(mix.left.size(), static_cast<size_t>(from + 5000));
  for (int64_t i = from; i < static_cast<int64_t>(mix.left.size()); ++i) {
    // The ramp begins with a nonzero value, so from is clip frame 0 and from + 1000 must hold
    // ramp[0] again. A lost or doubled frame at the wrap would shift everything after it.
    ASSERT_EQ(mix.left[i], ramp[(i - from) % 1000]) << i;
  }
}

TEST(AudioMixTest, AStartOffsetSkipsThatManyFrames) {
  const std::vector<float> ramp = Ramp(2000);
  struct Case {
    const char* name;
    bool bySeconds;
    int64_t skip;
  };
  // Both ways of setting the position are covered: 777 frames directly, and 480 / 48000 s, which
  // must come out as exactly 480 frames.
  for (const Case& c : {Case{"by frames", false, 777}, Case{"by seconds", true, 480}}) {
    SCOPED_TRACE(c.name);
    AudioRig rig;
    AudioSource* s = rig.Source(ClipOf(ramp));
    if (c.bySeconds) {
      s->SetTime(480.0 / 48000);
    } else {
      s->SetTimeSamples(c.skip);
    }
    EXPECT_EQ(s->timeSamples(), c.skip);
    s->PlayScheduled(0.05);
    rig.RunUntil(0.2);
    auto mix = rig.Finish();
    const int64_t from = std::llround(0.05 * 48000);
    EXPECT_EQ(FirstSound(mix.left), from);
    // Output frame from + i carries clip frame skip + i. With 777 skipped, 1223 frames remain, and
    // the position set beforehand must survive the call to PlayScheduled.
    for (int64_t i = 0; i < 2000 - c.skip; ++i) ASSERT_EQ(mix.left[from + i], ramp[c.skip + i]) << i;
    EXPECT_EQ(mix.left[from + 2000 - c.skip], 0.0f) << "the clip ends as far early as it skipped";
  }
}

// The clip is checked once midway, at 30 of its 50 ms, and once after its end, where the position
// must be back at 0 and not left at the last frame.
TEST(AudioMixTest, AOneShotStopsAtItsEndAndRewinds) {
  AudioRig rig;
  AudioSource* s = rig.Source(ConstantClip(2400, 1.0f));  // 50 ms
  s->Play();
  rig.RunUntil(0.03);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GT(s->time(), 0.0);
  rig.RunUntil(0.1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
}

TEST(AudioMixTest, ClipsOfOtherRatesAndStereoMixAtTheOutputRate) {
  AudioRig rig;
  // 24 kHz: each clip frame lasts two output frames, the second halfway to the next.
  AudioSource* slow = rig.Source(ClipOf({0.0f, 0.5f, 1.0f, 0.5f}, 24000));
  auto stereo = AudioClip::Create("stereo", 3, 2, 48000);
  // Samples are interleaved, left then right. The opposite signs make swapped or blended channels
  // show.
  stereo->SetData(std::vector<float>{0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f}, 0);
  AudioSource* wide = rig.Source(stereo);
  slow->PlayScheduled(0.1);
  wide->PlayScheduled(0.2);
  rig.RunUntil(0.3);
  auto mix = rig.Finish();
  const int64_t a = std::llround(0.1 * 48000);
  std::vector<float> got(mix.left.begin() + a, mix.left.begin() + a + 9);
  // The clip's last frame has no next frame to lead towards, so 0.5 is held for both of its output
  // frames before silence. The clip also starts with 0, so the start is taken from the scheduled
  // time and not from FirstSound.
  EXPECT_EQ(got, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f, 0.0f}));
  const int64_t b = std::llround(0.2 * 48000);
  EXPECT_EQ(std::vector<float>(mix.left.begin() + b, mix.left.begin() + b + 4),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 0.0f}));
  EXPECT_EQ(std::vector<float>(mix.right.begin() + b, mix.right.begin() + b + 4),
            (std::vector<float>{-0.25f, -0.5f, -0.75f, 0.0f}));
}

TEST(AudioMixTest, PitchChangesTheSpeed) {
  AudioRig rig;
  AudioSource* s = rig.Source(ClipOf(Ramp(4000)));
  s->SetPitch(2.0f);
  s->Play();
  rig.engine().Tick();
  rig.RunUntil(0.2);
  auto mix = rig.Finish();
  const int64_t from = FirstSound(mix.left);
  // At pitch 2 each output frame moves two clip frames on, so output frame 3 holds clip frame 6,
  // or 7/1024, and the 4000 frames are used up after 2000.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(mix.left[from + i], Ramp(4000)[2 * i]) << i;
  EXPECT_EQ(mix.left[from + 2000], 0.0f);
}

TEST(AudioMixTest, VolumeChangesTakeEffectAtBlockBoundaries) {
  AudioRig rig(1.0 / 60, 48000, 1024);
  AudioSource* s = rig.Source(ConstantClip(48000, 1.0f));
  s->Play();
  std::vector<float> set = {1.0f, 0.5f, 0.25f, 0.0f, 0.75f};
  for (float v : set) {
    s->SetVolume(v);
    // At least 3000 frames pass per setting, more than two blocks, so each level fills at least
    // one whole block and cannot be missed below.
    const int64_t until = rig.audio().framesRendered() + 3000;
    while (rig.audio().framesRendered() < until) rig.engine().Tick();
  }
  auto mix = rig.Finish();
  // Each block holds one level; the level changes only from one block to the next.
  std::vector<float> levels;
  for (size_t b = 0; b + 1024 <= mix.left.size() && b < 48000; b += 1024) {
    for (size_t i = b; i < b + 1024; ++i) ASSERT_EQ(mix.left[i], mix.left[b]) << i;
    // Equal neighbours are merged, so the list must match the settings exactly. An intermediate
    // level from smoothing would appear as an extra entry.
    if (levels.empty() || levels.back() != mix.left[b]) levels.push_back(mix.left[b]);
  }
  EXPECT_EQ(levels, set);
}

TEST(AudioMixTest, MutedAndUnheardSourcesPlayOnSilently) {
  test::LogCapture log;
  AudioRig rig;
  AudioSource* muted = rig.Source(ConstantClip(48000, 1.0f));
  muted->SetMute(true);
  muted->Play();
  rig.RunUntil(0.1);
  EXPECT_GT(muted->time(), 0.05) << "a muted source keeps its place";
  // Unmuting and removing the listener happen with no run in between. From here the missing
  // listener, not the mute, has to keep the mix silent.
  muted->SetMute(false);
  Object::Destroy(Object::FindObjectOfType<AudioListener>());
  rig.RunUntil(0.2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio listener"));
  auto mix = rig.Finish();
  EXPECT_EQ(FirstSound(mix.left), -1);
}

TEST(AudioMixTest, PauseHoldsThePlaceAndDisablingStops) {
  AudioRig rig;
  AudioSource* s = rig.Source(ConstantClip(48000, 1.0f));
  s->Play();
  rig.RunUntil(0.1);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  const int64_t held = s->timeSamples();
  rig.RunUntil(0.2);
  EXPECT_EQ(s->timeSamples(), held);
  s->UnPause();
  rig.RunUntil(0.3);
  EXPECT_GT(s->timeSamples(), held);
  // Unlike Pause, deactivating the object gives up the place: the position returns to 0, and a
  // later Play is refused with a warning.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  test::LogCapture log;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is disabled and cannot play"));
}

// Volume is held to the range 0 to 1 and a NaN volume becomes 0, whereas a NaN pitch falls back to
// normal speed, 1. Positions outside the clip and a NaN start time are refused with an error and
// leave the source as it was.
TEST(AudioMixTest, BadSettingsAreRefusedOrHeldInRange) {
  AudioRig rig;
  test::LogCapture log;
  AudioSource* s = rig.Source(ConstantClip(480, 1.0f));
  s->SetVolume(std::nanf(""));
  EXPECT_EQ(s->volume(), 0.0f);
  s->SetVolume(7.0f);
  EXPECT_EQ(s->volume(), 1.0f);
  s->SetPitch(std::nanf(""));
  EXPECT_EQ(s->pitch(), 1.0f);
  s->SetTime(1.0);  // the clip lasts 10 ms
  s->SetTime(-0.001);
  EXPECT_EQ(s->time(), 0.0);
  s->PlayScheduled(std::nan(""));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "lies outside clip 'clip'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a number"));
  rig.Source(nullptr, "Empty")->Play();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Empty' has no clip"));
}

// ---- Buses

TEST(AudioMixTest, BusGainFollowsItsDecibelParameter) {
  struct Case {
    float db;
    double gain;  // 10^(dB/20), and 0 at -80 and below
  };
  // For example, -6 dB gives about 0.501 and 6 dB about 1.995. NaN and both infinities must give
  // silence, so a bad value never reaches the output.
  const Case cases[] = {{0.0f, 1.0},
                        {-6.0f, std::pow(10.0, -6.0 / 20)},
                        {-24.08f, std::pow(10.0, -24.08 / 20)},
                        {6.0f, std::pow(10.0, 6.0 / 20)},
                        {-80.0f, 0.0},
                        {-120.0f, 0.0},
                        {std::nanf(""), 0.0},
                        {INFINITY, 0.0},
                        {-INFINITY, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    AudioRig rig;
    auto mixer = AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    mixer->ExposeVolume("MusicVolume", *music);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.db));
    AudioSource* s = rig.Source(ConstantClip(4800, 0.125f));
    s->SetOutputAudioMixerGroup(music);
    s->PlayScheduled(0.05);
    rig.RunUntil(0.2);
    auto mix = rig.Finish();
    const int64_t at = std::llround(0.05 * 48000);
    EXPECT_NEAR(mix.left[at + 100], 0.125 * c.gain, 1e-6);
    // The tolerance above is not enough for silence: at -120 dB a plain conversion would leave
    // 0.125 * 0.000001, which passes as near 0. Only an exact 0 passes here.
    if (c.gain == 0.0) EXPECT_EQ(FirstSound(mix.left), -1);
  }
}

TEST(AudioMixTest, AGroupIsScaledByTheGroupsAboveIt) {
  AudioRig rig;
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  auto stems = mixer->AddGroup("Stems", music.get());
  mixer->ExposeVolume("MasterVolume", *mixer->masterGroup());
  mixer->ExposeVolume("MusicVolume", *music);
  // Decibels add along the chain: -6 for the master, -14 for Music and 0 for Stems make -20 dB, a
  // gain of 0.1.
  mixer->SetFloat("MasterVolume", -6.0f);
  mixer->SetFloat("MusicVolume", -14.0f);
  AudioSource* s = rig.Source(ConstantClip(4800, 1.0f));
  s->SetOutputAudioMixerGroup(stems);
  s->PlayScheduled(0.05);
  rig.RunUntil(0.1);
  // The master at -80 silences everything below it.
  mixer->SetFloat("MasterVolume", -80.0f);
  rig.RunUntil(0.2);
  auto mix = rig.Finish();
  EXPECT_NEAR(mix.left[std::llround(0.05 * 48000)], std::pow(10.0, -20.0 / 20), 1e-6);
  // The extra 1024 frames allow for a block mixed before the change. The clip runs from frame 2400
  // to 7200, so it would still be sounding from 5824 on if the master did not silence it.
  EXPECT_EQ(FirstSound(mix.left, std::llround(0.1 * 48000) + 1024), -1);
}

TEST(AudioMixTest, ASnapshotTransitionReachesItsValuesAtItsTime) {
  AudioRig rig;
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  auto normal = mixer->AddSnapshot("Normal");
  auto quiet = mixer->AddSnapshot("Quiet");
  quiet->SetVolume(*music, -20.0f);
  // A looped one-frame clip of 1.0 gives a steady signal, so each output frame is simply the gain
  // of the bus.
  AudioSource* s = rig.Source(ConstantClip(1, 1.0f));
  s->SetLoop(true);
  s->SetOutputAudioMixerGroup(music);
  s->Play();
  rig.RunUntil(0.1);
  const double start = rig.audio().dspTime();
  mixer->FindSnapshot("Quiet")->TransitionTo(0.5f);
  rig.RunUntil(start + 0.8);
  normal->TransitionTo(0.0f);
  const double back = rig.audio().dspTime();
  rig.RunUntil(back + 0.1);
  auto mix = rig.Finish();
  // Levels move linearly in dB, block by block, from the block the call precedes.
  const int64_t startFrame = std::llround(start * 48000);
  const int64_t backFrame = std::llround(back * 48000);
  const int64_t first = FirstSound(mix.left);
  ASSERT_EQ(first % 1024, 0) << "a source played at once starts on a block";
  for (int64_t b = first; b + 1024 <= static_cast<int64_t>(mix.left.size()); b += 1024) {
    double db = 0.0;
    if (b >= startFrame && b < backFrame) {
      // The transition takes 24000 frames. A block that begins 12288 frames in has f = 0.512, so
      // -10.24 dB or a gain of about 0.308; the limit of 1 holds the level at -20 dB until the
      // switch back.
      const double f = std::min(1.0, (b - startFrame) / (0.5 * 48000));
      db = -20.0 * f;
    }
    ASSERT_NEAR(mix.left[b], std::pow(10.0, db / 20), 1e-5) << "block at " << b;
    ASSERT_EQ(mix.left[b + 1023], mix.left[b]);
  }
  // At its time exactly the snapshot's value, not an approach to it.
  const int64_t reached = startFrame + ((24000 + 1023) / 1024) * 1024;
  EXPECT_EQ(mix.left[reached], Decibels::ToGain(-20.0f));
  EXPECT_GT(mix.left[reached - 1024], mix.left[reached]);
}

TEST(AudioMixTest, ASetParameterHoldsAgainstSnapshotsUntilCleared) {
  Engine engine;
  auto mixer = AudioMixer::Create("Main");
  auto sfx = mixer->AddGroup("Sfx");
  mixer->ExposeVolume("SfxVolume", *sfx);
  mixer->AddSnapshot("Normal");
  auto muffled = mixer->AddSnapshot("Muffled");
  muffled->SetVolume(*sfx, -30.0f);
  // Starts at a value other than the expected 0, so the check shows that GetFloat really wrote its
  // result.
  float value = 1.0f;
  ASSERT_TRUE(mixer->GetFloat("SfxVolume", value));
  EXPECT_EQ(value, 0.0f);
  mixer->SetFloat("SfxVolume", -24.08f);
  muffled->TransitionTo(0.0f);
  mixer->GetFloat("SfxVolume", value);
  EXPECT_EQ(value, -24.08f);
  // Clearing hands the volume to the snapshot now in force, so the value becomes Muffled's -30,
  // not the level from before SetFloat.
  ASSERT_TRUE(mixer->ClearFloat("SfxVolume"));
  mixer->GetFloat("SfxVolume", value);
  EXPECT_EQ(value, -30.0f);
  mixer->SetFloat("SfxVolume", 55.0f);
  mixer->GetFloat("SfxVolume", value);
  EXPECT_EQ(value, 20.0f) << "held at the top of the fader";
  EXPECT_FALSE(mixer->SetFloat("Nothing", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("Nothing", value));
  EXPECT_FALSE(mixer->ClearFloat("Nothing"));
}

TEST(AudioMixTest, MixerBuildErrorsAreRefused) {
  auto mixer = AudioMixer::Create("Main");
  auto other = AudioMixer::Create("Other");
  auto music = mixer->AddGroup("Music");
  EXPECT_THROW(mixer->AddGroup("Music"), std::invalid_argument);
  // The name is unused, so the refusal can only come from the parent belonging to another mixer.
  EXPECT_THROW(mixer->AddGroup("X", other->masterGroup().get()), std::invalid_argument);
  mixer->ExposeVolume("MusicVolume", *music);
  EXPECT_THROW(mixer->ExposeVolume("MusicVolume", *mixer->masterGroup()), std::invalid_argument);
  // The parameter name is new, but Music already has one: a group can be exposed only once.
  EXPECT_THROW(mixer->ExposeVolume("Again", *music), std::invalid_argument);
  EXPECT_THROW(mixer->ExposeVolume("Foreign", *other->masterGroup()), std::invalid_argument);
  mixer->AddSnapshot("Normal");
  EXPECT_THROW(mixer->AddSnapshot("Normal"), std::invalid_argument);
  EXPECT_EQ(mixer->FindGroup("Music"), music);
  EXPECT_EQ(mixer->FindGroup("None"), nullptr);
  EXPECT_EQ(mixer->FindSnapshot("None"), nullptr);
  // A group held by a source keeps its mixer alive.
  std::weak_ptr<AudioMixer> weak = mixer;
  // Drops the test's own reference to the mixer, leaving the group as its owner. Once the group
  // goes too, the mixer must expire, which shows that mixer and groups do not keep each other
  // alive in a cycle.
  mixer.reset();
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(music->audioMixer()->name(), "Main");
  music.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace engine
