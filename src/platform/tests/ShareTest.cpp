#include <gtest/gtest.h>
#include <qrencode.h>
#include <zbar.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/graphics/Image.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "localization/manager/LocalizationManager.h"
#include "platform/kits/DeepLinkKitStandIn.h"
#include "platform/kits/SocialKitStandIn.h"
#include "platform/social/DeepLinkManager.h"
#include "platform/social/MyReferralCode.h"
#include "platform/social/SocialManager.h"
#include "platform/social/share/AlbumSharePlatformServices.h"
#include "platform/social/share/LinkShare.h"
#include "platform/social/share/QRCode.h"
#include "platform/social/share/ScreenShot.h"
#include "platform/social/share/Share.h"
#include "platform/social/share/ShareObject.h"
#include "platform/social/share/TextureOverlay.h"
#include "storytool/settings/FablerSettings.h"
#include "ui/album/IAlbumShareServices.h"
#include "ui/effects/ScreenArea.h"
#include "SocialTestSupport.h"

namespace {

using namespace Vantorel::Social;
using namespace zbar;
using engine::Color32;
using Lanternfall::Platform::SignInAnswer;
using Lanternfall::Platform::SocialKitStandIn;
using ContentType = Lanternfall::Platform::SocialKitShareContent::ContentType;
namespace fs = std::filesystem;

// A failed read is recorded as a non-fatal failure with the path, and the caller still gets
// whatever was read, so a decode that follows has to cope with empty bytes.
std::vector<uint8_t> Bytes(const fs::path& path) {
  std::string text;
  EXPECT_TRUE(engine::File::ReadAll(path, text)) << path;
  return {text.begin(), text.end()};
}

const Color32 kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255);

// What zbar reads in a grey picture (rows from the top), enlarged and framed
// in white so that a one-module border is enough.
std::vector<std::string> ZbarRead(const std::vector<uint8_t>& grey, int width, int height) {
  // A 64-pixel code becomes 64 * 4 + 2 * 32 = 320 pixels wide. The 32-pixel frame equals 8 source
  // pixels, which is four modules of quiet zone when a module is two pixels wide.
  const int scale = 4, pad = 32;
  const int w = width * scale + 2 * pad, h = height * scale + 2 * pad;
  std::vector<uint8_t> big(static_cast<size_t>(w) * h, 255);
  // Nearest-neighbour enlargement: the integer division maps columns 0 to 3 to source column 0 and
  // columns 4 to 7 to column 1, so no new grey levels appear.
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < width * scale; ++x)
      big[static_cast<size_t>(y + pad) * w + x + pad] = grey[static_cast<size_t>(y / scale) * width + x / scale];
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE addresses all symbologies at once. Switching them off before enabling QR keeps a
  // chance barcode match out of the result, which the tests compare as a whole list.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, w, h);
  // With a null cleanup handler zbar does not free the pixels. They stay owned by big, which
  // therefore has to outlive the scan and the image.
  zbar_image_set_data(image, big.data(), big.size(), nullptr);
  zbar_scan_image(scanner, image);
  std::vector<std::string> found;
  // The strings are copied with their explicit length before the image is destroyed, because the
  // symbols and their data belong to the image.
  for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
    found.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}

// Pixels from the bottom row, as the QR helpers give them.
std::vector<std::string> ZbarReadPixels(const std::vector<Color32>& pixels, int width, int height) {
  std::vector<uint8_t> grey(pixels.size());
  // Turns the rows over: for a height of 64, row 0 from the bottom is written to row 63 from the
  // top. Green alone serves as the grey value, which is enough because the codes have equal red,
  // green and blue.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grey[static_cast<size_t>(height - 1 - y) * width + x] = pixels[y * width + x].g;
  return ZbarRead(grey, width, height);
}

// A rectangle of a picture given from its lower-left corner.
std::vector<std::string> ZbarReadTexture(const engine::Texture& t, int anchorX, int anchorY, int size) {
  std::vector<uint8_t> grey(static_cast<size_t>(size) * size);
  // Texture rows count from the top. With height 90, anchorY 5 and size 64, y = 0 reads row 90 - 5
  // - 64 = 21 and y = 63 reads row 84, so the copy is already top-down and needs no flip.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      grey[static_cast<size_t>(y) * size + x] = t.GetPixel(anchorX + x, t.height() - anchorY - size + y).g;
  return ZbarRead(grey, size, size);
}

// libqrencode's own module count for the text at level H.
int Modules(const std::string& text) {
  // Version 0 lets the library choose the smallest symbol that holds the text. If encoding fails
  // the result is 0, which matches no real symbol width, and QRcode_free accepts the null pointer.
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_H);
  const int n = code ? code->width : 0;
  QRcode_free(code);
  return n;
}

std::shared_ptr<engine::Texture> Plain(int w, int h, Color32 c) {
  auto t = std::make_shared<engine::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  return t;
}

// ---- QR codes ----

