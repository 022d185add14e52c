#pragma once
// SQLite databases of other programs (browser profiles), opened in place. Every change goes through one
// transaction, so a database is either changed whole or left exactly as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace vl {

enum class DbOpen { ReadOnly, ReadWrite };

// How long a statement waits for a database another program holds locked.
inline constexpr int kDatabaseBusyMs = 1500;

class Database {
public:
    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (never creates one); ":memory:" opens a scratch database. False with
    // the reason in `error`. A database another program holds locked waits up to `busyMs` per statement.
    [[nodiscard]] bool Open(const std::string& path, DbOpen mode, std::string& error, int busyMs = kDatabaseBusyMs);
    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }

    // Runs statements without results; false with SQLite's message in `error`.
    [[nodiscard]] bool Exec(const std::string& sql, std::string* error = nullptr);
    // Runs one statement with text parameters; each result row is handed over as texts (NULL as "").
    [[nodiscard]] bool Query(const std::string& sql, const std::vector<std::string>& params,
                             const std::function<void(const std::vector<std::string>&)>& row,
                             std::string* error = nullptr);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t Changes() const;

    bool HasTable(const std::string& table);
    bool HasColumn(const std::string& table, const std::string& column);
    std::vector<std::string> Tables();

    // A function `name`(text) for SQL that answers 1 or 0 through `test`. The database keeps `test` while
    // it is open.
    [[nodiscard]] bool DefineTest(const std::string& name, std::function<bool(const std::string&)> test);

    // True when the last failure was a lock held by another connection or program.
    bool LastWasBusy() const { return busy_; }
    // True when the file opened last is no SQLite database at all.
    bool NotADatabase() const { return notADatabase_; }

private:
    sqlite3* db_ = nullptr;
    bool busy_ = false;
    bool notADatabase_ = false;
    std::vector<std::unique_ptr<std::function<bool(const std::string&)>>> tests_;
};

// A name quoted as an SQL identifier.
std::string QuoteIdentifier(const std::string& name);

}  // namespace vl
