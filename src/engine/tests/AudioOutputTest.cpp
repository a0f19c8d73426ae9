/*
 * Tests how audio reaches its outputs: the null output paced by a virtual or real clock, the SDL
 * device output with its block queue and thread, and the refusal of a WAV file that cannot be
 * opened. Where an engine runs, Tick() does the rendering, so dspTime() and framesRendered() are
 * read after ticks. The queue is also tested alone, with one thread pushing and another popping.
 * Tests that open a device first pick SDL's driver through the environment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioBlockQueue.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "AudioTestSupport.h"

namespace engine {
namespace {

TEST(AudioOutputTest, TheNullOutputAdvancesTheAudioClockWithTheVirtualClock) {
  using test::FramePace;
  for (const FramePace& c :
       {FramePace{"60 fps", 1.0 / 60, 1024}, FramePace{"60 fps, a block a frame", 1.0 / 60, 800},
        FramePace{"30 fps", 1.0 / 30, 256}, FramePace{"0.3 s frames", 0.3, 4096}}) {
    SCOPED_TRACE(c.name);
    auto owned = std::make_unique<VirtualClock>(c.frameSeconds);
    // The engine takes ownership on the next line, so this raw pointer is the test's way to read
    // the clock and is valid only while the engine lives.
    VirtualClock* clock = owned.get();
    Engine engine(std::move(owned));
    ASSERT_TRUE(engine.audio().SetFormat(48000, c.block));
    EXPECT_STREQ(engine.audio().output().kind(), "null");
    double stoodStill = 0.0;
    for (int frame = 1; frame <= 200; ++frame) {
      // Set before tick 100, so the time read just after that tick must still stand after tick
      // 200, while the dsp checks go on as before.
      if (frame == 100) Time::SetTimeScale(0.0f);  // the audio clock pays no heed
      engine.Tick();
      if (frame == 100) stoodStill = Time::time();
      const double dsp = AudioSystem::Current().dspTime();
      // Whole blocks, never ahead of the clock, never a block behind it.
      ASSERT_LE(dsp, clock->Now() + 1e-9) << frame;
      // At 60 fps a tick brings 800 frames. With blocks of 1024 some ticks complete no block, so
      // the audio clock may trail, but by less than the 1024 / 48000 = 0.0213 s of one block.
      ASSERT_GT(dsp, clock->Now() - static_cast<double>(c.block) / 48000) << frame;
      ASSERT_EQ(engine.audio().framesRendered() % c.block, 0);
    }
    EXPECT_EQ(Time::time(), stoodStill) << "scaled time stood still meanwhile";
    // The bound gives away one of the 200 frames and one block: for the first case 3.3167 -
    // 0.0213, about 3.295 s.
    EXPECT_GT(engine.audio().dspTime(), 199 * c.frameSeconds - static_cast<double>(c.block) / 48000);
  }
}

TEST(AudioOutputTest, ALongJumpOfTheClockMovesSourcesOnWithoutRenderingThem) {
  auto owned = std::make_unique<VirtualClock>(1.0 / 60);
  VirtualClock* clock = owned.get();
  Engine engine(std::move(owned));
  GameObject::Create("Listener")->AddComponent<AudioListener>();
  // Copies of a template whose source has its clip play as they wake.
  GameObject* musicTemplate = GameObject::CreateTemplate("Music");
  auto* looped = musicTemplate->AddComponent<AudioSource>();
  looped->SetClip(test::ConstantClip(48000 * 3, 0.5f));  // 3 s
  looped->SetLoop(true);
  engine.Tick();
  // Taken before the sources start, so that the loop position can be worked out from the frames
  // rendered since.
  const int64_t startFrame = engine.audio().framesRendered();
  auto* music = Object::Instantiate(looped);
  EXPECT_TRUE(music->isPlaying()) << "sources play on awake by default";
  EXPECT_FALSE(looped->isPlaying()) << "a template never plays";
  auto* once = GameObject::Create("Once")->AddComponent<AudioSource>();
  once->SetClip(test::ConstantClip(48000, 0.5f));
  once->Play();
  auto* later = GameObject::Create("Later")->AddComponent<AudioSource>();
  later->SetClip(test::ConstantClip(48000, 0.5f));
  // A time on the audio clock, well inside the 14400 s jump below, so the source must both start
  // and end within a single tick.
  later->PlayScheduled(7200.5);
  clock->Advance(4 * 3600.0);  // a day's worth would do as well
  engine.Tick();
  const int64_t rendered = engine.audio().framesRendered();
  EXPECT_GT(engine.audio().dspTime(), 4 * 3600.0 - 0.05);
  EXPECT_TRUE(music->isPlaying());
  // The loop wraps every 144000 frames. The formula counts one clip frame for each output frame,
  // so it holds only while the output runs at the clip's rate of 48000.
  EXPECT_EQ(music->timeSamples(), (rendered - startFrame) % (48000 * 3));
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(later->isPlaying()) << "played its second at 7200.5 s and ended";
}

TEST(AudioOutputTest, TheBlockQueueHandsFramesAcrossThreadsInOrder) {
  AudioBlockQueue queue(512);
  constexpr int kFrames = 200000;
  std::atomic<bool> done{false};
  std::vector<float> heard;
  std::thread device([&] {
    // Room for 97 stereo frames. Reads of 97 against writes of up to 300 and a capacity of 512
    // keep shifting where the chunks meet.
    std::vector<float> buffer(2 * 97);
    // The order of the two tests matters: done is set after the last push, so once it reads true,
    // an empty queue means that nothing more will come. Asked the other way round, a late push
    // could be missed.
    while (!done.load() || queue.queuedFrames() > 0) {
      int n = queue.Pop(buffer.data(), 97);
      // Only the n frames that Pop reports are kept; the rest of the buffer is silence and would
      // break the sequence.
      for (int i = 0; i < n; ++i) {
        // Left and right of a frame travel together.
        if (buffer[2 * i] != -buffer[2 * i + 1]) heard.push_back(-1.0f);
        heard.push_back(buffer[2 * i]);
      }
      std::this_thread::yield();
    }
  });
  std::vector<float> block(2 * 300);
  int sent = 0;
  while (sent < kFrames) {
    int n = std::min(300, kFrames - sent);
    for (int i = 0; i < n; ++i) {
      // Each frame carries its own index, so a lost, repeated or swapped frame shows. A float
      // holds whole numbers exactly up to 2^24, far above 199999.
      block[2 * i] = static_cast<float>(sent + i);
      block[2 * i + 1] = -static_cast<float>(sent + i);
    }
    // Push may take fewer than n frames. Counting only those taken makes the next round rebuild
    // the block from the first one refused: with 300 queued and none popped, 212 more fit and sent
    // becomes 512.
    sent += queue.Push(block.data(), n);
    std::this_thread::yield();
  }
  done = true;
  // The device thread writes heard without a lock, so it may be read only after the join.
  device.join();
  ASSERT_EQ(heard.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(heard[i], static_cast<float>(i)) << i;
  EXPECT_EQ(queue.framesPlayed(), kFrames);

  // Run dry, the device gets silence, counted.
  std::vector<float> out(8, 9.0f);
  float one[2] = {0.5f, 0.5f};
  queue.Push(one, 1);
  // One real frame is returned and the other three are written as zeros over the 9.0 fill.
  EXPECT_EQ(queue.Pop(out.data(), 4), 1);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0, 0, 0, 0, 0, 0}));
  // At least 3, not exactly 3, because the device thread may have run dry as well while it was
  // popping.
  EXPECT_GE(queue.underrunFrames(), 3);
  // Full, it takes what fits.
  std::vector<float> many(2 * 600, 0.25f);
  EXPECT_EQ(queue.Push(many.data(), 600), 512);
  EXPECT_EQ(queue.Push(many.data(), 1), 0);
}

// Points SDL at an audio driver for the length of a test.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioOutputTest, WithoutADeviceTheGameGoesOnWithTheNullOutputOnTheRealClock) {
  // Declared before the engine, so the variable is set before the device is opened and is cleared
  // only after the engine is gone.
  AudioDriver driver("no-such-driver");
  Engine engine(std::make_unique<RealClock>());
  test::LogCapture log;
  EXPECT_FALSE(engine.audio().OpenDevice());
  EXPECT_STREQ(engine.audio().output().kind(), "null");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio device"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "null output on the real clock"));
  // The audio clock follows real time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The ten-second limit turns an audio clock that stands still into a failed check below instead
  // of a hang.
  while (engine.audio().dspTime() < 0.05 && std::chrono::steady_clock::now() < until) {
    engine.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(engine.audio().dspTime(), 0.05);
}

TEST(AudioOutputTest, TheDeviceTakesRenderedBlocksOnItsOwnThread) {
  AudioDriver driver("dummy");
  Engine engine(std::make_unique<RealClock>());
  ASSERT_TRUE(engine.audio().OpenDevice()) << "SDL's dummy driver opens anywhere";
  EXPECT_STREQ(engine.audio().output().kind(), "device");
  GameObject::Create("Listener")->AddComponent<AudioListener>();
  auto* s = GameObject::Create("Tone")->AddComponent<AudioSource>();
  s->SetClip(test::ConstantClip(4800, 0.5f));
  s->SetLoop(true);
  // The downcast rests on OpenDevice() having put an SdlAudioOutput in place.
  auto& device = static_cast<SdlAudioOutput&>(engine.audio().output());
  engine.Tick();
  EXPECT_GT(engine.audio().framesRendered(), 0) << "the first frame fills the queue ahead";
  EXPECT_LE(device.queue().queuedFrames(), device.queue().capacityFrames());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device.queue().framesPlayed() < 8192 && std::chrono::steady_clock::now() < until) {
    engine.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(device.queue().framesPlayed(), 8192);
  // Rendering follows the device: what is rendered is what was played plus the queue.
  EXPECT_EQ(engine.audio().framesRendered(),
            device.queue().framesPlayed() + device.queue().queuedFrames());
  // The device reference names the output closed here, so it must not be used past this call.
  engine.audio().SetOutput(nullptr);  // closes the device, its thread with it
  EXPECT_STREQ(engine.audio().output().kind(), "null");
}

TEST(AudioOutputTest, AWavFileThatCannotBeCreatedIsRefused) {
  VirtualClock clock;
  test::TempDir dir;
  // The folder "missing" is never made, so the file cannot be opened and the constructor has to
  // throw.
  EXPECT_THROW(WavFileAudioOutput(dir.path() / "missing" / "x.wav", clock), std::runtime_error);
}

}  // namespace
}  // namespace engine
