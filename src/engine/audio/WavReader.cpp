/*
 * Decodes WAV bytes into an audio clip in three stages: walk the chunks to find the format and the
 * data, check the format's fields against each other, then convert the samples to floats. The
 * stages run in that order because the later ones rely on what the earlier ones established, such
 * as a frame size that is not zero. The first problem found ends the work with an error code and a
 * message and no clip. Loading from a path only reads the bytes and hands them to the same parser.
 */
#include "engine/audio/WavReader.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "engine/io/File.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the PCM and float sub-format GUIDs of an extensible format chunk.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembled from single bytes, so neither the machine's byte order nor the alignment of p matters:
// 0x44 0xAC gives 0xAC44, which is 44100. The caller must have checked that the bytes exist.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bytes outside printable ASCII become '?', since the name comes from the file and goes into an
// error message.
std::string ChunkName(const uint8_t* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(p[i]);
    s += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return s;
}

struct Format {
  uint16_t tag;
  int channels;
  uint32_t rate;
  int blockAlign;
  int bits;
};

WavResult Fail(WavError error, const std::string& name, const std::string& what) {
  WavResult r;
  r.error = error;
  r.message = (name.empty() ? std::string("WAV: ") : "WAV '" + name + "': ") + what;
  return r;
}

}  // namespace

WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& name) {
  const uint8_t* b = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    return Fail(WavError::NotRiffWave, name, "not a RIFF WAVE file");
  }
  // The size counts from byte 8 and includes the WAVE tag. Requiring at least 4 puts the end at 12
  // or beyond, so the subtraction in the chunk loop cannot wrap.
  const uint64_t riffSize = U32(b + 4);
  if (riffSize < 4) return Fail(WavError::NotRiffWave, name, "RIFF chunk is too short");
  if (riffSize > size - 8) {
    return Fail(WavError::ChunkPastEnd, name,
                "RIFF chunk declares " + std::to_string(riffSize) + " bytes but only " +
                    std::to_string(size - 8) + " follow");
  }
  // Anything after the RIFF chunk is not part of the file.
  const size_t end = static_cast<size_t>(8 + riffSize);

  std::optional<std::span<const uint8_t>> fmt;
  std::optional<std::span<const uint8_t>> data;
  size_t pos = 12;
  // The position never passes the end, which keeps this unsigned difference valid. Fewer than 8
  // leftover bytes cannot hold a chunk header and are ignored.
  while (end - pos >= 8) {
    const uint8_t* header = b + pos;
    const uint64_t chunkSize = U32(header + 4);
    const size_t left = end - pos - 8;
    if (chunkSize > left) {
      return Fail(WavError::ChunkPastEnd, name,
                  "chunk '" + ChunkName(header) + "' declares " + std::to_string(chunkSize) +
                      " bytes but only " + std::to_string(left) + " remain");
    }
    std::span<const uint8_t> body(header + 8, static_cast<size_t>(chunkSize));
    // The first chunk of each kind wins and later duplicates are skipped. Both are only remembered
    // here, so the data may come before the format.
    if (!fmt && std::memcmp(header, "fmt ", 4) == 0) fmt = body;
    if (!data && std::memcmp(header, "data", 4) == 0) data = body;
    // Chunks are padded to an even size; a missing pad after the last one is tolerated.
    const size_t advance = 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    // An odd last chunk without its pad ends the walk: with 5 bytes of data, 14 are to be skipped
    // but 13 remain.
    if (advance > end - pos) break;
    pos += advance;
  }
  if (!fmt) return Fail(WavError::MissingFormat, name, "no 'fmt ' chunk");
  if (!data) return Fail(WavError::MissingData, name, "no 'data' chunk");

  const uint8_t* f = fmt->data();
  if (fmt->size() < 16) {
    return Fail(WavError::BadFormatChunk, name,
                "'fmt ' chunk is " + std::to_string(fmt->size()) + " bytes; at least 16 needed");
  }
  // The four bytes at offset 8, the byte rate, are passed over and not checked.
  Format format{U16(f), U16(f + 2), U32(f + 4), U16(f + 12), U16(f + 14)};
  uint16_t effectiveTag = format.tag;
  if (format.tag == kFormatExtensible) {
    if (fmt->size() < 40) {
      return Fail(WavError::BadFormatChunk, name,
                  "extensible 'fmt ' chunk is " + std::to_string(fmt->size()) +
                      " bytes; at least 40 needed");
    }
    // An extensible format keeps the real tag in the first two bytes of the sub-format GUID. The
    // other 14 run from 26 to 40, hence the minimum size above. An unknown tail yields tag 0,
    // which the check below refuses.
    effectiveTag = U16(f + 24);
    if (std::memcmp(f + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) effectiveTag = 0;
  }
  const bool supported = (effectiveTag == kFormatPcm && (format.bits == 8 || format.bits == 16)) ||
                         (effectiveTag == kFormatFloat && format.bits == 32);
  if (!supported) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04X", static_cast<unsigned>(format.tag));
    return Fail(WavError::UnsupportedFormat, name,
                std::string("format ") + tag + " with " + std::to_string(format.bits) +
                    "-bit samples is not supported; only 8- or 16-bit integer or 32-bit float PCM");
  }
  if (format.channels == 0) return Fail(WavError::NoChannels, name, "the format has 0 channels");
  if (format.channels > 2) {
    return Fail(WavError::TooManyChannels, name,
                std::to_string(format.channels) + " channels; only mono and stereo are played");
  }
  // The upper limit keeps the later cast of the rate to int from going negative.
  if (format.rate == 0 ||
      format.rate > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return Fail(WavError::BadSampleRate, name,
                "sample rate " + std::to_string(format.rate) + " is out of range");
  }
  // Channels are now 1 or 2 and bits 8, 16 or 32, so this is 1 to 8 and can be divided by. Stereo
  // at 16 bits gives 4.
  const int frameBytes = format.channels * format.bits / 8;
  if (format.blockAlign != frameBytes) {
    return Fail(WavError::BadBlockAlign, name,
                "block align " + std::to_string(format.blockAlign) + " does not match " +
                    std::to_string(format.channels) + " channels of " +
                    std::to_string(format.bits) + " bits");
  }
  if (data->size() % frameBytes != 0) {
    return Fail(WavError::PartialFrame, name,
                "'data' chunk of " + std::to_string(data->size()) +
                    " bytes is not a whole number of " + std::to_string(frameBytes) +
                    "-byte frames");
  }

  const int64_t frames = static_cast<int64_t>(data->size() / frameBytes);
  std::shared_ptr<AudioClip> clip =
      AudioClip::Create(name, frames, format.channels, static_cast<int>(format.rate));
  const size_t count = static_cast<size_t>(frames) * format.channels;
  std::vector<float> values(count);
  const uint8_t* d = data->data();
  for (size_t i = 0; i < count; ++i) {
    if (format.bits == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
      // 0.992.
      values[i] = (static_cast<int>(d[i]) - 128) / 128.0f;
    } else if (format.bits == 16) {
      // 16-bit samples are signed: -32768 becomes -1 and 32767 just under 1.
      values[i] = static_cast<int16_t>(U16(d + 2 * i)) / 32768.0f;
    } else {
      values[i] = std::bit_cast<float>(U32(d + 4 * i));
    }
  }
  // SetData turns samples that are not numbers into silence.
  clip->SetData(values, 0);
  WavResult result;
  result.clip = std::move(clip);
  return result;
}

// A failed read comes back as Unreadable with the reader's own reason as the message, in the same
// form as a parse error.
WavResult LoadWavFile(const std::filesystem::path& path) {
  std::string bytes;
  std::string error;
  const std::string name = path.stem().string();
  if (!File::ReadAll(path, bytes, &error)) return Fail(WavError::Unreadable, name, error);
  return ParseWav(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           bytes.size()),
                  name);
}

}  // namespace engine
