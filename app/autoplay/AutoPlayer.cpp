/*
 * Takes one look at the live screens per frame and answers with at most one tap. Observe reads the
 * energy and the running episode first, then moves its box watches to the active boxes. Alert, end
 * view, title and menu are asked in that order; the first one showing claims the frame, and a
 * story box is tapped only when none of them does. All taps go through TapAt, which paces them by
 * the shared frame_ and lastTap_. Boxes announce a new line through an event that sets pending;
 * the rest is polled, and what was seen goes to the printer once.
 */
#include "app/autoplay/AutoPlayer.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/text/Label.h"
#include "foundation/world/PlayerData.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/RemoteManager.h"
#include "engine/text/Format.h"
#include "story/game/NamingCommand.h"
#include "story/game/StoryEnd.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/text/DialogInput.h"
#include "story/text/MenuDialog.h"
#include "story/text/MenuDialogEntry.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "story/text/Writer.h"
#include "flow/title/GameOpening.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/screens/EndEpisodeView.h"

namespace Lanternfall::App {

namespace {

// A null object counts as not shown, so a failed lookup can be passed straight in.
bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, InputFeed& input, EventPrinter& printer, Options options)
    : AutoPlayer(
          engine,
          [&input](engine::Vector2 at) {
            // A refusal leaves lastTap_ alone, so TapAt may try again in the next frame instead of
            // waiting out an interval for a tap that was never made.
            if (!input.idle()) return false;
            input.Tap(at);
            return true;
          },
          printer, std::move(options)) {}

AutoPlayer::AutoPlayer(engine::Engine& engine, Tapper tapper, EventPrinter& printer, Options options)
    : engine_(engine), tapper_(std::move(tapper)), printer_(printer), options_(std::move(options)) {
  // A tap takes two frames, press and release, so a shorter interval would ask for the next one
  // before the last had ended.
  if (options_.tapFrames < 2) options_.tapFrames = 2;
  frameToken_ = engine_.onEndOfFrame.Add([this] { Observe(); });
}

AutoPlayer::~AutoPlayer() {
  // The callbacks hold this object and its watches by plain address, so they come off before the
  // members go.
  engine_.onEndOfFrame.Remove(frameToken_);
  Unwatch(say_);
  Unwatch(narrative_);
}

std::optional<engine::Vector2> AutoPlayer::ScreenPoint(engine::GameObject* object) {
  if (!object) return std::nullopt;
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  engine::Canvas* canvas = nullptr;
  // Starts at the object itself and climbs to the nearest canvas; the root canvas then does the
  // conversion.
  for (engine::Transform* t = object->transform(); t && !canvas; t = t->parent()) {
    canvas = t->gameObject()->GetComponent<engine::Canvas>();
  }
  if (!rect || !canvas) return std::nullopt;
  // Comes before the rectangle is read, so layout work still due is counted in its centre.
  engine::Canvas::ForceUpdateCanvases();
  return canvas->rootCanvas()->LocalToScreen(rect, rect->rect().center());
}

bool AutoPlayer::TapAt(engine::GameObject* object) {
  // With tapFrames 12 and a tap at frame 100, calls in frames 101 to 111 are turned down and 112
  // is the first to pass. The far negative start value of lastTap_ lets the first tap through at
  // once.
  if (frame_ - lastTap_ < options_.tapFrames) return false;
  auto at = ScreenPoint(object);
  if (!at || !tapper_(*at)) return false;
  lastTap_ = frame_;
  return true;
}

void AutoPlayer::Observe() {
  ++frame_;
  ObserveEnergy();
  ObserveStory();
  // Out of energy the run is over: the line would only be offered again.
  if (printer_.outOfEnergy()) return;
  // A menu in front of the boxes takes the taps; the boxes' lines are still
  // reported as they are written out.
  WatchBox(say_, Framework::SayDialog::activeSayDialog(), false);
  WatchBox(narrative_, Framework::NarrativeDialog::activeNarrativeDialog(), true);
  // The chain stops at the first view that shows. A menu behind an alert is not looked at, so its
  // steady count stands still meanwhile.
  const bool alert = ObserveAlert();
  const bool endView = !alert && ObserveEndView();
  const bool title = !alert && !endView && ObserveTitle();
  const bool menu = !alert && !endView && !title && ObserveMenu();
  const bool sayLine = ObserveBox(say_);
  const bool narrativeLine = ObserveBox(narrative_);
  if (alert || endView || title || menu) return;
  // When both boxes are busy, the say box gets the tap.
  BoxWatch* reading = sayLine ? &say_ : narrativeLine ? &narrative_ : nullptr;
  if (reading) {
    auto* target = reading->box->gameObject()->GetComponentInChildren<Framework::DialogInput>();
    TapAt(target ? target->gameObject() : reading->box->gameObject());
  }
}

void AutoPlayer::WatchBox(BoxWatch& watch, Framework::StoryDialogBox* box, bool narrative) {
  Framework::SpeechBubble* bubble = box ? box->bubble() : nullptr;
  // The bubble is compared too: the same box with another bubble needs a new subscription. An
  // unchanged pair returns here, which keeps a pending line from being lost.
  if (watch.box.Get() == box && watch.bubble.Get() == bubble) return;
  Unwatch(watch);
  watch.box = box;
  watch.bubble = bubble;
  watch.narrative = narrative;
  watch.pending = false;
  if (bubble) {
    BoxWatch* self = &watch;
    watch.token = bubble->onStartWrite().Add([self] { self->pending = true; });
    // A box seen for the first time may have started its line in this very frame.
    Framework::Writer* writer = box->writer();
    watch.pending = writer && (writer->isWriting() || writer->isWaitingForInput());
  }
}

void AutoPlayer::Unwatch(BoxWatch& watch) {
  // Token 0 means no subscription, so calling this on an empty watch does no harm.
  if (watch.bubble && watch.token) watch.bubble->onStartWrite().Remove(watch.token);
  watch.token = 0;
  watch.bubble.Reset();
  watch.box.Reset();
  watch.pending = false;
}

// Prints a pending line once, and returns whether the writer is still at work or waiting. A line
// written out without a wait is therefore printed but draws no tap.
bool AutoPlayer::ObserveBox(BoxWatch& watch) {
  Framework::StoryDialogBox* box = watch.box.Get();
  Framework::SpeechBubble* bubble = watch.bubble.Get();
  Framework::Writer* writer = box ? box->writer() : nullptr;
  if (!box || !bubble || !writer || !Shown(bubble->gameObject())) return false;
  const bool busy = writer->isWriting() || writer->isWaitingForInput();
  // Reported once the whole line stands in the bubble: waiting for the tap,
  // or written out without a wait.
  if (watch.pending && (writer->isWaitingForInput() || !writer->isWriting())) {
    engine::Label* label = bubble->m_Text.Get();
    const std::string text = label ? label->plainText() : writer->text();
    // Empty text counts only when the writer waits for a tap. Otherwise pending stays set and the
    // next frame looks again, so a write event that comes ahead of its text gives no blank line.
    if (writer->isWaitingForInput() || !text.empty()) {
      watch.pending = false;
      const std::string speaker = watch.narrative ? std::string() : box->cachedParameters().name;
      printer_.Line(speaker, text);
    }
  }
  return busy;
}

// Works in stages over several frames: collect the options, wait until they settle, pick once,
// then tap the pick until the menu goes. It returns true throughout, which holds back the story
// boxes.
bool AutoPlayer::ObserveMenu() {
  Framework::MenuDialog* menu = Framework::MenuDialog::activeMenuDialog();
  std::vector<Framework::MenuDialogEntry*> shown;
  std::vector<std::string> texts;
  if (menu && Shown(menu->gameObject())) {
    for (const auto& handle : menu->entries()) {
      Framework::MenuDialogEntry* entry = handle.Get();
      // Hidden entries get no number: with A shown, B hidden and C shown, C is option 1.
      if (!entry || !Shown(entry->gameObject())) continue;
      shown.push_back(entry);
      engine::Label* label = entry->m_Text.Get();
      if (!label) label = entry->gameObject()->GetComponentInChildren<engine::Label>();
      // An entry without a label still adds an empty text, so both lists keep the same indices.
      texts.push_back(label ? label->plainText() : std::string());
    }
  }
  if (shown.empty()) {
    // Forgetting the texts lets a later menu with the very same options count as new and be
    // printed again.
    menuTexts_.clear();
    menuSteady_ = 0;
    menuPick_.reset();
    return false;
  }
  if (texts != menuTexts_) {
    // Options still coming in, or a new menu.
    menuTexts_ = texts;
    menuSteady_ = 0;
    menuPick_.reset();
    return true;
  }
  // The options are read once they have stood still for a tap interval.
  if (++menuSteady_ < options_.tapFrames) return true;
  // Entered once per menu; the frames after it only repeat the tap.
  if (!menuPick_) {
    Framework::Story* story = Framework::Story::activeStory();
    // NextPick is not called in this case, so the confirmation uses up none of the configured
    // choices.
    if (story && dynamic_cast<Lanternfall::NamingCommand*>(story->executingCommand())) {
      // The name's confirmation, no choice of the story: the typed name is taken.
      menuPick_ = 0;
    } else {
      for (size_t i = 0; i < texts.size(); ++i) printer_.Choice(static_cast<int>(i), texts[i]);
      if (printer_.onShotEvent) printer_.onShotEvent(ShotEvent::Choice);
      // The index stays valid for later frames, because a change in the number of options makes
      // the texts differ and clears the pick.
      menuPick_ = NextPick(static_cast<int>(shown.size()));
      printer_.Pick(*menuPick_);
    }
    // Backdated by exactly one interval so that the tap below is not held up by an earlier one.
    lastTap_ = frame_ - options_.tapFrames;
  }
  // Tapped again at the pace until the menu goes (a tap made while input is
  // off reaches nothing).
  TapAt(shown[static_cast<size_t>(*menuPick_)]->gameObject());
  return true;
}

// With choices {1, 2}, the first two menus take 1 and 2 and the third takes 0. If the second menu
// has just two options, its 2 becomes 0 and is used up all the same.
int AutoPlayer::NextPick(int optionCount) {
  int pick = 0;
  if (static_cast<size_t>(choicesMade_) < options_.choices.size()) pick = options_.choices[static_cast<size_t>(choicesMade_)];
  ++choicesMade_;
  // An index past the options on display takes the first one.
  return pick < optionCount ? pick : 0;
}

// The result tells whether the view shows, not whether a tap was made, so the view keeps its claim
// on the frame while the pace holds the tap back.
bool AutoPlayer::TapViewButton(engine::Component* view) {
  if (!view || !Shown(view->gameObject())) return false;
  for (engine::Button* button : view->gameObject()->GetComponentsInChildren<engine::Button>()) {
    if (Shown(button->gameObject())) {
      TapAt(button->gameObject());
      break;
    }
  }
  return true;
}

bool AutoPlayer::ObserveAlert() { return TapViewButton(UI::UIAlertView::instance()); }

bool AutoPlayer::ObserveEndView() {
  UI::EndEpisodeView* view = UI::EndEpisodeView::instance();
  if (!view || !Shown(view->gameObject())) return false;
  // The end of the season's last episode is told when its view is up.
  if (endReached_ && !endTold_) {
    endTold_ = true;
    printer_.End(episodeId_);
  }
  return TapViewButton(view);
}

bool AutoPlayer::ObserveTitle() {
  // The search for the object is repeated at most every ten frames while no title is held.
  if (!title_ && frame_ - lastTitleSearch_ >= 10) {
    lastTitleSearch_ = frame_;
    title_ = engine::Object::FindObjectOfType<Lanternfall::GameOpening>();
  }
  Lanternfall::GameOpening* title = title_.Get();
  engine::Graphic* target = title ? title->graphic.Get() : nullptr;
  // Ready once the play tap is taken (after the login and its set-up).
  const bool ready = target && Shown(title->gameObject()) && Shown(target->gameObject()) && target->raycastTarget() &&
                     !title->isClicked();
  if (!ready) {
    // A title that is merely hidden or already clicked stays told; only its absence or the loss of
    // its raycast target allows another TITLE line.
    if (!title || !target || !target->raycastTarget()) titleTold_ = false;
    return false;
  }
  if (!titleTold_) {
    titleTold_ = true;
    printer_.Title();
    // The first tap waits a tap interval, as a player takes in the title.
    lastTap_ = frame_;
  }
  TapAt(target->gameObject());
  return true;
}

void AutoPlayer::ObserveStory() {
  Framework::Story* story = Framework::Story::activeStory();
  // When both sides are null the comparison cannot tell that an episode went away, but a leftover
  // episodeId_ can.
  if (story != story_.Get() || (!story_ && !episodeId_.empty())) {
    // The episode gave way to another one (or to the title) after its end.
    if (endReached_ && !endTold_) printer_.End(episodeId_);
    story_ = story;
    episodeId_.clear();
    episodeTold_ = false;
    endReached_ = false;
    endTold_ = false;
  }
  if (!story) return;
  if (!episodeTold_ && story->isExecuting()) {
    episodeTold_ = true;
    // Season 1, episode 3 gives S01E03; a side episode goes by its object's name.
    episodeId_ = story->isSideEpisode() ? story->gameObject()->name()
                                        : engine::text::Format("S{0:00}E{1:00}", story->season(), story->episode());
    printer_.Episode(episodeId_);
  }
  // Only noted here. The END line waits for the end view or for the next story.
  if (episodeTold_ && !endReached_ && dynamic_cast<Lanternfall::StoryEnd*>(story->executingCommand())) {
    endReached_ = true;
  }
}

void AutoPlayer::ObserveEnergy() {
  if (!remote_ && frame_ - lastRemoteSearch_ >= 30) {
    lastRemoteSearch_ = frame_;
    remote_ = engine::Object::FindObjectOfType<Lanternfall::RemoteManager>();
  }
  Lanternfall::RemoteManager* remote = remote_.Get();
  auto* context = remote ? remote->DataContext() : nullptr;
  auto player = context ? context->PlayerData() : nullptr;
  if (!player) return;
  std::shared_ptr<LnF::Game::Data::PlayerSaveProxy> save;
  try {
    save = player->GetDataProxy<LnF::Game::Data::PlayerSaveProxy>(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
  } catch (const std::out_of_range&) {
    return;
  }
  if (!save || !save->Writer()) return;
  const int64_t energy = save->currentEnergy() + save->currentBonusEnergy();
  // The first reading has nothing to be compared with and is only stored. Going from 5 plus 2
  // bonus to 4 plus 2 prints 7 -> 6; a shift between the two parts prints nothing.
  if (energy_ && *energy_ != energy) printer_.Energy(*energy_, energy);
  energy_ = energy;
}

}  // namespace Lanternfall::App
