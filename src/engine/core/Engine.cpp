/*
 * Drives the frame loop and owns the game objects, components and scenes, from creation through
 * waking and copying to destruction. Tick runs the phases in a fixed order, while destroys and
 * scene requests wait in queues that EndOfFrame drains. State changes funnel through Refresh,
 * which compares the state a component should have with the one its hooks last saw. Since a hook
 * can create or destroy objects, loops that call hooks walk a snapshot of handles and look each
 * one up again before use. Instantiation and scene building suspend waking, so that hooks first
 * run on a complete tree.
 */
#include "engine/core/Engine.h"

#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CastByType.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayoutVersion.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/routine/MainThread.h"
#include "engine/time/VirtualClock.h"

namespace engine {

namespace {

// Cleared as the destructor's last statement, so hooks and destructors that run during shutdown
// can still reach the engine through Current.
Engine* g_current = nullptr;

// Hooks that create objects over and over could keep a pass from ending.
constexpr int kMaxPasses = 16;

// Lists parents before their children, depth first: A with children B and C, where B has child D,
// gives A, B, D, C. DestroyObjectNow runs its hooks in this order.
void CollectTree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->transform()->children()) CollectTree(child->gameObject(), out);
}

// Rethrowing is the way to get at the exception's type. Anything not derived from std::exception
// falls through to the fixed text. The pointer must not be null.
std::string ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : frameClock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()) {
  // Thrown before g_current changes, so a failed second construction leaves the first engine in
  // place.
  if (g_current) throw std::logic_error("an engine is already running");
  g_current = this;
  audio_ = std::make_unique<AudioSystem>(frameClock_.clock());
  MainThread::Attach(&mainThreadQueue_);
  // A scene exists from the start, so new objects have an active scene to join. It gets handle 1,
  // the kept scene 2, and the first loaded scene 3.
  scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextSceneHandle_++)));
  activeScene_ = scenes_.back().get();
  // Held outside scenes_, so neither a Single load nor an unload by name can reach it.
  keptScene_.reset(new Scene("DontDestroyOnLoad", nextSceneHandle_++));
}

Engine::~Engine() {
  Quit();
  // Objects made after Quit (by OnDestroy hooks, say) go too.
  Teardown();
  // Objects hold raw pointers to their scenes, so the scenes go only after Teardown has released
  // the objects.
  scenes_.clear();
  keptScene_.reset();
  audio_.reset();
  MainThread::Detach(&mainThreadQueue_);
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// ---- Frames

void Engine::Tick() {
  // Tested again between phases, because a callback, task or hook may call Quit and so destroy
  // what the later phases work on.
  if (quitting_) return;
  frameClock_.BeginFrame();
  mainThreadQueue_.SetNow(frameClock_.unscaledTime());
  InvokeEvent(onInput, "input");
  if (quitting_) return;
  mainThreadQueue_.RunDue();
  if (quitting_) return;
  RunStarts();
  // No test is needed before this, since RunFramePass checks quitting_ ahead of each item.
  RunFramePass(updatePass_, &Component::Update, "Update");
  if (quitting_) return;
  routines_.RunFrame();
  if (quitting_) return;
  RunFramePass(lateUpdatePass_, &Component::LateUpdate, "LateUpdate");
  if (quitting_) return;
  EndOfFrame();
  if (quitting_) return;
  audio_->Update();
}

void Engine::RunStarts() {
  // Taking the queue first means that components enabled by a Start hook join a fresh queue and
  // start in the next frame.
  std::vector<Handle<Component>> queue = std::move(startQueue_);
  startQueue_.clear();
  for (const auto& handle : queue) {
    // A component that was disabled and enabled again before its Start is queued twice; started_
    // makes the second entry do nothing.
    Component* c = handle.Get();
    // A component disabled before its Start queues again at its next OnEnable.
    if (!c || c->started_ || !c->enabledState_) continue;
    // Set before the hook, so a Start that disables and re-enables its component does not queue it
    // again. The pass flag also rises here, which lets Update run in this same frame.
    c->started_ = true;
    PassStateChanged(c);
    CallHook(c, &Component::Start, "Start");
  }
}

void Engine::RunFramePass(FramePass& pass, void (Component::*hook)(), const char* hookName) {
  // Components added during the pass have not started and are skipped.
  for (size_t i = 0, n = pass.items.size(); i < n && !quitting_; ++i) {
    // Copied, because a hook that adds a component can reallocate items. The index stays good
    // since Remove only blanks a slot, and the flag is read this late so that a component disabled
    // earlier in the pass is skipped.
    const FramePass::Item item = pass.items[i];
    if (item.runs) CallHook(item.component, hook, hookName);
  }
}

void Engine::PassStateChanged(const Component* c) {
  const bool runs = c->started_ && c->enabledState_;
  updatePass_.SetRuns(c, c->updateSlot_, runs);
  lateUpdatePass_.SetRuns(c, c->lateUpdateSlot_, runs);
}

void Engine::FramePass::Add(Component* c, int& slot) {
  // The component remembers its index, so later changes of its state find the entry without a
  // search.
  slot = static_cast<int>(items.size());
  items.push_back({c, c->started_ && c->enabledState_});
}

void Engine::FramePass::Remove(const Component* c, int& slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < items.size() && items[slot].component == c) {
    // A hole is left instead of erasing, because erasing would shift the indexes stored in other
    // components and those of a pass under way.
    items[slot] = {nullptr, false};
    ++holes;
  }
  slot = -1;
}

