#include "server/ProfileJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/io/File.h"
#include "engine/json/JsonValue.h"

namespace LnF::Server {

namespace {

constexpr size_t kHeadBytes = 27;   // "LLLLLLLL PPPPPPPP HHHHHHHH "
constexpr size_t kCheckedHead = 18;  // the part the header's own CRC covers

uint32_t Crc(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

bool ParseHex8(std::string_view text, uint32_t& value) {
  if (text.size() != 8) return false;
  value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int code) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::generic_category().message(code));
}

}  // namespace

std::string ProfileJournal::Frame(std::string_view payload) {
  if (payload.size() > 0xffffffffu) throw std::length_error("a journal entry over 4 GB");
  std::string head = Hex8(static_cast<uint32_t>(payload.size())) + " " + Hex8(Crc(payload)) + " ";
  std::string frame = head + Hex8(Crc(head)) + " ";
  frame.append(payload);
  frame.push_back('\n');
  return frame;
}

std::string ProfileJournal::HeaderFrame(int64_t generation, const std::string& rules) {
  auto header = engine::json::JsonValue::MakeObject();
  header.Set("generation", engine::json::JsonValue(generation));
  header.Set("rules", engine::json::JsonValue(rules));
  return Frame(header.ToString());
}

ProfileJournal::Contents ProfileJournal::Parse(std::string_view bytes, const std::string& name) {
  Contents contents;
  contents.exists = true;
  std::vector<std::string_view> frames;
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view rest = bytes.substr(pos);
    auto damaged = [&](const std::string& why) {
      return Damaged("the journal " + name + " is damaged at byte " + std::to_string(pos) + " (" + why +
                     "); it is left as it is");
    };
    // What an append cut short leaves: a part of one frame, or the zeros of
    // a write the disk never got.
    const bool zeros = std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; });
    if (rest.size() < kHeadBytes || zeros) {
      contents.tornTail = true;
      break;
    }
    uint32_t length = 0, payloadCrc = 0, headCrc = 0;
    if (!ParseHex8(rest.substr(0, 8), length) || rest[8] != ' ' || !ParseHex8(rest.substr(9, 8), payloadCrc) ||
        rest[17] != ' ' || !ParseHex8(rest.substr(18, 8), headCrc) || rest[26] != ' ' ||
        Crc(rest.substr(0, kCheckedHead)) != headCrc)
      throw damaged("a frame header that does not check");
    const uint64_t frameBytes = kHeadBytes + static_cast<uint64_t>(length) + 1;
    if (frameBytes > rest.size()) {
      contents.tornTail = true;
      break;
    }
    std::string_view payload = rest.substr(kHeadBytes, length);
    if (Crc(payload) != payloadCrc || rest[frameBytes - 1] != '\n') {
      if (frameBytes == rest.size()) {
        contents.tornTail = true;
        break;
      }
      throw damaged("an entry that does not check");
    }
    frames.push_back(payload);
    pos += frameBytes;
    contents.goodBytes = pos;
  }
  if (frames.empty()) return contents;

  engine::json::JsonValue header;
  try {
    header = engine::json::JsonValue::Parse(frames.front());
  } catch (const std::exception& e) {
    throw Damaged("the journal " + name + " has an unreadable header: " + e.what());
  }
  const auto* generation = header.IsObject() ? header.Find("generation") : nullptr;
  const auto* rules = header.IsObject() ? header.Find("rules") : nullptr;
  if (!generation || !generation->IsNumber() || !rules || !rules->IsString())
    throw Damaged("the journal " + name + " has no header");
  contents.headerMissing = false;
  contents.generation = generation->AsInt64();
  contents.rules = rules->AsString();
  for (size_t i = 1; i < frames.size(); ++i) contents.entries.emplace_back(frames[i]);
  return contents;
}

ProfileJournal::Contents ProfileJournal::Read(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Contents{};
  std::string bytes, error;
  if (!engine::File::ReadAll(path, bytes, &error)) throw std::runtime_error(error);
  return Parse(bytes, path.string());
}

void ProfileJournal::Append(const std::filesystem::path& path, uint64_t offset, std::string_view frames) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot open", path, errno);
  auto failWith = [&](const char* what, int code) {
    // A later append must not follow the bytes of this one.
    if (::ftruncate(fd, static_cast<off_t>(offset)) == 0) ::fsync(fd);
    ::close(fd);
    Fail(what, path, code);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) failWith("cannot read the size of", errno);
  if (static_cast<uint64_t>(info.st_size) != offset && ::ftruncate(fd, static_cast<off_t>(offset)) != 0)
    failWith("cannot cut", errno);
  size_t written = 0;
  while (written < frames.size()) {
    ssize_t n = ::pwrite(fd, frames.data() + written, frames.size() - written, static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith("cannot write", errno);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) failWith("cannot flush", errno);
  if (::close(fd) != 0) Fail("cannot close", path, errno);
  if (offset == 0) {
    // A new file's name is durable only with its folder.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
}

bool ProfileJournal::Truncate(const std::filesystem::path& path, uint64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void ProfileJournal::Remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace LnF::Server
