#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/Stream.h"

namespace engine {

// An existing file opened for reading as a seekable stream (a bundle read
// through a deciphering stream reads its file this way).
class FileStream final : public Stream {
 public:
  // Throws std::ios_base::failure naming the file when it cannot be opened.
  explicit FileStream(const std::filesystem::path& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool CanRead() const override { return file_ != nullptr; }
  bool CanSeek() const override { return file_ != nullptr; }
  bool CanWrite() const override { return false; }
  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t position) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int Read(uint8_t* buffer, int offset, int count) override;
  // Read only: these throw.
  void Write(const uint8_t* buffer, int offset, int count) override;
  void SetLength(int64_t length) override;
  void Flush() override {}
  void Close() override;

  bool closed() const { return file_ == nullptr; }

 private:
  std::FILE* Open() const;

  std::string path_;
  std::FILE* file_ = nullptr;
  int64_t length_ = 0;
};

}  // namespace engine
