#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "platform/support/NavBarScript.h"
#include "platform/support/WebViewObject.h"

namespace Lanternfall::Platform {

// The support-ticket page of the support service in an embedded web view
// laid over the component's rectangle: a local loading page first, then the
// service's page built from the player's details, the page's own links (exit,
// back, ticket result), a local error page when the device is offline, an
// optional native navigation bar, and the back key.
class TikoraManager : public engine::Component {
 public:
  static constexpr const char* kVersion = "1.1.2";
  // The local page's file among the built-in data ("content/" + this).
  static constexpr const char* kInfoPageFile = "support/infoPage.html";

  // Places the rectangle inside its parent, inset by these canvas units.
  void init(int left, int top, int right, int bottom);
  void setAutonomous(bool autonomous) { isAutonomous = autonomous; }
  // True only when asked for and a bar template exists.
  void setUseNavBar(bool use);
  void setEnvironment(std::string value) { environment = std::move(value); }
  void setTikoraUID(std::string value) { tikoraUID = std::move(value); }
  void setCountry(std::string value) { country = std::move(value); }
  void setLanguage(std::string value) { language = std::move(value); }
  void setPayer(bool value) { payer = value; }
  void setInGamePlayerID(std::string value) { inGamePlayerID = std::move(value); }
  void setMisc(std::string value) { misc = std::move(value); }
  void setVersion(std::string value) { version = std::move(value); }

  void showTikora();
  void back();
  void discardTikora();
  std::string generateUrl() const;
  void addJSNavBar();

  // The page's callbacks (public for the developer view; the web view calls them).
  void OnLoaded(const std::string& url);
  void OnJS(const std::string& message);
  void OnError(const std::string& error);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(navBarTemplate); }

  engine::Handle<WebViewObject> webViewObject;
  engine::Handle<engine::GameObject> navBarInstance;
  bool isAutonomous = false;
  bool alreadyLoaded = false;
  bool isOnFaq = true;
  bool firstConnectPassed = false;
  bool secondConnectPassed = false;
  engine::Vector2 resolution;
  engine::Handle<engine::RectTransform> rt;
  engine::Handle<NavBarScript> script;
  engine::Handle<engine::Canvas> c;
  bool useNavBar = false;
  engine::Handle<engine::GameObject> navBarTemplate;
  std::string environment;
  std::string tikoraUID;
  std::string country;
  std::string language;
  bool payer = false;
  std::string inGamePlayerID;
  std::string misc;
  std::string version;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct PixelMargins {
    int left, top, right, bottom;
  };
  PixelMargins Margins() const;
  std::string NavbarParameter() const { return useNavBar ? "false" : "true"; }
  void LoadInfoPage(const std::string& baseUrl);
};

}  // namespace Lanternfall::Platform
