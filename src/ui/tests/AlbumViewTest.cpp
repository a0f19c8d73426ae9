// The album screen built from its template: the carousel on the default
// virtual clock, the screen over a logged-in player of the local game server
// (invitations, unlocks and the share-energy claim), and the secret-scene
// picture view. Sharing goes through a recording stand-in of the platform's
// sharing; the platform's own side is tested with the platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "SessionScreenTest.h"
#include "assetcache/cache/LoadManager.h"
#include "assetcache/data/SecretSceneData.h"
#include "engine/anim/Animator.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "game/data/PlayerAlbum.h"
#include "game/data/PlayerSave.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/album/AlbumFancyScrollView.h"
#include "ui/album/AlbumFancyScrollViewCell.h"
#include "ui/album/IAlbumShareServices.h"
#include "ui/album/UIAlbumView.h"
#include "ui/secretscene/AlbumView.h"
#include "ui/secretscene/StorySecretSceneImageView.h"
#include "ui/secretscene/UISecretSceneImageView.h"
#include "ui/templates/AlbumTemplates.h"

namespace {

using namespace Lanternfall::UI;
using Lanternfall::SecretSceneData;
using Arg = Framework::LocalizableString::Argument;

// Each picture gets one flat colour of its own, so a single pixel is enough to tell which
// thumbnail was drawn or shared.
const engine::Color32 kPierColour(200, 40, 40, 255);
const engine::Color32 kHarborColour(40, 40, 200, 255);
const engine::Color32 kBlurColour(90, 90, 90, 255);

// The two sample scenes as the "secretscene" bundle holds them: both
// thumbnails in one atlas (pier on the left half, harbour on the right).
struct SampleScenes {
  // Puts both scenes into the LoadManager singleton, where Get() and Photo() look them up. The two
  // scenes carry different QR placements (sizes 12 and 20, for instance), so a test can tell from
  // the placement alone which scene was shared.
  SampleScenes() {
    atlas = std::make_shared<engine::Texture>(64, 36, "secretscene_thumbnails");
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) atlas->SetPixel(x, y, x < 32 ? kPierColour : kHarborColour);
    blur = std::make_shared<engine::Texture>(16, 9, "secretscene_thumbnails_blur");
    for (auto& p : blur->pixels()) p = kBlurColour;
    Add("ss_pier_song", "SECRET_PIER_SONG", 0, 2, 2, 12);
    Add("ss_harbor_festival", "SECRET_HARBOR_FESTIVAL", 32, 4, 6, 20);
  }
  // The LoadManager outlives the test, so every key it still holds is unloaded, including keys
  // added by something other than Add(). Otherwise the next test would start with leftover assets.
  ~SampleScenes() {
    for (const auto& key : Framework::LoadManager::Instance()->Keys())
      Framework::LoadManager::Instance()->UnloadAsset(key);
  }
  // `x` is the thumbnail's left edge in the atlas. The blurred texture is a quarter of the atlas
  // in each direction, 16x9 against 64x36, so its rectangle starts at x / 4: the harbour's 32
  // becomes 8, with a width of 8.
  void Add(const std::string& id, const char* name, float x, int32_t qrX, int32_t qrY, int32_t qrSize) {
    Lanternfall::QRCodeInfo qr;
    qr.anchorX = qrX;
    qr.anchorY = qrY;
    qr.size = qrSize;
    auto data = std::make_shared<SecretSceneData>();
    data->secretSceneName = std::string(name);
    data->backgroundData.assetName = std::string("bg_pier_dawn");
    data->thumbnail = std::make_shared<engine::Sprite>(id + "_thumbnail", atlas, engine::SpriteRect{x, 0, 32, 36});
    data->thumbnailBlur =
        std::make_shared<engine::Sprite>(id + "_thumbnailBlur", blur, engine::SpriteRect{x / 4, 0, 8, 9});
    data->qrcodeinfo = qr;
    Framework::LoadManager::Instance()->SetAsset<SecretSceneData>(id, data);
  }
  // Tests compare the returned pointer with the one a screen holds, so they check for the same
  // asset object and not for equal contents.
  static std::shared_ptr<const SecretSceneData> Get(const std::string& id) {
    return Framework::LoadManager::Instance()->GetAsset<SecretSceneData>(id);
  }
  std::shared_ptr<engine::Texture> atlas, blur;
};

// What the screens asked of the platform's sharing; the test answers for the kit.
class RecordingShare final : public IAlbumShareServices {
 public:
  struct Asked {
    std::string content;
    std::string title;
    std::shared_ptr<const engine::Texture> picture;
    Lanternfall::QRCodeInfo placement;
    ShareCallback done;
  };
  // With no link known it refuses, records nothing and leaves the caller's text alone. Otherwise
  // it writes the link and the code into the caller's `shareContent`, which is why that parameter
  // is not const; a null code becomes an empty text.
  bool Share(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
             std::shared_ptr<const engine::Texture> picture, const Lanternfall::QRCodeInfo& placement,
             ShareCallback done) override {
    if (!linkKnown) return false;
    shareContent.SetArguments({std::string("https://share.example/h?mobId=M7x "), code.value_or("")});
    // The callback is stored and not run, so a test can look at the state between the request and
    // the kit's report, or destroy the screen in between, before it calls Answer().
    asked.push_back({shareContent.localized(), shareTitle.localized(), std::move(picture), placement, std::move(done)});
    return true;
  }
  Kestrix::BaseGame::Nullable<std::string> ReferralCode() const override { return code; }
  void SendSharePostTracker(const SharePost& post) override { posts.push_back(post); }
  // The kit reports back for the last share.
  void Answer(const std::string& network, bool success) {
    ASSERT_FALSE(asked.empty());
    ASSERT_TRUE(asked.back().done) << "the share asked for no result";
    asked.back().done(network, success);
  }

