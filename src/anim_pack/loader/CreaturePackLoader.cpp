/*
 * Turns the bytes of an animation pack into a mesh, its connected regions and named clips.
 * runDecoder checks the slots first, then rewrites each sample's points in place as absolute
 * floats, and finally builds the frame maps, whose entries index the same shared slot array.
 * Because the clips' slots are proven disjoint beforehand, worker threads can decode them without
 * locks. Split clips come later in arrays of their own, but depend on the tag, deform range and
 * base points of the pack already loaded.
 */
#include "anim_pack/loader/CreaturePackLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "anim_pack/loader/CreatureConsts.h"
#include "anim_pack/player/CreaturePackPlayer.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"

namespace CreaturePackModule {

using engine::msgpack::PackValue;

namespace {

// The first header string matching one of these selects how points are unpacked; with no match
// they must already be floats.
constexpr const char* kTags[] = {"deform_comp1", "deform_comp2", "deform_comp1_1"};

[[noreturn]] void Fail(const std::string& what) { throw CreaturePackLoadException("animation pack: " + what); }

// Translates the reader's format error into the loader's own exception, so callers have a single
// type to catch for malformed bytes.
std::shared_ptr<PackArray> ReadArray(std::span<const uint8_t> bytes, const char* what) {
  PackValue top;
  try {
    top = engine::msgpack::ReadPackValue(bytes);
  } catch (const engine::msgpack::PackFormatError& e) {
    Fail(e.what());
  }
  if (top.kind() != PackValue::Kind::Array) Fail(std::string(what) + " is not an array of slots");
  return std::make_shared<PackArray>(std::move(top.AsItems()));
}

// The frame of a sample time, refusing what truncation could not represent.
int FrameOf(const PackValue& v, int slot) {
  if (!v.IsFloat()) Fail("the time of the sample at slot " + std::to_string(slot) + " is not a float");
  float t = v.AsFloat();
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(t > -2147483648.0f && t < 2147483648.0f))
    Fail("the time of the sample at slot " + std::to_string(slot) + " is out of range");
  return static_cast<int>(t);
}

// The number of point values a points slot holds under a tag.
size_t PointCount(const PackValue& v, const std::string& tag) {
  // Under deform_comp1_1 a value takes two bytes, so 400 bytes count as 200 values; otherwise each
  // byte is one value.
  if (v.IsBytes()) return tag == "deform_comp1_1" ? v.AsBytes().size() / 2 : v.AsBytes().size();
  return v.IsArrayLike() ? v.Size() : 0;
}

// The decoder reads a slot through the accessor that belongs to its tag, so the storage kind has
// to agree with the tag before decoding starts.
bool PointsOfKind(const PackValue& v, const std::string& tag) {
  if (tag.empty()) return v.IsFloatList();
  if (tag == "deform_comp1") return v.IsIntList();
  return v.IsBytes();
}

// The samples of slots first+1, first+5, ... below second.
template <class F>
void ForEachSample(int first, int second, F&& f) {
  // The 64-bit counter keeps the step of 4 from overflowing near the int limit. With first 10 and
  // second 19 it visits slots 11 and 15.
  for (int64_t s = static_cast<int64_t>(first) + 1; s < second; s += 4) f(static_cast<int>(s));
}

}  // namespace

std::string CreaturePackLoader::FinalPointsProcessData::hasDeformCompress() const {
  return parentLoader ? parentLoader->hasDeformCompress() : std::string();
}

Pair<int, int> CreaturePackLoader::FinalPointsProcessData::getAnimationOffsets(int clip) const {
  return parentLoader->getAnimationOffsets(clip);
}

Pair<int, int> CreaturePackLoader::FinalPointsProcessSplitData::getAnimationOffsets(int) const {
  // First is 3 so that samples begin at slot 4. An array of 12 slots gives (3, 11), hence samples
  // at 4 and 8, the last one ending at slot 11.
  return {CreatureConsts::SPLIT_CLIP_ANIM_IDX - 1, static_cast<int>(fileData->size()) - 1};
}

