#include <curl/curl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/io/DataFolders.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "game/facade/FacadeServices.h"
#include "platform/kits/WebViewKitStandIn.h"
#include "platform/support/NavBarScript.h"
#include "platform/support/SupportSettings.h"
#include "platform/support/SupportView.h"
#include "platform/support/TikoraCreatorScript.h"
#include "platform/support/TikoraManager.h"
#include "platform/support/WebViewObject.h"

namespace {

using namespace Lanternfall::Platform;
using engine::Vector2;

// The query value as a server reads it back (libcurl's decoder).
std::string Unescape(const std::string& text) {
  int length = 0;
  // The buffer belongs to libcurl, so it is copied by its decoded length and then given back with
  // curl_free.
  char* raw = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  std::string out(raw, static_cast<size_t>(length));
  curl_free(raw);
  return out;
}

// The value of a query parameter, as written in the address.
std::string Parameter(const std::string& url, const std::string& name) {
  // The leading "&" keeps a name from matching inside a longer one, but it also means that the
  // first parameter, the one after "?", is not found.
  const size_t at = url.find("&" + name + "=");
  if (at == std::string::npos) return "<none>";
  // Skips the name plus "&" and "=": for "&misc=a" the value starts at 0 + 4 + 2 = 6.
  const size_t start = at + name.size() + 2;
  // For the last parameter find gives npos; npos - start is still larger than the rest of the
  // text, and substr stops at its end.
  return url.substr(start, url.find('&', start) - start);
}

// Records the addresses the code under test wants opened, in order, instead of starting a browser
// or mail program.
class RecordingPlatform final : public Lanternfall::Data::IPlatformServices {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  std::string ServicesDeviceId() override { return "device"; }
  std::vector<std::string> opened;
};

class SupportPageTest : public ::testing::Test {
 protected:
  SupportPageTest() {
    // The page reads its local HTML from the read-only data folder, so the file has to be there
    // before a test shows the page.
    std::filesystem::create_directories(data.path() / "content" / "support");
    std::ofstream(data.path() / "content" / "support" / "infoPage.html") << "<html>info</html>";
    engine::DataFolders::SetReadOnlyData(data.path());
    // Filled by position: mail address, fallback help page, service host, legal pages host, static
    // files host. Each host differs, so a mix-up shows in the addresses checked below.
    SupportSettings::SetCurrent({"help@game.example", "https://help.game.example/", "tickets.game.example",
                                 "legal.game.example", "static.game.example"});
    // The fixture and the facade share this object, which lets tests read what was opened.
    Lanternfall::Data::FacadeServices::Current().platform = platform;

    canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvas = canvasObject->AddComponent<engine::Canvas>();
    // One canvas unit is two pixels, so a margin given in units has to come out doubled in the web
    // view.
    canvas->SetScaleFactor(2.0f);
    engine::GameObject* pageObject = engine::GameObject::Create("Page");
    auto* rect = pageObject->AddComponent<engine::RectTransform>();
    rect->SetParent(canvasObject->transform(), false);
    rect->SetAnchors(Vector2{0, 0}, Vector2{1, 1});
    page = pageObject->AddComponent<TikoraManager>();
    page->init(0, 0, 0, 0);
    // A complete set of player details. Tests change single values; without a country the service
    // address is not built.
    page->setEnvironment("DEV");
    page->setTikoraUID("uid42");
    page->setCountry("FR");
    page->setLanguage("fr");
    page->setInGamePlayerID("p-7");
  }
  ~SupportPageTest() override {
    WebViewKitStandIn::Reset();
    SupportSettings::Reset();
    SupportView::Instance.Reset();
    Lanternfall::Data::FacadeServices::Reset();
    engine::DataFolders::SetReadOnlyData({});
  }

  // A bar template: an image with the children named.
  engine::GameObject* BarTemplate(std::vector<std::string> children) {
    engine::GameObject* bar = engine::GameObject::CreateTemplate("NavBar");
    bar->AddComponent<engine::RectTransform>();
    bar->AddComponent<NavBarScript>();
    for (const auto& name : children) {
      engine::GameObject* child = engine::GameObject::CreateTemplate(name);
      child->AddComponent<engine::RectTransform>()->SetParent(bar->transform(), false);
      child->AddComponent<engine::Button>();
      // The children start inactive, so a test can see that the page switches them on.
      child->SetActive(false);
    }
    return bar;
  }

