/*
 * CreaturePackPlayer is driven through clips whose values are easy to predict, by setting or
 * stepping its run time, and its render arrays are compared with hand calculations. Stepping moves
 * only the clocks and the blend factor; syncRenderData then fills the points, colours and texture
 * coordinates, so it has to be called before those arrays are read. CreatureCompositePlayer sits
 * on top and steers the same player through a list of clip ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "anim_pack/player/CreatureCompositePlayer.h"
#include "anim_pack/player/CreaturePackPlayer.h"
#include "anim_pack/tests/PackWriter.h"

namespace {

using namespace animpack_test;
using CreaturePackModule::CreaturePackLoader;
using CreaturePackModule::CreaturePackPlayer;

// One point; clip "a" frames 0..30 with x = frame, clip "b" frames 0..30 with x = 100 + frame.
std::shared_ptr<CreaturePackLoader> TwoClips() {
  PackWriter w;
  w.points = {0, 0};
  w.uvs = {0, 0};
  // One point named three times is enough to make the triangle that the loader asks for.
  w.indices = {0, 0, 0};
  for (auto [name, base] : {std::pair{"a", 0.0f}, std::pair{"b", 100.0f}}) {
    std::vector<SampleSlots> s;
    // The samples lie on a straight line, so blending between them gives the frame number back: at
    // 12, x is 12 in "a" and 112 in "b".
    for (float f : {0.0f, 10.0f, 20.0f, 30.0f}) s.push_back({F(f), Floats({base + f, 0})});
    w.clips.push_back({name, s});
  }
  auto bytes = w.Build();
  return std::make_shared<CreaturePackLoader>(bytes, false);
}

TEST(CreaturePackPlayerTest, StartsOnTheFirstClipWithWhiteColoursAndBaseTextureCoordinates) {
  CreaturePackPlayer p(TwoClips());
  EXPECT_EQ(p.activeAnimationName, "a");
  EXPECT_EQ(p.prevAnimationName, "a");
  EXPECT_TRUE(p.isLooping);
  EXPECT_EQ(p.renders_base_size, 1);
  // Counts floats, three for each point: x, y and z.
  EXPECT_EQ(p.getRenderPointsLength(), 3);
  EXPECT_EQ(p.render_colors, (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(p.runTimeMap.size(), 2u);
  EXPECT_EQ(CreaturePackPlayer::interpScalar(2, 4, 0.25f), 2.5f);
}

TEST(CreaturePackPlayerTest, RunTimeWrapsOrClamps) {
  struct Case {
    bool loop;
    float from, step, expected;
  } cases[] = {
      {true, 29.5f, 1.0f, 0.0f},  // the overshoot is dropped
      {false, 29.5f, 1.0f, 30.0f},
      {true, 0.0f, -5.0f, 30.0f},
      {false, 0.0f, -5.0f, 0.0f},
      {true, 3.0f, 1.5f, 4.5f},
  };
  // A new player for each case keeps the run time of one from reaching the next. Stepping from 0
  // by -5 passes the start, so a looping clip lands on its end, 30, and not on 25.
  for (const auto& c : cases) {
    CreaturePackPlayer p(TwoClips());
    p.isLooping = c.loop;
    p.setRunTime(c.from);
    p.stepTime(c.step);
    EXPECT_EQ(p.getRunTime(), c.expected) << c.loop << " " << c.from;
  }
}

TEST(CreaturePackPlayerTest, SwitchingAndBlendingClips) {
  CreaturePackPlayer p(TwoClips());
  p.setRunTime(12);
  EXPECT_FALSE(p.setActiveAnimation("missing"));
  EXPECT_EQ(p.activeAnimationName, "a");
  // Naming the clip that is already active is accepted and sets it back to its start, whereas
  // blendToAnimation below ignores that case.
  EXPECT_TRUE(p.setActiveAnimation("a"));
  EXPECT_EQ(p.getRunTime(), 0.0f);  // restarted

  p.blendToAnimation("a", 0.25f);  // the active clip: nothing
  EXPECT_EQ(p.animBlendDelta, 0.0f);
  p.setRunTime(8);
  // The blend factor grows by 0.25 a step. That number is exact in binary, so the fourth step
  // reaches exactly 1 and the old clip drops out.
  p.blendToAnimation("b", 0.25f);
  EXPECT_EQ(p.prevAnimationName, "a");
  EXPECT_EQ(p.activeAnimationName, "b");
  EXPECT_EQ(p.getRunTime("b"), 0.0f);
  for (int i = 0; i < 3; ++i) p.stepTime(1);
  EXPECT_EQ(p.getRunTime("a"), 11.0f);  // both clips advance by the same delta
  EXPECT_EQ(p.getRunTime("b"), 3.0f);
  // Three steps make the factor 0.75, so x is 77.25 from "b" plus 2.75 from "a", which is 80.
  p.syncRenderData();
  // 0.75 of b at 3 and 0.25 of a at 11.
  EXPECT_FLOAT_EQ(p.render_points[0], 103.0f * 0.75f + 0.25f * 11.0f);
  p.stepTime(1);
  p.syncRenderData();
  EXPECT_EQ(p.animBlendFactor, 1.0f);
  EXPECT_FLOAT_EQ(p.render_points[0], 104.0f);
  EXPECT_EQ(p.render_points[2], 0.0f);
}

TEST(CreaturePackPlayerTest, ColoursAndTextureCoordinatesFollowTheActiveClip) {
  PackWriter w;
  w.points = {0, 0, 1, 1};
  w.uvs = {0.1f, 0.2f, 0.3f, 0.4f};
  w.indices = {0, 1, 1};
  w.clips = {{"a",
              {{F(0), Floats({0, 0, 1, 1}), Floats({0.5f, 0.5f, 0.6f, 0.6f}), Ints({0, 0, 0, 0, 100, 100, 100, 100})},
               {F(10), Floats({0, 0, 1, 1}), Floats({0.9f, 0.9f, 0.9f, 0.9f}), Ints({200, 200, 200, 200, 0, 0, 0, 0})},
               // Fewer than 4N colours and 2N coordinates: both left as they were.
               {F(20), Floats({0, 0, 1, 1}), Ints({1}), Ints({1, 2})}}}};
  auto bytes = w.Build();
  CreaturePackPlayer p(std::make_shared<CreaturePackLoader>(bytes, false));
  // The first point goes from 0 towards 200 and reaches 50; the second goes from 100 towards 0 and
  // reaches 75.
  p.setRunTime(2.5f);  // a quarter of the way from 0 to 10
  p.syncRenderData();
  EXPECT_EQ(p.render_colors, (std::vector<uint8_t>{50, 50, 50, 50, 75, 75, 75, 75}));
  // Taken from the earlier sample only.
  EXPECT_EQ(p.render_uvs, (std::vector<float>{0.5f, 0.5f, 0.6f, 0.6f}));
  // The same player must be used, since the colours expected now are those left from the first
  // sync: 15 lies between 10 and 20, and the later sample has too few. The coordinates need only
  // the earlier sample, so they do change, to those of frame 10.
  p.setRunTime(15);
  p.syncRenderData();
  EXPECT_EQ(p.render_colors, (std::vector<uint8_t>{50, 50, 50, 50, 75, 75, 75, 75}));
  EXPECT_EQ(p.render_uvs, (std::vector<float>{0.9f, 0.9f, 0.9f, 0.9f}));
}

// Nine points: 18 coordinates and 36 colour values, whole blocks of the blends
// and rests, the colours outside 0..255 on both sides, against the scalar
// formulas (colours converted to an int first and clamped after).
TEST(CreaturePackPlayerTest, PointAndColourBlendsMatchTheScalarFormulas) {
  constexpr int kPoints = 9;
  std::vector<float> pointsA, pointsB;
  for (int i = 0; i < 2 * kPoints; ++i) {
    pointsA.push_back(static_cast<float>(i) * 0.37f - 3.0f);
    pointsB.push_back(static_cast<float>(i) * -1.1f + 2.5f);
  }
  std::vector<int> first, second;
  for (int k = 0; k < 4 * kPoints; ++k) {
    first.push_back((k * 37) % 700 - 200);
    second.push_back((k * 53) % 700 - 200);
  }
  // Far outside the range on both sides: at 1.3 the blend is 740 and ends as 255, at 7.7 it is
  // -540 and ends as 0.
  first[0] = 1000;
  second[0] = -1000;
  PackWriter w;
  w.points = pointsA;
  w.uvs = std::vector<float>(2 * kPoints, 0.0f);
  w.indices = {0, 1, 2};
  w.clips = {{"a",
              {{F(0), Floats(pointsA), Floats(std::vector<float>(2 * kPoints, 0.0f)), Ints(first)},
               {F(10), Floats(pointsB), Floats(std::vector<float>(2 * kPoints, 0.0f)), Ints(second)}}}};
  auto bytes = w.Build();
  // Apart from 0, these times round to frames between the two samples. A time such as 9.6 would
  // round to 10 and take that sample unblended, so the formulas below would no longer match.
  for (float time : {0.0f, 1.3f, 2.5f, 7.7f, 9.4f}) {
    CreaturePackPlayer p(std::make_shared<CreaturePackLoader>(bytes, false));
    p.setRunTime(time);
    p.syncRenderData();
    const float f = time / 10.0f;
    std::vector<uint8_t> colours;
    for (size_t k = 0; k < first.size(); ++k) {
      // Keep the order of these float operations: the results are compared exactly, and the cut to
      // an int turns a tiny difference into a whole colour step.
      const float v = f * static_cast<float>(second[k]) + (1.0f - f) * static_cast<float>(first[k]);
      colours.push_back(static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255)));
    }
    EXPECT_EQ(p.render_colors, colours) << time;
    std::vector<float> points;
    for (int i = 0; i < kPoints; ++i) {
      for (int axis = 0; axis < 2; ++axis) {
        const size_t at = static_cast<size_t>(2 * i + axis);
        points.push_back(pointsB[at] * f + pointsA[at] * (1.0f - f));
      }
      points.push_back(0.0f);
    }
    EXPECT_EQ(p.render_points, points) << time;
  }
}

TEST(CreaturePackPlayerTest, CompositeClipsStepThroughTheirRanges) {
  for (bool loop : {false, true}) {
    CreaturePackPlayer p(TwoClips());
    CreatureCompositePlayer c;
    // The two ranges overlap in frame numbers but belong to different clips, so the switch has to
    // set the run time too: "b" must begin at 5, not go on from 10.
    c.composite_clips.Set("combo", {{"a", 0, 10}, {"b", 5, 20}});
    c.setActiveName("combo", false, p);
    EXPECT_EQ(p.activeAnimationName, "a");
    std::vector<std::pair<std::string, float>> seen;
    for (int i = 0; i < 30; ++i) {
      c.update(1, p, loop);
      seen.emplace_back(p.activeAnimationName, p.getRunTime());
    }
    // A passes frame 10, then B starts at 5.
    EXPECT_EQ(seen[9], (std::pair<std::string, float>{"a", 10}));
    EXPECT_EQ(seen[10], (std::pair<std::string, float>{"b", 5}));
    // "b" stood at 5 at index 10, so fifteen more steps bring it to 20 at index 25.
    EXPECT_EQ(seen[25], (std::pair<std::string, float>{"b", 20}));
    if (loop) EXPECT_EQ(seen[26], (std::pair<std::string, float>{"a", 0}));
    else EXPECT_EQ(seen[29], (std::pair<std::string, float>{"b", 20}));  // holds
  }
  // A composite without steps advances nothing.
  CreaturePackPlayer p(TwoClips());
  CreatureCompositePlayer c;
  c.composite_clips.Set("empty", {});
  c.setActiveName("empty", false, p);
  c.update(5, p, true);
  EXPECT_EQ(p.getRunTime(), 0.0f);
  // The name was set above, yet a composite without steps does not count as present.
  EXPECT_FALSE(c.hasCompositeName("empty"));
}

}  // namespace