TEST(QRCodeTest, CodesReadBackAsTheirTextAtTheirSize) {
  struct Case {
    const char* name;
    std::string text;
    int size;
  };
  // The cases vary length and size together, and the last one has multi-byte characters, so it
  // also shows that bytes outside ASCII survive encoding and reading.
  const Case cases[] = {
      {"link at the default size", "https://lnf.example/s?mobId=K7", 64},
      {"long link, larger code", "https://links.lanternfall.example/share/base?mobId=0123456789abcdef", 128},
      {"utf-8 text", "Lanternfall \xE2\x80\x94 \xE3\x81\x82", 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pixels = QRCode::Generate(c.text, c.size, c.size, 1);
    // Fatal on purpose: ZbarReadPixels indexes size * size pixels without checking, so going on
    // with a shorter vector would read past its end.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(c.size) * c.size);
    for (const Color32& p : pixels) {
      ASSERT_EQ(p.a, 255);
      ASSERT_TRUE(p.r == p.g && p.g == p.b) << "black, white or grey only";
    }
    // Comparing the whole list demands exactly one code in the picture as well as the right text.
    EXPECT_EQ(ZbarReadPixels(pixels, c.size, c.size), std::vector<std::string>{c.text});
  }
}

TEST(QRCodeTest, AThirtyThreeModuleCodeIsDrawnTwoPixelsAModuleWithAOneModuleBorder) {
  const std::string text = "https://lnf.example/?mobId=abc";
  // All coordinates below rest on this count: 33 modules plus one border module on both sides make
  // 35, and 35 * 2 pixels make 70. A text that needs another symbol size would invalidate them.
  ASSERT_EQ(Modules(text), 33);
  ASSERT_EQ(QRCode::Encode(text).width, 33);
  // At 70 x 70 the 2-pixel cells fall on whole pixels, and each sample, half
  // a pixel early, is the mean of the 2 x 2 source pixels below and left of it.
  auto pixels = QRCode::Generate(text, 70, 70, 1);
  ASSERT_EQ(pixels.size(), 70u * 70u);
  const BitMatrix symbol = QRCode::Encode(text);
  // Takes y from the bottom row, the order in which Generate returns its pixels, so the symbol's
  // top edge is at high y values.
  auto at = [&](int x, int yUp) { return pixels[static_cast<size_t>(yUp) * 70 + x]; };
  // Two columns are checked on the left but one on the right because a sample averages towards the
  // left and below. Column 1 averages border columns 0 and 1, while column 68 averages symbol
  // column 67 with border column 68 and may be grey. Rows behave alike: 0 and 1 are plain border,
  // 68 is mixed.
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(at(i, 69), kWhite) << "top border, column " << i;
    EXPECT_EQ(at(i, 0), kWhite) << "bottom border, column " << i;
    EXPECT_EQ(at(i, 1), kWhite) << "bottom border, column " << i;
    EXPECT_EQ(at(0, i), kWhite) << "left border, row " << i;
    EXPECT_EQ(at(1, i), kWhite) << "left border, row " << i;
    EXPECT_EQ(at(69, i), kWhite) << "right border, row " << i;
  }
  // The symbol's top-left module is the finder's dark corner.
  ASSERT_TRUE(symbol.Get(0, 0));
  EXPECT_EQ(at(3, 67), kBlack);
  // Module (mx, my) is pure at its second pixel in both directions. Module 0 covers columns 2 and
  // 3, so sample 3 averages those two alone; module 32 lands on column 67 and row 3. Even
  // coordinates mix neighbouring modules and are left out.
  for (int my = 0; my < 33; ++my)
    for (int mx = 0; mx < 33; ++mx)
      ASSERT_EQ(at(3 + 2 * mx, 67 - 2 * my), symbol.Get(mx, my) ? kBlack : kWhite) << mx << "," << my;
  // At 64 pixels a module is 64 / 35, about 1.83 pixels wide, so samples no longer line up with
  // modules. Exact colours cannot be predicted simply, and being readable is the test here.
  auto small = QRCode::Generate(text, 64, 64, 1);
  EXPECT_EQ(small.size(), 64u * 64u);
  EXPECT_EQ(ZbarReadPixels(small, 64, 64), std::vector<std::string>{text});
}

TEST(QRCodeTest, BadInputIsRefused) {
  // 4000 bytes exceed what the largest QR symbol can hold in byte mode at any correction level.
  // The other two calls have a zero width and one source pixel where 2 * 2 = 4 are declared.
  EXPECT_THROW(QRCode::Generate(std::string(4000, 'x'), 64, 64, 1), std::invalid_argument);
  EXPECT_THROW(QRCode::Generate("x", 0, 64, 1), std::invalid_argument);
  EXPECT_THROW(QRCode::Scale({kWhite}, 2, 2, 4, 4), std::invalid_argument);
}

TEST(QRCodeTest, ScaleSamplesBilinearly) {
  // Two columns, black then white, doubled: the samples sit at -0.5, 0, 0.5 and 1
  // source pixels from the first centre, the edges repeating.
  auto out = QRCode::Scale({kBlack, kWhite}, 2, 1, 4, 1);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], kBlack);
  EXPECT_EQ(out[1], kBlack);
  EXPECT_EQ(out[2].r, 128);  // half way: 127.5 rounds to even
  EXPECT_EQ(out[3], kWhite);
}

