/*
 * Holds an exclusive flock on a file in the data folder from construction to destruction, and
 * refuses at once when it is taken.
 */
#include "server/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace LnF::Server {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / "lnf-server.lock";
  // Close-on-exec keeps a started program from inheriting the descriptor and holding the lock on.
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    int code = errno;
    ::close(fd);
    fd = -1;
    if (code == EWOULDBLOCK)
      throw std::runtime_error("another lnf-server uses the data folder " + folder.string());
    throw std::runtime_error("cannot lock " + path.string() + ": " + std::strerror(code));
  }
}

// Closing drops the lock; the file itself stays.
DataFolderLock::~DataFolderLock() {
  if (fd >= 0) ::close(fd);
}

}  // namespace LnF::Server
