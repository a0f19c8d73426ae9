/*
 * Wraps a C file handle as a read-only stream. The constructor opens the file and measures it
 * once; afterwards the handle itself keeps the position. Reading, seeking and the length and
 * position queries go through Open(), which throws once Close() has cleared the handle.
 */
#include "engine/io/FileStream.h"

#include <cerrno>
#include <cstring>
#include <ios>
#include <stdexcept>

namespace engine {

namespace {

std::ios_base::failure Failure(const std::string& what, const std::string& path) {
  return std::ios_base::failure(what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

FileStream::FileStream(const std::filesystem::path& path) : path_(path.string()) {
  std::error_code ec;
  // On Linux, fopen can open a directory for reading and the failure would show only at the first
  // read. It is refused here, with errno set because Failure takes its text from there.
  if (std::filesystem::is_directory(path, ec)) {
    errno = EISDIR;
    throw Failure("Cannot open", path_);
  }
  file_ = std::fopen(path_.c_str(), "rb");
  if (!file_) throw Failure("Cannot open", path_);
  if (fseeko(file_, 0, SEEK_END) != 0 || (length_ = ftello(file_)) < 0 || fseeko(file_, 0, SEEK_SET) != 0) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    std::fclose(file_);
    file_ = nullptr;
    throw Failure("Cannot measure", path_);
  }
}

FileStream::~FileStream() { Close(); }

std::FILE* FileStream::Open() const {
  if (!file_) throw std::runtime_error("Cannot access a closed file stream (" + path_ + ").");
  return file_;
}

int64_t FileStream::Length() const {
  // Called only for its check that the stream is still open.
  Open();
  return length_;
}

int64_t FileStream::Position() const {
  int64_t at = ftello(Open());
  if (at < 0) throw Failure("Cannot tell the position in", path_);
  return at;
}

void FileStream::SetPosition(int64_t position) {
  if (position < 0) throw std::out_of_range("A stream position cannot be negative.");
  if (fseeko(Open(), position, SEEK_SET) != 0) throw Failure("Cannot seek in", path_);
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  // Origins other than Begin and Current count from the end: with a length of 100, an offset of
  // -10 leads to 90.
  int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? Position() : Length();
  SetPosition(base + offset);
  return base + offset;
}

int FileStream::Read(uint8_t* buffer, int offset, int count) {
  std::FILE* file = Open();
  if (count <= 0) return 0;
  size_t n = std::fread(buffer + offset, 1, static_cast<size_t>(count), file);
  // A short count alone just means the end of the file; only a stream error throws.
  if (n < static_cast<size_t>(count) && std::ferror(file)) throw Failure("Cannot read", path_);
  return static_cast<int>(n);
}

void FileStream::Write(const uint8_t*, int, int) {
  throw std::runtime_error("The file stream of " + path_ + " is read only.");
}

void FileStream::SetLength(int64_t) {
  throw std::runtime_error("The file stream of " + path_ + " is read only.");
}

void FileStream::Close() {
  // Clearing the handle lets Close be called again, as the destructor does.
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
