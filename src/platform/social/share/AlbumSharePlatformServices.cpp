/*
 * Puts the album's sharing interface on top of the platform code: shares go to LinkShare, the
 * referral code comes from MyReferralCode, and share posts are copied into tracker content and
 * sent. Results travel back through a wrapped callback that replaces the kit's platform number by
 * a name. The object that Install hands over keeps no state between calls.
 */
#include "platform/social/share/AlbumSharePlatformServices.h"

#include <map>
#include <memory>

#include "platform/analytics/ClientTrackerExtensions.h"
#include "platform/analytics/trackers/SharePostTrackerContent.h"
#include "platform/social/MyReferralCode.h"
#include "platform/social/share/LinkShare.h"
#include "ui/album/IAlbumShareServices.h"

namespace Lanternfall::Platform {

namespace {

class Services final : public UI::IAlbumShareServices {
 public:
  bool Share(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
             std::shared_ptr<const engine::Texture> picture, const QRCodeInfo& placement, ShareCallback done) override {
    // The link share tells its own refusals (no link yet) through the
    // callback at once; those are no share, so they go no further.
    auto published = std::make_shared<bool>(false);
    // The flag lives on the heap because the callback may run during Publish or long after Share
    // has returned. When Publish refuses, it calls back with (0, false) while the flag is still
    // false, so done hears nothing and the caller learns of it from the return value alone.
    // Results are passed on once Publish has returned true.
    const bool shared = Vantorel::Social::LinkShare::Publish(
        shareContent, shareTitle, std::move(picture), placement, [published, done](int platform, bool success) {
          if (*published && done) done(AlbumSharePlatformServices::PlatformName(platform), success);
        });
    *published = shared;
    return shared;
  }

  Kestrix::BaseGame::Nullable<std::string> ReferralCode() const override { return MyReferralCode::ReferralCode(); }

  void SendSharePostTracker(const SharePost& post) override {
    auto content = std::make_shared<SharePostTrackerContent>();
    content->networkType = post.networkType;
    content->sceneId = post.sceneId;
    content->code = post.code;
    content->itemId = post.itemId;
    content->itemAmount = post.itemAmount;
    ClientTrackerExtensions::Send(std::move(content));
  }
};

}  // namespace

std::string AlbumSharePlatformServices::PlatformName(int platform) {
  // The kit's names of the platforms it offers.
  static const std::map<int, std::string> names{
      {1, "SinaWeibo"},      {6, "QZone"}, {10, "Facebook"},        {11, "Twitter"}, {22, "WeChat"},
      {23, "WeChatMoments"}, {24, "QQ"},   {37, "WeChatFavorites"}, {43, "WhatsApp"}};
  // For example, 22 gives "WeChat", while 5, which is not in the table, gives "5".
  auto it = names.find(platform);
  return it != names.end() ? it->second : std::to_string(platform);
}

void AlbumSharePlatformServices::Install() { UI::IAlbumShareServices::Install(std::make_shared<Services>()); }

}  // namespace Lanternfall::Platform
