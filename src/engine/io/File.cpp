/*
 * Reads and writes whole files through POSIX calls, reporting failures by a false result and an
 * optional message. A write goes to a uniquely named temporary, is flushed, and only then renamed
 * over the target. The temporary's name carries the writer's process id, which
 * RemoveOrphanedTemporaries later parses to tell whether that writer is still running.
 */
#include "engine/io/File.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <system_error>

namespace engine {

namespace {

// Takes the error code as an argument because the close and unlink done before reporting may
// change errno. Returns false so that callers can return its result directly.
bool Fail(std::string* error, const std::string& what, const std::filesystem::path& path,
          int code) {
  if (error) {
    *error = what + " " + path.string() + ": " + std::generic_category().message(code);
  }
  return false;
}

std::atomic<unsigned> g_tempCounter{0};

// The writer's process id of "<name>.tmp<pid>-<counter>", or 0 for any other name.
pid_t TemporaryWriter(const std::string& name) {
  // Searches from the end, since the target's own name may contain ".tmp" too; a name that starts
  // with the mark has no target name and is refused.
  size_t mark = name.rfind(".tmp");
  if (mark == std::string::npos || mark == 0) return 0;
  const char* begin = name.data() + mark + 4;
  const char* end = name.data() + name.size();
  long pid = 0;
  auto [afterPid, ec] = std::from_chars(begin, end, pid);
  // "save.json.tmp1234-7" passes with 1234, while "save.json.tmp1234" stops here for want of the
  // dash.
  if (ec != std::errc() || afterPid == begin || afterPid == end || *afterPid != '-' || pid <= 0) return 0;
  unsigned counter = 0;
  auto [afterCounter, ec2] = std::from_chars(afterPid + 1, end, counter);
  // The counter must run to the very end, so "save.json.tmp1234-7.bak" gives 0 and is left alone.
  if (ec2 != std::errc() || afterCounter != end || afterCounter == afterPid + 1) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

bool File::ReadAll(const std::filesystem::path& path, std::string& out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open", path, errno);
  // Collected apart from out, so a failed read leaves the caller's string as it was.
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the call before any data came; this is no failure, so it is tried
      // again.
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return Fail(error, "cannot read", path, code);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(data);
  return true;
}

bool File::WriteAllAtomic(const std::filesystem::path& path, std::string_view data,
                          std::string* error) {
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent part, and there is then no folder to create.
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(error, "cannot create the folder of", path, ec.value());
  }
  // Unique per process and call, so two writers of one file never share a temporary.
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create", temp, errno);
  size_t written = 0;
  // A write may take fewer bytes than asked, so each round goes on from what has been written;
  // empty data skips the loop and gives an empty file.
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return Fail(error, "cannot write", temp, code);
    }
    written += static_cast<size_t>(n);
  }
  // Must come before the rename, or after a crash the new name could stand for content that never
  // reached the disk.
  if (::fsync(fd) != 0) {
    int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "cannot flush", temp, code);
  }
  // Closing can still report a write error, so the target is not replaced until it succeeds.
  if (::close(fd) != 0) {
    int code = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close", temp, code);
  }
  // The temporary lies in the target's folder because a rename cannot cross file systems.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int code = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace", path, code);
  }
  // Makes the rename itself durable; the new content is already in place, so a
  // folder that cannot be flushed does not undo the write.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int File::RemoveOrphanedTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  // A folder that is missing or cannot be listed sets ec, which ends the loop and leaves the count
  // at 0.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    pid_t writer = TemporaryWriter(it->path().filename().string());
    if (writer == 0 || writer == ::getpid()) continue;
    // A writer still running may be about to rename its temporary.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    // An error of its own, so that one file that cannot be removed does not stop the loop.
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

// A path that cannot be examined counts as absent rather than throwing.
bool File::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// A file replaced by rename normally differs in its inode, one rewritten in place in its size or
// modification time.
bool File::SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace engine