  std::shared_ptr<WebViewKitStandIn> Native() const { return WebViewKitStandIn::Newest(); }
  // Shows the page and lets the loading page and the service's page load.
  std::shared_ptr<WebViewKitStandIn> ShowAndLoad() {
    page->showTikora();
    h.Step(3);
    return Native();
  }
  // Closing has two halves: the page lets go of its web view object and the native view is
  // destroyed. Needs a native view to exist, so it cannot be used when the kit is unavailable.
  bool Closed() const { return !page->webViewObject && Native()->destroyed(); }

  engine::test::TempDir data;
  engine::Engine engine;
  engine::ScreenHarness h{engine, 1000, 800};
  std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  TikoraManager* page = nullptr;
};

TEST_F(SupportPageTest, TheServiceAddressFollowsTheEnvironmentAndThePlayersDetails) {
  struct Case {
    const char* name;
    std::string environment, version, country;
    std::string prefix;
  } cases[] = {
      {"development", "DEV", "", "FR", "https://dev-tickets.game.example/index.php?tikorauid=uid42&country=FR"},
      {"quality", "QC", "", "FR", "https://dev-tickets.game.example/tikora_qc/index.php?tikorauid=uid42"},
      {"production", "LIVE", "v3", "FR", "https://tickets.game.example/v3/index.php?tikorauid=uid42"},
      {"missing country", "DEV", "", "", "https://help.game.example/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page->setEnvironment(c.environment);
    page->setVersion(c.version);
    page->setCountry(c.country);
    const std::string url = page->generateUrl();
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(url.rfind(c.prefix, 0), 0u) << url;
    if (c.country.empty()) {
      EXPECT_EQ(url, "https://help.game.example/");
      continue;
    }
    // The order of the parameters is fixed, and this check depends on it.
    EXPECT_NE(url.find("&language=fr&iap=false&igpid=p-7&platform=android&device="), std::string::npos) << url;
    EXPECT_EQ(Unescape(Parameter(url, "device")).rfind("android version:", 0), 0u);
    // Optional parameters are left out entirely when unused instead of being sent empty: no misc
    // text was set and the native bar is off.
    EXPECT_EQ(Parameter(url, "misc"), "<none>");
    EXPECT_EQ(Parameter(url, "exitbtn"), "<none>");
    EXPECT_TRUE(h.LogContains("tikora url " + url));
  }
}

TEST_F(SupportPageTest, FreeTextIsEscapedAndTheNativeBarTakesThePagesExitButton) {
  // The template has to be set before setUseNavBar, which turns the request down when there is
  // none.
  page->navBarTemplate = BarTemplate({"Back", "Exit"});
  page->setUseNavBar(true);
  page->setPayer(true);
  page->setMisc("order 12 & more?");
  const std::string url = page->generateUrl();
  const std::string misc = Parameter(url, "misc");
  // A raw space, "&" or "?" would break the address or start a new parameter, so the text must
  // arrive escaped and decode back unchanged.
  EXPECT_EQ(misc.find_first_of(" &?"), std::string::npos) << misc;
  EXPECT_EQ(Unescape(misc), "order 12 & more?");
  EXPECT_NE(url.find("&iap=true&"), std::string::npos);
  // "&exitbtn=false" is 14 characters long and comes last. It tells the service's page to leave
  // out its own exit button, as the native bar has one.
  EXPECT_EQ(url.substr(url.size() - 14), "&exitbtn=false");
  EXPECT_TRUE(h.LogContains("Using navBar: True"));
}

TEST_F(SupportPageTest, TheNativeBarNeedsATemplate) {
  page->setUseNavBar(true);
  // The request is turned down at the call itself, not later when the page is shown.
  EXPECT_FALSE(page->useNavBar);
  EXPECT_TRUE(h.LogContains("Using navBar: False"));
}

TEST_F(SupportPageTest, TheLoadingPageComesFirstThenTheServicesPage) {
  page->init(10, 20, 30, 40);
  page->showTikora();
  // Looked at before a frame has run, so this is still the loading page.
  auto native = Native();
  ASSERT_TRUE(native);
  EXPECT_EQ(native->className(), WebViewKitStandIn::kPluginClass);
  EXPECT_TRUE(native->visible());
  EXPECT_FALSE(native->transparent());
  // Canvas units at scale 2, truncated.
  EXPECT_EQ(native->margins(), (WebViewKitStandIn::Margins{20, 40, 60, 80}));
  // Addresses beginning with one of these are handed to the page's code instead of being loaded.
  EXPECT_EQ(native->schemes(), (std::vector<std::string>{"exit://", "back://", "ticket://", "legal.game.example"}));
  // navbar=true asks the HTML page to draw a bar itself, so it is the opposite of useNavBar, which
  // is off here.
  EXPECT_EQ(native->currentUrl(), "http://loadingpage.html?action=loading&language=fr&navbar=true");
  EXPECT_EQ(native->lastHtml(), "<html>info</html>");

  h.Step(3);
  EXPECT_TRUE(page->alreadyLoaded);
  // Building the address again gives the same text as long as the details are unchanged; several
  // tests rely on this.
  EXPECT_EQ(native->currentUrl(), page->generateUrl());
  ASSERT_FALSE(native->scripts().empty());
  EXPECT_EQ(native->scripts().back().rfind("function tikora_onTicketCreationResult(", 0), 0u);
  EXPECT_TRUE(page->isOnFaq);
}

TEST_F(SupportPageTest, TheNativeBarSitsAboveThePageAndAnswersItsButtons) {
  page->navBarTemplate = BarTemplate({"Back", "Exit"});
  page->setUseNavBar(true);
  page->showTikora();
  auto native = Native();
  // 45 units at scale 2 add 90 pixels at the top.
  EXPECT_EQ(native->margins().top, 90);
  EXPECT_EQ(native->currentUrl(), "http://loadingpage.html?action=loading&language=fr&navbar=false");
  ASSERT_TRUE(page->navBarInstance);
  h.Step(3);
  auto* bar = dynamic_cast<engine::RectTransform*>(page->navBarInstance->transform());
  // The bar reaches one unit further down than its height.
  EXPECT_EQ(bar->offsetMin().y, -46.0f);
  EXPECT_EQ(bar->offsetMax().y, 0.0f);
  // They were inactive in the template, so the page has switched them on.
  for (engine::Transform* child : bar->children()) EXPECT_TRUE(child->gameObject()->activeSelf());

  // The children keep the template's order: 0 is Back, 1 is Exit.
  bar->children()[1]->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();  // Exit
  EXPECT_TRUE(Closed());
  // Closing takes the bar away together with the web view.
  EXPECT_FALSE(page->navBarInstance);
}

TEST_F(SupportPageTest, ABarWithoutItsButtonsIsKeptAndSaysSo) {
  page->navBarTemplate = BarTemplate({});
  page->setUseNavBar(true);
  // Missing buttons are logged and passed over; the bar and the page are still shown.
  page->showTikora();
  EXPECT_TRUE(h.LogContains("Trying to set a Back listener, but no back button present"));
  EXPECT_TRUE(h.LogContains("Trying to set a Exit listener, but no exit button present"));
  EXPECT_TRUE(page->navBarInstance);
}

TEST_F(SupportPageTest, BackStepsThroughTheHistoryAndClosesAtTheLoadingPage) {
  auto native = ShowAndLoad();
  // The history is now loading page, service page, ticket page, so the first back leads to the
  // service page and the second to the loading page.
  native->Navigate("https://tickets.game.example/ticket.php");
  h.Step();
  page->back();
  h.Step();
  EXPECT_EQ(native->currentUrl(), page->generateUrl());
  EXPECT_FALSE(Closed());
  // Back to the loading page: a second load of it closes the page.
  page->back();
  h.Step();
  EXPECT_TRUE(Closed());
}

TEST_F(SupportPageTest, TwoQuestionPagesAndBackReturnToTheFirstPageInOneStep) {
  auto native = ShowAndLoad();
  const std::string first = native->currentUrl();
  native->Navigate("https://tickets.game.example/faq.php?id=1&faq=ok");
  h.Step();
  EXPECT_TRUE(page->firstConnectPassed);
  // isOnFaq is true on the service's first page and false on a question page.
  EXPECT_FALSE(page->isOnFaq);
  native->Navigate("https://tickets.game.example/faq.php?id=2&faq=ok");
  h.Step();
  EXPECT_TRUE(page->secondConnectPassed);

  // The device's back key, not page->back(). With both connect flags set it passes over the first
  // question page as well, and the flags start again from false.
  h.PressBack();
  h.Step(2);
  EXPECT_EQ(native->currentUrl(), first);
  EXPECT_FALSE(page->firstConnectPassed);
  EXPECT_FALSE(page->secondConnectPassed);
  EXPECT_TRUE(page->isOnFaq);
  EXPECT_FALSE(Closed());
}

TEST_F(SupportPageTest, PageLinksCloseGoBackOrOpenTheBrowser) {
  // The rows share one page, so the link that closes it has to come last.
  struct Case {
    const char* link;
    bool closes;
    std::vector<std::string> opened;
  } cases[] = {
      {"ticket://1/Thank you", false, {}},
      {"https://legal.game.example/terms", false, {"https://legal.game.example/terms"}},
      {"exit://", true, {}},
  };
  auto native = ShowAndLoad();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    platform->opened.clear();
    const std::string before = native->currentUrl();
    // These links are caught and not loaded, so the view stays at its address. A legal page goes
    // to the browser instead, while the ticket link opens nothing.
    native->Navigate(c.link);
    h.Step();
    EXPECT_EQ(Closed(), c.closes);
    EXPECT_EQ(platform->opened, c.opened);
    if (!c.closes) EXPECT_EQ(native->currentUrl(), before);
  }
}

TEST_F(SupportPageTest, BackWithoutHistoryCloses) {
  auto native = ShowAndLoad();
  native->Navigate("back://");
  // The first frame delivers the link and goes back; the load of the loading page is handled in
  // the second one. Calling back() directly saves the first of these frames.
  h.Step();
  EXPECT_FALSE(Closed());  // the service page went back to the loading page...
  h.Step();
  EXPECT_TRUE(Closed());   // ...and a second loading page closes it
}

TEST_F(SupportPageTest, OfflineShowsTheLocalErrorPageOtherErrorsChangeNothing) {
  // Set before the page is shown, so that the load of the service's page is the one that fails.
  WebViewKitStandIn::SetOffline(true);
  page->showTikora();
  h.Step(3);
  auto native = Native();
  const std::string url = native->currentUrl();
  EXPECT_EQ(url.rfind("http://errorpage.html?action=error&language=fr&navbar=true&message=", 0), 0u) << url;
  EXPECT_EQ(Parameter(url, "errorcode"), "-1009");
  EXPECT_EQ(Unescape(Parameter(url, "message")), "The Internet connection appears to be offline. (-1009)");

  // An error arrives as code, tab, message. A certificate error leaves the current address alone,
  // while -2, like -1009 above, leads to the error page. The page shows the message with the code
  // in brackets, escaped; slashes, colons and brackets stay as they are.
  page->OnError("-1202\tThe certificate is not trusted.");
  EXPECT_EQ(native->currentUrl(), url);
  page->OnError("-2\tnet::ERR_NAME_NOT_RESOLVED at /index.php");
  EXPECT_EQ(Parameter(native->currentUrl(), "message"), "net::ERR_NAME_NOT_RESOLVED%20at%20/index.php%20(-2)");
}

TEST_F(SupportPageTest, OnlyAPageWithoutTheNativeBarGetsThePagesOwnBar) {
  for (bool nativeBar : {false, true}) {
    SCOPED_TRACE(nativeBar);
    page->navBarTemplate = BarTemplate({"Back", "Exit"});
    page->setUseNavBar(nativeBar);
    auto native = ShowAndLoad();
    native->Navigate("https://www.facebook.com/lanternfall");
    h.Step();
    int bars = 0;
    // Counts over every script the view has run since it was made, so 1 also proves that the bar
    // is not added repeatedly.
    for (const auto& script : native->scripts())
      bars += script.find("https://static.game.example/0068/btn/cross.png") != std::string::npos;
    EXPECT_EQ(bars, nativeBar ? 0 : 1);
    // Ends this round's page, so that the next round shows a new one and Native() returns its
    // view.
    page->discardTikora();
    h.Step();
  }
}

TEST_F(SupportPageTest, AChangedScreenMovesTheMarginsInTheNextFrame) {
  page->init(10, 0, 0, 0);
  auto native = ShowAndLoad();
  EXPECT_EQ(native->margins().left, 20);
  // A new scale alone is not noticed; margins are worked out again when the screen size changes.
  // Then 10 units at scale 3 give 30 pixels.
  canvas->SetScaleFactor(3.0f);
  h.Step();
  EXPECT_EQ(native->margins().left, 20);  // same screen: nothing moves
  engine::Screen::SetResolution(1200, 800);
  h.Step();
  EXPECT_EQ(native->margins().left, 30);
}

TEST_F(SupportPageTest, WithoutTheWebViewKitNothingHappens) {
  WebViewKitStandIn::SetAvailable(false);
  page->showTikora();
  h.Step(3);
  // The wrapper object is still made, but it has no native view behind it. Its questions answer
  // false, and with no history back() closes the page as usual.
  ASSERT_TRUE(page->webViewObject);
  EXPECT_FALSE(page->webViewObject->nativeView());
  EXPECT_FALSE(page->webViewObject->CanGoBack());
  EXPECT_FALSE(page->webViewObject->GetVisibility());
  page->back();  // no history: closes
  EXPECT_FALSE(page->webViewObject);
}

TEST_F(SupportPageTest, TheTestButtonMakesAnAutonomousPageFromTheForm) {
  engine::GameObject* pageTemplate = engine::GameObject::CreateTemplate("TikoraPage");
  pageTemplate->AddComponent<engine::RectTransform>();
  pageTemplate->AddComponent<TikoraManager>();
  engine::GameObject* formObject = engine::GameObject::Create("Form");
  auto* form = formObject->AddComponent<TikoraViewController>();
  form->environment = "QC";
  // The form holds one id per environment; QC is chosen above, so qc-id must appear in the
  // address.
  form->tikoraUIDs = {{"DEV", "dev-id"}, {"QC", "qc-id"}};
  form->country = "US";
  form->language = "en";
  form->inGamePlayerID = "p-1";
  engine::GameObject* buttonObject = engine::GameObject::Create("TestButton");
  buttonObject->AddComponent<engine::RectTransform>()->SetParent(canvasObject->transform(), false);
  buttonObject->AddComponent<engine::Button>();
  auto* creator = buttonObject->AddComponent<TikoraCreatorScript>();
  creator->tikoraTemplate = pageTemplate;
  creator->form = form;
  h.Step();

  buttonObject->GetComponent<engine::Button>()->onClick().Invoke();
  h.Step(3);
  auto native = Native();
  ASSERT_TRUE(native);
  EXPECT_EQ(native->currentUrl().rfind("https://dev-tickets.game.example/tikora_qc/index.php?tikorauid=qc-id&country=US", 0),
            0u);
  EXPECT_EQ(native->margins(), (WebViewKitStandIn::Margins{0, 0, 0, 0}));
  native->Navigate("exit://");
  h.Step(2);
  // An autonomous page removes its own object once it closes, whereas the fixture's page stays
  // after closing. Both names are tried because an instance may carry the "(Clone)" ending.
  EXPECT_FALSE(h.Find("Canvas/TikoraPage(Clone)") || h.Find("Canvas/TikoraPage"));
}

TEST_F(SupportPageTest, TheSupportButtonOpensAMailToTheSupportAddress) {
  engine::GameObject* first = engine::GameObject::Create("Support");
  first->AddComponent<SupportView>();
  engine::GameObject* second = engine::GameObject::Create("Support2");
  second->AddComponent<SupportView>();
  h.Step();
  ASSERT_TRUE(SupportView::Instance);
  EXPECT_EQ(SupportView::Instance->gameObject(), first);
  // The first view keeps the Instance; a later one is removed together with its game object.
  EXPECT_FALSE(h.Find("Support2"));

  SupportView::Instance->Show();
  // The "?" is there even though no subject or body follows it.
  EXPECT_EQ(platform->opened, (std::vector<std::string>{"mailto:help@game.example?"}));
  EXPECT_TRUE(h.LogContains("url path mailto:help@game.example?"));
}

TEST_F(SupportPageTest, LanguagesConvertByTheTable) {
  EXPECT_EQ(SupportView::LanguageConverter("zh-Hans"), "zh-CN");
  EXPECT_TRUE(h.LogContains("cur lang zh-Hans    converted zh-CN"));
  // A language the table does not list, the empty text included, comes back unchanged.
  for (const char* same : {"en", "zh-Hant", ""}) EXPECT_EQ(SupportView::LanguageConverter(same), same);
}

TEST(SupportSettingsTest, TheFileIsReadOrRefusedWithItsName) {
  engine::test::TempDir dir;
  const auto path = dir.path() / "SupportSettings.json";
  std::ofstream(path) << R"({"supportMail": "a@b.example", "serviceHost": "t.example"})";
  const SupportSettings read = SupportSettings::LoadFromFile(path);
  EXPECT_EQ(read.supportMail, "a@b.example");
  EXPECT_EQ(read.serviceHost, "t.example");
  // A key missing from the file leaves its setting empty and is no error.
  EXPECT_EQ(read.legalPagesHost, "");
  for (const char* bad : {"[1]", "{\"supportMail\": 3}", "{oops"}) {
    // Opening the stream replaces the previous text, and the temporary closes at the end of the
    // statement, so the loader sees the complete file. The three texts are an array, a value of
    // the wrong type and broken JSON.
    std::ofstream(path) << bad;
    try {
      SupportSettings::LoadFromFile(path);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      // The message must name the file, so that whoever reads the error knows which one to mend.
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SupportSettings::LoadFromFile(dir.path() / "missing.json"), std::runtime_error);
}

}  // namespace
