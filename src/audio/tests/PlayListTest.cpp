/*
 * Checks play list playback down to the sample: each item must begin where the one before it ends,
 * whatever the frames do. Small builders make the lists, MakePlayers supplies the players, and the
 * rig runs the clock and returns the mix. Each clip has a constant level of its own, so a sample's
 * value tells which item is sounding, and a gap shows as 0. The player holds one request playing
 * and the next one scheduled, and several tests look at that pair directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/playlist/AudioPlayListPlayer.h"
#include "audio/playlist/AudioRandom.h"
#include "audio/playlist/FMODAudioPlayable.h"
#include "audio/playlist/LoopControl.h"
#include "audio/playlist/RandomPlayable.h"
#include "AudioLibTestSupport.h"

namespace Vantorel::Audio {
namespace {

using engine::LogLevel;
using test::AudioLibRig;
using test::EventJson;
using test::LogCapture;

constexpr uint64_t kNone = EngineAudioPlayer::kNoRequest;
// One second in samples; a0 + n * kSecond is the sample n seconds after the first item began.
constexpr int64_t kSecond = AudioLibRig::kRate;

// The duration is in beats and becomes seconds only through the bpm of the list: beats * 60 / bpm.
// At 60 bpm, one beat is one second. It must match the clip's length for the items to join without
// a gap.
std::shared_ptr<AudioPlayable> Item(const std::string& name, int beats) {
  auto p = std::make_shared<FMODAudioPlayable>();
  p->eventName = name;
  p->duration = beats;
  return p;
}

std::shared_ptr<LoopControl> Loop(std::vector<std::shared_ptr<AudioPlayable>> entries) {
  auto l = std::make_shared<LoopControl>();
  l->loopList = std::move(entries);
  return l;
}

std::shared_ptr<AudioPlayList> List(int bpm, std::vector<std::shared_ptr<AudioControl>> items) {
  auto list = std::make_shared<AudioPlayList>();
  list->bpm = bpm;
  list->playList = std::move(items);
  return list;
}

// A playable that names its events in turn and notes the game time of each draw.
class CountingPlayable : public AudioPlayable {
 public:
  // Each call counts as a draw, so the size of draws shows how often the player asked, and the
  // times show how far ahead.
  std::string GetAudioEvent() override {
    draws.push_back(engine::Time::time());
    return name;
  }
  std::string name;
  std::vector<double> draws;
};

// Both components share one object; the tests reach the event player through player->audioPlayer.
AudioPlayListPlayer* MakePlayers() {
  engine::GameObject* o = engine::GameObject::Create("Music");
  o->AddComponent<EngineAudioPlayer>();
  return o->AddComponent<AudioPlayListPlayer>();
}

// The four one-shot events A (1 s at 0.1), B (2 s at 0.2), C and D (1 s at 0.3 and 0.4).
void FourEvents(AudioLibRig& rig) {
  rig.AddClip("A", 1, 0.1f);
  rig.AddClip("B", 2, 0.2f);
  rig.AddClip("C", 1, 0.3f);
  rig.AddClip("D", 1, 0.4f);
  rig.InitializeEvents({{"A", EventJson("A")}, {"B", EventJson("B")}, {"C", EventJson("C")}, {"D", EventJson("D")}});
}

// A and B, one-shots at 0.1 and 0.2.
void TwoEvents(AudioLibRig& rig, double aSeconds = 1, double bSeconds = 1) {
  rig.AddClip("A", aSeconds, 0.1f);
  rig.AddClip("B", bSeconds, 0.2f);
  rig.InitializeEvents({{"A", EventJson("A")}, {"B", EventJson("B")}});
}

std::shared_ptr<CountingPlayable> Counting(const std::string& name, int beats) {
  auto c = std::make_shared<CountingPlayable>();
  c->name = name;
  c->duration = beats;
  return c;
}

// Starts the list inside a frame, as game code does; a0 is the sample its first
// item starts on (the next block), t0 the game time of the start.
uint64_t StartInFrame(AudioLibRig& rig, AudioPlayListPlayer* player, std::shared_ptr<AudioPlayList> list,
                      int64_t& a0, double* t0 = nullptr) {
  uint64_t id = kNone;
  rig.InFrame([&] {
    // Read before Play and in the same frame, since this is the sample at which the next block
    // begins.
    a0 = rig.audio().framesRendered();
    if (t0) *t0 = engine::Time::time();
    id = player->Play(std::move(list));
  });
  return id;
}

// Every sample of [from, to) is the same one of the levels; answers it.
float Segment(const std::vector<float>& mix, int64_t from, int64_t to, std::set<float> levels) {
  EXPECT_LE(static_cast<size_t>(to), mix.size());
  const float level = mix[static_cast<size_t>(from)];
  EXPECT_TRUE(levels.count(level)) << "sample " << from << " is " << level;
  for (int64_t i = from; i < to; ++i) {
    if (mix[static_cast<size_t>(i)] != level) {
      ADD_FAILURE() << "sample " << i << " is " << mix[static_cast<size_t>(i)] << ", not " << level;
      // One report is enough; without the break a wrong segment would give a failure for each of
      // its samples.
      break;
    }
  }
  return level;
}

// Answers -1 when the whole mix is silent, which cannot equal a start sample.
int64_t FirstSound(const std::vector<float>& v) {
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != 0.0f) return static_cast<int64_t>(i);
  }
  return -1;
}

// Calls the static step function on hand-made positions, without sound. With p0, [l0, l1], p2,
// position 1 and sub 1 lead to 1 and 0, back to l0: a loop wraps, so p2 is never reached. A
// currentPos of -1 means that nothing has played.
TEST(PlayListTest, NextPlayable) {
  auto p0 = Item("p0", 1), l0 = Item("l0", 1), l1 = Item("l1", 1), p2 = Item("p2", 1);
  auto withLoop = List(60, {p0, Loop({l0, l1}), p2});
  auto loopFirst = List(60, {Loop({l0})});
  auto single = List(60, {p0});
  auto empty = List(60, {});
  struct Case {
    const char* name;
    std::shared_ptr<AudioPlayList> list;
    int currentPos, subPos;
    AudioPlayable* expected;  // null: the end
    int pos, sub;
  } cases[] = {
      {"nothing played: the first item", withLoop, -1, 0, p0.get(), 0, 0},
      {"after a playable, a loop starts at its first entry", withLoop, 0, 0, l0.get(), 1, 0},
      {"inside a loop: the next entry", withLoop, 1, 0, l1.get(), 1, 1},
      {"a loop wraps and is never left", withLoop, 1, 1, l0.get(), 1, 0},
      {"a first loop starts with its first entry", loopFirst, -1, 0, l0.get(), 0, 0},
      {"a loop of one repeats it", loopFirst, 0, 0, l0.get(), 0, 0},
      {"after the last item: the end", single, 0, 0, nullptr, 0, 0},
      {"an empty list has nothing", empty, -1, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioPlayListPlayer::Data data;
    data.playList = c.list;
    data.currentPos = c.currentPos;
    data.subPos = c.subPos;
    // Values that no row expects, so a call that leaves them unset fails. At the end of a list
    // they are not checked.
    int pos = -7, sub = -7;
    EXPECT_EQ(AudioPlayListPlayer::GetNextPlayable(data, pos, sub), c.expected);
    if (c.expected) {
      EXPECT_EQ(pos, c.pos);
      EXPECT_EQ(sub, c.sub);
    }
  }
}

TEST(PlayListTest, ItemsStartOnTheirExactSamplesWithoutGaps) {
  AudioLibRig rig;
  FourEvents(rig);
  auto collection = AudioAssetReader::ReadPlayListCollection(test::FixtureJson("playlists.json"));
  ASSERT_NE(collection->Find("Theme"), nullptr);
  // Fixes the random choice between C and D, though the check accepts either of them.
  AudioRandom::Seed(7);
  AudioPlayListPlayer* player = MakePlayers();
  rig.Frames(3);
  int64_t a0 = 0;
  StartInFrame(rig, player, collection->Find("Theme"), a0);
  // Turns the start sample into seconds and adds 10.5, half a second beyond the last segment
  // checked.
  rig.RunUntil(static_cast<double>(a0) / kSecond + 10.5);
  auto mix = rig.Finish();
  ASSERT_EQ(FirstSound(mix.left), a0) << "A starts with the next block";
  // A, B, C|D, B, C|D, B, C|D: 1, 2, 1, 2, 1, 2, 1 s, starting at 0, 1, 3, 4, 6, 7, 9 s.
  struct Expected {
    int from, to;
    std::set<float> levels;
  } segments[] = {{0, 1, {0.1f}}, {1, 3, {0.2f}}, {3, 4, {0.3f, 0.4f}}, {4, 6, {0.2f}},
                  {6, 7, {0.3f, 0.4f}}, {7, 9, {0.2f}}, {9, 10, {0.3f, 0.4f}}};
  for (const Expected& e : segments) {
    SCOPED_TRACE(e.from);
    Segment(mix.left, a0 + e.from * kSecond, a0 + e.to * kSecond, e.levels);
  }
}

// A late frame may delay the draw of an item but not its sound, because the item was already
// scheduled for its sample. The following wait makes up for the delay, so lateness does not add
// up.
TEST(PlayListTest, ALateFrameShortensTheNextWaitAndLeavesTheScheduleAlone) {
  AudioLibRig rig;
  TwoEvents(rig);
  auto counting = Counting("B", 1);
  AudioPlayListPlayer* player = MakePlayers();
  rig.Frames(3);
  int64_t a0 = 0;
  double t0 = 0;
  StartInFrame(rig, player, List(60, {Item("A", 1), Loop({counting})}), a0, &t0);
  // Stops one frame before the wake at t0 + 1. With the extra 0.04 s, the next frame arrives at t0
  // + 1.04.
  rig.RunToTime(t0 + 1 - AudioLibRig::kFrame);
  rig.clock().Advance(0.04);  // the frame that wakes the routine comes 40 ms late
  rig.RunUntil(static_cast<double>(a0) / kSecond + 4.5);
  auto mix = rig.Finish();
  ASSERT_GE(counting->draws.size(), 4u);
  EXPECT_DOUBLE_EQ(counting->draws[0], t0) << "the first B is drawn while A starts";
  EXPECT_NEAR(counting->draws[1], t0 + 1.04, 1e-6) << "the late wake";
  // The wait after the late wake is about 0.96 s instead of 1, which puts the third draw back at
  // t0 + 2 to within a frame.
  EXPECT_LT(counting->draws[2], t0 + 2 + AudioLibRig::kFrame) << "the following wait was 40 ms shorter";
  EXPECT_EQ(FirstSound(mix.left), a0);
  Segment(mix.left, a0, a0 + kSecond, {0.1f});
  for (int s = 1; s < 4; ++s) Segment(mix.left, a0 + s * kSecond, a0 + (s + 1) * kSecond, {0.2f});
}

// When the items run out the routine ends, but the entry stays until Stop is called, so an id
// remains valid after the sound is over.
TEST(PlayListTest, AListWithoutALoopPlaysOutAndStaysRegistered) {
  AudioLibRig rig;
  TwoEvents(rig, 2, 1);
  AudioPlayListPlayer* player = MakePlayers();
  rig.Frames(3);
  int64_t a0 = 0;
  // 120 bpm: A's 4 beats are 2 s, B's 2 beats 1 s.
  const uint64_t id = StartInFrame(rig, player, List(120, {Item("A", 4), Item("B", 2)}), a0);
  rig.RunUntil(static_cast<double>(a0) / kSecond + 4);
  ASSERT_NE(player->Find(id), nullptr);
  EXPECT_FALSE(player->Find(id)->routine.IsRunning()) << "no item after B";
  auto mix = rig.Finish();
  Segment(mix.left, a0, a0 + 2 * kSecond, {0.1f});
  Segment(mix.left, a0 + 2 * kSecond, a0 + 3 * kSecond, {0.2f});
  // The range ends 1024 samples short of the 4 s asked of the run, so it does not depend on
  // exactly where rendering stopped.
  Segment(mix.left, a0 + 3 * kSecond, a0 + 4 * kSecond - 1024, {0.0f});
}

TEST(PlayListTest, StoppingWhileTheNextItemIsScheduledDropsIt) {
  AudioLibRig rig;
  TwoEvents(rig);
  AudioPlayListPlayer* player = MakePlayers();
  rig.Frames(3);
  int64_t a0 = 0;
  const uint64_t id = StartInFrame(rig, player, List(60, {Item("A", 1), Item("B", 1)}), a0);
  // The second item has its request as soon as Play returns, a full second before it is due. The
  // stop therefore has to cancel it and not merely keep it from being created.
  const uint64_t next = player->Find(id)->nextAudioReqId;
  ASSERT_NE(next, kNone);
  rig.RunToTime(engine::Time::time() + 0.5);
  player->Stop(id, true, 0.25f);
  EXPECT_EQ(player->Find(id), nullptr);
  EXPECT_FALSE(player->audioPlayer->IsRegistered(next));
  rig.RunUntil(static_cast<double>(a0) / kSecond + 2.5);
  auto mix = rig.Finish();
  bool faded = false;
  // Looks for a level strictly between 0 and that of A, which an abrupt cut would not produce.
  for (int64_t i = a0 + kSecond / 2; i < a0 + kSecond; ++i) {
    const float v = mix.left[static_cast<size_t>(i)];
    if (v > 0.0f && v < 0.1f) faded = true;
  }
  EXPECT_TRUE(faded) << "A fades out over 0.25 s";
  // The stop at 0.5 s plus the fade of 0.25 s gives 0.75 s; 1024 samples of slack follow. The
  // range runs on through the second in which B would have played.
  Segment(mix.left, a0 + kSecond * 3 / 4 + 1024, a0 + 2 * kSecond, {0.0f});
}

TEST(PlayListTest, DrawsComeOneItemLengthBeforeTheyPlayAndOnlyTheFirstRequestFadesIn) {
  AudioLibRig rig;
  TwoEvents(rig);
  auto counting = Counting("B", 1);
  AudioPlayListPlayer* player = MakePlayers();
  rig.Frames(1);
  const double t0 = engine::Time::time();
  const uint64_t id = player->Play(List(60, {Item("A", 1), Loop({counting})}), std::nullopt, 0, 2.0f);
  const AudioPlayListPlayer::Data* data = player->Find(id);
  EXPECT_EQ(player->audioPlayer->instances.at(data->curAudioReqId).fadeInTime, 2.0f);
  EXPECT_EQ(player->audioPlayer->instances.at(data->nextAudioReqId).fadeInTime, -1.0f);
  rig.RunToTime(t0 + 3);
  // The draws fall at 0, 1, 2 and 3 s: the first while A starts, each later one as the B drawn
  // before it begins to play.
  ASSERT_EQ(counting->draws.size(), 4u) << "one draw per turn, the fourth scheduled now";
  for (size_t i = 0; i < counting->draws.size(); ++i) EXPECT_NEAR(counting->draws[i], t0 + i, 1e-9);

  const uint64_t plain = player->Play(List(60, {Item("A", 1), Item("B", 1)}));
  EXPECT_EQ(player->audioPlayer->instances.at(player->Find(plain)->curAudioReqId).fadeInTime, -1.0f)
      << "a fade-in of 0 is none";
}

// Play still returns an id that has to be stopped, but no request is made. The list is refused as
// a whole: in the row with the empty loop, A could play by itself and still must not start.
TEST(PlayListTest, AListThatCannotPlayIsRefusedAndPlaysNothing) {
  struct Case {
    const char* name;
    std::shared_ptr<AudioPlayList> list;
  } cases[] = {
      {"bpm 0", List(0, {Item("A", 1)})},
      {"bpm below 0", List(-60, {Item("A", 1)})},
      {"an empty loop", List(60, {Item("A", 1), Loop({})})},
      {"an empty random item", List(60, {std::make_shared<RandomPlayable>()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioLibRig rig;
    rig.AddClip("A", 1, 0.1f);
    rig.InitializeEvents({{"A", EventJson("A")}});
    AudioPlayListPlayer* player = MakePlayers();
    LogCapture log;
    const uint64_t id = player->Play(c.list);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot play"));
    ASSERT_NE(player->Find(id), nullptr) << "registered until stopped";
    EXPECT_TRUE(player->audioPlayer->instances.empty());
    player->Stop(id, true, 0);
    EXPECT_EQ(player->Find(id), nullptr);
  }
}

// Lists and requests draw their ids from one sequence: a list with id n has its first two requests
// at n + 1 and n + 2. An id is thus never both a list and a request here, and passing in one that
// is taken gives kNoRequest.
TEST(PlayListTest, PlayListIdsAndRequestIdsNeverMeet) {
  AudioLibRig rig;
  rig.AddClip("A", 1, 0.1f);
  rig.InitializeEvents({{"A", EventJson("A")}});
  AudioPlayListPlayer* player = MakePlayers();
  const uint64_t list = player->Play(List(60, {Item("A", 1), Item("A", 1)}));
  const AudioPlayListPlayer::Data* data = player->Find(list);
  EXPECT_EQ(data->curAudioReqId, list + 1);
  EXPECT_EQ(data->nextAudioReqId, list + 2);
  EXPECT_EQ(player->Play(List(60, {}), uint64_t{list}), kNone) << "a given id in use is refused";
}

}  // namespace
}  // namespace Vantorel::Audio