CreaturePackLoader::CreaturePackLoader(std::span<const uint8_t> byteStream, bool loadMultiCore) {
  runDecoder(byteStream, loadMultiCore);
  // Needs the indices that runDecoder has just filled.
  meshRegionsList = findConnectedRegions();
}

int CreaturePackLoader::getAnimationNum() const {
  int n = 0;
  // The clip count comes from the header alone, one clip for each "animation" entry; the offset
  // pairs are later checked against it.
  for (const auto& h : headerList)
    if (h.IsString() && h.AsString() == "animation") ++n;
  return n;
}

std::string CreaturePackLoader::hasDeformCompress() const { return compressTag_; }

Pair<int, int> CreaturePackLoader::getAnimationOffsets(int idx) const {
  // Pairs lie flat in the list, so clip 2 uses entries 4 and 5; an entry past the end throws from
  // at().
  size_t i = static_cast<size_t>(idx) * 2;
  return {animPairsOffsetList.at(i), animPairsOffsetList.at(i + 1)};
}

int CreaturePackLoader::getNumIndices() const { return static_cast<int>((*fileData)[2].Size()); }
// Counts floats, not points: each point takes two.
int CreaturePackLoader::getNumPoints() const { return static_cast<int>((*fileData)[3].Size()); }
int CreaturePackLoader::getNumUvs() const { return static_cast<int>((*fileData)[4].Size()); }

void CreaturePackLoader::updateIndices(int slot) {
  auto src = (*fileData)[slot].Ints();
  indices.assign(src.size(), 0);
  // A negative index wraps to a huge unsigned value, which the point range check in runDecoder
  // then refuses.
  for (size_t i = 0; i < src.size(); ++i) indices[i] = static_cast<uint32_t>(src[i]);
}

void CreaturePackLoader::updatePoints(int slot) {
  auto src = (*fileData)[slot].Floats();
  points.assign(src.begin(), src.end());
}

void CreaturePackLoader::updateUVs(int slot) {
  auto src = (*fileData)[slot].Floats();
  uvs.assign(src.begin(), src.end());
}

void CreaturePackLoader::fillDeformRanges() {
  if (compressTag_.empty()) return;
  int clipCount = getAnimationNum();
  // The entry after the last clip pair names the range slot: with 3 clips that is entry 6.
  // runDecoder has made sure the list is long enough before calling this.
  int slot = animPairsOffsetList[static_cast<size_t>(clipCount) * 2];
  if (slot < 5 || static_cast<size_t>(slot) >= fileData->size()) Fail("the deform range slot is outside the pack");
  const PackValue& r = (*fileData)[slot];
  if (r.kind() != PackValue::Kind::FloatArray || r.Size() != 4) Fail("the deform range is not four floats");
  auto f = r.Floats();
  dMinX = f[0];
  dMinY = f[1];
  dMaxX = f[2];
  dMaxY = f[3];
}

// Holds each sample to four slots: time, points, texture coordinates and colours. The base points
// must be loaded already, since their float count is the measure for the other lengths.
void CreaturePackLoader::CheckSamples(const PackArray& data, int first, int second, const char* what) const {
  const size_t n2 = points.size();
  ForEachSample(first, second, [&](int s) {
    if (static_cast<size_t>(s) + 3 >= data.size())
      Fail(std::string("a sample of ") + what + " runs past the end of its array");
    FrameOf(data[s], s);
    const PackValue& p = data[s + 1];
    if (!PointsOfKind(p, compressTag_) || PointCount(p, compressTag_) != n2)
      Fail("the points of the sample at slot " + std::to_string(s) + " do not number " + std::to_string(n2));
    const PackValue& uv = data[s + 2];
    // Only a list of full length has to be floats; a list of another length is accepted whatever
    // its element kind.
    if (!uv.IsArrayLike() || (uv.Size() == n2 && !uv.IsFloatList()))
      Fail("the texture coordinates of the sample at slot " + std::to_string(s) + " are not floats");
    const PackValue& c = data[s + 3];
    // Colours have four values per point, twice the float count: 100 points mean 200 floats and
    // 400 colour values.
    if (!c.IsArrayLike() || (c.Size() == n2 * 2 && !c.IsIntList()))
      Fail("the colours of the sample at slot " + std::to_string(s) + " are not integers");
  });
}