  bool linkKnown = true;
  Kestrix::BaseGame::Nullable<std::string> code = std::string("K7Q2");
  std::vector<Asked> asked;
  std::vector<SharePost> posts;
};

// Makes an album entry by hand, without a player. The scene must already be registered, so a
// SampleScenes has to exist first. The name starts as the id, and tests that check labels replace
// it.
std::shared_ptr<AlbumPhotoData> Photo(const std::string& id, bool locked, int32_t lockType = 0) {
  auto photo = std::make_shared<AlbumPhotoData>();
  photo->secretSceneId = id;
  photo->secretData = SampleScenes::Get(id);
  photo->isLocked = locked;
  photo->lockType = lockType;
  photo->name = id;
  return photo;
}

// ---- the carousel, on the default virtual clock ----

class AlbumCarouselTest : public DialogTest::DialogFixture {
 protected:
  // The listeners are attached before the first frame so that no early event is missed. `settles`
  // takes the index selected at the moment the end event is raised, so it records where the
  // carousel settled as well as how often.
  void SetUp() override {
    DialogFixture::SetUp();
    IAlbumShareServices::Install(share);
    view = AlbumTemplates::BuildAlbumCanvas();
    carousel = view->scrollView.Get();
    carousel->OnUpdatePosition.AddListener([this] { ++moves; });
    carousel->OnUpdatePositionEnd.AddListener([this] { settles.push_back(carousel->currentIndex); });
    h.Step();
  }
  // The installed service is global, so it is taken out again. Otherwise it would keep this test's
  // recorder alive and reach the next test.
  void TearDown() override { IAlbumShareServices::Install(nullptr); }

  // The carousel shown with these photos at the first one.
  void Show(std::vector<std::shared_ptr<AlbumPhotoData>> photos) {
    // UpdateData() clears the selection, so SetIndex(0) is needed before anything counts as
    // current. That placement raises a settling event itself, which is why tests that count
    // settles clear the list after calling this.
    view->gameObject()->SetActive(true);
    carousel->UpdateData(std::move(photos));
    carousel->SetIndex(0);
  }
  // The carousel keeps its cells under a base type. The cast is unchecked and relies on the album
  // template using this cell type throughout; `i` must be below the number of cells.
  AlbumFancyScrollViewCell* Cell(size_t i) const {
    return static_cast<AlbumFancyScrollViewCell*>(carousel->cells()[i].Get());
  }
  // The position is 0 when the cell is in the middle, positive when it waits on the right and
  // negative once it has passed to the left.
  float CellX(size_t i) const {
    return Cell(i)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
  }
  // This also looks at the parents: an object whose own flag is on still counts as hidden when
  // something above it is off. Tests that care about the object's own flag use activeSelf()
  // instead.
  bool Shown(const engine::Handle<engine::GameObject>& object) const { return object->activeInHierarchy(); }

  SampleScenes scenes;
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
  UIAlbumView* view = nullptr;
  AlbumFancyScrollView* carousel = nullptr;
  int moves = 0;
  std::vector<int> settles;
};

