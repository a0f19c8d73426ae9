#pragma once
// Marker base of configurations the client keeps and signs but never writes
// into its local cache. Derive from it beside GameConfigBase:
//   class BonusConfig : public GameConfigBase, public IGameConfigServerOnly
namespace Kestrix::BaseGame {

class IGameConfigServerOnly {
 public:
  virtual ~IGameConfigServerOnly() = default;
};

}  // namespace Kestrix::BaseGame
