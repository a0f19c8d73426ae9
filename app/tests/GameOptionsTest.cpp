/*
 * Checks how an argument list turns into a GameOptions: the defaults, the accepted options, the
 * refusals and the choice of data folder. The first three tests go through a helper that supplies
 * a data folder, so their results do not hang on the environment. The last one calls the parser
 * directly, because there the environment is the input.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/host/GameOptions.h"

namespace {

using Lanternfall::App::GameOptions;
using Lanternfall::App::GameOptionsParser;
using Lanternfall::App::OptionError;
using Lanternfall::App::ShotEvent;

const std::filesystem::path kExe = "/opt/lnf/build/app/lnf-game";

GameOptions Parse(std::vector<std::string> args) {
  // The pair goes in front, so a case's own --data comes second. The empty data folder below must
  // therefore throw although a good folder was given before it.
  args.insert(args.begin(), {"--data", "/tmp/lnf-data"});
  return GameOptionsParser::Parse(args, kExe);
}

TEST(GameOptionsTest, Defaults) {
  GameOptions o = Parse({});
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.serverUrl.empty());
  EXPECT_TRUE(o.choices.empty());
  EXPECT_EQ(o.name, "Robin");
  EXPECT_EQ(o.maxFrames, 2000000);
  EXPECT_FALSE(o.episodes.has_value());
  EXPECT_EQ(o.contentDir, "/opt/lnf/build/app/data") << "the read-only data beside the executable";
}

TEST(GameOptionsTest, EveryOption) {
  // Covers a repeated option, whose values add up in order, and the joined form --max-frames=500
  // next to the spaced one.
  GameOptions o = Parse({"--headless", "--server", "http://127.0.0.1:9000/", "--content", "/c", "--choices", "1,0,12",
                         "--name", "Wren Ash", "--screenshot", "120:/tmp/a.png", "--screenshot", "7:b:c.png",
                         "--screenshot-on", "choice:/tmp/choice.png", "--max-frames=500", "--episodes", "1"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.serverUrl, "http://127.0.0.1:9000") << "the root without its trailing slash";
  EXPECT_EQ(o.contentDir, "/c");
  EXPECT_EQ(o.choices, (std::vector<int>{1, 0, 12}));
  EXPECT_EQ(o.name, "Wren Ash");
  ASSERT_EQ(o.frameShots.size(), 2u);
  EXPECT_EQ(o.frameShots[0].frame, 120);
  EXPECT_EQ(o.frameShots[0].path, "/tmp/a.png");
  EXPECT_EQ(o.frameShots[1].path, "b:c.png") << "split at the first colon";
  ASSERT_EQ(o.eventShots.size(), 1u);
  EXPECT_EQ(o.eventShots[0].event, ShotEvent::Choice);
  EXPECT_EQ(o.maxFrames, 500);
  EXPECT_EQ(o.episodes, 1);
}

TEST(GameOptionsTest, RefusedCommandLines) {
  // The helper's own arguments are valid, so what throws is the case itself. 99999999999 is all
  // digits yet above 2147483647, so checking for digits alone would not refuse it.
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"unknown option", {"--fast"}},
      {"missing value", {"--name"}},
      {"empty name", {"--name", ""}},
      {"choice not a number", {"--choices", "1,x"}},
      {"negative choice", {"--choices", "-1"}},
      {"empty choice in the list", {"--choices", "1,,2"}},
      {"choice beyond an int", {"--choices", "99999999999"}},
      {"frame without path", {"--screenshot", "12:"}},
      {"frame not a number", {"--screenshot", "x:/a.png"}},
      {"unknown event", {"--screenshot-on", "menu:/a.png"}},
      {"no colon", {"--screenshot-on", "title"}},
      {"zero max frames", {"--max-frames", "0"}},
      {"zero episodes", {"--episodes", "0"}},
      {"server not http", {"--server", "ftp://host"}},
      {"headless with a value", {"--headless=yes"}},
      {"empty data folder", {"--data", ""}},
  };
  for (const auto& [name, args] : cases) {
    EXPECT_THROW(Parse(args), OptionError) << name;
  }
}

TEST(GameOptionsTest, DataFolderFromTheEnvironment) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied before the first setenv, which may invalidate what getenv returned.
  // Later the old pointers only tell set from unset.
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
  setenv("XDG_DATA_HOME", "/x/share", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(GameOptionsParser::Parse({}, kExe).dataDir, "/x/share/lanternfall");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(GameOptionsParser::Parse({}, kExe).dataDir, "/home/p/.local/share/lanternfall");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(GameOptionsParser::Parse({}, kExe).dataDir, "/home/p/.local/share/lanternfall") << "empty is unset";
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_THROW(GameOptionsParser::Parse({}, kExe), OptionError);
  // An explicit folder needs neither variable.
  EXPECT_EQ(GameOptionsParser::Parse({"--data", "/d"}, kExe).dataDir, "/d");
  // Both variables are unset by now, so one that was missing at the start stays missing.
  if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
