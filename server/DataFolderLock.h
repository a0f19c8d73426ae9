#pragma once
// The data folder belongs to one server at a time: two would each write
// profiles the other holds in memory. The lock is an flock on
// "<data>/lnf-server.lock", held while the object lives and dropped by the
// system when the process ends, however it ends.
#include <filesystem>

namespace LnF::Server {

class DataFolderLock {
 public:
  // Makes the folder when missing. Throws std::runtime_error when another
  // server holds the folder or the lock file cannot be made.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int fd = -1;
};

}  // namespace LnF::Server
