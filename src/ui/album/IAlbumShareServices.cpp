/*
 * Holds the one installed sharing service; Current hands out a shared pointer to it, null before
 * any Install.
 */
#include "ui/album/IAlbumShareServices.h"

namespace Lanternfall::UI {

namespace {
std::shared_ptr<IAlbumShareServices> g_services;
}  // namespace

std::shared_ptr<IAlbumShareServices> IAlbumShareServices::Current() { return g_services; }
void IAlbumShareServices::Install(std::shared_ptr<IAlbumShareServices> services) { g_services = std::move(services); }

}  // namespace Lanternfall::UI
