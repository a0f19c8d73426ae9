/*
 * Holds the one installed service object; Install replaces it, while a caller's shared_ptr keeps
 * the old one alive.
 */
#include "ui/minigame/MiniGameServices.h"

namespace Lanternfall::UI {

namespace {
std::shared_ptr<IMiniGameServices> g_services;
}  // namespace

std::shared_ptr<IMiniGameServices> IMiniGameServices::Current() { return g_services; }
void IMiniGameServices::Install(std::shared_ptr<IMiniGameServices> services) { g_services = std::move(services); }

}  // namespace Lanternfall::UI