TEST(QRCodeTest, ResetMarginCropsToTheSetBitsWithABorder) {
  BitMatrix m(6, 5);
  m.Set(2, 1);
  m.Set(4, 3);
  // The set bits span columns 2 to 4 and rows 1 to 3, a 3 x 3 box. One border cell per side makes
  // 5 x 5, and the bits move by (-1, 0) to (1, 1) and (3, 3).
  const BitMatrix r = QRCode::ResetMargin(m, 1);
  ASSERT_EQ(r.width, 5);
  ASSERT_EQ(r.height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(r.Get(x, y), (x == 1 && y == 1) || (x == 3 && y == 3)) << x << "," << y;
  // With no set bit the box is empty and just the two borders remain: 0 + 2 * 2 = 4.
  EXPECT_EQ(QRCode::ResetMargin(BitMatrix(3, 3), 2).width, 4);
}

// ---- picture composer ----

TEST(TextureOverlayTest, BlocksPasteAtTheirLowerLeftAnchor) {
  auto background = Plain(8, 6, Color32(10, 20, 30, 40));
  const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 7);
  // Two rows from the bottom: red then blue; anchor (2, 1) from the lower left.
  auto made = TextureOverlay(background).Append({red, red, blue, blue}, 2, 1, 2, 2, false).Make();
  ASSERT_EQ(made->width(), 8);
  ASSERT_EQ(made->height(), 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // The block counts rows upwards and the texture downwards: in a height of 6, anchor row 1 is
      // texture row 6 - 1 - 1 = 4, so red is at row 4 and blue above it at 3. The made picture is
      // opaque throughout, so the background's alpha 40 and blue's alpha 7 both become 255.
      Color32 want(10, 20, 30, 255);
      if (x >= 2 && x < 4 && y == 4) want = red;
      if (x >= 2 && x < 4 && y == 3) want = Color32(0, 0, 255, 255);
      EXPECT_EQ(made->GetPixel(x, y), want) << x << "," << y;
    }
  // Make has to work on a copy, since a caller may go on using the background; its original alpha
  // of 40 proves that nothing was written back.
  EXPECT_EQ(background->GetPixel(2, 4), Color32(10, 20, 30, 40)) << "the background is left as it was";
}

TEST(TextureOverlayTest, BlendMixesByTheSourceAlpha) {
  struct Case {
    const char* name;
    uint8_t alpha;
    uint8_t want;
  };
  // src 200 over dst 100: 200 a + 100 (1 - a).
  const Case cases[] = {{"opaque copies", 255, 200}, {"clear leaves", 0, 100}, {"half mixes", 128, 150}};
  // For the half case, 128 / 255 is about 0.502, so 200 * 0.502 + 100 * 0.498 is about 150.2,
  // stored as 150. The result's alpha stays 255 whatever the source alpha was.
  for (const auto& c : cases) {
    auto made = TextureOverlay(Plain(2, 2, Color32(100, 100, 100, 255)))
                    .Append({Color32(200, 200, 200, c.alpha)}, 1, 0, 1, 1, true)
                    .Make();
    EXPECT_EQ(made->GetPixel(1, 1), Color32(c.want, c.want, c.want, 255)) << c.name;
    // The pixel beside the block checks that mixing stays inside its 1 x 1 area.
    EXPECT_EQ(made->GetPixel(0, 1), Color32(100, 100, 100, 255)) << c.name;
  }
}

TEST(TextureOverlayTest, LaterBlocksWinTexturesKeepTheirOrientationAndEdgesClip) {
  auto tile = std::make_shared<engine::Texture>(1, 2);
  tile->SetPixel(0, 0, Color32(0, 255, 0, 255));  // top
  tile->SetPixel(0, 1, Color32(255, 0, 0, 255));  // bottom
  // Append order matters: the white square fills the lower-left 2 x 2, the tile then covers its
  // left column, and the last square starts at (2, 2) so that three of its four pixels fall
  // outside the 3 x 3 picture.
  auto made = TextureOverlay(Plain(3, 3, kBlack))
                  .Append({kWhite, kWhite, kWhite, kWhite}, 0, 0, 2, 2, false)
                  .Append(tile, 0, 0, 1, 2, false)
                  .Append({kWhite, kWhite, kWhite, kWhite}, 2, 2, 2, 2, false)
                  .Make();
  // Pasted at the bottom, the two-row tile keeps its green top pixel at texture row 1 and its red
  // one at row 2. Column 1 still shows the first square because the tile is one pixel wide.
  EXPECT_EQ(made->GetPixel(0, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(made->GetPixel(0, 2), Color32(255, 0, 0, 255));
  EXPECT_EQ(made->GetPixel(1, 2), kWhite);
  EXPECT_EQ(made->GetPixel(2, 0), kWhite) << "the part inside the picture is pasted";
  EXPECT_EQ(made->GetPixel(2, 1), kBlack);
  // One colour is given for a 2 x 2 block. The whole chain is inside the check, so it does not
  // matter whether Append or Make rejects it.
  EXPECT_THROW(TextureOverlay(Plain(3, 3, kBlack)).Append({kWhite}, 0, 0, 2, 2, false).Make(), std::invalid_argument);
}

// ---- the sharing component and the kit ----

const char* kGroups = R"({"socialList": {
  "harbor": {"loginPlatform": "SinaWeibo", "sharePlatformList": [1, 22], "shareBaseUrl": "https://Share.Example/h"},
  "shore": {"loginPlatform": "SinaWeibo", "sharePlatformList": []}}})";

