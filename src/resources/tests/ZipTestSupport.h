#pragma once
// Zips built with libzip for the tests, an engine to run routines in, and the
// unzip tool as an outside check of the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/RoutineHost.h"

namespace ResourcesTest {

struct ZipEntry {
  enum Kind { File, Folder, Link };
  std::string name;
  std::string data;  // a link's target
  Kind kind = File;
};

inline void BuildZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  std::filesystem::create_directories(path.parent_path());
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const auto& entry : entries) {
    zip_int64_t index;
    if (entry.kind == ZipEntry::Folder) {
      index = zip_dir_add(archive, entry.name.c_str(), 0);
    } else {
      zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE);
      if (index < 0) zip_source_free(source);
    }
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    if (entry.kind == ZipEntry::Link) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// The exit status and output of a shell command.
inline int Run(const std::string& command, std::string* output = nullptr) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  int status = ::pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool UnzipTestPasses(const std::filesystem::path& zip) {
  return Run("unzip -tqq '" + zip.string() + "'") == 0;
}

// Entry names as unzip lists them.
inline std::vector<std::string> UnzipNames(const std::filesystem::path& zip) {
  std::string text;
  Run("unzip -Z1 '" + zip.string() + "'", &text);
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    names.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return names;
}

// An engine on its virtual clock and a host to run routines in.
struct RoutineRunner {
  engine::Engine runtime;
  engine::RoutineHost host;
  std::function<void()> eachFrame;

  // Runs the routine to its end, stepping frames while workers finish. False on a time-out.
  bool RunToEnd(engine::Routine routine) {
    bool ended = false;
    host.StartRoutine([](engine::Routine inner, bool& ended) -> engine::Routine {
      co_await std::move(inner);
      ended = true;
    }(std::move(routine), ended));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      if (eachFrame) eachFrame();
      runtime.Tick();
      if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return ended;
  }
};

}  // namespace ResourcesTest
