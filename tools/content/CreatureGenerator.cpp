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

struct Quad {
  float x0, y0, x1, y1;
};
// Body, Face-Normal, Face-Smile, Prop-Lantern.
constexpr std::array<Quad, 4> Quads{{{-0.5f, 0.0f, 0.5f, 1.5f},
                                     {-0.25f, 1.1f, 0.25f, 1.4f},
                                     {-0.25f, 1.1f, 0.25f, 1.4f},
                                     {0.5f, 0.3f, 0.8f, 0.7f}}};

// A pack holds float 32 where it holds floats; msgpack-cxx would write an
// integral float as an integer, so the encoding is written here.
void PackF32(Packer& p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  char b[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
               static_cast<char>(bits >> 8), static_cast<char>(bits)};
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

std::vector<float> Points(float lift) {
  std::vector<float> points;
  for (const Quad& q : Quads)
    for (auto [x, y] : {std::pair{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}}) {
      points.push_back(x);
      points.push_back(y + lift);
    }
  return points;
}

std::vector<float> Uvs() {
  std::vector<float> uvs;
  for (size_t i = 0; i < Quads.size(); ++i)
    for (float v : {0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}) uvs.push_back(v);
  return uvs;
}

std::vector<int> Indices() {
  std::vector<int> indices;
  for (int q = 0; q < static_cast<int>(Quads.size()); ++q)
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + i);
  return indices;
}

std::vector<int> Colours(const JsonValue& model) {
  std::vector<int> colours;
  const char* parts[] = {"body", "skin", "skin", "prop"};
  for (const char* part : parts) {
    const JsonValue* rgb = model.Find(part);
    if (!rgb || rgb->Size() != 3) throw std::runtime_error(std::string("a model lacks its \"") + part + "\" colour");
    for (int corner = 0; corner < 4; ++corner) {
      for (size_t c = 0; c < 3; ++c) colours.push_back(static_cast<int>(rgb->At(c).AsInt64()));
      colours.push_back(255);
    }
  }
  return colours;
}

struct Sample {
  float time;
  float lift;
};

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

const std::vector<std::string>& CreatureGenerator::MeshNames() {
  static const std::vector<std::string> names{"Body", "Face-Normal", "Face-Smile", "Prop-Lantern"};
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
  size_t slots = 5;
  for (const auto& c : clips) slots += 1 + 4 * c.samples.size();
  p.pack_array(static_cast<uint32_t>(slots));
  std::vector<std::string> header{"version"};
  for (size_t i = 0; i < clips.size(); ++i) header.push_back("animation");
  p.pack(header);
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
  p.pack_array(static_cast<uint32_t>(4 + 4 * samples.size()));
  p.pack_int(0);  // a point clip
  p.pack(name);
  PackInts(p, {0, 10});
  p.pack_nil();
  PackSamples(p, samples, {});
  return Bytes(buf);
}

std::string CreatureGenerator::Meta(const std::vector<std::string>& clothes) {
  JsonValue meta = JsonValue::MakeObject();
  JsonValue anchors = JsonValue::MakeArray();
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
    meshes.Set(MeshNames()[i], Range(static_cast<int>(i) * 6, static_cast<int>(i) * 6 + 5));
  meta.Set("meshes", std::move(meshes));
  JsonValue swaps = JsonValue::MakeObject();
  for (const auto& cloth : clothes) {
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
    JsonValue part = Range(static_cast<int>(i) * 6, static_cast<int>(i) * 6 + 5);
    part.Set("id", static_cast<int>(i));
    meshes.Set(MeshNames()[i], std::move(part));
  }
  JsonValue regions = JsonValue::MakeObject();
  regions.Set("meshes", std::move(meshes));
  return Compact(regions);
}

}  // namespace LnF::Content
