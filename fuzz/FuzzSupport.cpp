/*
 * Gives fuzz targets their process-wide setup, a scratch folder, access to files of the source
 * tree and a common way to fail. Setup and folder are function-local statics, made on first use
 * and then shared by all later inputs. Errors met here end in Fail too, so they abort the run like
 * a broken check.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/device/Log.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace lnf_fuzz {

namespace {

struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lnf-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the string must be writable and is
    // copied into path only afterwards.
    if (!::mkdtemp(pattern.data())) Fail("cannot create a scratch folder");
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

void Prepare() {
  static const bool prepared = [] {
    engine::Log::SetEnabled(false);
    Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
    Kestrix::BaseGame::DeploymentSettings::LoadCurrent(SourcePath("content/settings/deployment.json"));
    return true;
  }();
  (void)prepared;
}

const std::filesystem::path& Scratch() {
  static ScratchFolder folder;
  return folder.path;
}

std::filesystem::path SourcePath(const std::string& relative) { return std::filesystem::path(LNF_SOURCE_DIR) / relative; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read", path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Fail(std::string_view what, std::string_view detail) {
  // The views need not end in a zero byte, so their length is passed along.
  std::fprintf(stderr, "==lnf-fuzz== %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "==lnf-fuzz== %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace lnf_fuzz
