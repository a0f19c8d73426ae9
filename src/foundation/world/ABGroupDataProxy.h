#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/world/ABGroupData.h"
#include "foundation/world/DataProxy.h"

namespace Kestrix::BaseGame {

// The library's own proxy, over the A/B-group record.
class ABGroupDataProxy : public DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "ABGroup";

  // Keeps an ABGroupData; a record of another class leaves the proxy without data.
  void AssignGameData(std::shared_ptr<GameData> gameData) override;
  std::shared_ptr<GameData> GetGameData() const override { return groupData; }
  Nullable<std::string> GetDefaultTypeKey() const override { return std::string(DefaultProxyTypeKey); }

  // 0 also when the proxy holds no record.
  int32_t GetGroupId(const Nullable<std::string>& groupKey) const;
  // "name:id" per group in map order, joined by ';'; empty without groups.
  std::string ParseDataToString() const;

 private:
  std::shared_ptr<ABGroupData> groupData = std::make_shared<ABGroupData>();
};

}  // namespace Kestrix::BaseGame
