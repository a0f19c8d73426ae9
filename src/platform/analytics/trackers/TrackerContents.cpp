// Record declarations and tracker names of the game's tracker contents.
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/tracking/SerializableTrackerAttribute.h"
#include "foundation/tracking/SerializableTrackerFieldAttribute.h"
#include "platform/analytics/ClientTrackerAttribute.h"
#include "platform/analytics/trackers/FirstLoginTrackerContent.h"
#include "platform/analytics/trackers/GameStartTrackerContent.h"
#include "platform/analytics/trackers/IAPFailTrackerContent.h"
#include "platform/analytics/trackers/MiniGameTrackerContent.h"
#include "platform/analytics/trackers/SharePostTrackerContent.h"

using Kestrix::BaseGame::SerializableTrackerAttribute;
using Kestrix::BaseGame::SerializableTrackerContent;
using Kestrix::BaseGame::SerializableTrackerFieldAttribute;
using namespace Lanternfall::Platform;

// Each record block below names the base record, gives the content its attribute name and ties a
// field text to a C++ member. The attribute name is the class name; the tracker name, such as
// "marketing_id", is given separately to the registrar at the end.
KX_RECORD(Lanternfall::Platform::FirstLoginTrackerContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("FirstLoginTrackerContent"));
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("acq_marketing_id"), acqMarketingId);
}

KX_RECORD(Lanternfall::Platform::GameStartTrackerContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("GameStartTrackerContent"));
  // The step is a plain integer that starts at 0, so a step never set cannot be told from a real
  // 0.
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("step"), step);
}

KX_RECORD(Lanternfall::Platform::IAPFailTrackerContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("IAPFailTrackerContent"));
  // The field text and the member name are spelled differently here, so renaming the member must
  // leave the text alone.
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("transaction_id"), transctionId);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("bundle_id"), bundleId);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("fail_status"), failStatus);
}

KX_RECORD(Lanternfall::Platform::MiniGameTrackerContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("MiniGameTrackerContent"));
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("item_id"), itemId);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("item_amount"), itemAmount);
  // The claim flag is held as an int32_t starting at 0, and its text "is_claimed" differs from the
  // member name isClaim.
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("is_claimed"), isClaim);
}

KX_RECORD(Lanternfall::Platform::SharePostTrackerContent) {
  c.Base<SerializableTrackerContent>();
  c.Attribute(SerializableTrackerAttribute("SharePostTrackerContent"));
  // The four texts are nullable and can be absent, unlike the amount, which has a value from the
  // start.
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("network_type"), networkType);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("scene_id"), sceneId);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("code"), code);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("item_id"), itemId);
  KX_FIELD_ATTR(SerializableTrackerFieldAttribute("item_amount"), itemAmount);
}

namespace {
// Nothing calls these objects by name: their construction during static initialisation does the
// work, in the order written. A new content type needs its record block above and a registrar
// here.
const ClientTrackerRegistrar<FirstLoginTrackerContent> kFirstLogin("marketing_id");
const ClientTrackerRegistrar<GameStartTrackerContent> kGameStart("game_start");
const ClientTrackerRegistrar<IAPFailTrackerContent> kIapFail("iap_fail");
const ClientTrackerRegistrar<MiniGameTrackerContent> kMiniGame("mini_game");
const ClientTrackerRegistrar<SharePostTrackerContent> kSharePost("share_post");
}  // namespace
