#include "platform/Database.h"

#include <sqlite3.h>
#include <windows.h>

#include <utility>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

bool IsBusyCode(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return true;
    // A file another program opened without sharing cannot be opened at all.
    if (db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
        const int system = sqlite3_system_errno(db);
        return system == ERROR_SHARING_VIOLATION || system == ERROR_LOCK_VIOLATION;
    }
    return false;
}

std::string MessageOf(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text.empty() ? sqlite3_errstr(rc) : text;
}

}  // namespace

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), busy_(other.busy_), tests_(std::move(other.tests_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        if (db_) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        busy_ = other.busy_;
        tests_ = std::move(other.tests_);
    }
    return *this;
}

bool Database::Open(const std::string& path, DbOpen mode, std::string& error, int busyMs) {
    if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
    tests_.clear();
    busy_ = notADatabase_ = false;
    const int flags = (mode == DbOpen::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    // Files go by their "\\?\" form through the VFS that takes paths of any length (profiles nest deep).
    const bool file = path != ":memory:";
    const std::string name = file ? Narrow(ApiPath(path)) : path;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, file ? "win32-longpath" : nullptr);
    if (rc != SQLITE_OK) {
        busy_ = IsBusyCode(db, rc);
        error = MessageOf(db, rc);
        if (db) sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMs);
    // The file is opened lazily: reading the schema now tells a locked or foreign file at once.
    notADatabase_ = false;
    if (!Exec("SELECT count(*) FROM sqlite_master", &error)) {
        notADatabase_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_NOTADB;
        sqlite3_close_v2(std::exchange(db_, nullptr));
        return false;
    }
    return true;
}

bool Database::Exec(const std::string& sql, std::string* error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    busy_ = rc != SQLITE_OK && IsBusyCode(db_, rc);
    if (rc != SQLITE_OK && error) *error = message ? message : MessageOf(db_, rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool Database::Query(const std::string& sql, const std::vector<std::string>& params,
                     const std::function<void(const std::vector<std::string>&)>& row, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc == SQLITE_OK) {
        for (size_t i = 0; i < params.size() && rc == SQLITE_OK; ++i)
            rc = sqlite3_bind_text(raw, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) break;
        std::vector<std::string> values;
        const int n = sqlite3_column_count(raw);
        for (int c = 0; c < n; ++c) {
            const unsigned char* text = sqlite3_column_text(raw, c);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (row) row(values);
    }
    busy_ = rc != SQLITE_DONE && IsBusyCode(db_, rc);
    if (rc != SQLITE_DONE && error) *error = MessageOf(db_, rc);
    return rc == SQLITE_DONE;
}

int64_t Database::Changes() const { return db_ ? sqlite3_changes64(db_) : 0; }

std::vector<std::string> Database::Tables() {
    std::vector<std::string> tables;
    (void)Query("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                [&](const std::vector<std::string>& r) { tables.push_back(r[0]); });
    return tables;
}

bool Database::HasTable(const std::string& table) {
    bool found = false;
    (void)Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {table},
                [&](const std::vector<std::string>&) { found = true; });
    return found;
}

bool Database::HasColumn(const std::string& table, const std::string& column) {
    bool found = false;
    (void)Query("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", {table, column},
                [&](const std::vector<std::string>&) { found = true; });
    return found;
}

bool Database::DefineTest(const std::string& name, std::function<bool(const std::string&)> test) {
    tests_.push_back(std::make_unique<std::function<bool(const std::string&)>>(std::move(test)));
    auto call = [](sqlite3_context* context, int, sqlite3_value** args) {
        auto* fn = static_cast<std::function<bool(const std::string&)>*>(sqlite3_user_data(context));
        const unsigned char* text = sqlite3_value_text(args[0]);
        bool yes = false;
        try {
            yes = (*fn)(text ? reinterpret_cast<const char*>(text) : "");
        } catch (...) {
            sqlite3_result_error(context, "keep test failed", -1);
            return;
        }
        sqlite3_result_int(context, yes ? 1 : 0);
    };
    return sqlite3_create_function_v2(db_, name.c_str(), 1, SQLITE_UTF8, tests_.back().get(), call, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

std::string QuoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace vl