void Engine::FramePass::SetRuns(const Component* c, int slot, bool runs) {
  // A slot of -1, or one that now belongs to another component, is ignored.
  if (slot >= 0 && static_cast<size_t>(slot) < items.size() && items[slot].component == c) items[slot].runs = runs;
}

void Engine::FramePass::Compact(int Component::*slot) {
  if (holes == 0) return;
  std::erase_if(items, [](const Item& item) { return item.component == nullptr; });
  // Survivors keep their order and learn their new indexes: A, hole, B becomes A, B, and B's slot
  // goes from 2 to 1. The member pointer selects which pass's slot is rewritten.
  for (size_t i = 0; i < items.size(); ++i) items[i].component->*slot = static_cast<int>(i);
  holes = 0;
}

void Engine::FramePass::Clear(int Component::*slot) {
  for (const Item& item : items) {
    if (item.component) item.component->*slot = -1;
  }
  items.clear();
  holes = 0;
}

void Engine::EndOfFrame() {
  // Each round takes both queues, so destroys and scene requests made by hooks still run in this
  // frame. After 16 rounds the remainder waits for the next frame.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (pendingDestroy_.empty() && sceneRequests_.empty()) break;
    std::vector<Handle<Object>> destroys = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (const auto& handle : destroys) {
      // An object queued twice is destroyed once, because its second handle then yields null.
      if (Object* object = handle.Get()) DestroyNow(object);
    }
    std::vector<SceneRequest> requests = std::move(sceneRequests_);
    sceneRequests_.clear();
    // Requests run after this round's destroys, in the order they were made.
    for (const auto& request : requests) RunSceneRequest(request);
  }
  // Closing holes moves entries, so it waits for this point in the frame, when neither pass is
  // being walked.
  updatePass_.Compact(&Component::updateSlot_);
  lateUpdatePass_.Compact(&Component::lateUpdateSlot_);
  InvokeEvent(onEndOfFrame, "end of frame");
}

void Engine::InvokeEvent(Event<>& event, const char* what) {
  try {
    // A listener that throws keeps the later listeners from running this time, but the frame goes
    // on.
    event.Invoke();
  } catch (...) {
    Log::Exception(ExceptionText(std::current_exception()), std::string(what) + " callback");
  }
}

void Engine::CallHook(Component* component, void (Component::*hook)(), const char* hookName) {
  try {
    (component->*hook)();
  } catch (...) {
    // The failure ends this one hook only. It is logged as name and hook, such as "Player.Update",
    // and the caller carries on with its next component.
    Log::Exception(ExceptionText(std::current_exception()), component->name() + "." + hookName);
  }
}

void Engine::Quit() {
  if (quitting_) return;
  // Set before any hook runs, so a Quit called from a hook returns at once and new scene requests
  // are refused.
  quitting_ = true;
  // Gathered before the first call, since OnApplicationQuit may change the object and component
  // lists being walked here.
  std::vector<Handle<Component>> awake;
  for (const auto& object : objects_) {
    if (object->isTemplate_) continue;
    for (const auto& c : object->components_) {
      if (c->awoken_) awake.emplace_back(c.get());
    }
  }
  for (const auto& handle : awake) {
    if (Component* c = handle.Get()) CallHook(c, &Component::OnApplicationQuit, "OnApplicationQuit");
  }
  // Saved after the quit hooks, so preferences they write are included. Values written later by
  // OnDisable or OnDestroy are not part of this save.
  PlayerPrefs::Save();
  Teardown();
}

