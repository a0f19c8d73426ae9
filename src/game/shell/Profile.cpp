/*
 * Maps a plain file name to a path in one profile folder and leaves the actual reading and writing
 * to the installed implementation. The constructors settle the folder through Initialize; reads
 * and writes then check the name, the folder and the implementation in that order. A failed check
 * gives an empty value or writes nothing instead of throwing.
 */
#include "game/shell/Profile.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/device/Log.h"
#include "engine/io/SaveWriter.h"
#include "game/save/PersistentPath.h"

namespace Lanternfall {

Profile::Profile() { Initialize(); }

Profile::Profile(std::shared_ptr<IProfileImpl> impl) : m_impl(std::move(impl)) { Initialize(); }

void Profile::Initialize() {
  std::string path;
  try {
    path = LnF::Game::PersistentPath("/Profiles").string();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Profile: ") + error.what());
    // The save path is still empty on a new object, which makes later reads and writes return
    // early.
    return;
  }
  std::error_code ec;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(path, ec);
  if (ec) engine::Log::Error("Cannot create the profile folder " + path + ": " + ec.message());
  m_savePath = path;
}

bool Profile::IsAllowedName(const std::string& name) {
  // "a/b" and "a..b" are refused, "login.json" passes.
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
      name.find("..") == std::string::npos)
    return true;
  engine::Log::Error("Profile name refused, filename:" + name);
  return false;
}

std::any Profile::ReadProfile(const std::string& name) {
  if (!IsAllowedName(name) || m_savePath.empty()) return {};
  std::string path = m_savePath + "/" + name;
  // A write of the file may still be on the save writer's thread.
  engine::SaveWriter::Shared().Flush();
  std::error_code ec;
  // A folder of that name counts as missing too.
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Info("ReadProfile error, file not exist, filename:" + name);
    return {};
  }
  if (!m_impl) {
    engine::Log::Error("ReadProfile without a profile reader, filename:" + name);
    return {};
  }
  return m_impl->ReadProfile(path);
}

void Profile::WriteProfile(const std::string& name, const std::any& value) {
  if (!IsAllowedName(name) || m_savePath.empty()) return;
  if (!m_impl) {
    engine::Log::Error("WriteProfile without a profile writer, filename:" + name);
    return;
  }
  m_impl->WriteProfile(m_savePath + "/" + name, value);
}

}  // namespace Lanternfall
