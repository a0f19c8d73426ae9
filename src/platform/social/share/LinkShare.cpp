/*
 * Turns the player's share link into a post: it checks the link and the background, fills the
 * text's arguments, draws the QR code over the background and hands text and picture to
 * SocialManager. A refusal reaches the callback before Publish returns. The arguments are set
 * before the picture is made, so they stay changed even if that step fails.
 */
#include "platform/social/share/LinkShare.h"

#include <curl/curl.h>

#include <cctype>

#include "engine/device/Log.h"
#include "platform/social/DeepLinkManager.h"
#include "platform/social/MyReferralCode.h"
#include "platform/social/SocialManager.h"
#include "platform/social/share/QRCode.h"
#include "platform/social/share/TextureOverlay.h"

namespace Vantorel::Social {

// Lets libcurl's URL parser decide what is absolute and rebuild the address from its parts. The
// strings it gives out belong to the caller and are released with curl_free, which accepts null
// and so runs after a failed read too.
Kestrix::BaseGame::Nullable<std::string> LinkShare::AbsoluteUri(const std::string& url) {
  CURLU* handle = curl_url();
  if (!handle) return std::nullopt;
  Kestrix::BaseGame::Nullable<std::string> result;
  // No default scheme: a relative address is refused.
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_URLENCODE) == CURLUE_OK) {
    // Host names compare without case, so their normal form is lower case.
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
      std::string lower(host);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      curl_url_set(handle, CURLUPART_HOST, lower.c_str(), 0);
    }
    curl_free(host);
    char* text = nullptr;
    // Leaves out a port that is the scheme's default: 443 disappears from an https address, 8443
    // stays.
    if (curl_url_get(handle, CURLUPART_URL, &text, CURLU_NO_DEFAULT_PORT) == CURLUE_OK && text)
      result = std::string(text);
    curl_free(text);
  }
  curl_url_cleanup(handle);
  return result;
}

bool LinkShare::Publish(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
                        std::shared_ptr<const engine::Texture> background, const Lanternfall::QRCodeInfo& placement,
                        IShare::ShareCallback callback) {
  // The one way out for refusals. It refers to callback itself, not to a copy, so callback may be
  // moved from only after the last step that can fail this way.
  auto fail = [&](const std::string& why) {
    engine::Log::Error(why);
    if (callback) callback(0, false);
    return false;
  };
  Kestrix::BaseGame::Nullable<std::string> url;
  if (!Lanternfall::Platform::DeepLinkManager::TryGetUrl(url) || !url)
    return fail("No share link yet: the share is not made.");
  const auto absolute = AbsoluteUri(*url);
  if (!absolute) return fail("The share link " + *url + " is not an absolute address: the share is not made.");
  if (!background) return fail("No picture to share.");

  shareContent.ClearArguments();
  const auto& code = Lanternfall::Platform::MyReferralCode::ReferralCode();
  shareContent.SetArguments({*absolute + " ", code.value_or("")});

  const int size = placement.size;
  std::shared_ptr<engine::Texture> picture;
  try {
    // The QR code holds the link as it was received, while the text holds the normalised form. The
    // same size goes to the code and to the pasted block, so their pixel counts agree: a size of
    // 200 means 40000 pixels for both.
    auto pixels = QRCode::Generate(*url, size, size, 1);
    picture = TextureOverlay(std::move(background))
                  .Append(std::move(pixels), placement.anchorX, placement.anchorY, size, size, false)
                  .Make();
  } catch (const std::exception& error) {
    return fail(std::string("The share picture could not be made: ") + error.what());
  }
  SocialManager::Instance().SharePublish(shareContent.localized(), shareTitle.localized(), picture,
                                         std::move(callback));
  // Says that the share was handed over, not that it succeeded.
  return true;
}

}  // namespace Vantorel::Social
