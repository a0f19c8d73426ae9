#pragma once
// Small record classes shared by the record tests. They are declared in explicit
// lists (not the process-wide one), so the tests keep working whatever records
// the library itself declares under the same wire names.
#include <memory>
#include <string>
#include <vector>

#include "foundation/SerializableDataLibrary.h"
#include "foundation/SerializableDataRegistration.h"

// A declaration outside the process-wide list; the body may use KX_FIELD etc.
#define RT_DECLARE(T, ...)                                                            \
  ::Kestrix::BaseGame::MakeClassDeclaration<T>(#T, [](::Kestrix::BaseGame::ClassDeclaration<T>& c) { \
    using Self [[maybe_unused]] = T;                                                  \
    (void)c;                                                                          \
    __VA_ARGS__                                                                       \
  })

namespace rt {

using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::SerializableDataBase;

// Stands in for the action descriptor: inherited by derived classes.
class TestActionAttribute : public Kestrix::BaseGame::SerializableDataClassAttribute {
 public:
  using SerializableDataClassAttribute::SerializableDataClassAttribute;
  bool Inherited() const override { return true; }
};

class BaseAction : public SerializableDataBase {
 public:
  virtual int Kind() const = 0;
  Nullable<std::string> protocol_version = std::string("default");
};

class SwitchEpisode : public BaseAction {
 public:
  int Kind() const override { return 1; }
  int32_t season = 0;
  int32_t episode = 0;
};

class ActionItem : public SerializableDataBase {
 public:
  std::shared_ptr<BaseAction> action;
  int64_t time = 0;
  int32_t sequence_id = 0;
};

class RunActionParamDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<ActionItem>>> actions;
  Nullable<std::string> session_id;
  Nullable<std::string> profile_id;
};

// The batch example's classes, in a list CreateInsance or the constructor take.
inline Kestrix::BaseGame::SerializableDataLibrary::DeclarationList BatchDeclarations() {
  using Kestrix::BaseGame::SerializableDataClassAttribute;
  return {
      RT_DECLARE(rt::BaseAction, c.Attribute(TestActionAttribute()); KX_PROPERTY("protocol_version", protocol_version);),
      RT_DECLARE(rt::SwitchEpisode, c.Base<BaseAction>(); KX_PROPERTY("season", season);
                 KX_PROPERTY("episode", episode);),
      RT_DECLARE(rt::ActionItem, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("action", action);
                 KX_FIELD("time", time); KX_FIELD("sequence_id", sequence_id);),
      RT_DECLARE(rt::RunActionParamDTO, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("actions", actions);
                 KX_FIELD("session_id", session_id); KX_FIELD("profile_id", profile_id);),
  };
}

inline std::shared_ptr<RunActionParamDTO> BatchExample() {
  auto action = std::make_shared<SwitchEpisode>();
  action->season = 1;
  action->episode = 2;
  auto item = std::make_shared<ActionItem>();
  item->action = action;
  item->time = 1546300800;
  item->sequence_id = 3;
  auto batch = std::make_shared<RunActionParamDTO>();
  batch->actions.emplace({item});
  batch->session_id = "s1";
  return batch;
}

inline const char kBatchExampleText[] =
    R"({"actions":[{"action":{"s_t":"SwitchEpisode","season":1,"episode":2,"protocol_version":"default"},)"
    R"("time":1546300800,"sequence_id":3}],"session_id":"s1","profile_id":null})";

// Like ActionChannel: value 1 has three names.
enum class Channel : int32_t {
  None = 0,
  PlayerAsyncReplay = 1,
  OrderPlayer = 1,
  PlayerProgression = 1,
  Player = 2,
  Social = 3,
  Matchmaking = 4,
  Clan = 5,
  Search = 6,
  Friend = 7,
  Max = 8,
};

// Like the account platform: 0 and 1 have two names each.
enum class Platform : int32_t {
  AppleGameCenter = 0,
  Apple = 0,
  GooglePlayGame = 1,
  GooglePlay = 1,
  Facebook = 2,
  WeChat = 3,
  Weibo = 4,
};

enum class Access : int32_t { None = 0, Read = 1, Write = 2, Admin = 4 };

}  // namespace rt
