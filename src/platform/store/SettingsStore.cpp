#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace hantu {
namespace {

constexpr int kApplicationId = 0x48414E54;  // "HANT"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;  // how long a write waits for another connection's lock

// One transaction, so that a kill during the very first start leaves either an empty file
// (made again next time) or a whole store, never a table without our application id.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries("
    " key TEXT PRIMARY KEY COLLATE BINARY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2)),"
    " int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647),"
    " text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1212239444;"  // kApplicationId
    "PRAGMA user_version = 1;"
    "COMMIT;";

namespace fs = std::filesystem;

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Why a file could not be used as the store.
struct OpenFailure {
  bool damaged = false;  // the file is there but is not a usable store: move it aside
  std::string reason;
};

class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepare(sqlite3* db, const char* sql) {
    finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  void finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears a statement when a call is done with it, whatever path it leaves by.
struct Use {
  sqlite3_stmt* s;
  explicit Use(const Statement& st) : s(st.get()) {}
  ~Use() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void bindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

int32_t columnInt32(sqlite3_stmt* s, int col) {
  sqlite3_int64 v = sqlite3_column_int64(s, col);
  // The schema keeps values in range; a file edited by hand reads as 0 rather than wrapping.
  return (v < INT32_MIN || v > INT32_MAX) ? 0 : static_cast<int32_t>(v);
}

// Runs SQL that returns no rows we need; fills `error` on failure.
int exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc;
}

// Runs a query that returns one row of one column.
int queryOne(sqlite3* db, const char* sql, std::string* text, sqlite3_int64* number) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      if (text) *text = columnText(s, 0);
      if (number) *number = sqlite3_column_int64(s, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(s);
  return rc;
}

// Waits out another process's write lock in steps of tens of microseconds rather than SQLite's
// own handler's whole milliseconds. Within this process nothing but the game writes.
int busyWait(void*, int attempt) {
  using namespace std::chrono;
  thread_local steady_clock::time_point start;
  if (attempt == 0) start = steady_clock::now();
  if (steady_clock::now() - start > milliseconds(kBusyTimeoutMs)) return 0;
  std::this_thread::sleep_for(microseconds(attempt < 20 ? 20 : 200));
  return 1;
}

// Frames (a page each, about 4 KiB) the log may grow to before it is let start over.
constexpr int kLogFramesBeforeRestart = 4096;

// A write that changes nothing: the user_version the file already has.
constexpr const char* kTouch = "PRAGMA user_version = 1";

bool isDamageCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

OpenFailure failure(sqlite3* db, int rc, const std::string& what) {
  std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {isDamageCode(rc), what + ": " + detail};
}

// Checks that `db` holds our schema (creating it in an empty database).
std::optional<OpenFailure> checkSchema(sqlite3* db) {
  std::string check;
  int rc = queryOne(db, "PRAGMA quick_check(1)", &check, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc, "integrity check failed");
  if (check != "ok") return OpenFailure{true, "integrity check failed: " + check};

  sqlite3_int64 objects = 0;
  rc = queryOne(db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects);
  if (rc != SQLITE_OK) return failure(db, rc, "cannot read the schema");
  if (objects == 0) {
    std::string error;
    rc = exec(db, kCreateSchema, &error);
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK", nullptr);
      return OpenFailure{isDamageCode(rc), "cannot create the table: " + error};
    }
    return std::nullopt;
  }

  sqlite3_int64 appId = 0, version = 0;
  if (queryOne(db, "PRAGMA application_id", nullptr, &appId) != SQLITE_OK || appId != kApplicationId)
    return OpenFailure{true, "not a Hantu progress store (application id " + std::to_string(appId) + ")"};
  if (queryOne(db, "PRAGMA user_version", nullptr, &version) != SQLITE_OK || version != kSchemaVersion)
    return OpenFailure{true, "unknown store version " + std::to_string(version)};

  // Exactly the columns we read and write, in order.
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('entries') ORDER BY cid", -1, &s,
                          nullptr);
  std::string columns;
  while (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    columns += columnText(s, 0) + (sqlite3_column_int(s, 1) ? "*" : "") + " ";
  sqlite3_finalize(s);
  if (columns != "key* kind int_value text_value ")
    return OpenFailure{true, "unexpected schema (entries columns: " +
                                 (columns.empty() ? std::string("none") : columns) + ")"};
  return std::nullopt;
}

}  // namespace

// Closes a connection when it goes; declared before the statements that use it, so they are
// finalized first and closing the last connection can checkpoint the WAL and remove it.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }
  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
};

struct SettingsStore::Impl {
  std::string path;
  Connection main;
  sqlite3*& db = main.db;
  Statement selectOne, upsertInt, upsertText, selectAll;

  // Background checkpointer: its own connection, and a second one that pins the log (below).
  Connection checkpointConnection;
  Connection pinConnection;
  std::thread checkpointer;
  std::mutex mutex;
  std::condition_variable wake;
  bool pending = false;
  bool stopping = false;
  std::chrono::milliseconds interval{1000};

