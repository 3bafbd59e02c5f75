#pragma once
// Every chance a run takes comes from one seed: each scene load gets its own seed split from
// it, and each user (a soldier's aim, his wandering, the autoplay's hand) draws its own
// stream from that, by name and in the order the users ask. A replay keeps the one seed, so
// the same inputs meet the same dice; another seed gives another fight on the same level.
// Nothing here reads the time or the machine: the same seed is the same numbers everywhere.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RandomStreams {
public:
    // A run that names no seed plays with this one, so runs without a replay still repeat.
    static constexpr std::uint32_t defaultSeed = 0x5eed0001u;

    std::uint32_t seed() const { return seed_; }
    // Starts the run over from `seed`: the next scene load is the first again.
    void setSeed(std::uint32_t seed) {
        seed_ = seed;
        scene_ = 0;
        drawn_.clear();
    }

    // Called as each scene begins to load. Each load has its own seed, so a second battle
    // in one run is not the first one again.
    void beginScene() {
        ++scene_;
        drawn_.clear();
    }
    std::uint32_t sceneSeed() const { return mix(seed_, scene_, 0x9e3779b9u); }

    // The seed of the next user of `stream` in this scene. Users that start in the same
    // order get the same seeds, and two users of one stream never share one.
    std::uint32_t next(std::string_view stream) {
        auto it = drawn_.find(stream);
        if (it == drawn_.end()) it = drawn_.emplace(std::string(stream), 0u).first;
        return mix(sceneSeed(), hash(stream), it->second++);
    }

    // FNV-1a: the same on every compiler and library, unlike std::hash.
    static constexpr std::uint32_t hash(std::string_view text) {
        std::uint32_t h = 2166136261u;
        for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

private:
    // splitmix64's finaliser over the three parts: neighbouring seeds and counters give
    // unrelated results.
    static constexpr std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        std::uint64_t z =
            (static_cast<std::uint64_t>(a) << 32 | b) ^ (static_cast<std::uint64_t>(c) * 0xbf58476d1ce4e5b9u);
        z += 0x9e3779b97f4a7c15u;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        z ^= z >> 31;
        return static_cast<std::uint32_t>(z ^ (z >> 32));
    }

    std::uint32_t seed_ = defaultSeed;
    std::uint32_t scene_ = 0;
    std::map<std::string, std::uint32_t, std::less<>> drawn_;
};

}  // namespace engine
