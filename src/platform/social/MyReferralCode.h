#pragma once
#include <future>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "foundation/records/SerializableDataBase.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::Platform {

// The player's own referral code, which the game server assigns once per
// profile. It is fetched once per profile on a device and kept in the
// preference store under "<profile id>_rc"; later runs read it from there.
// As a component it shows the code in a label, as argument {0} of its text.
class MyReferralCode : public engine::Component {
 public:
  using Code = Kestrix::BaseGame::Nullable<std::string>;
  static constexpr const char* ReferralCodeFormat = "{0}_rc";

  MyReferralCode() = default;
  MyReferralCode(const MyReferralCode&) = default;

  // Finishes with the code, or fails with "error code: <code>\terror msg:
  // <message>" when the server refused it (nothing is stored then).
  static std::shared_future<Code> InitReferralCode();
  // None until a first InitReferralCode succeeded.
  static const Code& ReferralCode() { return referralCode(); }
  static void SetReferralCode(Code code) { referralCode() = std::move(code); }
  static std::string PreferenceKey(const std::string& profileId);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(label); }

  Framework::LocalizableString localizableString;
  engine::Handle<engine::Label> label;

 protected:
  void OnEnable() override;

 private:
  static Code& referralCode();
};

}  // namespace Lanternfall::Platform