void Engine::Teardown() {
  for (const auto& request : sceneRequests_) {
    // Requests that will never run are still marked done, so code waiting on an operation does not
    // wait forever.
    request.operation->error_ = "the engine has quit";
    request.operation->done_ = true;
  }
  sceneRequests_.clear();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    std::vector<Handle<GameObject>> roots;
    for (const auto& object : objects_) {
      // Roots are enough, because DestroyObjectNow takes the whole tree below each. The outer loop
      // repeats for objects that hooks create meanwhile.
      if (!object->isTemplate_ && !object->transform_->parent_) roots.emplace_back(object.get());
    }
    if (roots.empty()) break;
    for (const auto& root : roots) {
      if (GameObject* object = root.Get()) DestroyObjectNow(object);
    }
  }
  pendingDestroy_.clear();
  pendingAwake_.clear();
  startQueue_.clear();
  // Templates never awoke, so they go without hooks.
  std::vector<std::unique_ptr<GameObject>> rest = std::move(objects_);
  // Ownership sits in a local list while the destructors run, so one that looks into objects_
  // finds it empty rather than half destroyed.
  objects_.clear();
  objectsByType_.Clear();
  rest.clear();
  updatePass_.Clear(&Component::updateSlot_);
  lateUpdatePass_.Clear(&Component::lateUpdateSlot_);
  routines_.Clear();
  mainThreadQueue_.Clear();
}

// ---- Objects and hooks

GameObject* Engine::NewObject(std::string name, bool isTemplate) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  objectsByType_.Invalidate();
  GameObject* object = objects_.back().get();
  object->isTemplate_ = isTemplate;
  // While a builder runs, its scene wins over the active one; an additive load depends on this, as
  // another scene stays active. Templates are given no scene.
  if (!isTemplate) object->scene_ = buildingScene_ ? buildingScene_ : activeScene_;
  auto transform = std::make_unique<Transform>();
  transform->cloner_ = &GameObject::CloneAs<Transform>;
  InstallTransform(object, std::move(transform), false);
  return object;
}

Component* Engine::Attach(GameObject* object, std::unique_ptr<Component> component,
                          bool isTransform) {
  Component* c = component.get();
  if (isTransform) {
    // The cast is unchecked, so a caller passing isTransform must hand over a real Transform.
    InstallTransform(object, std::unique_ptr<Transform>(static_cast<Transform*>(component.release())),
                     true);
    return c;
  }
  c->gameObject_ = object;
  object->components_.push_back(std::move(component));
  objectsByType_.Invalidate();
  // Templates stay out of the frame passes, just as Refresh gives them no hooks.
  if (!object->isTemplate_) {
    updatePass_.Add(c, c->updateSlot_);
    lateUpdatePass_.Add(c, c->lateUpdateSlot_);
  }
  Handle<Component> handle(c);
  Refresh(c);
  // Null when the component was destroyed by its own Awake or OnEnable.
  return handle.Get();
}

void Engine::InstallTransform(GameObject* object, std::unique_ptr<Transform> transform,
                              bool takePlacement) {
  Transform* t = transform.get();
  t->gameObject_ = object;
  t->isTransform_ = true;
  Transform* old = object->transform_;
  object->transform_ = t;
  objectsByType_.Invalidate();
  if (!old) {
    // The transform is kept at index 0. The replacement below and the loop in CopyTree both count
    // on that.
    object->components_.insert(object->components_.begin(), std::move(transform));
    Refresh(t);
    return;
  }
  // The new kind takes the old one's place in the hierarchy.
  if (takePlacement) {
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
  }
  LayoutVersion::Bump();
  t->parent_ = old->parent_;
  if (t->parent_) {
    for (Transform*& sibling : t->parent_->children_) {
      // Replaced in place, so the object keeps its position among its siblings.
      if (sibling == old) sibling = t;
    }
  }
  t->children_ = std::move(old->children_);
  for (Transform* child : t->children_) child->parent_ = t;
  old->parent_ = nullptr;
  old->children_.clear();
  // This assignment frees the old transform, which is why its parent and children links were cut
  // first.
  object->components_[0] = std::move(transform);
  Refresh(t);
}

