#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
//
// The store never ends the game. A database that is damaged or belongs to another program
// is moved aside (never deleted) and a fresh profile started. A database that cannot be
// opened for writing (locked, read-only, a full disk) is still read where it can be, keeps
// every change in memory, logs one error and retries about once a second without making
// any frame wait, the first included; the changes reach the file once it takes them.
class Settings {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // Marks our databases, so that another program's file is recognised as foreign ("RDLN").
    static constexpr std::int32_t applicationId = 0x52444c4e;

    // Memory only: nothing is persisted.
    Settings();
    // Opens (or creates) settings.db in `directory`.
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
    // Returns true when every value is on disk (always for a memory-only store). After a
    // failure the values stay in memory and the next attempt waits a second, unless `now`.
    bool flush(bool now = false);
    // Whether the profile is open for writing (a store that only reads is not).
    bool persistent() const { return writable_; }
    // Whether a store kept on disk cannot save what changes now (the file refuses writes).
    bool savingRefused() const { return !file_.empty() && (!writable_ || failing_); }
    // How often a lock held by another process was met and not waited for.
    int lockRefusals() const { return lockRefusals_; }
    // Where a damaged or foreign database was moved at opening, for telling the player.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    // Why the database could not be opened for writing (changes then wait in memory), or "".
    const std::string& openError() const { return openError_; }
    const std::unordered_map<std::string, Value>& all() const { return values_; }
    static std::filesystem::path fileIn(const std::filesystem::path& directory) {
        return directory / "settings.db";
    }

private:
    enum class Check { Ours, Damaged, Foreign, Unavailable };
    void set(const std::string& key, Value value);
    void attach();
    void open(int flags, const std::string& name = "");
    bool prepareForWriting(std::string& why);
    bool readOnlyCopy(std::string& why);
    bool loaded(std::string& why);
    static int refuseToWait(void* self, int count);
    Check check(std::string& why);
    void moveAside(const std::filesystem::path& file, const std::string& why);
    void close();
    void load();
    void exec(const char* sql);
    void write();

    std::filesystem::path file_;  // empty for a memory-only store
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> statements_;
    std::optional<std::filesystem::path> movedAside_;
    std::string openError_;
    bool writable_ = false;
    bool failing_ = false;
    int lockRefusals_ = 0;
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace engine
