#pragma once
// Log helpers for actions and answers. The flattened texts are for debugging
// only, and credentials never reach them: values under the keys that carry
// purchase tokens, receipts, signatures, social tokens or session ids are
// replaced by "<redacted>".
#include <memory>
#include <string>

#include "foundation/actions/ActionItem.h"
#include "foundation/actions/BaseAction.h"
#include "foundation/actions/BaseActionResponse.h"

namespace Kestrix::BaseGame {

class ActionUtil {
 public:
  // The last part of a dotted name.
  static std::string ActionNameToShort(const std::string& name);

  // Compact JSON with the wire class names; never throws: a failure gives
  // "Action{0} failed to flatten: {1}" or "Response{0}:{1}:{2} failed to flatten: {3}".
  static std::string FlattenAction(const std::shared_ptr<const BaseAction>& action);
  static std::string FlattenAction(const std::shared_ptr<const ActionItem>& item);
  static std::string FlattenResponse(const std::shared_ptr<const BaseActionResponse>& response);
};

}  // namespace Kestrix::BaseGame