void Engine::Refresh(Component* c) {
  GameObject* object = c->gameObject_;
  if (object->isTemplate_) return;
  // The enabled flag is left out on purpose: a disabled component on an active object still gets
  // Awake, though not OnEnable.
  const bool active = object->activeInHierarchy_ && !c->destroying_ && !object->destroying_;
  Handle<Component> alive(c);
  if (active && !c->awoken_) {
    // Waking waits for the end of a suspension; going to sleep never waits.
    if (awakeSuspended_ > 0) {
      pendingAwake_.emplace_back(c);
      return;
    }
    // Set before the call, so a nested Refresh from inside Awake cannot run Awake twice.
    c->awoken_ = true;
    CallHook(c, &Component::Awake, "Awake");
    if (!alive) return;
  }
  // Worked out afresh rather than from active, since Awake may have disabled the component,
  // deactivated its object or begun its destruction.
  const bool want = c->awoken_ && c->enabled_ && object->activeInHierarchy_ && !c->destroying_ &&
                    !object->destroying_;
  // Makes repeated calls harmless: with nothing changed since the last hook, none runs.
  if (want == c->enabledState_) return;
  if (want && awakeSuspended_ > 0) {
    pendingAwake_.emplace_back(c);
    return;
  }
  // Recorded before the hook, so a change made inside OnEnable or OnDisable is compared with the
  // new state and gets its own matching hook.
  c->enabledState_ = want;
  PassStateChanged(c);
  if (want) {
    // Transforms are never queued, so they never count as started and no pass runs them.
    if (!c->started_ && !c->isTransform_) startQueue_.emplace_back(c);
    CallHook(c, &Component::OnEnable, "OnEnable");
  } else {
    CallHook(c, &Component::OnDisable, "OnDisable");
  }
}

void Engine::ResumeAwake() {
  // Suspensions nest. An Instantiate inside a scene builder moves the count from 1 to 2 and back
  // to 1, so its copies stay asleep until the builder's own resume brings it to 0.
  if (--awakeSuspended_ > 0) return;
  while (!pendingAwake_.empty()) {
    // Taken out first, so an Instantiate called from an Awake wakes only its own components before
    // returning, and this loop then continues.
    std::vector<Handle<Component>> pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (const auto& handle : pending) {
      if (Component* c = handle.Get()) Refresh(c);
    }
  }
}

// Only records the objects whose flag must flip, without writing it. When a parent is switched on,
// a child whose own flag is off stays inactive and is not recorded.
static void UpdateActiveFlags(GameObject* object, bool parentActive,
                              std::vector<Handle<GameObject>>& changed) {
  bool active = parentActive && object->activeSelf();
  if (active != object->activeInHierarchy()) changed.emplace_back(object);
  for (Transform* child : object->transform()->children()) {
    UpdateActiveFlags(child->gameObject(), active, changed);
  }
}

void Engine::HierarchyChanged(GameObject* root) {
  Transform* parent = root->transform_->parent_;
  // A root counts as having an active parent, so its own flag alone decides.
  bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
  std::vector<Handle<GameObject>> changed;
  UpdateActiveFlags(root, parentActive, changed);
  // All flags first, so hooks see a consistent hierarchy.
  for (const auto& handle : changed) {
    GameObject* object = handle.Get();
    // Flipping suffices because only objects with a wrong flag are listed. No hook has run since
    // they were listed, so each handle still resolves.
    object->activeInHierarchy_ = !object->activeInHierarchy_;
  }
  for (const auto& handle : changed) {
    GameObject* object = handle.Get();
    if (!object) continue;
    std::vector<Handle<Component>> components;
    // A snapshot, because the hooks may add or remove components of this object.
    for (const auto& c : object->components_) components.emplace_back(c.get());
    for (const auto& c : components) {
      if (c) Refresh(c.Get());
    }
    // Routines end with their object's deactivation.
    if (!object->activeInHierarchy_) {
      for (const auto& c : components) {
        if (c) routines_.StopAll(c.Get());
      }
    }
  }
}

void Engine::Link(Transform* child, Transform* parent) {
  // Both directions of the link change together. The child leaves its old parent's list and
  // becomes the last child of the new one; with a null parent it becomes a root and keeps its
  // scene. No hooks run here, so Instantiate calls HierarchyChanged afterwards.
  if (Transform* old = child->parent_) std::erase(old->children_, child);
  LayoutVersion::Bump();
  child->parent_ = parent;
  if (parent) {
    parent->children_.push_back(child);
    SetSceneOfTree(child->gameObject_, parent->gameObject_->scene_);
  }
}

