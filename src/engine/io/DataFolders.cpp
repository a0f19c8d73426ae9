/*
 * Holds three process-wide paths behind one mutex. The public setters and getters all pass through
 * Set and Get, which are the only places that take the lock.
 */
#include "engine/io/DataFolders.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex g_mutex;
std::filesystem::path g_persistent;
std::filesystem::path g_temporaryCache;
std::filesystem::path g_readOnlyData;

void Set(std::filesystem::path& slot, std::filesystem::path path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  slot = std::move(path);
}

// Returns a copy made while the lock is held; a reference would be read after the lock is gone,
// while another thread may be replacing the path.
std::filesystem::path Get(const std::filesystem::path& slot) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return slot;
}

}  // namespace

void DataFolders::SetPersistent(std::filesystem::path path) { Set(g_persistent, std::move(path)); }
void DataFolders::SetTemporaryCache(std::filesystem::path path) {
  Set(g_temporaryCache, std::move(path));
}
void DataFolders::SetReadOnlyData(std::filesystem::path path) {
  Set(g_readOnlyData, std::move(path));
}

std::filesystem::path DataFolders::Persistent() { return Get(g_persistent); }
std::filesystem::path DataFolders::TemporaryCache() { return Get(g_temporaryCache); }
std::filesystem::path DataFolders::ReadOnlyData() { return Get(g_readOnlyData); }

}  // namespace engine
