/*
 * Registers StartFX as a story command; its behaviour is inline in the header.
 */
#include "story/scene/StartFX.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::StartFX, Framework::Command);

}  // namespace Framework