// The order of steps matters: base points are loaded before samples are measured against them, and
// the deform range is read before it is copied into the decoding jobs. Sample checks expect the
// packed storage kinds, so they come before decoding replaces those slots.
void CreaturePackLoader::runDecoder(std::span<const uint8_t> byteStream, bool loadMultiCore) {
  animClipMap = {};
  fileData = ReadArray(byteStream, "the pack");
  const PackArray& data = *fileData;
  if (data.size() < 5) Fail("the pack has fewer than five slots");
  if (!data[0].IsArrayLike()) Fail("the header list is not an array");
  if (!data[1].IsIntList()) Fail("the offset pair list is not an array of integers");
  // Any other array-like kind holds no strings, so it yields an empty header: no clips and no tag.
  headerList = data[0].kind() == PackValue::Kind::Array ? data[0].AsItems() : std::vector<PackValue>{};
  auto pairs = data[1].Ints();
  animPairsOffsetList.assign(pairs.begin(), pairs.end());
  compressTag_.clear();
  for (const auto& h : headerList) {
    if (!h.IsString()) continue;
    if (std::find(std::begin(kTags), std::end(kTags), h.AsString()) != std::end(kTags)) {
      compressTag_ = h.AsString();
      break;
    }
  }

  if (!data[2].IsIntList()) Fail("the triangle indices are not integers");
  if (!data[3].IsFloatList()) Fail("the base points are not floats");
  if (!data[4].IsFloatList()) Fail("the base texture coordinates are not floats");
  updateIndices(2);
  updatePoints(3);
  updateUVs(4);
  if (points.size() % 2 != 0) Fail("the base points are not pairs");
  if (uvs.size() != points.size()) Fail("the base texture coordinates do not match the points");
  if (indices.size() % 3 != 0) Fail("the triangle index count is not a multiple of 3");
  // An index names a point, not a float, so 200 floats allow indices 0 to 99.
  const uint32_t pointCount = static_cast<uint32_t>(points.size() / 2);
  for (uint32_t i : indices)
    if (i >= pointCount) Fail("a triangle index names point " + std::to_string(i) + " of " + std::to_string(pointCount));

  const int clipCount = getAnimationNum();
  // Two entries per clip, plus one more pair when a tag is present: 3 tagged clips need 8 entries.
  const size_t pairsNeeded = static_cast<size_t>(clipCount) * 2 + (compressTag_.empty() ? 0 : 2);
  if (animPairsOffsetList.size() < pairsNeeded) Fail("the offset pair list is shorter than the clips need");
  fillDeformRanges();

  // Every clip's slots lie inside the pack after the base slots and apart from each other
  // and the deform range, so the workers never write a slot another reads.
  std::vector<std::pair<int64_t, int64_t>> used;
  for (int k = 0; k < clipCount; ++k) {
    auto [first, second] = getAnimationOffsets(k);
    if (first < 5 || static_cast<size_t>(first) >= data.size() || second > static_cast<int64_t>(data.size()))
      Fail("the slots of clip " + std::to_string(k) + " lie outside the pack");
    if (!data[first].IsString()) Fail("the name of clip " + std::to_string(k) + " is not a string");
    CheckSamples(data, first, second, "a clip");
    // The claimed end follows the last sample, not second: first 10 and second 17 still give
    // samples at 11 and 15, so the clip claims slots up to 18. A clip without samples claims just
    // its name slot.
    int64_t end = first + 1;
    ForEachSample(first, second, [&](int s) { end = s + 4; });
    used.emplace_back(first, end);
  }
  if (!compressTag_.empty()) {
    int64_t d = animPairsOffsetList[static_cast<size_t>(clipCount) * 2];
    used.emplace_back(d, d + 1);
  }
  std::sort(used.begin(), used.end());
  // After sorting by start, comparing neighbours is enough, since any overlap also shows up
  // between two adjacent ranges. For example, (5, 10) and (9, 14) collide because 9 is below 10.
  for (size_t i = 1; i < used.size(); ++i)
    if (used[i].first < used[i - 1].second) Fail("two clips share slots of the pack");

  if (loadMultiCore) finalAllPointSamplesThreaded();
  else finalAllPointSamples();

  for (int k = 0; k < clipCount; ++k) {
    auto [first, second] = getAnimationOffsets(k);
    auto clip = std::make_shared<CreaturePackAnimClip>(first + 1, fileData);
    ForEachSample(first, second, [&](int s) { clip->addTimeSample(FrameOf(data[s], s), s); });
    // Subtracts in 64 bits because two extreme frames could overflow an int. This must precede
    // finalTimeSamples, which adds a map entry for every missing frame.
    if (static_cast<int64_t>(clip->endTime) - clip->startTime > kMaxClipFrames)
      Fail("clip " + data[first].AsString() + " spans more than " + std::to_string(kMaxClipFrames) + " frames");
    clip->finalTimeSamples();
    animClipMap.Set(data[first].AsString(), std::move(clip));
  }
}

