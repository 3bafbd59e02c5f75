#include "engine/settings/settings.h"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/base/log.h"

namespace engine {

namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("settings: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

struct Settings::Statements {
    Statements(sqlite3* db)
        : upsert(db,
                 "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
          remove(db, "DELETE FROM settings WHERE key = ?1") {}
    Statement upsert;
    Statement remove;
};

Settings::Settings() = default;

Settings::Settings(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    auto file = fileIn(directory);
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("settings: cannot open " + file.string() + ": " + msg);
    }
    try {
        sqlite3_busy_timeout(db_, 2000);
        // WAL keeps every committed frame intact through a kill; NORMAL sync is enough
        // for that (only a power loss could drop the newest frames, never corrupt).
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec(
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "value)");
        statements_ = std::make_unique<Statements>(db_);
        load();
    } catch (...) {
        statements_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Settings::~Settings() {
    try {
        flush();
    } catch (const std::exception& e) {
        log().error(std::string("settings: last flush failed: ") + e.what());
    }
    statements_.reset();
    if (db_) sqlite3_close(db_);
}

void Settings::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(std::string("settings: ") + msg);
    }
}

void Settings::load() {
    Statement select(db_, "SELECT key, kind, value FROM settings");
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!k) continue;
        std::string key(k);
        switch (sqlite3_column_int(select.get(), 1)) {
            case KindInt:
                values_[key] = static_cast<std::int32_t>(sqlite3_column_int(select.get(), 2));
                break;
            case KindFloat:
                values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2));
                break;
            case KindString: {
                auto* s = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
                values_[key] = std::string(s ? s : "");
                break;
            }
            default:
                break;  // a kind we do not know: leave the key unread
        }
    }
}

std::int32_t Settings::getInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void Settings::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;  // unchanged values are not rewritten
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    if (db_) dirty_.insert(key);
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key) && db_) dirty_.insert(key);
}

void Settings::flush() {
    if (!db_ || dirty_.empty()) return;
    exec("BEGIN IMMEDIATE");
    try {
        for (const auto& key : dirty_) {
            auto it = values_.find(key);
            if (it == values_.end()) {
                auto* s = statements_->remove.get();
                sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
                int rc = sqlite3_step(s);
                sqlite3_reset(s);
                if (rc != SQLITE_DONE)
                    throw std::runtime_error(std::string("settings: ") + sqlite3_errmsg(db_));
                continue;
            }
            auto* s = statements_->upsert.get();
            sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (auto* i = std::get_if<std::int32_t>(&it->second)) {
                sqlite3_bind_int(s, 2, KindInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_int(s, 2, KindFloat);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& str = std::get<std::string>(it->second);
                sqlite3_bind_int(s, 2, KindString);
                sqlite3_bind_text(s, 3, str.c_str(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
            int rc = sqlite3_step(s);
            sqlite3_reset(s);
            if (rc != SQLITE_DONE) throw std::runtime_error(std::string("settings: ") + sqlite3_errmsg(db_));
        }
        exec("COMMIT");
        dirty_.clear();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace engine
