#include "flow/hub/FlowManager.h"
