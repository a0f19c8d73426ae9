#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/File.h"
#include "engine/time/VirtualClock.h"
#include "TestSupport.h"

namespace engine::test {

// The bytes of a WAV file, written field by field so a test can break any of them.
struct WavBytes {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
  std::vector<uint8_t> data;
  int64_t declaredData = -1;  // -1: the data's size
  int64_t declaredRiff = -1;  // -1: the true size
  bool formatChunk = true;
  bool dataChunk = true;
  std::vector<uint8_t> extraFormat;  // appended to the 16-byte format body
  std::vector<uint8_t> before;       // whole chunks before "fmt "

  static void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
  }
  static void Tag(std::vector<uint8_t>& o, const char* t) { o.insert(o.end(), t, t + 4); }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> body;
    Tag(body, "WAVE");
    body.insert(body.end(), before.begin(), before.end());
    if (formatChunk) {
      Tag(body, "fmt ");
      Put32(body, static_cast<uint32_t>(16 + extraFormat.size()));
      const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
      Put16(body, tag);
      Put16(body, channels);
      Put32(body, rate);
      Put32(body, rate * static_cast<uint32_t>(align));
      Put16(body, static_cast<uint32_t>(align));
      Put16(body, bits);
      body.insert(body.end(), extraFormat.begin(), extraFormat.end());
    }
    if (dataChunk) {
      Tag(body, "data");
      Put32(body, static_cast<uint32_t>(declaredData >= 0 ? declaredData : data.size()));
      body.insert(body.end(), data.begin(), data.end());
    }
    std::vector<uint8_t> file;
    Tag(file, "RIFF");
    Put32(file, static_cast<uint32_t>(declaredRiff >= 0 ? declaredRiff : body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }
};

// A WAV decoded by SDL2's loader, the outside reader the tests check against.
struct SdlWav {
  SDL_AudioSpec spec{};
  std::vector<uint8_t> bytes;
  std::string error;

  static SdlWav Load(const void* data, size_t size) {
    SdlWav w;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!SDL_LoadWAV_RW(rw, 1, &w.spec, &buffer, &length)) {
      w.error = SDL_GetError();
      return w;
    }
    w.bytes.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return w;
  }
  static SdlWav LoadFile(const std::filesystem::path& path) {
    std::string content;
    File::ReadAll(path, content);
    return Load(content.data(), content.size());
  }
  // The frames of a 32-bit float file, interleaved.
  std::vector<float> Floats() const {
    std::vector<float> f(bytes.size() / 4);
    std::memcpy(f.data(), bytes.data(), f.size() * 4);
    return f;
  }
};

// A frame time and a block size to run the mix at, for tables of cases.
struct FramePace {
  const char* name;
  double frameSeconds;
  int block;
};

// An engine on a virtual clock whose mix is recorded into a WAV file, with a listener.
class AudioRig {
 public:
  explicit AudioRig(double frameSeconds = 1.0 / 60.0, int rate = 48000, int block = 1024)
      : engine_(MakeClock(frameSeconds)) {
    EXPECT_TRUE(engine_.audio().SetFormat(rate, block));
    path_ = dir_.path() / "mix.wav";
    engine_.audio().SetOutput(std::make_unique<WavFileAudioOutput>(path_, engine_.clock()));
    GameObject::Create("Listener")->AddComponent<AudioListener>();
  }

  Engine& engine() { return engine_; }
  AudioSystem& audio() { return engine_.audio(); }
  VirtualClock& clock() { return *clock_; }
  int rate() { return engine_.audio().outputRate(); }

  AudioSource* Source(std::shared_ptr<AudioClip> clip, const std::string& name = "Source") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(std::move(clip));
    return s;
  }
  // Frames until the audio clock has reached at least that many seconds.
  void RunUntil(double seconds) {
    while (audio().dspTime() < seconds) engine_.Tick();
  }
  // Closes the file and reads it back: left and right channels.
  struct Mix {
    std::vector<float> left, right;
  };
  Mix Finish() {
    engine_.audio().SetOutput(nullptr);
    SdlWav wav = SdlWav::LoadFile(path_);
    EXPECT_EQ(wav.error, "");
    EXPECT_EQ(wav.spec.format, AUDIO_F32LSB);
    EXPECT_EQ(wav.spec.channels, 2);
    EXPECT_EQ(wav.spec.freq, rate());
    Mix m;
    std::vector<float> f = wav.Floats();
    for (size_t i = 0; i + 1 < f.size(); i += 2) {
      m.left.push_back(f[i]);
      m.right.push_back(f[i + 1]);
    }
    return m;
  }

 private:
  std::unique_ptr<Clock> MakeClock(double frameSeconds) {
    auto clock = std::make_unique<VirtualClock>(frameSeconds);
    clock_ = clock.get();
    return clock;
  }

  TempDir dir_;
  VirtualClock* clock_ = nullptr;
  Engine engine_;
  std::filesystem::path path_;
};

// A mono clip of the values given.
inline std::shared_ptr<AudioClip> ClipOf(const std::vector<float>& values, int rate = 48000,
                                         const std::string& name = "clip") {
  auto clip = AudioClip::Create(name, static_cast<int64_t>(values.size()), 1, rate);
  clip->SetData(values, 0);
  return clip;
}

// A mono clip holding one value throughout.
inline std::shared_ptr<AudioClip> ConstantClip(int64_t frames, float value, int rate = 48000) {
  return ClipOf(std::vector<float>(static_cast<size_t>(frames), value), rate);
}

}  // namespace engine::test