void Engine::SetSceneOfTree(GameObject* root, Scene* scene) {
  // A tree shares one scene, which lets unloading look for roots only.
  root->scene_ = scene;
  for (Transform* child : root->transform_->children_) SetSceneOfTree(child->gameObject_, scene);
}

void Engine::DestroyLater(Object* object) {
  if (!object) return;
  if (auto* c = dynamic_cast<Component*>(object); c && c->isTransform_) {
    Log::Error("Destroying the transform of '" + c->name() +
               "' is not allowed; destroy its game object instead.");
    return;
  }
  // Only a handle is queued: the object stays usable until the end of the frame, and if it is
  // freed earlier the entry is skipped.
  pendingDestroy_.emplace_back(object);
}

void Engine::DestroyNow(Object* object) {
  if (auto* o = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->isTransform_) {
      Log::Error("Destroying the transform of '" + c->name() +
                 "' is not allowed; destroy its game object instead.");
      return;
    }
    DestroyComponentNow(c);
  }
}

void Engine::DestroyObjectNow(GameObject* root) {
  // Stops a hook of this tree from starting the same destruction again.
  if (root->destroying_) return;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  std::vector<Handle<GameObject>> objects(tree.begin(), tree.end());
  std::vector<Handle<Component>> components;
  for (GameObject* object : tree) {
    // The whole tree is marked before any hook runs, so Refresh sees each component as unwanted
    // and Findable hides it.
    object->destroying_ = true;
    for (const auto& c : object->components_) components.emplace_back(c.get());
  }
  // The hooks go in rounds over the whole tree: every OnDisable comes before the first OnDestroy,
  // with routines stopped in between.
  for (const auto& c : components) {
    if (c) Refresh(c.Get());
  }
  for (const auto& c : components) {
    if (c) routines_.StopAll(c.Get());
  }
  for (const auto& c : components) {
    if (c && c->awoken_) CallHook(c.Get(), &Component::OnDestroy, "OnDestroy");
  }
  // Hooks may have moved objects in or out; free what was there at the start,
  // cutting its links to anything that stays.
  std::unordered_set<GameObject*> doomed;
  // Looked up again, since a hook may already have freed some of these objects.
  for (const auto& handle : objects) {
    if (GameObject* object = handle.Get()) doomed.insert(object);
  }
  for (GameObject* object : doomed) {
    Transform* t = object->transform_;
    // A parent that survives must drop its pointer to the transform about to be freed.
    if (t->parent_ && !doomed.count(t->parent_->gameObject_)) std::erase(t->parent_->children_, t);
    for (Transform* child : t->children_) {
      if (!doomed.count(child->gameObject_)) {
        // A child that a hook moved in from outside survives and becomes a root.
        child->parent_ = nullptr;
        LayoutVersion::Bump();
      }
    }
  }
  std::vector<std::unique_ptr<GameObject>> freed;
  for (auto& object : objects_) {
    if (doomed.count(object.get())) freed.push_back(std::move(object));
  }
  // Moving the owners out left null entries; removing them keeps the rest in creation order.
  std::erase(objects_, nullptr);
  objectsByType_.Invalidate();
  // Destructors run outside the object list, in case they reach back into it.
  freed.clear();
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  Handle<Component> alive(c);
  Refresh(c);
  // OnDisable, and OnDestroy below, may destroy the whole object and this component with it.
  if (!alive) return;
  routines_.StopAll(c);
  if (c->awoken_) CallHook(c, &Component::OnDestroy, "OnDestroy");
  if (!alive) return;
  std::vector<std::unique_ptr<Component>>& list = c->gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Held here until the list entry is gone, so the component's destructor runs when the list
      // no longer contains it.
      std::unique_ptr<Component> freed = std::move(*it);
      list.erase(it);
      objectsByType_.Invalidate();
      return;
    }
  }
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (object->isTemplate_) {
    Log::Warning("DontDestroyOnLoad does not apply to templates.");
    return;
  }
  if (object->transform_->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  SetSceneOfTree(object, keptScene_.get());
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent,
                                bool worldPositionStays, const Component* counterpartOf,
                                Component** counterpart) {
  if (!original) {
    Log::Error("The object you want to instantiate is null.");
    return nullptr;
  }
  // Decided by the new parent alone, so copying a template anywhere else gives a live object.
  const bool isTemplate = parent && parent->gameObject_->isTemplate_;
  CloneMap map;
  std::vector<Component*> copies;
  std::vector<Handle<GameObject>> created;
  SuspendAwake();
  GameObject* copy = nullptr;
  try {
    copy = CopyTree(original, isTemplate, map, copies, created);
    // Done once the whole tree exists, because a component may refer to an object that was copied
    // after it.
    for (Component* c : copies) c->RemapReferences(map);
  } catch (...) {
    Log::Error("Instantiate of '" + original->name_ +
               "' failed: " + ExceptionText(std::current_exception()));
    // Nothing of the copy has awoken, so it goes without hooks.
    for (const auto& handle : created) {
      if (GameObject* object = handle.Get()) DestroyObjectNow(object);
    }
    ResumeAwake();
    return nullptr;
  }
  copy->name_ = original->name_ + "(Clone)";
  Transform* t = copy->transform_;
  const Transform* from = original->transform_;
  if (parent) {
    Link(t, parent);
    // Otherwise the local values are kept and now count relative to the new parent. Only position
    // and rotation are preserved in world terms.
    if (worldPositionStays) {
      t->SetPosition(from->position());
      t->SetRotation(from->rotation());
    }
  } else {
    // Without a parent, local and world placement are the same. An original at local x 1 under an
    // unrotated, unscaled parent at x 10 gives a copy at x 11.
    t->localPosition_ = from->position();
    t->localRotation_ = from->rotation();
    t->localScale_ = from->lossyScale();
  }
  Handle<Component> found;
  if (counterpartOf) found = map.Map(const_cast<Component*>(counterpartOf));
  Handle<GameObject> result(copy);
  // Waking is still suspended, so this sets the active flags and queues the components;
  // ResumeAwake then runs their hooks unless an outer suspension remains.
  HierarchyChanged(copy);
  ResumeAwake();
  // Read through handles, since the hooks just run may have destroyed the counterpart or the copy;
  // the caller then gets null.
  if (counterpart) *counterpart = found.Get();
  return result.Get();
}

