#pragma once
// A profile's journal, "<id>.journal" beside its record file: what each batch
// did since the record file was last written, appended with one durable write.
//
// The file is a header frame (the record file's generation it continues, and
// the rules it was written under) followed by one frame per batch, then zeros:
// the file is grown ahead of its frames, so that an append rewrites blocks the
// file has already and its flush need not wait for the file system's own
// journal. A frame is "LLLLLLLL PPPPPPPP HHHHHHHH <payload>\n": the payload's
// length and CRC-32 and the CRC-32 of the 18 characters before it, all in hex.
// A crash mid-append leaves at most the last frame incomplete; that frame was
// never acknowledged and is dropped. A frame that does not check with a whole
// frame after it is an error: the frames after it were acknowledged.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LnF::Server {

class ProfileJournal {
 public:
  // A journal whose frames before the end are damaged; nothing is changed.
  class Damaged : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  struct Contents {
    bool exists = false;
    // No complete header: as good as no journal.
    bool headerMissing = true;
    int64_t generation = 0;
    std::string rules;
    std::vector<std::string> entries;
    // Bytes up to the end of the last whole frame.
    uint64_t goodBytes = 0;
    // Bytes other than zeros after goodBytes: an append cut short.
    bool tornTail = false;
  };

  static std::string Frame(std::string_view payload);
  static std::string HeaderFrame(int64_t generation, const std::string& rules);

  // Reads and checks the whole file. Throws Damaged for a damaged middle, and
  // std::runtime_error when the file exists but cannot be read.
  static Contents Read(const std::filesystem::path& path);
  // Splits the file's bytes into frames; the same rules as Read.
  static Contents Parse(std::string_view bytes, const std::string& name);

  // Makes the file anew with the header frame and the first frame after it,
  // in one write, and flushes it and its folder; answers their size. A crash
  // inside that write leaves no whole header or a torn first frame: either
  // way nothing that was acknowledged. Throws std::runtime_error.
  static uint64_t Create(const std::filesystem::path& path, std::string_view header, std::string_view first);
  // Writes a frame at offset, the end of the last whole frame, and flushes
  // it. Throws std::runtime_error; the file is then cut back to offset where
  // possible.
  static void Append(const std::filesystem::path& path, uint64_t offset, std::string_view frame);
  // Cuts a torn tail off; false when the file cannot be cut.
  static bool Truncate(const std::filesystem::path& path, uint64_t size);
  static void Remove(const std::filesystem::path& path);
};

}  // namespace LnF::Server