class ShareTest : public social_test::SocialFixture {
 protected:
  ShareTest() {
    engine::DataFolders::SetTemporaryCache(cache.path());
    // Choosing "harbor" makes 1 and 22 the platforms that the social manager offers. Shares made
    // through the manager are expected to list both and to report 1.
    SocialManager::Instance().Initialize(social_test::Decode(kGroups), "harbor");
    engine::GameObject* object = engine::GameObject::Create("ShareSDK");
    kit = object->AddComponent<SocialKitStandIn>();
    share = object->AddComponent<Share>();
  }
  // The destructor body runs before the members are destroyed, so the manager drops its pointer to
  // this test's component and the cache setting is cleared while the folder still exists.
  ~ShareTest() override {
    SocialManager::SetShare(nullptr);
    engine::DataFolders::SetTemporaryCache({});
  }
  // Searches subfolders too, so a picture left anywhere below the cache is noticed. Directory
  // order is unspecified, which is why the tests use just the count.
  std::vector<fs::path> CacheFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(cache.path()))
      if (e.is_regular_file()) files.push_back(e.path());
    return files;
  }
  // The callback holds this and writes to results, so it must not be called after the fixture is
  // gone. A success on platform 22 is recorded as "22 ok".
  Share::ShareCallback Record() {
    return [this](int platform, bool ok) { results.push_back(std::to_string(platform) + (ok ? " ok" : " failed")); };
  }

  engine::test::TempDir cache;
  // Both pointers are non-owning; the components belong to the "ShareSDK" game object made in the
  // constructor.
  SocialKitStandIn* kit = nullptr;
  Share* share = nullptr;
  std::vector<std::string> results;
};

TEST_F(ShareTest, APictureGoesAsATemporaryPngThatIsDeletedWithTheResult) {
  EXPECT_EQ(Share::Instance(), share);
  auto picture = Plain(4, 3, Color32(9, 8, 7, 255));
  // No frame has run when this returns, so the request is still open and the checks that follow
  // see the state between sending and the answer.
  share->PublishTo(std::vector<int>{22}, "Come read", std::string("Lanternfall"), picture, Record());
  ASSERT_EQ(kit->shares().size(), 1u);
  const auto& sent = kit->shares()[0];
  EXPECT_EQ(sent.text, "Come read");
  EXPECT_EQ(sent.title, std::optional<std::string>("Lanternfall"));
  EXPECT_EQ(sent.contentType, ContentType::Image);
  ASSERT_TRUE(sent.imagePath);
  const fs::path path(*sent.imagePath);
  EXPECT_EQ(path.parent_path(), cache.path());
  EXPECT_EQ(path.extension(), ".png");
  // The file name has the textual form of a GUID, 8-4-4-4-12: 32 digits and 4 hyphens make 36
  // characters, with the first hyphen at index 8. Unique names let several pictures be pending at
  // once.
  EXPECT_EQ(path.stem().string().size(), 36u);
  EXPECT_EQ(path.stem().string()[8], '-');
  std::string error;
  // The file has to be decoded here, before Frames(), because the answer deletes it. Pixel (3, 2)
  // is the far corner of the 4 x 3 picture, so a truncated or wrongly sized file would show.
  auto written = engine::TextureLoader::TryDecode(Bytes(path), "shot", error);
  ASSERT_NE(written, nullptr) << error;
  EXPECT_EQ(written->GetPixel(3, 2), Color32(9, 8, 7, 255));
  EXPECT_EQ(share->pendingRequires().size(), 1u);

  // The kit's answer arrives here and does three things that belong together: it calls the
  // callback, removes the file and forgets the pending request.
  Frames();
  EXPECT_EQ(results, std::vector<std::string>{"22 ok"});
  EXPECT_TRUE(CacheFiles().empty());
  EXPECT_TRUE(share->pendingRequires().empty());
  EXPECT_TRUE(Logged("share result :{\"platform\":22}"));
}

TEST_F(ShareTest, TextSharesMakeNoFileAndEmptyTitlesAreLeftOut) {
  // An empty title and a missing one must look the same to the kit. Both calls also pass no
  // callback, so the answer below has to cope with nobody waiting for it.
  share->PublishTo(std::nullopt, "Only words", std::string(""), nullptr, nullptr);
  share->Publish("More words", std::nullopt, nullptr, nullptr);
  ASSERT_EQ(kit->shares().size(), 2u);
  for (const auto& sent : kit->shares()) {
    EXPECT_EQ(sent.contentType, ContentType::Text);
    EXPECT_FALSE(sent.imagePath);
    EXPECT_FALSE(sent.title);
    EXPECT_TRUE(sent.hidePlatforms.empty());
  }
  EXPECT_TRUE(CacheFiles().empty());
  Frames();
  EXPECT_TRUE(share->pendingRequires().empty());
}