GameObject* Engine::CopyTree(const GameObject* original, bool isTemplate, CloneMap& map,
                             std::vector<Component*>& copies,
                             std::vector<Handle<GameObject>>& created) {
  GameObject* copy = NewObject(original->name_, isTemplate);
  created.emplace_back(copy);
  copy->activeSelf_ = original->activeSelf_;
  copy->layer_ = original->layer_;
  map.Add(original, copy);
  std::unique_ptr<Component> t = original->transform_->Clone();
  auto* transform = dynamic_cast<Transform*>(t.get());
  // Checked before release, so on failure t still owns the clone and frees it.
  if (!transform) throw std::logic_error("the copy of a transform is not a transform");
  t.release();
  // Replaces the plain transform made by NewObject, so a copy keeps the original's kind of
  // transform.
  InstallTransform(copy, std::unique_ptr<Transform>(transform), false);
  map.Add(original->transform_, transform);
  copies.push_back(transform);
  for (size_t i = 1; i < original->components_.size(); ++i) {
    const Component* from = original->components_[i].get();
    // A component already being destroyed is not copied.
    if (from->destroying_) continue;
    Component* c = Attach(copy, from->Clone(), false);
    map.Add(from, c);
    copies.push_back(c);
  }
  for (Transform* child : original->transform_->children_) {
    GameObject* childCopy = CopyTree(child->gameObject_, isTemplate, map, copies, created);
    // The top copy is linked by Instantiate after the walk, so copying an object under itself does
    // not lengthen the child list being walked.
    Link(childCopy->transform_, transform);
  }
  return copy;
}

const std::vector<ObjectsByType::Match>& Engine::ComponentsOfType(std::type_index type, ObjectsByType::Cast cast) {
  // The answer is a reference into the cache, so callers must not hold it while objects or
  // components come or go.
  if (const auto* found = objectsByType_.Find(type)) return *found;
  std::vector<ObjectsByType::Match>& matches = objectsByType_.Renew(type);
  // Renewed whenever an object or component comes or goes, so the casts are kept per type.
  thread_local std::unordered_map<std::type_index, CastByType> casts;
  CastByType& castOf = casts.try_emplace(type, cast).first->second;
  for (const auto& object : objects_) {
    // Inactive and dying components stay in the list; Findable sorts those out.
    if (object->isTemplate_) continue;
    for (const auto& c : object->components_) {
      if (void* asType = castOf(c.get())) matches.push_back({c.get(), asType});
    }
  }
  return matches;
}

