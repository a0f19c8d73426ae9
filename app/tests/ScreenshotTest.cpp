// Pictures of a headless run at the title, a line in the speech bubble, the
// choice menu and the end-of-episode view, each checked against what the
// screens hold at that frame. The pictures stay in the build folder
// (artifacts/app/) for a person to look at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "FreshGame.h"
#include "GameProcess.h"
#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/text/Label.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "story/text/Writer.h"

namespace {

using Lanternfall::App::GameHost;
using Lanternfall::App::GameOptions;
using Lanternfall::App::ShotEvent;

const std::filesystem::path kArtifacts = LNF_ARTIFACT_DIR;

// The texts of every label a player can see now.
std::set<std::string> VisibleLabels() {
  std::set<std::string> texts;
  for (engine::Label* label : engine::Object::FindObjectsOfType<engine::Label>()) {
    if (label->gameObject()->activeInHierarchy() && !label->plainText().empty()) texts.insert(label->plainText());
  }
  return texts;
}

// The picture is of the game's size and not of one colour.
void ExpectPicture(const std::filesystem::path& path) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, GameHost::kWidth) << path;
  EXPECT_EQ(picture->h, GameHost::kHeight) << path;
  std::set<uint32_t> colours;
  const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
  for (int y = 0; y < picture->h; y += 4) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * picture->pitch);
    for (int x = 0; x < picture->w; x += 4) colours.insert(row[x]);
  }
  SDL_FreeSurface(picture);
  EXPECT_GT(colours.size(), 8u) << path << " is nearly blank";
}

bool Has(const std::set<std::string>& texts, const std::string& text) { return texts.count(text) != 0; }

// The second run of a player who has played the first episode: its title,
// the last episode's first line and choice, and the season's end view.
TEST(ScreenshotTest, TheTitleALineTheChoiceAndTheEndViewAreDrawnAsTheScreensHoldThem) {
  engine::test::TempDir data;
  ASSERT_EQ(app_test::RunGame("--headless --episodes 1 --data " + data.path().string()).code, 0);
  std::filesystem::create_directories(kArtifacts);
  GameOptions options;
  options.headless = true;
  options.dataDir = data.path();
  options.contentDir = LNF_BUILD_DATA_DIR;
  const std::map<ShotEvent, std::filesystem::path> shots = {{ShotEvent::Title, kArtifacts / "title.png"},
                                                            {ShotEvent::Choice, kArtifacts / "choice-menu.png"},
                                                            {ShotEvent::End, kArtifacts / "end-of-episode.png"}};
  for (const auto& [event, path] : shots) {
    std::filesystem::remove(path);
    options.eventShots.push_back({event, path});
  }
  const std::filesystem::path bubble = kArtifacts / "speech-bubble.png";
  std::filesystem::remove(bubble);

  app_test::FreshGame();
  std::ostringstream out;
  GameHost host(options, out);
  host.Prepare();
  std::map<ShotEvent, std::set<std::string>> seen;
  host.onEventShot = [&](ShotEvent event, const std::filesystem::path&, bool written) {
    EXPECT_TRUE(written);
    seen[event] = VisibleLabels();
  };
  // The first line a character says in the speech bubble, once it is written out.
  std::string bubbleName, bubbleText;
  const int code = host.Run([&](GameHost& h) {
    h.engine().onEndOfFrame.Add([&] {
      Framework::SayDialog* say = Framework::SayDialog::activeSayDialog();
      Framework::SpeechBubble* b = say ? say->bubble() : nullptr;
      if (!bubbleText.empty() || !b || !b->gameObject()->activeInHierarchy() || !say->writer() ||
          !say->writer()->isWaitingForInput())
        return;
      bubbleText = b->m_Text->plainText();
      // The text is laid out in the bubble, not in a rectangle of nothing.
      EXPECT_GT(b->m_Text->rectTransform()->rect().width, 100.0f);
      EXPECT_GT(b->m_Text->rectTransform()->rect().height, 20.0f);
      if (b->m_NameText && b->m_NameBox && b->m_NameBox->activeInHierarchy()) bubbleName = b->m_NameText->plainText();
      EXPECT_TRUE(h.SaveFrame(bubble));
    });
    return Lanternfall::App::BootGame(h);
  });
  EXPECT_EQ(code, 0);
  const std::string events = out.str();

  EXPECT_TRUE(Has(seen[ShotEvent::Title], "LANTERNFALL"));
  EXPECT_TRUE(Has(seen[ShotEvent::Title], "Tap to start"));
  EXPECT_EQ(bubbleName, "Mara");
  EXPECT_NE(events.find("LINE Mara: " + bubbleText + "\n"), std::string::npos) << bubbleText;
  EXPECT_NE(events.find("EPISODE S01E02\nLINE Mara: " + bubbleText + "\n"), std::string::npos) << "its first line";
  EXPECT_TRUE(Has(seen[ShotEvent::Choice], "Tobin, of course."));
  EXPECT_TRUE(Has(seen[ShotEvent::Choice], "Mara showed me the way."));
  EXPECT_TRUE(Has(seen[ShotEvent::End], "To be continued"));
  EXPECT_TRUE(Has(seen[ShotEvent::End], "Back to the title"));
  for (const auto& [event, path] : shots) ExpectPicture(path);
  ExpectPicture(bubble);
}

}  // namespace
