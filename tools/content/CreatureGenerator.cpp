/*
 * Generates one fixed figure as mesh data: the animation pack and the split clip in msgpack, the
 * metadata and regions in JSON. Parts is the one source of its shape, and the helpers walk its
 * parts and quads in the same order, so vertex quad * 4 + corner is the same point in positions,
 * texture coordinates, colours and triangles. A model changes the colours, and the clothes change
 * the skin swap list. Msgpack arrays state their length up front, so the slot counts in Pack and
 * SplitClip must match what is packed after them.
 */
#include "tools/content/CreatureGenerator.h"

#include <msgpack.hpp>

#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/json/JsonTextWriter.h"

namespace LnF::Content {

using engine::json::JsonValue;

namespace {

using Packer = msgpack::packer<msgpack::sbuffer>;

// A quadrilateral of the figure, corners counter-clockwise from the lower left,
// in one of the model's colours.
enum class Tone { Body, Skin, Prop, Ink };
// Four x, y pairs. Indices splits them into the triangles 0, 1, 2 and 0, 2, 3, which relies on
// this corner order.
struct Quad {
  std::array<float, 8> corners;
  Tone tone;
};
constexpr Quad Box(float x0, float y0, float x1, float y1, Tone tone) {
  return {{x0, y0, x1, y0, x1, y1, x0, y1}, tone};
}
struct Part {
  const char* name;
  std::vector<Quad> quads;
};

// A standing figure 1.8 units tall: a coat with arms and a head, one face per
// expression drawn on the head (only the one shown is opaque), and a lantern
// held at the right hand.
const std::vector<Part>& Parts() {
  // The order fixes the vertex numbers, index ranges and region ids, so a part inserted in the
  // middle shifts those of the parts after it. The 25 quads make 100 vertices. A part needs at
  // least one quad, or the count in IndexRanges turns negative.
  static const std::vector<Part> parts{
      {"Body",
       {Box(-0.42f, 0.0f, 0.42f, 1.2f, Tone::Body), Box(-0.58f, 0.35f, -0.42f, 1.1f, Tone::Body),
        Box(0.42f, 0.35f, 0.58f, 1.1f, Tone::Body), Box(-0.1f, 1.15f, 0.1f, 1.25f, Tone::Skin),
        Box(-0.27f, 1.22f, 0.27f, 1.78f, Tone::Skin), Box(-0.29f, 1.66f, 0.29f, 1.82f, Tone::Ink)}},
      {"Face-Normal",
       {Box(-0.16f, 1.52f, -0.07f, 1.59f, Tone::Ink), Box(0.07f, 1.52f, 0.16f, 1.59f, Tone::Ink),
        Box(-0.1f, 1.34f, 0.1f, 1.37f, Tone::Ink)}},
      {"Face-Smile",
       {Box(-0.16f, 1.53f, -0.07f, 1.57f, Tone::Ink), Box(0.07f, 1.53f, 0.16f, 1.57f, Tone::Ink),
        Box(-0.1f, 1.32f, 0.1f, 1.35f, Tone::Ink), Box(-0.15f, 1.35f, -0.1f, 1.39f, Tone::Ink),
        Box(0.1f, 1.35f, 0.15f, 1.39f, Tone::Ink)}},
      {"Face-Worried",
       {Box(-0.15f, 1.48f, -0.08f, 1.54f, Tone::Ink), Box(0.08f, 1.48f, 0.15f, 1.54f, Tone::Ink),
        {{-0.18f, 1.6f, -0.06f, 1.57f, -0.06f, 1.6f, -0.18f, 1.63f}, Tone::Ink},
        {{0.06f, 1.57f, 0.18f, 1.6f, 0.18f, 1.63f, 0.06f, 1.6f}, Tone::Ink}, Box(-0.06f, 1.33f, 0.06f, 1.36f, Tone::Ink)}},
      {"Face-Surprised",
       {Box(-0.17f, 1.5f, -0.06f, 1.61f, Tone::Ink), Box(0.06f, 1.5f, 0.17f, 1.61f, Tone::Ink),
        Box(-0.06f, 1.29f, 0.06f, 1.41f, Tone::Ink)}},
      {"Prop-Lantern",
       {Box(0.62f, 0.78f, 0.66f, 0.95f, Tone::Ink), Box(0.52f, 0.38f, 0.76f, 0.78f, Tone::Prop),
        Box(0.5f, 0.34f, 0.78f, 0.4f, Tone::Ink)}},
  };
  return parts;
}

// The pointers stay valid because Parts returns a static list that does not change once built.
std::vector<const Quad*> Quads() {
  std::vector<const Quad*> quads;
  for (const Part& part : Parts())
    for (const Quad& q : part.quads) quads.push_back(&q);
  return quads;
}

// A pack holds float 32 where it holds floats; msgpack-cxx would write an
// integral float as an integer, so the encoding is written here.
void PackF32(Packer& p, float v) {
  // The float 32 marker 0xca, then the bits from high to low: 1.0f is 0x3f800000 and becomes ca 3f
  // 80 00 00.
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  char b[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
               static_cast<char>(bits >> 8), static_cast<char>(bits)};
  // Appends the five bytes as they are; pack_bin_body adds no header of its own.
  p.pack_bin_body(b, 5);
}

void PackFloats(Packer& p, const std::vector<float>& v) {
  p.pack_array(static_cast<uint32_t>(v.size()));
  for (float x : v) PackF32(p, x);
}

void PackInts(Packer& p, const std::vector<int>& v) {
  p.pack_array(static_cast<uint32_t>(v.size()));
  for (int x : v) p.pack_int(x);
}

// The whole figure moves up by lift, so a clip is the same shape at different heights and its
// point count stays that of the base mesh.
std::vector<float> Points(float lift) {
  std::vector<float> points;
  for (const Quad* q : Quads())
    for (size_t i = 0; i < 8; i += 2) {
      points.push_back(q->corners[i]);
      points.push_back(q->corners[i + 1] + lift);
    }
  return points;
}

std::vector<float> Uvs() {
  std::vector<float> uvs;
  for (size_t i = 0; i < Quads().size(); ++i)
    for (float v : {0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}) uvs.push_back(v);
  return uvs;
}

// Each part's quads, then triangles of no area joining its first quad to each
// other one: they draw nothing, but make the part one connected region of the
// mesh, which is what the clothing (skin swap) lists are built from.
std::vector<int> Indices() {
  std::vector<int> indices;
  int quad = 0;
  for (const Part& part : Parts()) {
    // Within Body, quad 1 gives 4, 5, 6 and 4, 6, 7, and its joining triangle is 0, 4, 4, where
    // the repeated corner leaves no area.
    const int first = quad;
    for (size_t i = 0; i < part.quads.size(); ++i, ++quad)
      for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(quad * 4 + corner);
    for (int other = first + 1; other < quad; ++other)
      for (int point : {first * 4, other * 4, other * 4}) indices.push_back(point);
  }
  return indices;
}

// The first and last position in the triangle indices of each part's triangles.
std::vector<std::pair<int, int>> IndexRanges() {
  std::vector<std::pair<int, int>> ranges;
  int first = 0;
  for (const Part& part : Parts()) {
    const int quads = static_cast<int>(part.quads.size());
    // Has to agree with Indices: six per quad and three per joining triangle, of which there is
    // one fewer than quads. The six quads of Body give 36 + 15 = 51, so its range is 0 to 50, both
    // ends included, and Face-Normal starts at 51.
    const int count = 6 * quads + 3 * (quads - 1);
    ranges.emplace_back(first, first + count - 1);
    first += count;
  }
  return ranges;
}

// Red, green, blue and alpha per vertex, the same for the four corners of a quad. Each colour of
// the model needs exactly three entries or this throws; ink is fixed for every model. Alpha is 255
// throughout, on all the faces too.
std::vector<int> Colours(const JsonValue& model) {
  auto rgb = [&](const char* part) {
    const JsonValue* v = model.Find(part);
    if (!v || v->Size() != 3) throw std::runtime_error(std::string("a model lacks its \"") + part + "\" colour");
    return std::array<int, 3>{static_cast<int>(v->At(0).AsInt64()), static_cast<int>(v->At(1).AsInt64()),
                              static_cast<int>(v->At(2).AsInt64())};
  };
  const std::array<int, 3> body = rgb("body"), skin = rgb("skin"), prop = rgb("prop"), ink{40, 28, 24};
  std::vector<int> colours;
  for (const Quad* q : Quads()) {
    const std::array<int, 3>& c =
        q->tone == Tone::Body ? body : q->tone == Tone::Skin ? skin : q->tone == Tone::Prop ? prop : ink;
    for (int corner = 0; corner < 4; ++corner) {
      colours.insert(colours.end(), c.begin(), c.end());
      colours.push_back(255);
    }
  }
  return colours;
}

// One keyframe of a clip; the lift is added to every y coordinate.
struct Sample {
  float time;
  float lift;
};

// Writes four slots per sample, the number the callers count with. Without colours an empty array
// still takes the fourth slot.
void PackSamples(Packer& p, const std::vector<Sample>& samples, const std::vector<int>& colours) {
  for (const Sample& s : samples) {
    PackF32(p, s.time);
    PackFloats(p, Points(s.lift));
    p.pack_array(0);  // keep the texture coordinates
    if (colours.empty()) p.pack_array(0);
    else PackInts(p, colours);
  }
}

std::string Bytes(const msgpack::sbuffer& b) { return std::string(b.data(), b.size()); }

std::string Compact(const JsonValue& v) { return v.ToString(false); }

JsonValue Range(int first, int last) {
  JsonValue r = JsonValue::MakeObject();
  r.Set("startIndex", first);
  r.Set("endIndex", last);
  return r;
}

}  // namespace

// A name's position here is also the position of its range in IndexRanges; Meta and Regions index
// both with the same number.
const std::vector<std::string>& CreatureGenerator::MeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Part& part : Parts()) n.emplace_back(part.name);
    return n;
  }();
  return names;
}

