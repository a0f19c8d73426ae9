#include "story/text/DialogInput.h"

namespace Framework {

namespace {
int g_inputCount = 0;
}  // namespace

void DialogInput::DisableInput() { ++g_inputCount; }

void DialogInput::EnableInput() { --g_inputCount; }

int DialogInput::GetInputCount() { return g_inputCount; }

}  // namespace Framework