// The job shares the slot array but only points at this loader and its base points, so the loader
// must outlive the job and leave those points alone meanwhile.
CreaturePackLoader::FinalPointsProcessData CreaturePackLoader::MakeProcessData(int clip) const {
  FinalPointsProcessData d;
  d.idx = clip;
  d.fileData = fileData;
  d.parentLoader = this;
  d.dMinX = dMinX;
  d.dMinY = dMinY;
  d.dMaxX = dMaxX;
  d.dMaxY = dMaxY;
  d.points = &points;
  return d;
}

void CreaturePackLoader::finalAllPointSamples() {
  for (int k = 0; k < getAnimationNum(); ++k) processPerFinalAllPointsSample(MakeProcessData(k));
}

void CreaturePackLoader::finalAllPointSamplesThreaded() {
  const int clipCount = getAnimationNum();
  const int cores = std::max(1, engine::DeviceInfo::processorCount());
  std::vector<std::thread> workers;
  // Sized up front with one entry per clip, so threads write separate elements and the vector
  // never reallocates under them.
  std::vector<std::exception_ptr> errors(static_cast<size_t>(clipCount));
  for (int k = 0; k < clipCount; ++k) {
    auto job = [this, k, &errors, d = MakeProcessData(k)] {
      // An exception leaving a thread's function would end the program, so it is stored and
      // rethrown on the calling thread.
      try {
        processPerFinalAllPointsSample(d);
      } catch (...) {
        errors[static_cast<size_t>(k)] = std::current_exception();
      }
    };
    // Each worker takes one clip, and clips beyond the core count run on the calling thread: 10
    // clips on 4 cores give 4 workers and 6 decoded here.
    if (static_cast<int>(workers.size()) < cores) {
      try {
        workers.emplace_back(job);
        continue;
      } catch (const std::system_error&) {
        // No thread to be had: decode it here.
      }
    }
    job();
  }
  workersStarted = static_cast<int>(workers.size());
  // All workers are joined before anything is rethrown, because destroying a joinable thread
  // terminates the program and the jobs refer to the local errors list. If several clips failed,
  // the lowest-numbered one is reported.
  for (auto& w : workers) w.join();
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
}