  ~Impl() {
    if (!checkpointer.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_one();
    checkpointer.join();
  }

  // After a failed open: leave the file and its WAL exactly as found (closing would otherwise
  // checkpoint a foreign WAL into it and delete the log).
  void closeAll() {
    for (Statement* st : {&selectOne, &upsertInt, &upsertText, &selectAll}) st->finalize();
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    main.close();
  }

  // Opens `path` as our store; on failure leaves nothing open.
  std::optional<OpenFailure> openFile(const std::string& file, bool fullSync) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    bool existed = exists(file);
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      OpenFailure f = failure(db, rc, "cannot open");
      // A file that is there but cannot be opened as a database counts as unreadable.
      f.damaged = existed && (f.damaged || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM);
      closeAll();
      return f;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, busyWait, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
      closeAll();
      return OpenFailure{existed, "the file is read-only"};
    }

    // Check before changing anything: switching to WAL rewrites the header of a foreign file.
    if (auto bad = checkSchema(db)) {
      closeAll();
      return bad;
    }
    std::string mode;
    rc = queryOne(db, "PRAGMA journal_mode=WAL", &mode, nullptr);
    if (rc != SQLITE_OK || mode != "wal") {
      OpenFailure f = rc != SQLITE_OK ? failure(db, rc, "cannot read the file")
                                      : OpenFailure{false, "cannot switch to WAL mode (" + mode + ")"};
      closeAll();
      return f;
    }
    std::string error;
    const char* sync = fullSync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;";
    if (exec(db, sync, &error) != SQLITE_OK ||
        exec(db, "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=4194304;", &error) != SQLITE_OK) {
      closeAll();
      return OpenFailure{false, "cannot configure the connection: " + error};
    }
    // Make the log file now: its creation and first header are synced to disk, which must not
    // fall on the game's first write.
    if (exec(db, kTouch, &error) != SQLITE_OK) {
      closeAll();
      return OpenFailure{false, "cannot write to the file: " + error};
    }
    if (!prepareStatements()) {
      OpenFailure f = failure(db, sqlite3_errcode(db), "cannot prepare statements");
      closeAll();
      return f;
    }
    return std::nullopt;
  }

  bool prepareStatements() {
    return selectOne.prepare(db, "SELECT kind, int_value, text_value FROM entries WHERE key = ?1") &&
           upsertInt.prepare(db,
                             "INSERT INTO entries(key, kind, int_value, text_value) VALUES(?1, 1, ?2, NULL) "
                             "ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = excluded.int_value, "
                             "text_value = NULL") &&
           upsertText.prepare(db,
                              "INSERT INTO entries(key, kind, int_value, text_value) VALUES(?1, 2, NULL, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET kind = 2, int_value = NULL, "
                              "text_value = excluded.text_value") &&
           selectAll.prepare(db, "SELECT key, kind, int_value, text_value FROM entries ORDER BY key");
  }

  void startCheckpointer(std::chrono::milliseconds every) {
    if (every.count() < 0 || path == ":memory:") return;
    sqlite3*& cdb = checkpointConnection.db;
    sqlite3*& pdb = pinConnection.db;
    auto giveUp = [&](sqlite3* culprit) {
      Log::warning("settings store " + path + ": no background checkpoints (" + sqlite3_errmsg(culprit) +
                   "); the file is checkpointed when it closes");
      checkpointConnection.close();
      pinConnection.close();
    };
    if (sqlite3_open_v2(path.c_str(), &cdb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      return giveUp(cdb);
    if (sqlite3_open_v2(path.c_str(), &pdb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      return giveUp(pdb);
    // A connection checkpoints only once its pager has opened the WAL, which its first read does.
    if (exec(cdb, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;") != SQLITE_OK ||
        queryOne(cdb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr) != SQLITE_OK)
      return giveUp(cdb);
    pin();
    interval = every;
    checkpointer = std::thread([this] { runCheckpointer(); });
  }

  // Never logs: Log is not thread-safe. A checkpoint that cannot run now runs on the next wake
  // or at close.
  void runCheckpointer() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || pending; });
      if (stopping) return;
      // Let a burst of writes finish first; close() checkpoints whatever is left.
      if (wake.wait_for(lock, interval, [&] { return stopping; })) return;
      pending = false;
      lock.unlock();
      checkpointOnce();
      lock.lock();
    }
  }

  // The pin: a read transaction held on the latest snapshot. While a reader holds a WAL read
  // mark no writer can start the log over, so the game's writes only ever append: starting over
  // would make the next write sync the new log header first (about 1 ms here, far more on a busy
  // disk), even with synchronous=NORMAL. The pin moves forward before each checkpoint, so the
  // checkpoint can still copy everything.
  void pin() {
    unpin();
    if (exec(pinConnection.db, "BEGIN; SELECT count(*) FROM sqlite_schema;") != SQLITE_OK) unpin();
  }
  void unpin() {
    if (sqlite3_get_autocommit(pinConnection.db) == 0) exec(pinConnection.db, "COMMIT");
  }

  void checkpointOnce() {
    pin();
    int logFrames = -1, copied = -1;
    int rc = sqlite3_wal_checkpoint_v2(checkpointConnection.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &copied);
    // A long log is let go once in a while: the next write starts it over (and pays the one
    // header sync), and the file shrinks back to journal_size_limit.
    if (rc == SQLITE_OK && logFrames >= kLogFramesBeforeRestart && copied == logFrames) unpin();
  }

  void wroteSomething() {
    if (!checkpointer.joinable()) return;
    {
      std::lock_guard lock(mutex);
      pending = true;
    }
    wake.notify_one();
  }

  void write(const Statement& st, const std::string& key, const char* what) {
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) {
      wroteSomething();
    } else {
      Log::warning("settings store " + path + ": could not write " + what + " \"" + key +
                   "\": " + sqlite3_errmsg(db));
    }
  }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), path_(impl_->path) {}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::damagedName(const std::string& path, std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; exists(name) || exists(name + "-wal") || exists(name + "-shm"); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path) { return open(path, Options{}); }

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, const Options& options) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  const std::vector<std::string> companions = {path + "-wal", path + "-shm"};
  std::vector<bool> companionWasThere;
  for (const auto& c : companions) companionWasThere.push_back(exists(c));
  auto problem = impl->openFile(path, options.fullSync);
  if (problem && problem->damaged) {
    // Move the file and its journal companions aside together: a stale WAL left at the path
    // would be replayed into the fresh database.
    std::string aside = damagedName(path, std::chrono::system_clock::now());
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
      Log::warning("settings store " + path + " is damaged (" + problem->reason +
                   ") and could not be moved aside: " + ec.message());
      return nullptr;
    }
    for (size_t i = 0; i < companions.size(); ++i) {
      std::error_code ignored;
      if (companionWasThere[i])
        fs::rename(companions[i], aside + companions[i].substr(path.size()), ignored);
      else
        fs::remove(companions[i], ignored);  // made by our own look at the file
    }
    Log::warning("settings store " + path + " is damaged (" + problem->reason + "); moved it to " + aside +
                 " and started a fresh store");
    problem = impl->openFile(path, options.fullSync);
  }
  if (problem) {
    Log::warning("settings store " + path + " cannot be used: " + problem->reason);
    return nullptr;
  }
  impl->startCheckpointer(options.checkpointInterval);
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  auto impl = std::make_unique<Impl>();
  impl->path = ":memory:";
  if (sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      exec(impl->db, kCreateSchema) != SQLITE_OK || !impl->prepareStatements()) {
    Log::warning(std::string("settings store in memory cannot be made: ") + sqlite3_errmsg(impl->db));
    return nullptr;
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::optional<SettingsStore::Entry> SettingsStore::get(const std::string& key) const {
  Use use(impl_->selectOne);
  bindKey(use.s, key);
  int rc = sqlite3_step(use.s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE)
      Log::warning("settings store " + path_ + ": could not read \"" + key + "\": " + sqlite3_errmsg(impl_->db));
    return std::nullopt;
  }
  Entry e;
  e.key = key;
  if (sqlite3_column_int(use.s, 0) == static_cast<int>(Kind::Text)) {
    e.kind = Kind::Text;
    e.textValue = columnText(use.s, 2);
  } else {
    e.intValue = columnInt32(use.s, 1);
  }
  return e;
}

