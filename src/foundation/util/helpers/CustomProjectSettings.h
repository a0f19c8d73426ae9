#pragma once
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Format.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/TypeNames.h"

namespace Framework::Utils {

// A project settings asset, loaded once by its class name from the built-in
// resources: the JSON file "content/settings/<ClassName>.json" of the
// read-only data folder, read by member name with the plain member mapping
// (so T is declared with KX_PLAIN_CLASS). Members the file leaves out keep
// their values from T's constructor.
template <class T>
class CustomProjectSettings : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // Null, with an error logged, while there is no readable file; every call
  // until one loads tries again.
  static std::shared_ptr<T> instance() {
    Load();
    return m_Instance;
  }
  static void Load() {
    if (m_Instance) return;
    const std::string name = TypeNames::ShortName<T>();
    const std::filesystem::path path =
        engine::DataFolders::ReadOnlyData() / "content" / "settings" / (name + ".json");
    std::string text;
    if (!engine::File::Exists(path) || !engine::File::ReadAll(path, text)) {
      engine::Log::Error(engine::text::Format("No settings file for \"{0}\" was found.", name));
      return;
    }
    auto settings = std::make_shared<T>();
    try {
      Kestrix::BaseGame::PlainJsonSettings mapping;
      mapping.typeNames = true;
      Kestrix::BaseGame::PlainJsonMapping::Populate(engine::json::JsonValue::Parse(text), *settings, mapping);
      // Before it is published: settings whose post-load step fails are no settings.
      static_cast<CustomProjectSettings&>(*settings).OnPostLoad();
    } catch (const std::exception& error) {
      engine::Log::Error(engine::text::Format("The settings file for \"{0}\" could not be read: {1}", name,
                                              std::string(error.what())));
      return;
    }
    m_Instance = settings;
  }
  // Drops the instance, so the next use loads the file again.
  static void Unload() { m_Instance.reset(); }

 protected:
  virtual void OnPostLoad() {}

 private:
  static inline std::shared_ptr<T> m_Instance;
};

}  // namespace Framework::Utils
