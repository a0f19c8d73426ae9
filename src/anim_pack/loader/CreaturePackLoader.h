#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "anim_pack/loader/CreaturePackAnimClip.h"
#include "anim_pack/loader/CreaturePackLoadException.h"
#include "anim_pack/loader/Pair.h"
#include "foundation/base/OrderedMap.h"

namespace CreaturePackModule {

class CreaturePackPlayer;

// A decoded animation pack: the mesh, its base points and texture coordinates, and the
// clips whose point samples are decoded into absolute positions. Immutable once built,
// except for split clips added or removed on the main thread.
class CreaturePackLoader {
 public:
  // The longest clip gap filling accepts, in frames: a damaged time cannot exhaust memory.
  static constexpr int kMaxClipFrames = 1 << 20;

  // One unit of point decoding: one clip of an array.
  class FinalPointsProcessData {
   public:
    virtual ~FinalPointsProcessData() = default;
    virtual std::string hasDeformCompress() const;
    virtual Pair<int, int> getAnimationOffsets(int clip) const;

    int idx = 0;
    std::shared_ptr<PackArray> fileData;
    const CreaturePackLoader* parentLoader = nullptr;
    float dMinX = 0, dMinY = 0, dMaxX = 0, dMaxY = 0;
    const std::vector<float>* points = nullptr;
  };
  // A split clip array: its samples run from slot 4 to the end.
  class FinalPointsProcessSplitData : public FinalPointsProcessData {
   public:
    Pair<int, int> getAnimationOffsets(int clip) const override;
  };

  struct graphNode {
    void init(int index) {
      idx = index;
      neighbours.clear();
      visited = false;
    }
    int idx = -1;
    std::vector<int> neighbours;
    bool visited = false;
  };

  CreaturePackLoader() = default;
  // Throws CreaturePackLoadException when the bytes are not a well-formed pack.
  CreaturePackLoader(std::span<const uint8_t> byteStream, bool loadMultiCore);

  void runDecoder(std::span<const uint8_t> byteStream, bool loadMultiCore);

  int getAnimationNum() const;
  std::string hasDeformCompress() const;
  Pair<int, int> getAnimationOffsets(int idx) const;
  int getNumIndices() const;
  int getNumPoints() const;
  int getNumUvs() const;
  static int getBaseOffset() { return 0; }
  static int getAnimPairsListOffset() { return 1; }
  static int getBaseIndicesOffset() { return 2; }
  static int getBasePointsOffset() { return 3; }
  static int getBaseUvsOffset() { return 4; }

  void updateIndices(int slot);
  void updatePoints(int slot);
  void updateUVs(int slot);
  void fillDeformRanges();
  void finalAllPointSamples();
  void finalAllPointSamplesThreaded();
  static void processPerFinalAllPointsSample(const FinalPointsProcessData& data);

  std::string GetFirstAnimClipName() const;
  std::vector<Pair<uint32_t, uint32_t>> findConnectedRegions() const;
  std::unordered_map<int, graphNode> formUndirectedGraph() const;
  std::vector<int> regionsDFS(std::unordered_map<int, graphNode>& graph, int idx) const;

  // Split clips: refused (CreaturePackLoadException) when malformed; the loader is unchanged then.
  void addSplitAnimClip(std::span<const uint8_t> byteStream, CreaturePackPlayer* player);
  bool removeSplitAnimClip(const std::string& name, std::span<const uint8_t> byteStream,
                           CreaturePackPlayer* player);

  std::vector<uint32_t> indices;
  std::vector<float> uvs;
  std::vector<float> points;
  Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<CreaturePackAnimClip>> animClipMap;
  std::shared_ptr<PackArray> fileData;
  std::vector<engine::msgpack::PackValue> headerList;
  std::vector<int32_t> animPairsOffsetList;
  std::vector<Pair<uint32_t, uint32_t>> meshRegionsList;
  float dMinX = 0, dMinY = 0, dMaxX = 0, dMaxY = 0;

  // How many worker threads the last threaded decode started.
  int workersStarted = 0;

 private:
  void CheckSamples(const PackArray& data, int first, int second, const char* what) const;
  FinalPointsProcessData MakeProcessData(int clip) const;
  std::string compressTag_;
};

}  // namespace CreaturePackModule
