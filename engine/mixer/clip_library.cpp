/*
 * Keeps clips by name, given ready made or as recipes that run when needed, on the thread calling
 * find() or on one worker. A single mutex guards the entries, but make() releases it while a
 * recipe runs; the making flag stops a second run and made_ wakes the threads waiting in find().
 */
#include "engine/mixer/clip_library.h"

#include <utility>

namespace engine {

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Joined after the lock is released, since work() needs the mutex to see stopping_; a recipe
    // already running is finished first.
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const Clip> ClipLibrary::add(Clip clip) {
    auto shared = std::make_shared<const Clip>(std::move(clip));
    std::lock_guard lock(mutex_);
    Entry& e = entries_[shared->name];
    e.recipe = nullptr;
    e.clip = shared;
    e.fromRecipe = false;
    e.released = false;
    // Marks a recipe still running for this name as outdated, so make() drops its result and this
    // clip stays.
    ++e.generation;
    return shared;
}

void ClipLibrary::addRecipe(std::string name, ClipRecipe recipe) {
    std::lock_guard lock(mutex_);
    Entry& e = entries_[std::move(name)];
    e.recipe = std::move(recipe);
    e.clip = nullptr;
    e.fromRecipe = true;
    e.released = false;
    ++e.generation;
    made_.notify_all();
}

bool ClipLibrary::hasRecipe(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.fromRecipe;
}

bool ClipLibrary::has(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return entries_.count(name) != 0;
}

// Enter with the lock held; it is held again on return, but other threads may have changed the
// entry in between. The reference is used after relocking, so entries must not be erased or moved
// meanwhile.
void ClipLibrary::make(std::unique_lock<std::mutex>& lock, const std::string& name, Entry& e) const {
    e.making = true;
    const unsigned generation = e.generation;
    // A copy: the entry's recipe may be replaced while this one runs unlocked.
    ClipRecipe recipe = e.recipe;
    lock.unlock();
    Clip clip;
    try {
        if (recipe) clip = recipe();
    } catch (...) {
        // A failing recipe gives silence rather than taking the worker (and the game) down.
        clip = Clip{};
    }
    clip.name = name;
    auto shared = std::make_shared<const Clip>(std::move(clip));
    lock.lock();
    // If addRecipe() raised the generation from 1 to 2 meanwhile, this clip is dropped and find()
    // loops to run the new recipe.
    if (e.generation == generation) e.clip = std::move(shared);
    e.making = false;
    made_.notify_all();
}

std::shared_ptr<const Clip> ClipLibrary::find(const std::string& name) const {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    for (;;) {
        if (e.clip) return e.clip;
        if (!e.fromRecipe) return nullptr;
        if (e.making) {
            made_.wait(lock);
            continue;
        }
        make(lock, name, e);
    }
}

std::shared_ptr<const Clip> ClipLibrary::ready(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
}

void ClipLibrary::makeInBackground() {
#ifdef __EMSCRIPTEN__
    // A page has no threads: each clip is made when it is first asked for.
    return;
#endif
    std::lock_guard lock(mutex_);
    if (working_ || stopping_) return;
    // A worker that ran out of work has returned; joining it cannot wait.
    if (worker_.joinable()) worker_.join();
    working_ = true;
    worker_ = std::thread([this] { work(); });
}

bool ClipLibrary::working() const {
    std::lock_guard lock(mutex_);
    return working_;
}

void ClipLibrary::want(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    it->second.wanted = true;
    it->second.released = false;
}

// Clips from add() are kept, as there is no recipe to make them again. The released flag keeps
// work() from remaking this one until want() or a replacement; find() still can. Callers holding
// the pointer keep their samples.
void ClipLibrary::release(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.fromRecipe || it->second.making) return;
    it->second.clip = nullptr;
    it->second.released = true;
    it->second.wanted = false;
}

void ClipLibrary::work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = entries_.end();
        // The first wanted entry wins, otherwise the first unmade one. The scan restarts after
        // each clip, because make() unlocks and the entries may have changed.
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const Entry& e = it->second;
            if (!e.fromRecipe || e.clip || e.making || e.released) continue;
            if (e.wanted) {
                next = it;
                break;
            }
            if (next == entries_.end()) next = it;
        }
        if (next == entries_.end()) break;
        make(lock, next->first, next->second);
    }
    // Cleared under the lock as the last step, so makeInBackground() can join while holding the
    // mutex without a deadlock.
    working_ = false;
}

}  // namespace engine