std::string CreatureGenerator::Pack(const JsonValue& model) {
  const std::vector<int> colours = Colours(model);
  struct Clip {
    std::string name;
    std::vector<Sample> samples;
  };
  const std::vector<Clip> clips{{"Idle", {{0, 0}, {10, 0.02f}, {20, 0}}}, {"Talk", {{0, 0}, {5, 0.05f}}}};
  msgpack::sbuffer buf;
  Packer p(buf);
  // Five slots come before the clips: the header, the slot pairs, the indices, the points and the
  // texture coordinates. A clip then takes one for its name and four per sample: Idle 13 and Talk
  // 9, so 27 in all.
  size_t slots = 5;
  for (const auto& c : clips) slots += 1 + 4 * c.samples.size();
  p.pack_array(static_cast<uint32_t>(slots));
  std::vector<std::string> header{"version"};
  for (size_t i = 0; i < clips.size(); ++i) header.push_back("animation");
  p.pack(header);
  // For each clip, the slot where it starts and the one just past its end, counted from 0: Idle is
  // 5 to 18, Talk 18 to 27. The sum must stay the same as in the slot count above.
  std::vector<int> pairs;
  int slot = 5;
  for (const auto& c : clips) {
    pairs.push_back(slot);
    slot += 1 + 4 * static_cast<int>(c.samples.size());
    pairs.push_back(slot);
  }
  PackInts(p, pairs);
  PackInts(p, Indices());
  PackFloats(p, Points(0));
  PackFloats(p, Uvs());
  for (const auto& c : clips) {
    p.pack(c.name);
    PackSamples(p, c.samples, colours);
  }
  return Bytes(buf);
}

