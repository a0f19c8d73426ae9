// The pet-name check: the fixed pattern counted in UTF-16 units, the
// forbidden words of the sample season, and the action that stores a name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "StoryWorld.h"
#include "foundation/errors/BaseActionException.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/replayactions/story/SetPetName.h"
#include "game/replayactions/story/SetPetNameHandle.h"

using namespace story_test;
using LnF::ReplayActions::SetPetName;
using LnF::ReplayActions::SetPetNameHandle;

namespace {

struct NameCase {
  const char* why;
  std::string name;
  bool legal;
};

// Repeats bytes, not characters: the four-byte lantern repeated 4 times is 16 bytes but 8 UTF-16
// units.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The rows pin down two limits: 16 units when each is at most U+00FF, and 8 as soon as one lies
// above. So "abcdefgh" passes, yet adding one cat makes 9 units and fails.
TEST(PetNameTest, PatternAndForbiddenWords) {
  shipped::Prepare();
  auto configs = shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
  auto words = configs->GetConfig<LnF::Game::Config::SensitiveWordConfig>("SensitiveWord");
  // ASSERT, because the words are dereferenced in each check below.
  ASSERT_NE(words, nullptr);

  const std::string cat = "\xE7\x8C\xAB";          // U+732B, one unit
  const std::string lantern = "\xF0\x9F\x8F\xAE";  // U+1F3EE, two units
  const std::vector<NameCase> cases = {
      {"short Latin", "Biscuit", true},
      {"twelve Latin letters", "Abcdefghijkl", true},
      {"sixteen Latin-1 letters", Repeat("\xC3\xA9", 16), true},
      {"seventeen Latin letters", Repeat("a", 17), false},
      {"eight units above U+00FF", Repeat(cat, 8), true},
      {"nine units above U+00FF", Repeat(cat, 9), false},
      {"nine with one above U+00FF", "abcdefgh" + cat, false},
      {"four astral characters are eight units", Repeat(lantern, 4), true},
      {"five astral characters are ten units", Repeat(lantern, 5), false},
      {"a line break among Latin-1 units", "ab\ncd", true},
      {"a line break beside a unit above U+00FF", cat + "\n", false},
      {"empty", "", false},
      {"a forbidden word", "bilgeworm", false},
      {"a forbidden word inside", "xsaltcurx", false},
      {"forbidden words are case-sensitive", "Saltcur", true},
      {"bytes that are not UTF-8", "ab\xFF", false},
      {"an encoded surrogate", "\xED\xA0\x80", false},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(SetPetNameHandle::Regular(c.name, SetPetNameHandle::Pattern(), *words), c.legal) << c.why;
  // A name that is absent altogether is refused, not treated as an error.
  EXPECT_FALSE(SetPetNameHandle::Regular(std::nullopt, SetPetNameHandle::Pattern(), *words));
}

TEST(PetNameTest, ALegalNameIsStoredSavedAndReported) {
  StoryWorld w(shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json"));
  // Drops what setting up the world reported, so the later call returns only what the naming
  // caused.
  w.TakeWaves();
  SetPetName name(std::string("Biscuit"));
  w.Run(name);
  EXPECT_EQ(w.Progression().petName, "Biscuit");
  // One action gives one save and one report, and the report carries the name as stored.
  EXPECT_EQ(w.Saves(), 1);
  EXPECT_EQ(w.TakeWaves(), std::vector<std::string>{R"(set_pet_name {"pet_name":"Biscuit"})"});

  SetPetName forbidden(std::string("saltcur"));
  // The refusal is an exception, and the check after it shows that the earlier name survives.
  EXPECT_THROW(w.Run(forbidden), Kestrix::BaseGame::BaseActionException);
  EXPECT_EQ(w.Progression().petName, "Biscuit");
}

}  // namespace