TEST_F(ShareTest, OfferedPlatformsHideTheKitsOthers) {
  struct Case {
    const char* name;
    Kestrix::BaseGame::Nullable<std::vector<int>> platforms;
    std::string request;
    bool hidesSome;
  };
  // An empty list means the same as no list. Taking it literally would hide all the kit's
  // platforms and leave an empty menu.
  const Case cases[] = {
      {"two offered", std::vector<int>{1, 22}, "share menu 1,22 at 100,100", true},
      {"empty hides none", std::vector<int>{}, "share menu all at 100,100", false},
      {"none hides none", std::nullopt, "share menu all at 100,100", false},
  };
  for (const auto& c : cases) {
    share->PublishTo(c.platforms, "t", std::nullopt, nullptr, nullptr);
    const auto& hidden = kit->shares().back().hidePlatforms;
    std::vector<std::string> want;
    // The kit is told what to hide, not what to show, so the expected list is its own platforms
    // minus 1 and 22, as decimal text. Building it in Platforms() order makes the comparison check
    // the order as well.
    if (c.hidesSome)
      for (int n : SocialKitStandIn::Platforms())
        if (n != 1 && n != 22) want.push_back(std::to_string(n));
    EXPECT_EQ(hidden, want) << c.name;
    EXPECT_EQ(kit->requests().back(), c.request) << c.name;
  }
}

TEST_F(ShareTest, FailuresAndCancelsEndTheRequestLikeASuccess) {
  struct Case {
    const char* name;
    SignInAnswer answer;
    std::string line;
  };
  const Case cases[] = {
      {"fail", SignInAnswer::Fail,
       "fail! throwable stack = SocialKitStandIn; error msg = no sign-in kit on this device"},
      {"cancel", SignInAnswer::Cancel, "cancel !"},
  };
  for (const auto& c : cases) {
    results.clear();
    // The answer is set before publishing, so it applies to the request about to be made. A single
    // platform number opens the editor for that platform instead of the menu.
    kit->SetShareAnswer(c.answer);
    share->PublishTo(7, "one platform", std::nullopt, Plain(2, 2, kWhite), Record());
    EXPECT_EQ(kit->requests().back(), "share editor 7") << c.name;
    EXPECT_EQ(CacheFiles().size(), 1u) << c.name;
    Frames();
    // The callback's bool does not tell a cancel from a failure: both arrive as "7 failed" and
    // differ just in the log line. The picture is deleted in both cases.
    EXPECT_EQ(results, std::vector<std::string>{"7 failed"}) << c.name;
    EXPECT_TRUE(CacheFiles().empty()) << c.name;
    EXPECT_TRUE(Logged(c.line)) << c.name;
  }
}