int SettingsStore::getInt(const std::string& key) const {
  auto e = get(key);
  return e && e->kind == Kind::Integer ? e->intValue : 0;
}

std::optional<std::string> SettingsStore::getString(const std::string& key) const {
  auto e = get(key);
  if (!e || e->kind != Kind::Text) return std::nullopt;
  return std::move(e->textValue);
}

bool SettingsStore::hasKey(const std::string& key) const { return get(key).has_value(); }

void SettingsStore::setInt(const std::string& key, int32_t value) {
  Use use(impl_->upsertInt);
  bindKey(use.s, key);
  sqlite3_bind_int(use.s, 2, value);
  impl_->write(impl_->upsertInt, key, "integer");
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
  Use use(impl_->upsertText);
  bindKey(use.s, key);
  sqlite3_bind_text(use.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  impl_->write(impl_->upsertText, key, "string");
}

std::vector<SettingsStore::Entry> SettingsStore::all() const {
  std::vector<Entry> entries;
  Use use(impl_->selectAll);
  int rc;
  while ((rc = sqlite3_step(use.s)) == SQLITE_ROW) {
    Entry e;
    e.key = columnText(use.s, 0);
    if (sqlite3_column_int(use.s, 1) == static_cast<int>(Kind::Text)) {
      e.kind = Kind::Text;
      e.textValue = columnText(use.s, 3);
    } else {
      e.intValue = columnInt32(use.s, 2);
    }
    entries.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE)
    Log::warning("settings store " + path_ + ": could not list the keys: " + sqlite3_errmsg(impl_->db));
  return entries;
}

void SettingsStore::checkpoint() {
  if (impl_->path == ":memory:") return;
  sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace hantu
