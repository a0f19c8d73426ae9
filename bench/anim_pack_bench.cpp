// Decoding an 8-clip animation pack on the loading thread alone and on 8 workers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "anim_pack/loader/CreaturePackLoader.h"
#include "anim_pack/tests/PackWriter.h"
#include "engine/device/DeviceInfo.h"

namespace {

using namespace animpack_test;

// The pack is built once, on the first call, and later calls return the same bytes. Both
// benchmarks call this before their loops, so encoding is not timed.
const std::vector<uint8_t>& EightClipPack() {
  static const std::vector<uint8_t> bytes = [] {
    PackWriter w;
    w.tag = "deform_comp1_1";
    const int n = 3000;
    w.points.assign(2 * n, 0.5f);
    w.uvs.assign(2 * n, 0.25f);
    w.indices.clear();
    // Overlapping triples: n = 3000 gives 2998 triangles, the last being {2997, 2998, 2999}.
    for (int t = 0; t + 2 < n; ++t) w.indices.insert(w.indices.end(), {t, t + 1, t + 2});
    for (int k = 0; k < 8; ++k) {
      std::vector<SampleSlots> samples;
      for (int s = 0; s < 60; ++s) {
        std::vector<uint8_t> q(4 * n);
        // The cast keeps the low 8 bits: i = 40, s = 3, k = 2 gives 285, stored as 29.
        for (size_t i = 0; i < q.size(); ++i) q[i] = static_cast<uint8_t>(i * 7 + s + k);
        samples.push_back({F(static_cast<float>(s)), Bin(std::move(q))});
      }
      w.clips.push_back({"clip" + std::to_string(k), std::move(samples)});
    }
    return w.Build();
  }();
  return bytes;
}

void BM_DecodeOneThread(benchmark::State& state) {
  const auto& bytes = EightClipPack();
  for (auto _ : state) {
    CreaturePackModule::CreaturePackLoader loader(bytes, false);
    benchmark::DoNotOptimize(loader.points.data());
  }
}
BENCHMARK(BM_DecodeOneThread)->Unit(benchmark::kMillisecond);

void BM_DecodeEightWorkers(benchmark::State& state) {
  auto settings = std::filesystem::temp_directory_path() / "anim_pack_bench_device.json";
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream(settings) << R"({"processor_count": 8})";
  engine::DeviceInfo::Load(settings);
  const auto& bytes = EightClipPack();
  for (auto _ : state) {
    CreaturePackModule::CreaturePackLoader loader(bytes, true);
    benchmark::DoNotOptimize(loader.points.data());
  }
  engine::DeviceInfo::Reset();
  std::filesystem::remove(settings);
}
// Wall time is needed here: the default CPU time covers the benchmark's own thread and would miss
// work done on the workers.
BENCHMARK(BM_DecodeEightWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