TEST_F(ShareTest, PendingRequestsAreToldApartByTheKitsId) {
  std::vector<std::string> first, second;
  // Both requests are open together, each with its own file and callback. Matching answers by
  // arrival or by the latest request could hand platform 4 to the first callback; the lists show
  // who heard what.
  share->PublishTo(3, "a", std::nullopt, Plain(1, 1, kWhite), [&](int p, bool ok) { first.push_back(std::to_string(p) + (ok ? "+" : "-")); });
  share->PublishTo(4, "b", std::nullopt, Plain(1, 1, kWhite), [&](int p, bool ok) { second.push_back(std::to_string(p) + (ok ? "+" : "-")); });
  EXPECT_EQ(share->pendingRequires().size(), 2u);
  EXPECT_EQ(CacheFiles().size(), 2u);
  Frames();
  EXPECT_EQ(first, std::vector<std::string>{"3+"});
  EXPECT_EQ(second, std::vector<std::string>{"4+"});
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(ShareTest, TheSocialManagerSharesThroughItAndAnUnwritablePictureFailsBeforeTheKit) {
  SocialManager::Instance().SharePublish("via manager", std::nullopt, nullptr, Record());
  // The caller names no platforms, so the manager supplies those of the "harbor" group.
  EXPECT_EQ(kit->requests().back(), "share menu 1,22 at 100,100");
  Frames();
  EXPECT_EQ(results, std::vector<std::string>{"1 ok"});

  // The temporary folder is a file: the picture cannot be written.
  results.clear();
  const fs::path blocker = cache.path() / "blocker";
  // The stream is a temporary that closes at the end of this statement, so the file exists before
  // it is used as the folder.
  std::ofstream(blocker) << "x";
  engine::DataFolders::SetTemporaryCache(blocker);
  const size_t asked = kit->requests().size();
  // The component itself throws, while the manager turns the same failure into a callback with
  // platform 0 and false. Callers of the manager need no try block, but direct callers of
  // PublishTo do.
  EXPECT_THROW(share->PublishTo(std::nullopt, "x", std::nullopt, Plain(1, 1, kWhite), nullptr), std::runtime_error);
  SocialManager::Instance().SharePublish("x", std::nullopt, Plain(1, 1, kWhite), Record());
  EXPECT_EQ(kit->requests().size(), asked);
  EXPECT_EQ(results, std::vector<std::string>{"0 failed"});
  // The file is written before the request is registered or sent; otherwise a failed write would
  // leave a pending entry that no answer ever clears.
  EXPECT_TRUE(share->pendingRequires().empty());
}

// ---- link shares, the screenshot button and the switch ----

class LinkShareTest : public ShareTest {
 protected:
  LinkShareTest() {
    // Requests for a link are answered with "M7x", which the tests later find as the mobId
    // parameter of the shared link.
    Lanternfall::Platform::DeepLinkKitStandIn::SetLinkService(
        [](const Lanternfall::Platform::DeepLinkKitStandIn::Scene&) {
          return Lanternfall::Platform::DeepLinkKitStandIn::Answer{"M7x", ""};
        });
    engine::GameObject::Create("DeepLinkManager")->AddComponent<Lanternfall::Platform::DeepLinkManager>();
    Lanternfall::Platform::MyReferralCode::SetReferralCode(std::string("K7Q2"));
    // Texts read the story tool's settings of the source tree.
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    // {0} takes the link and {1} the referral code. The table has no space after {0}, yet the
    // tests expect "M7x code K7Q2" and "M7x K7Q2", so the link is inserted with a trailing space
    // that separates it from what follows.
    Framework::LocalizationManager::LoadAdditionalLoacalizationString(
        "share", "KEY|en\nSHARE_TEST_TITLE|Lanternfall\nSHARE_TEST_TEXT|Read with me: {0}code {1}\nSHARE_TEST_BARE|{0}{1}\n");
    title.stringID = "SHARE_TEST_TITLE";
    content.stringID = "SHARE_TEST_TEXT";
  }
  // Runs before the ShareTest destructor and clears the static link, text and referral state, so a
  // later test starts without a link or a code.
  ~LinkShareTest() override {
    Framework::LocalizationManager::Reset();
    Framework::FablerSettings::Unload();
    Lanternfall::Platform::DeepLinkKitStandIn::Reset();
    Lanternfall::Platform::MyReferralCode::SetReferralCode(std::nullopt);
  }
  // The link arrives some frames after it is requested, not from Initialize itself. Until then a
  // link share is refused, which two tests rely on by sharing without this call.
  void KnowLink() {
    Lanternfall::Platform::DeepLinkManager::Initialize("https://Share.Example/h", std::string("K7Q2"));
    Frames(2);
  }
  // The picture the kit was given, read before the result deletes it.
  std::shared_ptr<engine::Texture> SentPicture() {
    // Precondition: the latest share carried a picture, since imagePath is dereferenced unchecked.
    // A picture that does not decode gives null, so callers assert before reading pixels.
    std::string error;
    auto t = engine::TextureLoader::TryDecode(Bytes(*kit->shares().back().imagePath), "p", error);
    EXPECT_NE(t, nullptr) << error;
    return t;
  }

  Framework::LocalizableString title, content;
};

TEST_F(LinkShareTest, TheLinkGoesAsTextAndAsAQrCodeAtThePlacement) {
  KnowLink();
  Lanternfall::QRCodeInfo placement;
  placement.anchorX = 10;
  placement.anchorY = 5;
  placement.size = 64;
  const Color32 grey(90, 90, 90, 255);
  ASSERT_TRUE(LinkShare::Publish(content, title, Plain(120, 90, grey), placement, Record()));
  const auto& sent = kit->shares().back();
  // The text carries the link with a lower-cased host, while the QR code below keeps the host as
  // configured, "Share.Example". The two forms differ on purpose in the expectations and must not
  // be unified.
  EXPECT_EQ(sent.text, "Read with me: https://share.example/h?mobId=M7x code K7Q2");
  EXPECT_EQ(sent.title, std::optional<std::string>("Lanternfall"));
  auto picture = SentPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ZbarReadTexture(*picture, 10, 5, 64), std::vector<std::string>{"https://Share.Example/h?mobId=M7x"});
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      // The code covers columns 10 to 73 and, counted from the top, rows 21 to 84 of the 90.
      // Outside that square the picture must come through unchanged.
      const bool inside = x >= 10 && x < 74 && y >= 90 - 5 - 64 && y < 90 - 5;
      if (!inside) {
        ASSERT_EQ(picture->GetPixel(x, y), grey) << x << "," << y;
      }
    }
  Frames();
  EXPECT_EQ(results, std::vector<std::string>{"1 ok"});
  EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(LinkShareTest, TheAlbumSharesThroughTheLinkShareAndHearsTheKitsPlatformByName) {
  Lanternfall::Platform::AlbumSharePlatformServices::Install();
  auto services = Lanternfall::UI::IAlbumShareServices::Current();
  ASSERT_NE(services, nullptr);
  std::vector<std::string> heard;
  auto done = [&](const std::string& network, bool ok) { heard.push_back(network + (ok ? " ok" : " failed")); };
  Lanternfall::QRCodeInfo placement;
  placement.anchorX = 8;
  placement.anchorY = 4;
  placement.size = 64;

  // Before the kit gave the link: nothing is shared and nothing is heard.
  EXPECT_FALSE(services->Share(content, title, Plain(100, 80, kWhite), placement, done));
  Frames();
  EXPECT_TRUE(kit->shares().empty());
  EXPECT_TRUE(heard.empty());

  KnowLink();
  EXPECT_EQ(services->ReferralCode(), std::optional<std::string>("K7Q2"));
  ASSERT_TRUE(services->Share(content, title, Plain(100, 80, Color32(90, 90, 90, 255)), placement, done));
  ASSERT_EQ(kit->shares().size(), 1u);
  EXPECT_EQ(kit->shares()[0].text, "Read with me: https://share.example/h?mobId=M7x code K7Q2");
  auto picture = SentPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ZbarReadTexture(*picture, 8, 4, 64), std::vector<std::string>{"https://Share.Example/h?mobId=M7x"});
  Frames();
  EXPECT_EQ(heard, std::vector<std::string>{"SinaWeibo ok"}) << "the group offers platform 1 first";

  kit->SetShareAnswer(SignInAnswer::Cancel);
  ASSERT_TRUE(services->Share(content, title, Plain(100, 80, kWhite), placement, done));
  Frames();
  EXPECT_EQ(heard.back(), "SinaWeibo failed") << "a cancel is heard too";
  // The service is installed globally, so it is removed here to keep later tests from finding it.
  Lanternfall::UI::IAlbumShareServices::Install(nullptr);

  struct Case {
    int platform;
    const char* name;
  } names[] = {{1, "SinaWeibo"}, {10, "Facebook"}, {22, "WeChat"}, {23, "WeChatMoments"}, {999, "999"}};
  // A number without a known name is passed on as its decimal text, so 999 becomes "999" rather
  // than an empty name.
  for (const auto& c : names) EXPECT_EQ(Lanternfall::Platform::AlbumSharePlatformServices::PlatformName(c.platform), c.name);
}

