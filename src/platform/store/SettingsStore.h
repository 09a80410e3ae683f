#pragma once
// The saved progress store: a persistent map from a case-sensitive string key to a 32-bit signed
// integer or a string, kept in one SQLite 3 file.
//
// File format. An SQLite 3 database in WAL journal mode, `PRAGMA application_id` 0x48414E54
// ("HANT"), `PRAGMA user_version` 1, and exactly one table:
//
//   CREATE TABLE entries(
//     key        TEXT PRIMARY KEY COLLATE BINARY NOT NULL,
//     kind       INTEGER NOT NULL,   -- 1 integer, 2 string
//     int_value  INTEGER,            -- set when kind = 1, a 32-bit signed value
//     text_value TEXT                -- set when kind = 2
//   ) WITHOUT ROWID;
//
// Integers and strings share the one key space; a write replaces both value and type. Keys
// compare bytewise (BINARY), so "skinSkinPocong" and "SkinPocong0" never meet.
//
// Durability. Every write is its own committed transaction before the call returns, with
// synchronous=NORMAL: in WAL mode the commit has been written into the WAL file (the kernel's page
// cache) when sqlite3_step returns, so a process killed with SIGKILL right after a write loses
// nothing; the test suite kills a child process after each acknowledged write to pin this.
// NORMAL skips the fsync on each commit (which would cost a millisecond or more on a real disk);
// the price is that a power cut or kernel crash may lose the writes since the last checkpoint,
// never the file's consistency. The background checkpoint fsyncs the WAL, so that window is
// about `Options::checkpointInterval` (1 s by default). Options::fullSync switches to FULL.
//
// Checkpoints stay off the frame. Auto-checkpoint is off (wal_autocheckpoint=0); a background
// thread with its own connection runs a PASSIVE checkpoint at most once per checkpointInterval
// after writes. PASSIVE never takes the write lock, so a write never waits for it. One more cost
// hides behind a checkpoint: once the log has been copied whole, the next write would start it
// over and SQLite would first sync the new log header (about 1 ms here, far more on a busy disk),
// even with synchronous=NORMAL. So a third connection on the background thread holds a read
// transaction on the latest snapshot (moved forward before each checkpoint): while a reader holds
// a log read mark, writers append and never start over. The background thread never takes the
// write lock, so a game write never waits for it. The log is let start over once it passes 4096
// frames (about 16 MiB; that one write pays the header sync), and opening makes the log file, so
// the first write does not. Closing the store (the last connection) checkpoints and removes the
// WAL; that happens at exit, off the frame. bench/store measures all this.
//
// Damage. Opening checks the file cheaply (PRAGMA quick_check, application id, schema). A file
// that is not a database, is corrupted or has another schema is reported in one warning line
// naming it, renamed aside to "<path>.damaged-<YYYYMMDD-HHMMSS>" (with its -wal/-shm companions;
// never overwritten or deleted), and a fresh store is started at the original path.
//
// One thread uses a store (the game's); the background thread has connections of its own.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hantu {

class SettingsStore {
 public:
  enum class Kind { Integer = 1, Text = 2 };

  struct Entry {
    std::string key;
    Kind kind = Kind::Integer;
    int32_t intValue = 0;   // when kind is Integer
    std::string textValue;  // when kind is Text
    bool operator==(const Entry&) const = default;
  };

  struct Options {
    // Minimum time between background checkpoints while writes keep coming. Zero checkpoints
    // after every write (for stress tests); a negative value disables the background thread,
    // leaving the checkpoint to close().
    std::chrono::milliseconds checkpointInterval{1000};
    // synchronous=FULL: fsync the WAL on every commit (survives power loss, costs a sync).
    bool fullSync = false;
  };

  // Opens or creates the store at `path`, repairing a damaged file as described above. Returns
  // null (after one warning line) only when no store can be made there at all, e.g. the folder
  // is missing or not writable.
  static std::unique_ptr<SettingsStore> open(const std::string& path);
  static std::unique_ptr<SettingsStore> open(const std::string& path, const Options& options);
  // A store that lives only as long as the object: for tests and as a fallback.
  static std::unique_ptr<SettingsStore> openInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The four operations the game uses.
  int getInt(const std::string& key) const;  // 0 when absent or when the key holds a string
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;  // either type

  // For tools and the runner.
  std::optional<std::string> getString(const std::string& key) const;  // none unless a string
  std::optional<Entry> get(const std::string& key) const;
  std::vector<Entry> all() const;  // sorted by key, bytewise
  const std::string& path() const { return path_; }

  // Runs a PASSIVE checkpoint now on the calling thread (tools, tests).
  void checkpoint();

  // "<path>.damaged-<YYYYMMDD-HHMMSS>" in local time; the name a damaged file is moved to
  // (a "-2", "-3"... suffix is added when that name is taken).
  static std::string damagedName(const std::string& path, std::chrono::system_clock::time_point when);

  struct Impl;

 private:
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace hantu
