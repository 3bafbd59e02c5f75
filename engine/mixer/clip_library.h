#pragma once
// Named clips and the recipes that make them. Our sounds are synthesised rather than
// shipped as files, so what a game or kit registers is a recipe: the library keeps it by
// name and makes the clip when it is first asked for, or ahead of that on a worker thread
// once something will be heard. A headless run never pays for sounds nobody hears.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// A sound in memory: mono float samples.
struct Clip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;
    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using ClipRecipe = std::function<Clip()>;

// One entry of a list of sounds to register: its name and how to make it.
struct NamedClipRecipe {
    std::string name;
    ClipRecipe make;
};

// Safe to use from one thread while its own worker makes clips; clips are shared, so one
// that is replaced or released stays whole for whoever still plays it.
class ClipLibrary {
public:
    ClipLibrary() = default;
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Replaces a clip or recipe of the same name.
    std::shared_ptr<const Clip> add(Clip clip);
    // Replaces a clip or recipe of the same name. The clip is stored under `name`, whatever
    // name the recipe gives it, so a lookup by the registered name cannot miss.
    void addRecipe(std::string name, ClipRecipe recipe);
    bool hasRecipe(const std::string& name) const;
    // A clip or a recipe of that name.
    bool has(const std::string& name) const;
    // The clip, made on this thread if nobody has made it yet (waiting for the worker when
    // it is making that very clip); nullptr for an unknown name.
    std::shared_ptr<const Clip> find(const std::string& name) const;
    // The clip if it has been made; never makes or waits.
    std::shared_ptr<const Clip> ready(const std::string& name) const;
    // Names of every clip and recipe, in name order.
    std::vector<std::string> names() const;

    // From now on a worker makes every clip not made yet, those asked for by want() first.
    void makeInBackground();
    // True while the worker has clips left to make.
    bool working() const;
    // Puts a clip ahead of the others on the worker.
    void want(const std::string& name);
    // Frees a recipe's samples once a device holds its own copy; they are made again if
    // asked for. Clips added whole are kept: there is nothing to make them from.
    void release(const std::string& name);

private:
    struct Entry {
        ClipRecipe recipe;
        std::shared_ptr<const Clip> clip;
        bool fromRecipe = false;
        bool making = false;
        bool released = false;  // the worker leaves it alone
        bool wanted = false;
        unsigned generation = 0;  // bumped on replacement, so a stale make is thrown away
    };
    void make(std::unique_lock<std::mutex>& lock, const std::string& name, Entry& e) const;
    void work();

    mutable std::mutex mutex_;
    mutable std::condition_variable made_;
    // std::map: entries are never erased, so a reference to one stays valid while unlocked.
    mutable std::map<std::string, Entry> entries_;
    std::thread worker_;
    bool working_ = false;
    bool stopping_ = false;
};

}  // namespace engine
