#include "platform/social/SocialBind.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"

namespace Lanternfall::Platform {

std::shared_future<void> SocialBind::AutoBind(bool force) {
  engine::Log::Info(engine::text::Format("AutoBind  force:{0}", force ? "True" : "False"));
  std::promise<void> done;
  done.set_value();
  return done.get_future().share();
}

}  // namespace Lanternfall::Platform