TEST_F(LinkShareTest, WithoutALinkNothingIsShared) {
  ASSERT_FALSE(LinkShare::Publish(content, title, Plain(80, 80, kWhite), Lanternfall::QRCodeInfo(), Record()));
  EXPECT_TRUE(kit->shares().empty());
  // The refusal is reported synchronously: no frame has run, and the callback has already been
  // called with platform 0.
  EXPECT_EQ(results, std::vector<std::string>{"0 failed"});
  EXPECT_TRUE(Logged("No share link yet"));
  struct Case {
    const char* url;
    Kestrix::BaseGame::Nullable<std::string> absolute;
  };
  const Case cases[] = {
      {"share/base?mobId=1", std::nullopt},
      {"HTTPS://Links.Example:443/base?mobId=1", std::string("https://links.example/base?mobId=1")},
      {"https://links.example", std::string("https://links.example/")},
      {"https://links.example/a b", std::string("https://links.example/a%20b")},
  };
  // A relative link has no absolute form and gives no value. Otherwise scheme and host become
  // lower case, the default port 443 disappears, an empty path becomes "/" and a space is written
  // as %20.
  for (const auto& c : cases) EXPECT_EQ(LinkShare::AbsoluteUri(c.url), c.absolute) << c.url;
}

TEST_F(LinkShareTest, TheScreenshotHidesItsObjectsForTheCaptureAndSharesTheScreen) {
  KnowLink();
  // Captures the screen size and config when constructed, so it has to stand before the changes
  // below. Its destructor restores them even when a fatal assertion leaves the test early.
  struct Restore {
    int width = engine::Screen::width(), height = engine::Screen::height();
    std::shared_ptr<Lanternfall::GameGlobalConfig> config = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
    ~Restore() {
      engine::Screen::SetResolution(width, height);
      Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
      engine::ScreenCapture::SetSource(nullptr);
    }
  } restore;
  engine::Screen::SetResolution(100, 80);
  auto config = std::make_shared<Lanternfall::GameGlobalConfig>();
  // Just the horizontal anchor and size are set; the final check reads the code at a vertical
  // anchor of 0. Columns 30 to 93 fit in the 100-pixel screen.
  config->qrCodeInfo->anchorX = 30;
  config->qrCodeInfo->size = 64;
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
  engine::GameObject* badge = engine::GameObject::Create("Badge");
  engine::GameObject* hiddenAlready = engine::GameObject::Create("Off");
  hiddenAlready->SetActive(false);
  std::vector<bool> badgeShownAtCapture;
  // Notes whether the badge was visible at the moment of capture, which cannot be seen afterwards
  // because it is shown again. The frame's alpha of 12 serves to check that the shared picture is
  // opaque.
  engine::ScreenCapture::SetSource([&] {
    badgeShownAtCapture.push_back(badge->activeSelf());
    return Plain(100, 80, Color32(40, 50, 60, 12));
  });
  auto* shot = engine::GameObject::Create("ShotButton")->AddComponent<ScreenShot>();
  shot->shareTitle.stringID = "SHARE_TEST_TITLE";
  shot->shareContent.stringID = "SHARE_TEST_BARE";
  shot->hideList = {engine::Handle<engine::GameObject>(badge), engine::Handle<engine::GameObject>(hiddenAlready)};
  shot->ShareScreen();
  EXPECT_FALSE(badge->activeSelf());
  // Just the badge is remembered. The object that was inactive beforehand must not be listed, or
  // restoring would switch on something the screenshot never hid.
  EXPECT_EQ(shot->hidedList().size(), 1u);
  EXPECT_TRUE(kit->shares().empty()) << "the capture waits for the frame to be drawn";
  Frames();
  engine::ScreenCapture::SetSource(nullptr);
  EXPECT_EQ(badgeShownAtCapture, std::vector<bool>{false});
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(hiddenAlready->activeSelf());
  EXPECT_TRUE(shot->hidedList().empty());
  ASSERT_EQ(kit->shares().size(), 1u);
  EXPECT_EQ(kit->shares()[0].text, "https://share.example/h?mobId=M7x K7Q2");
  auto picture = SentPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 100);
  // This pixel is outside the code, so it shows the captured screen itself, with the alpha raised
  // from 12 to 255.
  EXPECT_EQ(picture->GetPixel(5, 5), Color32(40, 50, 60, 255));
  EXPECT_EQ(ZbarReadTexture(*picture, 30, 0, 64), std::vector<std::string>{"https://Share.Example/h?mobId=M7x"});
}