bool Engine::Findable(const Component* c, bool includeInactive) {
  const GameObject* object = c->gameObject_;
  if (c->destroying_ || object->destroying_) return false;
  return includeInactive || object->activeInHierarchy_;
}

// ---- Scenes

std::shared_ptr<AsyncOperation> Engine::RequestScene(bool load, const std::string& name,
                                                     LoadSceneMode mode) {
  auto operation = std::make_shared<AsyncOperation>();
  if (quitting_) {
    operation->error_ = "the engine has quit";
    operation->done_ = true;
    return operation;
  }
  // An unknown name fails at once for a load. An unload is checked when it runs, since an earlier
  // request in the queue may load that scene first.
  if (load && !SceneManager::BuilderOf(name)) {
    operation->error_ = "Scene '" + name + "' couldn't be loaded because it is not registered.";
    operation->done_ = true;
    Log::Error(operation->error_);
    return operation;
  }
  sceneRequests_.push_back({load, name, mode, operation});
  return operation;
}

void Engine::RunSceneRequest(const SceneRequest& request) {
  AsyncOperation& operation = *request.operation;
  if (!request.load) {
    Scene* scene = nullptr;
    for (const auto& s : scenes_) {
      if (s->name_ == request.name) {
        scene = s.get();
        break;
      }
    }
    if (!scene) {
      operation.error_ = "Scene '" + request.name + "' is not loaded.";
    } else if (scenes_.size() == 1) {
      // Keeps at least one scene loaded, so an active scene remains.
      operation.error_ = "Unloading the last loaded scene '" + request.name + "' is not supported.";
    } else {
      UnloadSceneNow(scene);
    }
    if (!operation.error_.empty()) Log::Error(operation.error_);
    operation.done_ = true;
    return;
  }
  SceneManager::Builder builder = SceneManager::BuilderOf(request.name);
  std::vector<Scene*> old;
  if (request.mode == LoadSceneMode::Single) {
    // Collected before the new scene is added, so the new one is not unloaded with the old.
    for (const auto& s : scenes_) old.push_back(s.get());
  }
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(request.name, nextSceneHandle_++)));
  Scene* scene = scenes_.back().get();
  // Made active before the old scenes go, so objects their hooks create land here.
  if (request.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
  for (Scene* s : old) UnloadSceneNow(s);
  Scene* outer = buildingScene_;
  buildingScene_ = scene;
  // Objects made by the builder wake together once it has finished, so their Awake hooks can find
  // one another.
  SuspendAwake();
  try {
    if (builder) builder(*scene);
  } catch (...) {
    Log::Exception(ExceptionText(std::current_exception()),
                   "building scene '" + request.name + "'");
  }
  buildingScene_ = outer;
  ResumeAwake();
  // Set after waking, so code that sees the operation done finds the scene's objects awake.
  operation.done_ = true;
}

void Engine::UnloadSceneNow(Scene* scene) {
  scene->loaded_ = false;
  if (activeScene_ == scene) {
    activeScene_ = nullptr;
    // The first other scene in load order takes over before any hook runs, so objects created by
    // OnDestroy land there.
    for (const auto& s : scenes_) {
      if (s.get() != scene) {
        activeScene_ = s.get();
        break;
      }
    }
  }
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    // Looked up again each round, because hooks may still place new objects in this scene.
    std::vector<Handle<GameObject>> roots = RootsOf(scene);
    if (roots.empty()) break;
    for (const auto& root : roots) {
      if (GameObject* object = root.Get()) DestroyObjectNow(object);
    }
  }
  // What hooks kept creating here must not point at a freed scene.
  Scene* fallback = activeScene_ ? activeScene_ : keptScene_.get();
  for (const auto& object : objects_) {
    if (object->scene_ == scene) object->scene_ = fallback;
  }
  if (buildingScene_ == scene) buildingScene_ = nullptr;
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// Answers handles, since destroying one root may run hooks that free another.
std::vector<Handle<GameObject>> Engine::RootsOf(const Scene* scene) const {
  std::vector<Handle<GameObject>> roots;
  for (const auto& object : objects_) {
    if (object->scene_ == scene && !object->transform_->parent_) roots.emplace_back(object.get());
  }
  return roots;
}

}  // namespace engine
