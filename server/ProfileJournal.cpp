/*
 * Stores a profile's batches as checksummed frames in one file and reads them back. Frame and
 * HeaderFrame build the bytes, Create starts a file with the header and the first batch, and
 * Append puts each later frame at an offset the caller keeps. Read hands the file to Parse, which
 * walks it with FrameEnd and tells an incomplete end, which is only reported, from damage with
 * whole frames after it, which throws. Nothing is remembered between calls and no lock is taken,
 * so the caller must track the end of the frames and keep two writers off one file.
 */
#include "server/ProfileJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/io/File.h"
#include "engine/json/JsonValue.h"

namespace LnF::Server {

namespace {

// Three fields of eight digits, each with a space after it: 3 * 9 = 27. The fields start at 0, 9
// and 18. With the closing newline, the smallest frame, one with an empty payload, is 28 bytes.
constexpr size_t kHeadBytes = 27;   // "LLLLLLLL PPPPPPPP HHHHHHHH "
constexpr size_t kCheckedHead = 18;  // the part the header's own CRC covers
// The file grows by this much of zeros ahead of its frames.
constexpr size_t kGrowth = 64 * 1024;

uint32_t Crc(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Takes just what Hex8 writes, so upper-case digits fail: "0000001f" gives 1 * 16 + 15 = 31. A
// failure may leave a partial value behind, so value counts only when the answer is true.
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

// The end of the whole frame at pos, or 0 when none starts there.
size_t FrameEnd(std::string_view bytes, size_t pos, std::string_view& payload) {
  // pos must not lie past the end, because this unsigned subtraction would wrap.
  if (bytes.size() - pos < kHeadBytes) return 0;
  std::string_view head = bytes.substr(pos, kHeadBytes);
  uint32_t length = 0, payloadCrc = 0, headCrc = 0;
  // The header's own CRC is tested before length is used, so a damaged length is not followed to
  // some other place in the file.
  if (!ParseHex8(head.substr(0, 8), length) || head[8] != ' ' || !ParseHex8(head.substr(9, 8), payloadCrc) ||
      head[17] != ' ' || !ParseHex8(head.substr(18, 8), headCrc) || head[26] != ' ' ||
      Crc(head.substr(0, kCheckedHead)) != headCrc)
    return 0;
  // Added in 64 bits so that a length near 0xffffffff cannot wrap in 32. A 5-byte payload at pos
  // 100 ends at 100 + 27 + 5 + 1 = 133, with its newline at 132.
  const uint64_t end = pos + kHeadBytes + static_cast<uint64_t>(length) + 1;
  if (end > bytes.size() || bytes[end - 1] != '\n') return 0;
  payload = bytes.substr(pos + kHeadBytes, length);
  return Crc(payload) == payloadCrc ? static_cast<size_t>(end) : 0;
}

// Writes all of bytes at offset; 0, or the errno of the failure.
int WriteAt(int fd, uint64_t offset, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    // One call may write only part of the bytes, so the loop goes on from what was written; a call
    // interrupted by a signal is repeated.
    ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<size_t>(n);
  }
  return 0;
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int code) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::generic_category().message(code));
}

}  // namespace

std::string ProfileJournal::Frame(std::string_view payload) {
  // The length field has eight hex digits, so 0xffffffff is the largest size it can state.
  if (payload.size() > 0xffffffffu) throw std::length_error("a journal entry over 4 GB");
  // head keeps its trailing space: it is the 18 characters whose CRC FrameEnd checks.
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
  // Zeros at the end are the room grown ahead of the frames.
  size_t used = bytes.size();
  while (used > 0 && bytes[used - 1] == '\0') --used;
  // Cutting the zeros never shortens a whole frame, since a frame ends in a newline.
  bytes = bytes.substr(0, used);
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view payload;
    if (size_t end = FrameEnd(bytes, pos, payload)) {
      frames.push_back(payload);
      pos = end;
      contents.goodBytes = pos;
      continue;
    }
    // What an append cut short leaves is the last thing in the file; a whole
    // frame after it was acknowledged.
    std::string_view ignored;
    // The search moves one byte at a time because a damaged length does not tell where the next
    // frame starts. The bound leaves room for at least a 28-byte frame.
    for (size_t later = pos + 1; later + kHeadBytes < bytes.size(); ++later)
      if (FrameEnd(bytes, later, ignored))
        throw Damaged("the journal " + name + " is damaged at byte " + std::to_string(pos) +
                      ", before entries that check; it is left as it is");
    contents.tornTail = true;
    break;
  }
  if (frames.empty()) return contents;

  engine::json::JsonValue header;
  // The first frame has passed its CRC by now, so a header that does not parse is not the trace of
  // a cut write; it is reported as damage instead of as a missing header.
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

uint64_t ProfileJournal::Create(const std::filesystem::path& path, std::string_view header, std::string_view first) {
  // O_TRUNC empties a stale journal of the same name, so none of its frames can follow the new
  // header.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path, errno);
  std::string bytes(header);
  bytes.append(first);
  // The answer leaves out the zeros, because the next frame goes right after the first one and not
  // at the end of the file.
  const uint64_t used = bytes.size();
  bytes.resize(used + kGrowth, '\0');
  int code = WriteAt(fd, 0, bytes);
  const char* failed = code ? "cannot write" : nullptr;
  if (!failed && ::fsync(fd) != 0) {
    code = errno;
    failed = "cannot flush";
  }
  ::close(fd);
  if (failed) {
    ProfileJournal::Remove(path);
    Fail(failed, path, code);
  }
  // A new file's name is durable only with its folder.
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return used;
}

void ProfileJournal::Append(const std::filesystem::path& path, uint64_t offset, std::string_view frame) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  // The error code comes in as an argument, so errno is read before ftruncate, fsync or close can
  // change it. The lambda always throws.
  auto failWith = [&](const char* what, int code) {
    // A later append must not follow the bytes of this one.
    if (::ftruncate(fd, static_cast<off_t>(offset)) == 0) ::fsync(fd);
    ::close(fd);
    Fail(what, path, code);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) failWith("cannot read the size of", errno);
  // This case bypasses failWith: ftruncate to an offset past the end would lengthen the file with
  // zeros and hide the missing frames.
  if (static_cast<uint64_t>(info.st_size) < offset) {
    ::close(fd);
    throw std::runtime_error("the journal " + path.string() + " is shorter than its entries");
  }
  // Past the zeros, the file grows by another stretch of them.
  std::string grown;
  // For example, in a file of 65,736 bytes a 1,000-byte frame at 65,000 would end at 66,000. It is
  // written with 65,536 zeros after it, and the file becomes 131,536 bytes long.
  if (offset + frame.size() > static_cast<uint64_t>(info.st_size)) {
    grown.assign(frame);
    grown.resize(frame.size() + kGrowth, '\0');
    frame = grown;
  }
  if (int code = WriteAt(fd, offset, frame)) failWith("cannot write", code);
  // The data alone: the blocks are the file's already, or the size that
  // grew is flushed with them.
  if (::fdatasync(fd) != 0) failWith("cannot flush", errno);
  if (::close(fd) != 0) Fail("cannot close", path, errno);
}

bool ProfileJournal::Truncate(const std::filesystem::path& path, uint64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Errors are dropped: a file that is not there needs no removal, and a folded journal that stays
// is recognised by its generation in ProfileStore::ReadFiles.
void ProfileJournal::Remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace LnF::Server
