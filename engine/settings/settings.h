#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The persistent key-value store: 32-bit ints, 32-bit floats and strings by
// case-sensitive key. Reads come from memory. Writes are collected and committed in one
// SQLite transaction when the frame ends (flush), so a value written in one frame is on
// disk before the next frame starts and survives a kill from then on.
class Settings {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Memory only: nothing is persisted.
    Settings();
    // Opens (or creates) settings.db in `directory`. Throws std::runtime_error when the
    // database cannot be opened or is not ours.
    explicit Settings(const std::filesystem::path& directory);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // A key never written, or written as another kind, reads the default.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    void setInt(const std::string& key, std::int32_t value) { set(key, Value{value}); }
    void setFloat(const std::string& key, float value) { set(key, Value{value}); }
    void setString(const std::string& key, const std::string& value) { set(key, Value{value}); }
    void deleteKey(const std::string& key);

    // Commits the writes since the last flush. The engine calls it at the end of every frame.
    void flush();
    bool persistent() const { return db_ != nullptr; }
    const std::unordered_map<std::string, Value>& all() const { return values_; }
    static std::filesystem::path fileIn(const std::filesystem::path& directory) {
        return directory / "settings.db";
    }

private:
    void set(const std::string& key, Value value);
    void load();
    void exec(const char* sql);

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> statements_;
};

}  // namespace engine