// Replaces each points slot of one clip with absolute float positions. For tagged data this may
// run only once per clip, because afterwards the slot holds floats and no longer the packed
// values.
void CreaturePackLoader::processPerFinalAllPointsSample(const FinalPointsProcessData& d) {
  const std::string tag = d.hasDeformCompress();
  auto [first, second] = d.getAnimationOffsets(d.idx);
  PackArray& data = *d.fileData;
  const std::vector<float>& base = *d.points;
  ForEachSample(first, second, [&](int s) {
    PackValue& v = data[static_cast<size_t>(s) + 1];
    const size_t count = PointCount(v, tag);
    std::vector<float> out(count);
    if (tag.empty()) {
      auto f = v.Floats();
      std::copy(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(std::min(count, f.size())), out.begin());
    } else {
      const float c = tag == "deform_comp2" ? 255.0f : 65535.0f;
      // Maps the full integer range onto the deform range, with x at even positions and y at odd
      // ones. For a range of -10 to 10 under deform_comp2, byte 0 gives -10 and byte 255 gives 10,
      // each then added to the base coordinate.
      const float scale[2] = {(1.0f / c) * (d.dMaxX - d.dMinX), (1.0f / c) * (d.dMaxY - d.dMinY)};
      const float min[2] = {d.dMinX, d.dMinY};
      const size_t withBase = std::min(count, base.size());
      auto put = [&](size_t i, float q) {
        out[i] = scale[i & 1] * q + min[i & 1] + (i < withBase ? base[i] : 0.0f);
      };
      if (tag == "deform_comp1") {
        auto ints = v.Ints();
        for (size_t i = 0; i < count; ++i) put(i, static_cast<float>(ints[i]));
      } else if (tag == "deform_comp2") {
        const uint8_t* bytes = v.AsBytes().data();
        for (size_t i = 0; i < count; ++i) put(i, static_cast<float>(bytes[i]));
      } else {
        const uint8_t* bytes = v.AsBytes().data();
        // The low byte comes first: 0x34 followed by 0x12 is 0x1234, or 4660.
        for (size_t i = 0; i < count; ++i)
          put(i, static_cast<float>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8))));
      }
    }
    v = PackValue::FloatArray(std::move(out));
  });
}

std::string CreaturePackLoader::GetFirstAnimClipName() const {
  if (animClipMap.empty()) return "";
  return animClipMap.begin()->first;
}

// Links the corners of each triangle to one another. An edge shared by two triangles is listed
// twice, which the visited flag in regionsDFS makes harmless, and a point that no triangle uses
// gets no node.
std::unordered_map<int, CreaturePackLoader::graphNode> CreaturePackLoader::formUndirectedGraph() const {
  std::unordered_map<int, graphNode> graph;
  if (indices.size() < 3) return graph;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    int tri[3] = {static_cast<int>(indices[t]), static_cast<int>(indices[t + 1]), static_cast<int>(indices[t + 2])};
    for (int a = 0; a < 3; ++a) {
      auto [it, added] = graph.try_emplace(tri[a]);
      if (added) it->second.init(tri[a]);
      // Comparing values as well as positions keeps a triangle that repeats a point from linking
      // that point to itself.
      for (int b = 0; b < 3; ++b)
        if (b != a && tri[b] != tri[a]) it->second.neighbours.push_back(tri[b]);
    }
  }
  return graph;
}

// Uses its own stack instead of recursion, so a large region cannot exhaust the call stack. The
// visited marks stay in the caller's graph, which is how findConnectedRegions knows what earlier
// searches covered.
std::vector<int> CreaturePackLoader::regionsDFS(std::unordered_map<int, graphNode>& graph, int idx) const {
  std::vector<int> out;
  auto start = graph.find(idx);
  if (start == graph.end() || start->second.visited) return out;
  std::vector<int> stack{idx};
  while (!stack.empty()) {
    int p = stack.back();
    stack.pop_back();
    auto& node = graph[p];
    // A point can be pushed by several neighbours before it is popped, so later copies are dropped
    // here.
    if (node.visited) continue;
    node.visited = true;
    out.push_back(p);
    for (int n : node.neighbours) stack.push_back(n);
  }
  return out;
}

