/*
 * Registers StopFX as a story command with Command as its base.
 */
#include "story/scene/StopFX.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::StopFX, Framework::Command);

}  // namespace Framework
