/*
 * Points process-wide state (data folders, preferences, localization, settings) at the shipped
 * content for one test, then builds the dialogs that the test drives. ShippedTexts sets that state
 * up and takes it down, and DialogFixture holds it as a member beside the engine and the harness.
 * Since the state is static, each test must put back what it changed, or the next one starts from
 * it.
 */
#pragma once
// The fixture of the dialog tests: an engine on the default virtual clock with
// the screen harness, the shipped English tables, an event system and the
// shared dialogs built from their templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "localization/manager/LocalizationManager.h"
#include "storytool/settings/FablerSettings.h"
#include "story/text/DialogInput.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/dialogs/UIConfirmView.h"
#include "ui/dialogs/UICustomAlertView.h"
#include "ui/dialogs/UICustomConfirmView.h"
#include "ui/dialogs/UIEnergyAlertView.h"
#include "ui/templates/DialogTemplates.h"

namespace DialogTest {

// The shipped content's tables and settings, English chosen.
class ShippedTexts {
 public:
  // Order matters: old tables are dropped first, the folders are set before the preferences
  // reload, and the language is stored before Init runs.
  explicit ShippedTexts(const std::filesystem::path& persistent) {
    Framework::FablerSettings::Unload();
    Framework::LocalizationManager::Reset();
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    engine::DataFolders::SetPersistent(persistent);
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetString("lang", "en");
    Framework::LocalizationManager::Init();
  }
  ~ShippedTexts() {
    Framework::LocalizationManager::Reset();
    Framework::FablerSettings::Unload();
    engine::DataFolders::SetReadOnlyData({});
    engine::DataFolders::SetPersistent({});
    engine::PlayerPrefs::Reload();
  }
};

class DialogFixture : public ::testing::Test {
 public:
  DialogFixture() { engine::Log::SetEnabled(getenv("DIALOG_LOG") != nullptr); }
  // The default button texts are static and outlive the dialogs, so a test that changes them would
  // otherwise affect later ones.
  ~DialogFixture() override {
    using namespace Lanternfall::UI;
    UIAlertView::defaultButtonText = "OK";
    UIEnergyAlertView::defaultButtonText = "OK";
    UIConfirmView::SetDefaultText("No", "Yes");
    UICustomAlertView::defaultButtonText = "OK";
    UICustomConfirmView::SetDefaultText("No", "Yes");
    engine::Log::SetEnabled(true);
  }
  void SetUp() override {
    engine::UIFactory::CreateEventSystem();
    alert = Lanternfall::UI::DialogTemplates::BuildAlertView();
    confirm = Lanternfall::UI::DialogTemplates::BuildConfirmView();
    energy = Lanternfall::UI::DialogTemplates::BuildEnergyAlertView();
    // One frame runs with the dialogs built, then the log is emptied, so Lines starts with nothing
    // from the set-up.
    h.Step();
    h.ClearLog();
  }

  // Log lines of a level containing the text, in order.
  std::vector<std::string> Lines(engine::LogLevel level, const std::string& part = "") const {
    std::vector<std::string> out;
    for (const auto& line : h.logLines()) {
      // An empty part is found at position 0 of any message, so the default returns the level's
      // whole log.
      if (line.level == level && line.message.find(part) != std::string::npos) out.push_back(line.message);
    }
    return out;
  }
  const std::vector<Lanternfall::UI::EscapeHandler>& Handlers() {
    return Lanternfall::UI::AndroidEscapeManager::Instance()->handlers();
  }

  // Declaration order is construction order: the texts need the folder's path, and the harness
  // needs the engine. Destruction runs in reverse.
  engine::test::TempDir dir;
  ShippedTexts texts{dir.path()};
  engine::Engine engine;
  engine::ScreenHarness h{engine};
  Lanternfall::UI::UIAlertView* alert = nullptr;
  Lanternfall::UI::UIConfirmView* confirm = nullptr;
  Lanternfall::UI::UIEnergyAlertView* energy = nullptr;
};

}  // namespace DialogTest
