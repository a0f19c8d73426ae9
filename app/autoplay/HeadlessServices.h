#pragma once
#include <memory>
#include <string>

#include "app/autoplay/EventPrinter.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
}

namespace Lanternfall::App {

// What a headless run puts in place of the story's views that wait for a
// person: the run's name is typed into the game's name box (the default one
// when the game refuses it), the energy shop tells the run it is out of
// energy (it ends there instead of offering the line again for ever), and a
// stand-in of the secret-scene choice, put in place before the flow hub
// offers the game's own, takes the secret scene when the affinity earned it
// and the main story otherwise. Kept in place at every frame.
class HeadlessServices {
 public:
  HeadlessServices(engine::Engine& engine, EventPrinter& printer, const std::string& name);
  ~HeadlessServices();
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  void Install();

 private:
  class Shop;
  class SecretSceneChoice;
  class NameTypist;

  engine::Engine& engine_;
  EventPrinter& printer_;
  engine::Event<>::Token token_ = 0;
  std::shared_ptr<Shop> shop_;
  std::shared_ptr<NameTypist> nameBox_;
  std::shared_ptr<SecretSceneChoice> secretScene_;
};

}  // namespace Lanternfall::App