// Gives the lowest and highest point of each region, ordered by first appearance in the index
// list. Triangles 0 1 2, 2 1 3 and 4 5 6 give (0, 3) and (4, 6).
std::vector<Pair<uint32_t, uint32_t>> CreaturePackLoader::findConnectedRegions() const {
  std::vector<Pair<uint32_t, uint32_t>> regions;
  auto graph = formUndirectedGraph();
  if (graph.empty()) return regions;
  for (uint32_t i : indices) {
    auto it = graph.find(static_cast<int>(i));
    if (it == graph.end() || it->second.visited) continue;
    auto region = regionsDFS(graph, static_cast<int>(i));
    std::sort(region.begin(), region.end());
    regions.emplace_back(static_cast<uint32_t>(region.front()), static_cast<uint32_t>(region.back()));
  }
  return regions;
}

// Every check that can refuse the clip runs before the clip map or the player is touched, so a
// malformed clip leaves both as they were.
void CreaturePackLoader::addSplitAnimClip(std::span<const uint8_t> byteStream, CreaturePackPlayer* player) {
  auto array = ReadArray(byteStream, "the split clip");
  const PackArray& data = *array;
  if (data.size() <= static_cast<size_t>(CreatureConsts::SPLIT_CLIP_RANGE_IDX))
    Fail("the split clip has too few slots");
  if (!data[CreatureConsts::SPLIT_VTYPE_IDX].IsInt32()) Fail("the split clip kind is not an integer");
  if (!data[CreatureConsts::SPLIT_CLIP_NAME_IDX].IsString()) Fail("the split clip name is not a string");
  const std::string name = data[CreatureConsts::SPLIT_CLIP_NAME_IDX].AsString();
  auto clip = std::make_shared<CreaturePackSplitAnimClip>();
  // Only kind 0 brings point samples; any other kind is registered as a clip with no samples and a
  // start time of 0.
  const bool pointClip = data[CreatureConsts::SPLIT_VTYPE_IDX].AsInt32() == 0;
  FinalPointsProcessSplitData job;
  if (pointClip) {
    const PackValue& range = data[CreatureConsts::SPLIT_CLIP_RANGE_IDX];
    if (!range.IsIntList() || range.Size() != 2) Fail("the split clip range is not two integers");
    clip->startTime = range.Ints()[0];
    clip->endTime = range.Ints()[1];
    job.fileData = array;
    job.parentLoader = this;
    job.dMinX = dMinX;
    job.dMinY = dMinY;
    job.dMaxX = dMaxX;
    job.dMaxY = dMaxY;
    job.points = &points;
    auto [first, second] = job.getAnimationOffsets(0);
    CheckSamples(data, first, second, "the split clip");
    clip->initData(CreatureConsts::SPLIT_CLIP_ANIM_IDX, array);
    ForEachSample(first, second, [&](int s) { clip->addTimeSample(FrameOf(data[s], s), s); });
    if (static_cast<int64_t>(clip->endTime) - clip->startTime > kMaxClipFrames)
      Fail("the split clip spans more than " + std::to_string(kMaxClipFrames) + " frames");
    clip->finalTimeSamples();
  }
  animClipMap.Set(name, clip);
  // Sets the player's time for this clip to its first frame.
  if (player) player->runTimeMap[name] = static_cast<float>(clip->startTime);
  engine::Log::Info("Adding Pack Split Animation: " + name);
  // The clip already registered shares this array, so it sees the decoded points without being set
  // again.
  if (pointClip) processPerFinalAllPointsSample(job);
}

bool CreaturePackLoader::removeSplitAnimClip(const std::string& name, std::span<const uint8_t>,
                                             CreaturePackPlayer* player) {
  // The name alone decides what is removed, and an unknown name leaves the player's times
  // untouched.
  if (!animClipMap.Remove(name)) return false;
  if (player) player->runTimeMap.erase(name);
  return true;
}

}  // namespace CreaturePackModule
