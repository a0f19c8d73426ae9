#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Why a WAV file was refused.
enum class WavError {
  None = 0,
  NotRiffWave,        // no "RIFF" ... "WAVE" header
  ChunkPastEnd,       // a chunk declares more bytes than the file holds
  MissingFormat,      // no "fmt " chunk
  MissingData,        // no "data" chunk
  BadFormatChunk,     // "fmt " chunk too short for its format
  UnsupportedFormat,  // other than 8- or 16-bit integer or 32-bit float PCM
  NoChannels,
  TooManyChannels,    // more than stereo
  BadSampleRate,      // 0, or beyond what the mixer counts in
  BadBlockAlign,      // frame size disagrees with channels and bits
  PartialFrame,       // data does not hold a whole number of frames
  Unreadable,         // the file could not be read
};

// A clip, or why there is none.
struct WavResult {
  std::shared_ptr<AudioClip> clip;
  WavError error = WavError::None;
  std::string message;
  bool ok() const { return error == WavError::None; }
};

// Decodes a whole WAV file held in memory. Content files are outside input: every
// size is checked against the buffer before it is read, and anything malformed or
// unsupported is refused with an error and a message; nothing is thrown. The name
// becomes the clip's name and appears in messages.
WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& name = {});

// Reads the file whole and decodes it; the clip is named after the file's stem.
WavResult LoadWavFile(const std::filesystem::path& path);

}  // namespace engine