TEST_F(LinkShareTest, HiddenObjectsComeBackWhenTheScreenshotCannotBeShared) {
  KnowLink();
  struct Case {
    const char* name;
    bool source;
    bool destroyButton;
  };
  // In the first case nothing supplies a frame. The second has a source, so the missing button is
  // the reason that nothing is shared.
  const Case cases[] = {{"no frame to read", false, false}, {"button gone before the capture", true, true}};
  for (const auto& c : cases) {
    if (c.source) engine::ScreenCapture::SetSource([] { return Plain(80, 80, kWhite); });
    engine::GameObject* badge = engine::GameObject::Create("Badge");
    engine::GameObject* button = engine::GameObject::Create("ShotButton");
    auto* shot = button->AddComponent<ScreenShot>();
    shot->hideList = {engine::Handle<engine::GameObject>(badge)};
    shot->ShareScreen();
    EXPECT_FALSE(badge->activeSelf()) << c.name;
    // Destroyed at once, while the capture is still waiting for the frame. The badge must come
    // back even though the component that hid it no longer exists.
    if (c.destroyButton) engine::Object::DestroyImmediate(button);
    Frames();
    engine::ScreenCapture::SetSource(nullptr);
    EXPECT_TRUE(badge->activeSelf()) << c.name;
    EXPECT_TRUE(kit->shares().empty()) << c.name;
  }
  EXPECT_TRUE(Logged("No screen to capture"));
}

TEST_F(LinkShareTest, TheButtonFadesWhenIdleAndComesBackOnTaps) {
  auto* area = engine::GameObject::Create("Area")->AddComponent<Lanternfall::UI::ScreenArea>();
  engine::GameObject* button = engine::GameObject::Create("ShotButton");
  auto* image = button->AddComponent<engine::Image>();
  auto* shot = button->AddComponent<ScreenShot>();
  shot->image = image;
  shot->waittingTime = 1.0f;
  shot->lerpTime = 0.5f;
  shot->normalAlpha = 1.0f;
  shot->targtAlpha = 0.5f;
  auto alphaAfter = [&](double seconds) {
    // Converts seconds to frames at 60 a second, rounded: 0.9 s gives 54 frames and 0.7 s gives
    // 42. Together that is 96 frames or 1.6 s, past the idle second and the half-second fade.
    Frames(static_cast<int>(seconds * 60 + 0.5));
    return image->color().a;
  };
  EXPECT_FLOAT_EQ(alphaAfter(0.9), 1.0f);
  EXPECT_FLOAT_EQ(alphaAfter(0.7), 0.5f) << "faded half a second after the idle second";
  area->OnClick.Invoke();
  EXPECT_FLOAT_EQ(alphaAfter(0.6), 1.0f);
  area->OnClick.Invoke();  // a second tap restarts the idle wait
  EXPECT_FLOAT_EQ(alphaAfter(0.9), 1.0f);
  // Counted from the second tap, 54 + 21 = 75 frames or 1.25 s have passed, which is inside the
  // fade from 1.0 s to 1.5 s. The bounds leave the shape of the curve open.
  const float midway = alphaAfter(0.35);
  EXPECT_GT(midway, 0.5f);
  EXPECT_LT(midway, 1.0f);
  EXPECT_FLOAT_EQ(alphaAfter(0.5), 0.5f);
  engine::Object::Destroy(button);
  // Destroy takes effect with the frames, so they run before the tap. The component must have
  // unsubscribed by then, or the area would call into a destroyed object.
  Frames();
  area->OnClick.Invoke();  // no one listens any more
  Frames(60);
}

TEST_F(LinkShareTest, ShareObjectsHideWhileSharingIsOff) {
  engine::GameObject* object = engine::GameObject::Create("ShareButton");
  object->AddComponent<ShareObject>();
  // Checked without running a frame: the object is already hidden when AddComponent returns, so it
  // does not flash up on screen.
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
