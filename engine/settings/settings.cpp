#include "engine/settings/settings.h"

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/settings/sqlite_files.h"

namespace engine {

namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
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

namespace {

// Runs a query and collects the first column of every row. Returns SQLite's result code.
int collect(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool damagedCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A path as the file name of an SQLite URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            out += hex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool nonEmptyFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

}  // namespace

Settings::Settings(const std::filesystem::path& directory) : file_(fileIn(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    attach();
    if (!writable_)
        log().error("settings: " + openError_ + "; changes are kept in memory and saving is retried");
}

void Settings::attach() {
    close();
    openError_.clear();
    std::error_code ec;
    // A zero-length file is no profile, but it may be the remains of one: keep it aside
    // rather than quietly making it a new one. Its write-ahead log goes with it, since
    // SQLite would discard a log beside an empty file.
    if (std::filesystem::is_regular_file(file_, ec) && !nonEmptyFile(file_)) {
        moveAside(file_, "the file is empty");
        if (!openError_.empty()) return;
    }
    open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string why = openError_;
    Check result = db_ ? check(why) : Check::Unavailable;
    if (result == Check::Damaged || result == Check::Foreign) {
        close();
        moveAside(file_,
                  result == Check::Damaged ? "it is damaged: " + why : "it belongs to another program");
        if (!openError_.empty()) return;
        open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!db_) why = openError_;
        result = db_ ? check(why) : Check::Unavailable;
    }
    if (result == Check::Ours && prepareForWriting(why)) {
        writable_ = true;
        openError_.clear();
        return;
    }
    // Writing is refused (a read-only disk, a full one, a lock another program holds): what
    // can be read is still read, and opening for writing is retried later.
    close();
    if (result == Check::Ours || result == Check::Unavailable) readOnlyCopy(why);
    openError_ = "cannot open " + file_.string() + " for writing: " + why;
}

bool Settings::readOnlyCopy(std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return false;
    open(SQLITE_OPEN_READONLY);
    std::string readWhy;
    if (db_ && check(readWhy) == Check::Ours && loaded(readWhy)) return true;
    // A WAL profile in a directory that refuses new files cannot make its log and index, so
    // it is read as it lies on the disk: the last clean exit left everything in the file. A
    // lock is different: another program is writing, and the file alone may be behind it.
    const bool locked = db_ && (sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY;
    close();
    if (why.empty()) why = readWhy;
    if (locked) return false;
    open(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "file:" + uriPath(file_.string()) + "?immutable=1");
    if (db_ && check(readWhy) == Check::Ours && loaded(readWhy)) return true;
    close();
    return false;
}

bool Settings::loaded(std::string& why) {
    try {
        load();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

bool Settings::prepareForWriting(std::string& why) {
    try {
        // WAL keeps every committed frame intact through a kill; NORMAL sync is enough
        // for that (only a power loss could drop the newest frames, never corrupt).
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec(
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "value)");
        std::vector<std::string> id;
        if (collect(db_, "PRAGMA application_id", id) == SQLITE_OK && id.size() == 1 &&
            id[0] != std::to_string(applicationId))
            exec(("PRAGMA application_id=" + std::to_string(applicationId)).c_str());
        statements_ = std::make_unique<Statements>(db_);
        load();
        return true;
    } catch (const std::exception& e) {
        statements_.reset();
        why = e.what();
        return false;
    }
}

void Settings::open(int flags, const std::string& name) {
    close();
    int rc = sqlite3_open_v2(name.empty() ? file_.string().c_str() : name.c_str(), &db_, flags,
                             detail::settingsVfsName());
    if (rc != SQLITE_OK) {
        openError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // No frame, the first one included, waits for a lock another process holds: what is
    // locked fails at once, and the store retries about once a second.
    sqlite3_busy_handler(db_, &Settings::refuseToWait, this);
}

int Settings::refuseToWait(void* self, int) {
    ++static_cast<Settings*>(self)->lockRefusals_;
    return 0;
}

Settings::Check Settings::check(std::string& why) {
    std::vector<std::string> id, tables, columns, integrity;
    int rc = collect(db_, "PRAGMA application_id", id);
    if (rc == SQLITE_OK) rc = collect(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", tables);
    if (rc == SQLITE_OK) rc = collect(db_, "PRAGMA quick_check", integrity);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return damagedCode(rc) ? Check::Damaged : Check::Unavailable;
    }
    if (integrity.empty() || integrity[0] != "ok") {
        why = integrity.empty() ? "integrity check failed" : integrity[0];
        return Check::Damaged;
    }
    const std::string ours = std::to_string(applicationId);
    if (!id.empty() && id[0] == ours) return Check::Ours;
    if (!id.empty() && id[0] != "0") return Check::Foreign;
    if (tables.empty()) return Check::Ours;  // new, or empty: nothing of anyone's is in it
    // Profiles written before databases were marked: exactly our one table.
    if (tables.size() == 1 && tables[0] == "settings" &&
        collect(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns) == SQLITE_OK &&
        columns == std::vector<std::string>{"key", "kind", "value"})
        return Check::Ours;
    return Check::Foreign;
}

void Settings::moveAside(const std::filesystem::path& file, const std::string& why) {
    std::string target = file.string() + ".damaged-" + stamp();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = file.string() + ".damaged-" + stamp() + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        openError_ = "cannot move " + file.string() + " aside: " + ec.message();
        log().error("settings: the profile database cannot be read (" + why + ") and " + openError_ +
                    "; the profile is kept in memory only");
        return;
    }
    // Its journal belongs to it, and must not be replayed into the fresh profile.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code journalError;
        if (std::filesystem::exists(file.string() + suffix, journalError))
            std::filesystem::rename(file.string() + suffix, target + suffix, journalError);
    }
    movedAside_ = target;
    // Met again while the game runs: the fresh profile must get all the session knows, not
    // only what changed since.
    for (const auto& entry : values_) dirty_.insert(entry.first);
    log().warning("settings: the profile database could not be read (" + why + "); kept it as " + target +
                  " and started a fresh profile");
}

void Settings::close() {
    statements_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    writable_ = false;
}

Settings::~Settings() {
    if (!flush(true))
        log().warning("settings: " + std::to_string(dirty_.size()) + " changed value(s) could not be saved");
    close();
}

void Settings::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

void Settings::load() {
    Statement select(db_, "SELECT key, kind, value FROM settings");
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!k) continue;
        std::string key(k);
        // What the session changed before the file could be read is newer than the file.
        if (dirty_.count(key)) continue;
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
    if (!file_.empty()) dirty_.insert(key);
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key) && !file_.empty()) dirty_.insert(key);
}

bool Settings::flush(bool now) {
    if (file_.empty()) return true;
    // Most frames change nothing: answer before reading the clock, which costs more than
    // the rest of such a flush.
    if (writable_ && dirty_.empty()) return true;
    const auto clockNow = std::chrono::steady_clock::now();
    if (!writable_) {
        if (!now && clockNow < retryAt_) return false;
        retryAt_ = clockNow + std::chrono::seconds(1);
        attach();
        if (!writable_) return false;
        log().info("settings: the profile can be saved again");
    }
    if (dirty_.empty()) return true;
    if (failing_ && !now && clockNow < retryAt_) return false;
    try {
        write();
    } catch (const std::exception& e) {
        if (!failing_)
            log().error(std::string("settings: cannot save the profile (") + e.what() +
                        "); the values are kept in memory and saving is retried");
        failing_ = true;
        retryAt_ = clockNow + std::chrono::seconds(1);
        return false;
    }
    if (failing_) log().info("settings: the profile is saved again");
    failing_ = false;
    return true;
}

void Settings::write() {
    exec("BEGIN IMMEDIATE");
    try {
        for (const auto& key : dirty_) {
            auto it = values_.find(key);
            if (it == values_.end()) {
                auto* s = statements_->remove.get();
                sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
                int rc = sqlite3_step(s);
                sqlite3_reset(s);
                if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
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
            if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        }
        exec("COMMIT");
        dirty_.clear();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace engine
