// The characters of a headless run stand in their slots: pictures of the story
// screen once Mara has come in alone (the middle slot), once Tobin has come in
// beside her (the left slot, Mara moved to the right one), halfway through his
// fade, and, in the second episode, with Nerine sent in between them (the
// stories never bring in three), read back from the PNG files the game writes.
// The pictures stay in the build folder (artifacts/app/) for a person to look at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "FreshGame.h"
#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tests/TestSupport.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"
#include "stage/render/RenderCharacter.h"

namespace {

using Framework::CharacterManager;
using Framework::CharacterPosition;
using Lanternfall::App::GameHost;
using Lanternfall::App::GameOptions;
using Slots = std::map<CharacterPosition, std::string>;

const std::filesystem::path kArtifacts = LNF_ARTIFACT_DIR;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A pixel of a PNG as SDL_image decodes it.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return surface_ != nullptr; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch + 4 * x;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

struct Point {
  int x = 0, y = 0;
};

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Where the middle of a model's body lands in the picture: the body of the
// generated figures spans x -0.5..0.5 and y 0..1.5 of the model.
Point BodyCentre(const Framework::Character& c) {
  engine::Camera* camera = CharacterManager::active()->stageCamera();
  const engine::Vector3 world = c.modelTransform()->TransformPoint({0, 0.75f, 0});
  const engine::Vector3 v = camera->WorldToViewportPoint(world);
  return {static_cast<int>(std::lround(v.x * GameHost::kWidth)),
          static_cast<int>(std::lround((1 - v.y) * GameHost::kHeight))};
}

// The arrangement is reached and has come to rest: no fade is drawing through
// the render image and everybody stands at the slot's position.
bool AtRest(const Slots& expected) {
  CharacterManager* manager = CharacterManager::active();
  if (!manager || manager->charactersOnScreen().size() != expected.size()) return false;
  for (const auto& [slot, character] : manager->charactersOnScreen()) {
    auto it = expected.find(slot);
    if (!character || it == expected.end() || character->sourceDataName() != it->second) return false;
    if (std::abs(character->transform()->position().x - manager->GetWorldPosition(slot).x) > 1e-3f) return false;
  }
  RenderCharacter* render = RenderCharacter::activeRenderCharacter();
  return !render || !render->renderCamera() || !render->renderCamera()->enabled();
}

struct Shot {
  Slots slots;
  std::filesystem::path path;
  int restFrames = 0;
  bool taken = false;
  std::map<std::string, Point> bodies;  // where each character's body lies
};

TEST(StageCharactersTest, EachCharacterIsDrawnInItsSlotOnceItHasComeIn) {
  engine::test::TempDir data;
  std::filesystem::create_directories(kArtifacts);
  GameOptions options;
  options.headless = true;
  options.dataDir = data.path();
  options.contentDir = LNF_BUILD_DATA_DIR;
  options.episodes = 2;
  // A picture asked for makes the run draw; the episode's end is the one.
  options.eventShots.push_back({Lanternfall::App::ShotEvent::End, kArtifacts / "stage-end.png"});
  Shot alone{{{CharacterPosition::Middle, "Mara"}}, kArtifacts / "stage-middle.png"};
  Shot beside{{{CharacterPosition::Left, "Tobin"}, {CharacterPosition::Right, "Mara"}}, kArtifacts / "stage-sides.png"};
  Shot trio{{{CharacterPosition::Left, "Tobin"}, {CharacterPosition::Middle, "Nerine"}, {CharacterPosition::Right, "Mara"}},
            kArtifacts / "stage-three.png"};
  for (Shot* shot : {&alone, &beside, &trio}) std::filesystem::remove(shot->path);
  bool nerineSent = false;

  std::optional<Point> fading;  // where Tobin's body lay in the picture of his fade

  app_test::FreshGame();
  std::ostringstream out;
  GameHost host(options, out);
  host.Prepare();
  const int code = host.Run([&](GameHost& h) {
    h.engine().onEndOfFrame.Add([&] {
      // Halfway through Tobin's fade-in he is drawn through the render image.
      RenderCharacter* render = RenderCharacter::activeRenderCharacter();
      CharacterManager* manager = CharacterManager::active();
      Framework::Character* tobin = manager ? manager->GetCharacterInstance("Tobin") : nullptr;
      if (!fading && tobin && render && render->renderCamera()->enabled() && render->renderTarget() == tobin->transform() &&
          tobin->position() == CharacterPosition::Left && render->GetAlpha() > 0.5f && render->GetAlpha() < 0.95f) {
        fading = BodyCentre(*tobin);
        EXPECT_TRUE(h.SaveFrame(kArtifacts / "stage-fade.png"));
      }
      // The second episode loads Nerine (she only thinks aloud in it); once
      // Tobin and Mara stand at the sides, she comes in between them.
      Framework::Character* nerine = manager ? manager->GetCharacterInstance("Nerine") : nullptr;
      if (!nerineSent && nerine && beside.taken && AtRest(beside.slots)) {
        nerineSent = true;
        manager->Show("Nerine", false, nullptr);
      }
      for (Shot* shot : {&alone, &beside, &trio}) {
        if (shot->taken) continue;
        // A few frames at rest, so the depth steps of the speaker look are over too.
        shot->restFrames = AtRest(shot->slots) ? shot->restFrames + 1 : 0;
        if (shot->restFrames < 20) continue;
        shot->taken = true;
        for (const auto& [slot, character] : CharacterManager::active()->charactersOnScreen())
          shot->bodies[character->sourceDataName()] = BodyCentre(*character);
        EXPECT_TRUE(h.SaveFrame(shot->path));
      }
    });
    return Lanternfall::App::BootGame(h);
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(alone.taken) << "Mara never stood alone in the middle";
  ASSERT_TRUE(beside.taken) << "Tobin never came in beside Mara";

  Picture first(alone.path), second(beside.path);
  ASSERT_TRUE(first.ok() && second.ok()) << IMG_GetError();
  const Point mara = alone.bodies["Mara"], tobin = beside.bodies["Tobin"], maraRight = beside.bodies["Mara"];
  // The slots lie apart on one row, the middle one in the middle of the picture.
  EXPECT_NEAR(mara.x, GameHost::kWidth / 2, 2);
  EXPECT_LT(tobin.x, mara.x - 200);
  EXPECT_GT(maraRight.x, mara.x + 200);

  // Mara's coat is blue, Tobin's brown (the content's model colours), under the
  // harbor's light.
  const Rgb maraCoat = first.At(mara.x, mara.y);
  EXPECT_GT(maraCoat.b, maraCoat.r + 40) << "Mara in the middle: " << maraCoat;
  const Rgb tobinCoat = second.At(tobin.x, tobin.y);
  EXPECT_GT(tobinCoat.r, tobinCoat.b + 30) << "Tobin on the left: " << tobinCoat;
  const Rgb maraMoved = second.At(maraRight.x, maraRight.y);
  EXPECT_GT(maraMoved.b, maraMoved.r + 40) << "Mara on the right: " << maraMoved;

  // Before Tobin came in, his place showed the harbor, and so did the right
  // slot; after Mara moved away, the middle shows the harbor again.
  const Rgb leftEmpty = first.At(tobin.x, tobin.y), rightEmpty = first.At(maraRight.x, maraRight.y);
  const Rgb middleLeft = second.At(mara.x, mara.y);
  auto differs = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60; };
  EXPECT_TRUE(differs(leftEmpty, tobinCoat)) << leftEmpty << " before, " << tobinCoat << " after";
  EXPECT_TRUE(differs(rightEmpty, maraMoved)) << rightEmpty << " before, " << maraMoved << " after";
  EXPECT_TRUE(differs(middleLeft, maraCoat)) << middleLeft << " after Mara moved, " << maraCoat << " before";
  // The render image lies where Tobin stands, not shifted away from him.
  ASSERT_TRUE(fading) << "no picture of Tobin's fade";
  Picture fade(kArtifacts / "stage-fade.png");
  ASSERT_TRUE(fade.ok());
  const Rgb halfway = fade.At(fading->x, fading->y);
  EXPECT_TRUE(differs(leftEmpty, halfway)) << leftEmpty << " before, " << halfway << " in the fade";
  EXPECT_GT(halfway.r, leftEmpty.r + 20) << "the coat shows through: " << halfway;
  // Nerine's coat is teal, in the slot the two left free.
  ASSERT_TRUE(trio.taken) << "Nerine never stood between Tobin and Mara";
  Picture third(trio.path);
  ASSERT_TRUE(third.ok());
  const Point nerine = trio.bodies["Nerine"];
  EXPECT_NEAR(nerine.x, GameHost::kWidth / 2, 2);
  const Rgb nerineCoat = third.At(nerine.x, nerine.y);
  EXPECT_GT(nerineCoat.g, nerineCoat.r + 40) << "Nerine in the middle: " << nerineCoat;
  EXPECT_TRUE(differs(middleLeft, nerineCoat)) << middleLeft << " before, " << nerineCoat << " after";
  // A corner far from every slot is the same harbor in both pictures.
  const Rgb cornerA = first.At(20, 20), cornerB = second.At(20, 20);
  EXPECT_FALSE(differs(cornerA, cornerB)) << cornerA << " and " << cornerB;
}

}  // namespace