std::string CreatureGenerator::SplitClip(const std::string& name) {
  msgpack::sbuffer buf;
  Packer p(buf);
  const std::vector<Sample> samples{{0, 0}, {10, 0.03f}};
  // Four slots of its own and four per sample: 4 + 4 * 2 = 12.
  p.pack_array(static_cast<uint32_t>(4 + 4 * samples.size()));
  p.pack_int(0);  // a point clip
  p.pack(name);
  // Equal to the times of the first and last samples above; nothing derives them, so they change
  // together by hand.
  PackInts(p, {0, 10});
  p.pack_nil();
  // No colours are passed, so the clip is the same for every model.
  PackSamples(p, samples, {});
  return Bytes(buf);
}

std::string CreatureGenerator::Meta(const std::vector<std::string>& clothes) {
  JsonValue meta = JsonValue::MakeObject();
  JsonValue anchors = JsonValue::MakeArray();
  // The same clip names as in Pack, repeated by hand.
  for (const char* clip : {"Idle", "Talk"}) {
    JsonValue anchor = JsonValue::MakeObject();
    anchor.Set("name", clip);
    JsonValue point = JsonValue::MakeArray();
    point.Append(0.0);
    point.Append(0.0);
    anchor.Set("point", std::move(point));
    anchors.Append(std::move(anchor));
  }
  JsonValue anchorPoints = JsonValue::MakeObject();
  anchorPoints.Set("anchors", std::move(anchors));
  meta.Set("AnchorPoints", std::move(anchorPoints));
  JsonValue meshes = JsonValue::MakeObject();
  for (size_t i = 0; i < MeshNames().size(); ++i)
    meshes.Set(MeshNames()[i], Range(IndexRanges()[i].first, IndexRanges()[i].second));
  meta.Set("meshes", std::move(meshes));
  JsonValue swaps = JsonValue::MakeObject();
  for (const auto& cloth : clothes) {
    // Each cloth lists every mesh, so a swap covers the whole figure, faces and lantern included.
    JsonValue items = JsonValue::MakeArray();
    for (const auto& mesh : MeshNames()) items.Append(mesh);
    JsonValue swap = JsonValue::MakeObject();
    swap.Set("swap_items", std::move(items));
    JsonValue entry = JsonValue::MakeObject();
    entry.Set("swap", std::move(swap));
    swaps.Set(cloth, std::move(entry));
  }
  meta.Set("skinSwapList", std::move(swaps));
  return Compact(meta);
}

std::string CreatureGenerator::Regions() {
  JsonValue meshes = JsonValue::MakeObject();
  for (size_t i = 0; i < MeshNames().size(); ++i) {
    JsonValue part = Range(IndexRanges()[i].first, IndexRanges()[i].second);
    // The id is the position in Parts: Face-Smile has id 2 and the range 75 to 116.
    part.Set("id", static_cast<int>(i));
    meshes.Set(MeshNames()[i], std::move(part));
  }
  JsonValue regions = JsonValue::MakeObject();
  regions.Set("meshes", std::move(meshes));
  return Compact(regions);
}

}  // namespace LnF::Content
