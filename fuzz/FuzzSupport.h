#pragma once
// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput
// and calls Prepare() first; a broken promise is reported with Fail, which
// aborts so that libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lnf_fuzz {

// Once per process: the record registry, the content's deployment settings,
// the log silenced (its output would dominate the run time).
void Prepare();

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A folder of this process under the temporary folder, removed at exit.
const std::filesystem::path& Scratch();

std::filesystem::path SourcePath(const std::string& relative);
std::string ReadFile(const std::filesystem::path& path);

[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

// What a reader read and a writer wrote must read again, and the written
// form settle: a none list is left out and read back as the class
// constructs it (an empty list, say), so it settles at the second writing.
// rewrite reads its text and answers what it writes, or fails.
template <class Rewrite>
void CheckWritingSettles(std::string written, Rewrite rewrite) {
  std::string second = rewrite(written);
  std::string third = rewrite(second);
  if (third != second) Fail("the written form does not settle", second + "\n" + third);
}

}  // namespace lnf_fuzz

#define LNF_FUZZ_CHECK(condition, detail)                                   \
  do {                                                                      \
    if (!(condition)) ::lnf_fuzz::Fail("check failed: " #condition, detail); \
  } while (false)