// The left arrow needs an index above 0 and the right arrow an index below the last one. With
// three photos, index 1 shows both; with one photo, index 0 shows neither, although the group
// around them stays active.
TEST_F(AlbumCarouselTest, TheArrowsShowWhereThereIsANeighbour) {
  struct Case {
    const char* name;
    size_t photos;
    int index;
    bool left, right;
  } cases[] = {{"one photo", 1, 0, false, false},
               {"first of three", 3, 0, false, true},
               {"middle of three", 3, 1, true, true},
               {"last of three", 3, 2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<AlbumPhotoData>> photos;
    for (size_t i = 0; i < c.photos; ++i) photos.push_back(Photo(i % 2 ? "ss_harbor_festival" : "ss_pier_song", false));
    Show(photos);
    carousel->SetIndex(c.index);
    EXPECT_EQ(carousel->currentIndex, c.index);
    // This compares pointers. The photos alternate between two scenes, so photos 0 and 2 show the
    // same scene and only the entry itself tells them apart.
    EXPECT_EQ(carousel->CurrentData(), photos[static_cast<size_t>(c.index)]);
    EXPECT_EQ(Shown(carousel->arrowGroup), true);
    EXPECT_EQ(carousel->leftArrow->activeSelf(), c.left);
    EXPECT_EQ(carousel->rightArrow->activeSelf(), c.right);
  }
}

// An old index could point past the end of a shorter list: here the selection is 1 and the new
// list has one entry. The index therefore falls back to -1 and the current data to null until
// SetIndex() is called.
TEST_F(AlbumCarouselTest, NewDataForgetsTheSelectionUntilTheCarouselIsPlaced) {
  Show({Photo("ss_pier_song", false), Photo("ss_harbor_festival", false)});
  carousel->SetIndex(1);
  carousel->UpdateData({Photo("ss_pier_song", false)});
  EXPECT_EQ(carousel->currentIndex, -1);
  EXPECT_EQ(carousel->CurrentData(), nullptr);
  carousel->UpdateData({});
  carousel->SetIndex(0);
  EXPECT_EQ(carousel->CurrentData(), nullptr) << "no entry at index 0 of an empty album";
}

// The selection and the position change at different times. The index moves to the target as soon
// as the arrow is tapped, while the settling event waits for the scroll to end and is raised once.
TEST_F(AlbumCarouselTest, AnArrowScrollsToTheNeighbourAndSettlesExactlyOnIt) {
  Show({Photo("ss_pier_song", false), Photo("ss_harbor_festival", false), Photo("ss_pier_song", false)});
  ASSERT_EQ(settles, std::vector<int>{0}) << "placing the carousel settles it on the first photo";
  EXPECT_NEAR(CellX(0), 0.0f, 0.5f);
  // The spacing is measured and not written down, so the test holds for any layout: after one step
  // the first photo must lie as far to the left as the second lay to the right.
  const float neighbour = CellX(1);
  EXPECT_GT(neighbour, 100.0f) << "the next photo waits on the right";

  settles.clear();
  moves = 0;
  ASSERT_EQ(h.Click("UIAlbumCanvas/UIAlbumView/Arrows/Right"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_EQ(carousel->currentIndex, 1) << "the target is selected when the scroll starts";
  EXPECT_TRUE(settles.empty()) << "not settled yet";
  // The extra 0.1 seconds leave room for the last frame of the scroll.
  h.StepSeconds(AlbumFancyScrollView::kArrowScrollSeconds + 0.1);
  EXPECT_EQ(settles, std::vector<int>{1});
  EXPECT_GT(moves, 2) << "the steps between raise the moving event";
  EXPECT_NEAR(CellX(1), 0.0f, 0.5f);
  EXPECT_NEAR(CellX(0), -neighbour, 0.5f);
  EXPECT_TRUE(carousel->leftArrow->activeSelf());
  EXPECT_TRUE(carousel->rightArrow->activeSelf());

  // Past the ends the carousel stays where it is.
  carousel->SetIndex(0);
  // SetIndex(0) has just raised a settling event of its own. With the list cleared, the single 0
  // expected below can come only from ScrollToPrev(), which still settles when there is nowhere to
  // go.
  settles.clear();
  carousel->ScrollToPrev();
  h.StepSeconds(0.3);
  EXPECT_EQ(carousel->currentIndex, 0);
  EXPECT_EQ(settles, std::vector<int>{0});
}

// The cases build on each other, as each drag starts where the one before settled: from 0 back to
// 0, then on to 1, then to 2, then to 0. Reordering them changes the expected results. The last
// two drags go far beyond the ends and must stop at the last and the first photo.
TEST_F(AlbumCarouselTest, ADragHidesTheArrowsAndSnapsToTheNearestPhoto) {
  Show({Photo("ss_pier_song", false), Photo("ss_harbor_festival", false), Photo("ss_pier_song", false)});
  settles.clear();
  struct Case {
    const char* name;
    float by;
    int frames;
    int settled;
  } cases[] = {{"a third of a photo back", -180.0f, 30, 0},
               {"most of a photo on", -420.0f, 30, 1},
               {"beyond the last photo", -3000.0f, 30, 2},
               {"back past the first", 3000.0f, 30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settles.clear();
    ASSERT_EQ(h.Drag("UIAlbumCanvas/UIAlbumView/Carousel", {c.by, 0}, c.frames),
              engine::ScreenHarness::TapResult::Tapped);
    EXPECT_TRUE(carousel->noInput) << "the drag has ended";
    // Two seconds give the snap time to finish, even after the drags that overshoot the ends by a
    // long way.
    h.StepSeconds(2.0);
    EXPECT_EQ(carousel->currentIndex, c.settled);
    ASSERT_FALSE(settles.empty());
    // Only the last settling counts here, so a drag that raises more than one on its way still
    // passes.
    EXPECT_EQ(settles.back(), c.settled);
    EXPECT_TRUE(Shown(carousel->arrowGroup));
    EXPECT_NEAR(CellX(static_cast<size_t>(c.settled)), 0.0f, 0.5f);
  }
}

// The drag handlers are called directly because the test needs to stop in the middle of a drag,
// with the pointer still held.
TEST_F(AlbumCarouselTest, WhileDraggedTheCarouselNeverSettles) {
  Show({Photo("ss_pier_song", false), Photo("ss_harbor_festival", false)});
  settles.clear();
  engine::PointerEventData e;
  carousel->OnBeginDrag(e);
  e.delta = {-10, 0};
  carousel->OnDrag(e);
  EXPECT_FALSE(carousel->noInput);
  EXPECT_FALSE(carousel->arrowGroup->activeSelf());
  // The two moves cancel out, -10 + 10 = 0, so the carousel rests exactly on photo 0. Position
  // alone would allow it to settle; the held pointer is what must prevent it for the next five
  // frames.
  e.delta = {10, 0};
  carousel->OnDrag(e);  // back on photo 0, still held
  h.Step(5);
  EXPECT_TRUE(settles.empty());
  // Releasing is what ends the wait: the settling event arrives and the arrows come back, though
  // the carousel no longer has any distance to cover.
  carousel->OnEndDrag(e);
  h.StepSeconds(0.5);
  EXPECT_EQ(settles, std::vector<int>{0});
  EXPECT_TRUE(carousel->arrowGroup->activeSelf());
}

TEST_F(AlbumCarouselTest, CellsShowTheirPhotoLockedOrNot) {
  auto invite = Photo("ss_harbor_festival", true, 0);
  invite->lockParams = {Arg{int64_t{1}}, Arg{int64_t{3}}};
  auto story = Photo("ss_pier_song", true, 1);
  story->lockParams = {Arg{int64_t{5}}};
  auto open = Photo("ss_pier_song", false);
  open->name = "Song on the Pier";
  Show({invite, story, open});
  struct Case {
    size_t cell;
    std::string name;
    std::shared_ptr<engine::Sprite> sprite;
    bool locked;
    int lock;
    std::string lockText;
  } cases[] = {
      {0, "???", SampleScenes::Get("ss_harbor_festival")->thumbnailBlur, true, 0, "Invite friends to unlock: 1/3"},
      {1, "???", SampleScenes::Get("ss_pier_song")->thumbnailBlur, true, 1, "Unlocks as you read the story"},
      {2, "Song on the Pier", SampleScenes::Get("ss_pier_song")->thumbnail, false, -1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    AlbumFancyScrollViewCell* cell = Cell(c.cell);
    EXPECT_EQ(cell->nameLabel->text(), c.name);
    EXPECT_EQ(cell->photo->sprite(), c.sprite);
    // The two groups are opposites, so a cell never shows its locked and unlocked parts together.
    EXPECT_EQ(cell->lockGroup[0]->activeSelf(), c.locked);
    EXPECT_EQ(cell->unlockGroup[0]->activeSelf(), !c.locked);
    // The loop is skipped for an unlocked photo, which has no lock to choose. For a locked one,
    // just the lock at position `lockType` may be active, and its label is the one compared.
    for (int k = 0; k < 2 && c.locked; ++k) {
      AlbumLock* lock = cell->lockType[static_cast<size_t>(k)].Get();
      EXPECT_EQ(lock->gameObject()->activeSelf(), k == c.lock) << k;
      if (k == c.lock) EXPECT_EQ(lock->gameObject()->GetComponent<engine::Label>()->text(), c.lockText);
    }
  }
  // The photo three places on sits outside the carousel.
  EXPECT_TRUE(Cell(0)->IsVisible());
  EXPECT_TRUE(Cell(2)->IsVisible());
  // With five photos and the first one in the middle, cells 3 and 4 exist and hold data but lie
  // outside the visible range.
  carousel->UpdateData({invite, story, open, Photo("ss_pier_song", false), Photo("ss_pier_song", false)});
  carousel->SetIndex(0);
  EXPECT_FALSE(Cell(3)->IsVisible());
  EXPECT_FALSE(Cell(4)->IsVisible());
}

// Covers the path from a tap to playback and back: the cell reports the tapped entry, the
// full-screen AlbumView opens, and a button over the screen appears that closes the playback and
// hides itself again.
TEST_F(AlbumCarouselTest, ATappedPhotoPlaysFullScreenUntilItsButtonCloses) {
  view->Open();
  auto photo = Photo("ss_pier_song", false);
  Show({photo});
  std::vector<std::shared_ptr<AlbumPhotoData>> clicked;
  // The listener writes to a local vector by reference, so the cell must not be tapped after this
  // test's scope ends.
  Cell(0)->onCellClicked.AddListener([&](std::shared_ptr<AlbumPhotoData> d) { clicked.push_back(d); });
  h.StepSeconds(1.0);
  ASSERT_EQ(h.Click("UIAlbumCanvas/UIAlbumView/Carousel/Cells/Cell0/Photo"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_EQ(clicked, std::vector<std::shared_ptr<AlbumPhotoData>>{photo});
  AlbumView* full = AlbumView::GetView();
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->gameObject()->activeSelf());
  EXPECT_TRUE(view->photoButton->activeSelf());
  ASSERT_EQ(h.Click("UIAlbumCanvas/UIAlbumView/PhotoButton"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_FALSE(full->gameObject()->activeSelf());
  EXPECT_FALSE(view->photoButton->activeSelf());
}

// The Animator being enabled marks the opening as still in progress. A back press in that time is
// ignored and logs nothing; once the animation has run out, the Animator is off and the same key
// closes the screen.
TEST_F(AlbumCarouselTest, TheBackKeyClosesOnlyOnceTheOpeningHasPlayed) {
  view->Open();
  h.Step();
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_TRUE(view->gameObject()->GetComponent<engine::Animator>()->enabled());
  h.PressBack();
  EXPECT_TRUE(view->gameObject()->activeSelf()) << "the opening is still playing";
  EXPECT_FALSE(h.LogContains("UIAlbumView close!"));
  h.StepSeconds(AlbumTemplates::kOpenSeconds + 0.1);
  EXPECT_FALSE(view->gameObject()->GetComponent<engine::Animator>()->enabled());
  h.PressBack();
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_TRUE(h.LogContains("UIAlbumView close!"));
  // A closed screen must leave nothing behind in Handlers(), or a later key press could still
  // reach it.
  EXPECT_TRUE(Handlers().empty());
}

// The label gets a marker text first. Finding it unchanged after all three photos were selected
// proves that the hidden button's text was never written, which checking the button's visibility
// would not show.
TEST_F(AlbumCarouselTest, SharingIsOffSoTheShareButtonStaysHidden) {
  view->shareButtonLabel->SetText("untouched");
  Show({Photo("ss_harbor_festival", true, 0), Photo("ss_pier_song", true, 1), Photo("ss_pier_song", false)});
  for (int i = 0; i < 3; ++i) {
    carousel->SetIndex(i);
    EXPECT_FALSE(view->shareButton->activeSelf()) << i;
  }
  EXPECT_EQ(view->shareButtonLabel->text(), "untouched");
}

// The screen as a player sees it; saved as a PNG when ALBUM_PICTURE_DIR names a folder.
TEST_F(AlbumCarouselTest, ThePictureShowsTheCurrentPhotoInTheMiddle) {
  auto open = Photo("ss_pier_song", false);
  open->name = "Song on the Pier";
  auto locked = Photo("ss_harbor_festival", true, 0);
  locked->lockParams = {Arg{int64_t{1}}, Arg{int64_t{3}}};
  view->Open();
  Show({open, locked});
  h.StepSeconds(1.0);
  auto renderer = engine::SdlRenderer::CreateHeadless(1136, 640);
  ASSERT_TRUE(renderer);
  renderer->Render();
  // Saving is optional and sits outside the checks: without the variable the test draws and
  // compares the same picture and writes no file.
  if (const char* dir = std::getenv("ALBUM_PICTURE_DIR")) renderer->SavePng(std::string(dir) + "/album.png");
  auto picture = renderer->ReadPixels();
  ASSERT_NE(picture, nullptr);
  // The middle photo: the pier thumbnail fills the screen's centre.
  const engine::Color32 centre = picture->GetPixel(568, 320 - 40);
  // An exact comparison works because this half of the atlas has a single colour, so scaling the
  // thumbnail up cannot mix in another one here.
  EXPECT_EQ(centre, kPierColour);
  // Around it the dark backdrop.
  EXPECT_LT(picture->GetPixel(20, 620).r, 30);
}

// ---- the screen over a logged-in player ----

class AlbumViewTest : public UiTest::SessionScreenTest {
 protected:
  AlbumViewTest() : SessionScreenTest("") {}
  // A fatal failure in the base SetUp() only leaves that function, so it has to be checked for
  // here before the session is used. The energy popup is built along with the album because a
  // granted share shows it.
  void SetUp() override {
    SessionScreenTest::SetUp();
    if (HasFatalFailure()) return;
    IAlbumShareServices::Install(share);
    engine::UIFactory::CreateEventSystem();
    DialogTemplates::BuildEnergyAlertView();
    view = AlbumTemplates::BuildAlbumCanvas();
    carousel = view->scrollView.Get();
  }
  // The recorder is removed while the session still exists, and the session is taken down last.
  void TearDown() override {
    IAlbumShareServices::Install(nullptr);
    SessionScreenTest::TearDown();
  }
  // Returns a reference into the client's data, so an assignment takes effect in place. A player
  // must be logged in, as the writer is dereferenced without a check. What the server holds is
  // read separately through ServerAlbum().
  LnF::Game::Data::PlayerAlbum& Album() { return *session.Center().PlayerAlbum()->Writer(); }
  LnF::Game::Data::PlayerSave& Save() { return *session.Center().PlayerSave()->Writer(); }
  // Finds the record by its proxy type key in the server's profile. The result is null both when
  // the profile has no such record and when the record is of another type, so callers must be
  // ready for null. The returned pointer keeps the record alive after the profile is released.
  std::shared_ptr<LnF::Game::Data::PlayerSave> ServerSave() {
    auto profile = session.ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    return record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
  }
  std::shared_ptr<LnF::Game::Data::PlayerAlbum> ServerAlbum() {
    auto profile = session.ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerAlbumProxy::DefaultProxyTypeKey);
    return record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerAlbum>(*record) : nullptr;
  }
  // The list is nullable and may not exist yet, so it is created before the first id goes in.
  // Nothing checks for duplicates: unlocking the same id twice adds it twice.
  void Unlock(const std::string& id) {
    if (!Album().unlockedSecretScene) Album().unlockedSecretScene.emplace();
    Album().unlockedSecretScene->push_back(id);
  }
  // Runs one frame after opening, which is enough for the list to be filled but does not wait for
  // requests to the server; tests that need those call UntilIdle() afterwards.
  void OpenAndSettle() {
    view->Open();
    session.Frame();
  }

  SampleScenes scenes;
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
  UIAlbumView* view = nullptr;
  AlbumFancyScrollView* carousel = nullptr;
};

// The entries follow the configuration, locked or not. An invitation lock carries the friends so
// far and the friends needed, here 1 and 3, while the story lock carries a single number, which
// starts at 0.
TEST_F(AlbumViewTest, OpeningListsTheAlbumInConfigurationOrderWithTheLocksNumbers) {
  Album().inviteFriendsCount = 1;
  OpenAndSettle();
  ASSERT_EQ(carousel->data.size(), 2u);
  // These references are good only until the next opening, which replaces the entries. The checks
  // after reopening therefore go through `carousel->data` again.
  const auto& pier = *carousel->data[0];
  const auto& harbor = *carousel->data[1];
  EXPECT_EQ(pier.secretSceneId, "ss_pier_song");
  EXPECT_TRUE(pier.isLocked);
  EXPECT_EQ(pier.lockType, 1);
  EXPECT_EQ(pier.lockParams, (std::vector<Arg>{int64_t{0}}));
  EXPECT_EQ(pier.name, "Song on the Pier");
  EXPECT_EQ(pier.secretData, SampleScenes::Get("ss_pier_song"));
  EXPECT_EQ(harbor.lockType, 0);
  EXPECT_EQ(harbor.lockParams, (std::vector<Arg>{int64_t{1}, int64_t{3}}));
  EXPECT_EQ(carousel->currentIndex, 0);
  EXPECT_FALSE(view->photoButton->activeSelf());
  EXPECT_TRUE(session.alert->codes.empty());

  // Entries are made again at every opening.
  Unlock("ss_pier_song");
  view->Close();
  // The carousel is moved away from the first photo while closed, so the 0 found afterwards shows
  // that opening puts it back.
  carousel->SetIndex(1);
  OpenAndSettle();
  EXPECT_FALSE(carousel->data[0]->isLocked);
  EXPECT_EQ(carousel->currentIndex, 0);
  EXPECT_EQ(static_cast<AlbumFancyScrollViewCell*>(carousel->cells()[0].Get())->nameLabel->text(), "Song on the Pier");
}

// The friend count reaches the client by a message, and no one asks for the unlock: opening the
// album notices that 3 of 3 friends are there, unlocks the scene and has the server record it.
TEST_F(AlbumViewTest, OpeningUnlocksAnInvitationSceneThatHasBecomeDue) {
  session.Send(Kestrix::BaseGame::PlayerMessageCategory::ReferralCode,
               Kestrix::BaseGame::PlayerMessageTypes::ReferralCodeCounting, {{100, 3}});
  // Both conditions are needed. The count shows that the message has arrived, and the idle session
  // shows that no earlier request is still open when the screen starts its own.
  ASSERT_TRUE(session.FramesUntil([&] { return Album().inviteFriendsCount == 3 && session.Idle(); }));
  OpenAndSettle();
  // Checked before UntilIdle(), so the player sees the scene unlocked without waiting for the
  // session to go idle. The server's list is compared only after that wait.
  EXPECT_FALSE(carousel->data[1]->isLocked) << "the harbour festival needs 3 friends";
  EXPECT_EQ(carousel->data[1]->lockParams, (std::vector<Arg>{int64_t{3}, int64_t{3}}));
  UntilIdle();
  EXPECT_TRUE(session.alert->codes.empty());
  auto server = ServerAlbum();
  ASSERT_TRUE(server && server->unlockedSecretScene);
  // The whole list is compared, so the pier scene, whose condition is not met, must not have been
  // unlocked along with it.
  EXPECT_EQ(*server->unlockedSecretScene,
            (std::vector<Kestrix::BaseGame::Nullable<std::string>>{"ss_harbor_festival"}));
}

// The bonus is due when the stored time is not ahead of the server's clock. A time 1 behind the
// clock is due, one 3600 ahead is not, and 0 stands for never claimed.
TEST_F(AlbumViewTest, TheBonusTipShowsWhileTheShareEnergyIsDue) {
  struct Case {
    const char* name;
    int64_t nextShare;
    bool shown;
  } cases[] = {{"never claimed", 0, true}, {"due now", -1, true}, {"claimed today", 3600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 0 is stored as it is and not added to the server time, because it means that no claim
    // was ever made.
    Save().nextUpdateShareEnergy = c.nextShare == 0 ? 0 : session.Center().ServerTime() + c.nextShare;
    OpenAndSettle();
    EXPECT_EQ(UIAlbumView::CanGetBonus(), c.shown);
    EXPECT_EQ(view->bonusTip->activeSelf(), c.shown);
    EXPECT_EQ(view->bonusTipLabel->text(), "Share for +50 energy");
    view->Close();
  }
}

// The reward depends on the kit reporting back, not on what it reports. The first answer is a
// failure and still gives 50 energy; the second is a success but gives nothing, as the refill time
// has moved ahead. Starting from E, the energy is E + 50 after both, with one claim sent.
TEST_F(AlbumViewTest, AShareGrantsTheEnergyOncePerRefillWhateverTheKitSays) {
  OpenAndSettle();
  // The starting energy is read and not assumed, so the checks below depend only on the gain.
  const int64_t energy = session.ClientEnergy();
  ASSERT_TRUE(UIAlbumView::CanGetBonus());
  view->ShareAlbum();
  ASSERT_EQ(share->asked.size(), 1u);
  EXPECT_EQ(share->asked[0].content, "Read Lanternfall with me: https://share.example/h?mobId=M7x my code is K7Q2");
  EXPECT_EQ(share->asked[0].title, "Lanternfall");
  EXPECT_TRUE(share->posts.empty()) << "nothing is tracked before the kit reports back";

  // The player cancelled: it still counts.
  share->Answer("WeChat", false);
  UntilIdle();
  EXPECT_EQ(session.ClientEnergy(), energy + 50);
  // The client and the server must agree, which rules out energy that was added on the client
  // alone.
  EXPECT_EQ(session.ServerEnergy(), session.ClientEnergy());
  EXPECT_GT(ServerSave()->nextUpdateShareEnergy, session.Center().ServerTime());
  EXPECT_EQ(session.http->Count("ClaimShareEnergy"), 1u);
  ASSERT_NE(UIEnergyAlertView::instance(), nullptr);
  EXPECT_TRUE(UIEnergyAlertView::instance()->gameObject()->activeSelf());
  EXPECT_FALSE(view->bonusTip->activeSelf());
  ASSERT_EQ(share->posts.size(), 1u);
  EXPECT_EQ(share->posts[0].networkType, "WeChat");
  EXPECT_EQ(share->posts[0].sceneId, "default") << "the first photo is locked";
  EXPECT_EQ(share->posts[0].code, std::optional<std::string>("K7Q2"));
  EXPECT_EQ(share->posts[0].itemId, "2");
  EXPECT_EQ(share->posts[0].itemAmount, 50);
  // The popup is hidden here so that finding it hidden after the second share proves that no new
  // one was opened.
  UIEnergyAlertView::Hide();

  // Not due again: tracked with nothing, no popup, no claim.
  view->ShareAlbum();
  share->Answer("SinaWeibo", true);
  UntilIdle();
  ASSERT_EQ(share->posts.size(), 2u);
  EXPECT_EQ(share->posts[1].itemAmount, 0);
  EXPECT_EQ(share->posts[1].networkType, "SinaWeibo");
  EXPECT_EQ(session.http->Count("ClaimShareEnergy"), 1u);
  EXPECT_FALSE(UIEnergyAlertView::instance()->gameObject()->activeSelf());
  EXPECT_EQ(session.ClientEnergy(), energy + 50);
  EXPECT_TRUE(session.alert->codes.empty());
}

// A locked photo must not be given away by sharing it, so its place is taken by the default
// picture and the scene is reported as "default". An unlocked photo is shared with its own picture
// and QR placement.
TEST_F(AlbumViewTest, TheSharedPictureIsTheCurrentPhotoOrTheDefaultOne) {
  Unlock("ss_harbor_festival");
  // The next bonus is put 3600 ahead so that the answers below start no claim and are tracked with
  // an amount of 0.
  Save().nextUpdateShareEnergy = session.Center().ServerTime() + 3600;
  OpenAndSettle();
  struct Case {
    const char* name;
    int index;
    std::string sceneId;
    engine::Color32 colour;
    int qrSize;
  } cases[] = {{"locked pier: the default picture", 0, "default", kPierColour, 12},
               {"unlocked harbour: its own", 1, "ss_harbor_festival", kHarborColour, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    carousel->SetIndex(c.index);
    view->ShareAlbum();
    ASSERT_FALSE(share->asked.empty());
    const auto& asked = share->asked.back();
    // The thumbnail's own part of the atlas, not the whole atlas.
    ASSERT_NE(asked.picture, nullptr);
    // 32x36 is the size of one sprite; the atlas holding both is 64 wide.
    EXPECT_EQ(asked.picture->width(), 32);
    EXPECT_EQ(asked.picture->height(), 36);
    // ASSERT is used in place of EXPECT so that a wrong picture stops at its first pixel and does
    // not report all 32 * 36 = 1152 of them.
    for (const auto& p : asked.picture->pixels()) ASSERT_EQ(p, c.colour);
    EXPECT_EQ(asked.placement.size, c.qrSize);
    share->Answer("QQ", true);
    EXPECT_EQ(share->posts.back().sceneId, c.sceneId);
    EXPECT_EQ(share->posts.back().itemAmount, 0);
  }
}

// Each case takes away one thing the share needs and keeps the other two, so a failure points to a
// single cause. In all three the bonus must stay available, since the player has shared nothing.
TEST_F(AlbumViewTest, NoShareMeansNoTrackerAndNoEnergy) {
  OpenAndSettle();
  struct Case {
    const char* name;
    bool services;
    bool link;
    std::string defaultShareId;
  } cases[] = {{"no link yet", true, false, "ss_pier_song"},
               {"no sharing service", false, true, "ss_pier_song"},
               {"no default picture", true, true, "ss_missing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written in every round because the recorder and the view are kept
    // from one case to the next.
    IAlbumShareServices::Install(c.services ? share : nullptr);
    share->linkKnown = c.link;
    // The current photo is locked, so the share falls back to this id. "ss_missing" is not
    // registered, which leaves no picture to share.
    view->defaultShareId = c.defaultShareId;
    view->ShareAlbum();
    UntilIdle();
    EXPECT_TRUE(share->asked.empty());
    EXPECT_TRUE(share->posts.empty());
    EXPECT_EQ(session.http->Count("ClaimShareEnergy"), 0u);
    EXPECT_TRUE(UIAlbumView::CanGetBonus());
  }
}

// The kit can answer long after the player has left. The stored callback outlives the screen, so
// it has to notice that the view is gone and do nothing.
TEST_F(AlbumViewTest, AnAnswerAfterTheScreenWentIsDropped) {
  OpenAndSettle();
  view->ShareAlbum();
  ASSERT_EQ(share->asked.size(), 1u);
  // Destroys the whole canvas and the view with it. From here on `view` and `carousel` dangle, so
  // the rest of the test uses only the recorder and the session.
  engine::Object::DestroyImmediate(view->gameObject()->transform()->parent()->gameObject());
  share->Answer("WeChat", true);
  UntilIdle();
  EXPECT_TRUE(share->posts.empty());
  EXPECT_EQ(session.http->Count("ClaimShareEnergy"), 0u);
}

// ---- the secret-scene picture view ----

class SecretSceneImageViewTest : public DialogTest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    IAlbumShareServices::Install(share);
  }
  void TearDown() override { IAlbumShareServices::Install(nullptr); }
  // Works on a copy so that the shared template stays unchanged for later users. The copy may
  // destroy itself in the next frame if another view is already alive, so callers that keep it
  // should hold it in a Handle and not as a raw pointer.
  engine::GameObject* Make() {
    engine::GameObject* original = Framework::BuiltinTemplates::Get(UISecretSceneImageView::kResourceName);
    engine::GameObject* copy = engine::Object::Instantiate(original);
    copy->SetActive(true);
    return copy;
  }

  SampleScenes scenes;
  std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
};

// The first view to wake becomes the instance and hides itself until Show(). Handles are used
// because they turn false when their object is destroyed, so the second view can be checked after
// it is gone.
TEST_F(SecretSceneImageViewTest, OneViewLivesAndItsCloseRunsTheCallbackOnce) {
  engine::Handle<engine::GameObject> first(Make());
  engine::Handle<engine::GameObject> second(Make());
  h.Step();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second) << "a second view destroys itself";
  ASSERT_NE(UISecretSceneImageView::Instance(), nullptr);
  EXPECT_FALSE(first->activeSelf());

  int closed = 0;
  ASSERT_TRUE(UISecretSceneImageView::Show(SampleScenes::Get("ss_pier_song"), [&] { ++closed; }));
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(h.LogContains(first->name() + " open!"));
  UISecretSceneImageView::Instance()->Close();
  // The second Close() is deliberate: the callback belongs to one showing and must not run again
  // when the view is already closed.
  UISecretSceneImageView::Instance()->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(first->activeSelf());

  // With the only view destroyed, Show() has nothing to open and reports false; it does not make a
  // new view by itself.
  engine::Object::DestroyImmediate(first.Get());
  EXPECT_FALSE(UISecretSceneImageView::Show(SampleScenes::Get("ss_pier_song"), nullptr));
}

// No view is made beforehand, so ShowForSharing() has to create it. This share uses the same text
// as the album's but asks for no result, so it can lead to no tracking and no energy.
TEST_F(SecretSceneImageViewTest, TheStorysShareOpensItOnTheSceneAndSharesWithoutBonus) {
  StorySecretSceneImageView story;
  story.ShowForSharing("ss_harbor_festival");
  UISecretSceneImageView* view = UISecretSceneImageView::Instance();
  ASSERT_NE(view, nullptr) << "made from the built-in template";
  EXPECT_EQ(view->currentData, SampleScenes::Get("ss_harbor_festival"));
  EXPECT_TRUE(view->gameObject()->activeSelf());
  h.Step();
  ASSERT_EQ(h.Click("UISecretSceneImageView/ShareButton"), engine::ScreenHarness::TapResult::Tapped);
  ASSERT_EQ(share->asked.size(), 1u);
  EXPECT_EQ(share->asked[0].content, "Read Lanternfall with me: https://share.example/h?mobId=M7x my code is K7Q2");
  // The sprite begins at x = 32 in the atlas. If the whole atlas had been shared, pixel (0, 0)
  // would have the pier's colour.
  EXPECT_EQ(share->asked[0].picture->GetPixel(0, 0), kHarborColour);
  EXPECT_EQ(share->asked[0].placement.anchorY, 6);
  EXPECT_FALSE(share->asked[0].done) << "no tracker and no energy";

  // The log is cleared so that the message can come only from the next call. An unknown id is
  // logged and leaves the scene already on the view in place.
  h.ClearLog();
  story.ShowForSharing("ss_unknown");
  EXPECT_TRUE(h.LogContains("No secret scene ss_unknown to share"));
  EXPECT_EQ(view->currentData, SampleScenes::Get("ss_harbor_festival"));
}

}  // namespace
