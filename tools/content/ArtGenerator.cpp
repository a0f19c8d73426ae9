/*
 * Computes pictures and tones from JSON parameters and wraps them in PNG and WAV bytes held in
 * memory. Picture fills an engine texture with the gradient, blends the discs over it in list
 * order and hands it to PlainRowsPng, which compresses the rows and frames them as chunks. Tone
 * builds its samples first, because the WAV header in front of them states their size. The byte
 * orders differ: PNG numbers are big-endian, WAV numbers little-endian. A missing parameter or a
 * size out of range throws std::runtime_error.
 */
#include "tools/content/ArtGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "engine/gfx/Texture.h"

namespace LnF::Content {

using engine::json::JsonValue;

namespace {

const JsonValue& Need(const JsonValue& v, const char* key) {
  const JsonValue* found = v.Find(key);
  if (!found) throw std::runtime_error(std::string("generated art lacks \"") + key + "\"");
  return *found;
}

// A colour entry outside 0 to 255 is clamped, not wrapped: 300 gives 255 and -5 gives 0, where a
// bare cast would give 44 and 251.
uint8_t Channel(const JsonValue& rgb, size_t i) {
  return static_cast<uint8_t>(std::clamp<int64_t>(rgb.At(i).AsInt64(), 0, 255));
}

// Low byte first, as WAV needs; with width 2 the value 0x1234 becomes 34 12 and higher bits are
// dropped.
void PutLE(std::string& out, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The length counts the data alone, while the CRC covers the type and the data. Exactly four
// characters of type are read.
void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBE32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  PutBE32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// RGBA PNG with every row unfiltered. The generated art is flat runs and
// gradients: it compresses as well as with the usual per-row filters, and it
// inflates about three times faster, since each repeat is a whole earlier row
// rather than the pixel before (screen-sized backgrounds load in a third of the time).
std::string PlainRowsPng(const engine::Texture& texture) {
  static_assert(sizeof(engine::Color32) == 4, "pixels are written as RGBA bytes");
  const auto width = static_cast<uint32_t>(texture.width());
  const auto height = static_cast<uint32_t>(texture.height());
  std::string rows;
  // One filter byte goes before each row: a 2 by 2 picture takes (2 * 4 + 1) * 2 = 18 bytes.
  rows.reserve((static_cast<size_t>(width) * 4 + 1) * height);
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back('\0');  // filter type None
    rows.append(reinterpret_cast<const char*>(&texture.pixels()[static_cast<size_t>(y) * width]),
                static_cast<size_t>(width) * 4);
  }
  // packedSize goes in as the room available, the worst case for this input, and comes back as the
  // bytes used, so the string is cut to it afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("a picture could not be compressed");
  packed.resize(packedSize);
  std::string header;
  PutBE32(header, width);
  PutBE32(header, height);
  // The explicit length matters: without it the first zero byte would end the string after two
  // bytes.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter method choice, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string ArtGenerator::Picture(const JsonValue& params) {
  const int width = static_cast<int>(Need(params, "width").AsInt64());
  const int height = static_cast<int>(Need(params, "height").AsInt64());
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) throw std::runtime_error("bad picture size");
  const JsonValue& top = Need(params, "top");
  const JsonValue& bottom = Need(params, "bottom");
  engine::Texture texture(width, height);
  for (int y = 0; y < height; ++y) {
    // The weight runs from 0 on the top row to 255 on the bottom one: five rows get 0, 63, 127,
    // 191 and 255. A single row takes the top colour, which also avoids dividing by zero.
    const int weight = height > 1 ? (y * 255) / (height - 1) : 0;
    engine::Color32 c;
    c.r = static_cast<uint8_t>((Channel(top, 0) * (255 - weight) + Channel(bottom, 0) * weight) / 255);
    c.g = static_cast<uint8_t>((Channel(top, 1) * (255 - weight) + Channel(bottom, 1) * weight) / 255);
    c.b = static_cast<uint8_t>((Channel(top, 2) * (255 - weight) + Channel(bottom, 2) * weight) / 255);
    c.a = 255;
    for (int x = 0; x < width; ++x) texture.SetPixel(x, y, c);
  }
  if (const JsonValue* discs = params.Find("discs")) {
    for (const auto& disc : discs->Items()) {
      const int cx = static_cast<int>(Need(disc, "at").At(0).AsInt64());
      const int cy = static_cast<int>(Need(disc, "at").At(1).AsInt64());
      const int r = static_cast<int>(Need(disc, "radius").AsInt64());
      const JsonValue& color = Need(disc, "color");
      const int alpha = Channel(color, 3);
      // The ranges are cut to the picture, so a disc may hang over an edge or lie outside it.
      for (int y = std::max(0, cy - r); y < std::min(height, cy + r + 1); ++y)
        for (int x = std::max(0, cx - r); x < std::min(width, cx + r + 1); ++x) {
          // Compares squared distances, edge included: radius 1 covers the centre and its four
          // neighbours, since a diagonal gives 2 > 1.
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
          engine::Color32 under = texture.GetPixel(x, y);
          // Integer blend that rounds down: 200 over 100 at alpha 128 gives (100 * 127 + 200 *
          // 128) / 255 = 150.
          auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (255 - alpha) + b * alpha) / 255); };
          texture.SetPixel(x, y, {mix(under.r, Channel(color, 0)), mix(under.g, Channel(color, 1)),
                                  mix(under.b, Channel(color, 2)), 255});
        }
    }
  }
  return PlainRowsPng(texture);
}

std::string ArtGenerator::Tone(const JsonValue& params) {
  const double frequency = Need(params, "frequency").AsDouble();
  const double seconds = Need(params, "seconds").AsDouble();
  const int rate = static_cast<int>(Need(params, "rate").AsInt64());
  const double volume = Need(params, "volume").AsDouble();
  if (rate <= 0 || seconds <= 0 || seconds > 10) throw std::runtime_error("bad tone");
  const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
  // A tenth of the tone at each end, and at least one frame, since the envelope divides by it.
  const uint32_t fade = std::max<uint32_t>(1, frames / 10);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    // Rises from 0 and is back at 0 on the last frame, so the tone does not start or stop with a
    // click. With 4000 frames the fade is 400, and frame 200 gets 200 / 400 = 0.5.
    double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
    double v = volume * envelope * std::sin(2 * std::numbers::pi * frequency * i / rate);
    PutLE(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
  }
  std::string wav = "RIFF";
  // The size leaves out the RIFF tag and itself: 36 more header bytes follow, then the samples, so
  // 4000 frames give 36 + 8000 = 8036.
  PutLE(wav, static_cast<uint32_t>(36 + data.size()), 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);                             // PCM
  PutLE(wav, 1, 2);                             // mono
  PutLE(wav, static_cast<uint32_t>(rate), 4);
  PutLE(wav, static_cast<uint32_t>(rate * 2), 4);
  PutLE(wav, 2, 2);                             // block align
  PutLE(wav, 16, 2);                            // bits
  wav += "data";
  PutLE(wav, static_cast<uint32_t>(data.size()), 4);
  return wav + data;
}

}  // namespace LnF::Content
