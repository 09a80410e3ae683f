/*
 * Tests SettingsStore, a key-value store of integers and strings kept in an SQLite file. The
 * fixture gives each test its own folder, and most tests open a store at path_, write, and often
 * close and reopen it to see what reached the disk. Some fork a child that writes and is killed,
 * then open the same file in the parent. Others plant a bad file at path_ first and check that
 * open logs one warning, moves the file aside unchanged and returns an empty store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "TestSupport.h"

using namespace hantu;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system temp folder, removed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random part keeps folders apart even when a process id is used again after a run that
    // left its folder behind.
    std::random_device rd;
    folder_ = fs::temp_directory_path() / ("hantu-store-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(folder_);
    path_ = (folder_ / "progress.db").string();
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::unique_ptr<SettingsStore> openStore() {
    // A null store is recorded as a failure but still returned, so tests that could get one assert
    // on it before using it.
    auto store = SettingsStore::open(path_);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // Matches on the prefix alone, so a "-wal" or "-shm" file moved aside with its database is
  // listed too. Directory order is unspecified, so callers must not rely on which entry comes
  // first.
  std::vector<fs::path> damagedFiles() const {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().find("progress.db.damaged-") == 0) found.push_back(entry.path());
    return found;
  }

  // A file that cannot be opened reads as an empty string.
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Same bytes, without printing a binary file when they differ.
  static ::testing::AssertionResult sameBytes(const fs::path& p, const std::string& expected) {
    std::string actual = readFile(p);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p << " holds " << actual.size() << " bytes that differ from the "
                                         << expected.size() << " expected";
  }
  // Replaces the whole content of the store's path, so no store may be open on it at that moment.
  void writeFile(const std::string& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(StoreTest, a_fresh_store_has_no_keys_and_reads_zero) {
  auto store = openStore();
  EXPECT_EQ(store->getInt("duit"), 0);
  EXPECT_FALSE(store->hasKey("duit"));
  // Absence is told apart from an empty string: a missing key gives nullopt, while getInt can only
  // give 0.
  EXPECT_EQ(store->getString("duit"), std::nullopt);
  EXPECT_TRUE(store->all().empty());
}

TEST_F(StoreTest, the_four_operations) {
  auto store = openStore();
  store->setInt("duit", 150);
  store->setString("SkinPocong0", "Mantap");
  EXPECT_EQ(store->getInt("duit"), 150);
  EXPECT_TRUE(store->hasKey("duit"));
  EXPECT_TRUE(store->hasKey("SkinPocong0"));
  EXPECT_FALSE(store->hasKey("SkinPocong1"));
  EXPECT_EQ(store->getString("SkinPocong0"), "Mantap");
}

TEST_F(StoreTest, reading_an_integer_from_a_key_holding_text_gives_zero) {
  auto store = openStore();
  store->setString("Tp_12", "Tebuka Mas");
  EXPECT_EQ(store->getInt("Tp_12"), 0);
  EXPECT_TRUE(store->hasKey("Tp_12"));
  store->setString("numeric", "42");
  EXPECT_EQ(store->getInt("numeric"), 0);  // a string that looks like a number is still a string
}

TEST_F(StoreTest, keys_are_case_sensitive) {
  auto store = openStore();
  store->setInt("skinSkinPocong", 3);
  store->setString("SkinPocong0", "Mantap");
  EXPECT_EQ(store->getInt("skinSkinPocong"), 3);
  EXPECT_FALSE(store->hasKey("SkinSkinPocong"));
  EXPECT_FALSE(store->hasKey("skinpocong0"));
  EXPECT_FALSE(store->hasKey("skinPocong0"));
  store->setInt("Duit", 1);
  store->setInt("duit", 2);
  EXPECT_EQ(store->getInt("Duit"), 1);
  EXPECT_EQ(store->getInt("duit"), 2);
  // Four entries: the two skin keys plus "Duit" and "duit", which must not share a row.
  EXPECT_EQ(store->all().size(), 4u);
}

TEST_F(StoreTest, a_write_replaces_value_and_type) {
  auto store = openStore();
  store->setInt("k", 5);
  store->setInt("k", -7);
  EXPECT_EQ(store->getInt("k"), -7);
  store->setString("k", "Mantap");
  EXPECT_EQ(store->getInt("k"), 0);
  EXPECT_EQ(store->getString("k"), "Mantap");
  store->setInt("k", 9);
  EXPECT_EQ(store->getInt("k"), 9);
  // The earlier text must not linger beside the new integer: a key holds one value of one type.
  EXPECT_EQ(store->getString("k"), std::nullopt);
  ASSERT_EQ(store->all().size(), 1u);
  EXPECT_EQ(store->all()[0].kind, SettingsStore::Kind::Integer);
}

TEST_F(StoreTest, holds_the_whole_32_bit_range_and_odd_strings) {
  auto store = openStore();
  store->setInt("min", INT32_MIN);
  store->setInt("max", INT32_MAX);
  store->setString("empty", "");
  // The explicit length of 4 keeps all the bytes: 'a', a zero, 'b' and 0xff. Built from the
  // literal alone, the string would stop at the zero.
  store->setString("bytes", std::string("a\0b\xff", 4));
  // The key must be handled as data; pasted into a statement, its quote would end the literal and
  // the rest would run as SQL.
  store->setString("quote'; DROP TABLE entries; --", "x");
  store->setInt("", 1);  // even the empty key
  // Closing first means the values below are read back from the file and not from a live
  // connection.
  store.reset();
  store = openStore();
  EXPECT_EQ(store->getInt("min"), INT32_MIN);
  EXPECT_EQ(store->getInt("max"), INT32_MAX);
  EXPECT_EQ(store->getString("empty"), "");
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("bytes"), std::string("a\0b\xff", 4));
  EXPECT_TRUE(store->hasKey("quote'; DROP TABLE entries; --"));
  EXPECT_EQ(store->getInt(""), 1);
}

TEST_F(StoreTest, values_persist_across_reopen) {
  {
    auto store = openStore();
    store->setInt("duit", 1200);
    store->setInt("score", 77);
    store->setString("BeliKarakter1", "Mantap");
  }
  auto store = openStore();
  EXPECT_EQ(store->getInt("duit"), 1200);
  EXPECT_EQ(store->getInt("score"), 77);
  EXPECT_TRUE(store->hasKey("BeliKarakter1"));
  // Closing checkpointed the log into the database and removed it.
  store.reset();
  EXPECT_FALSE(fs::exists(path_ + "-wal"));
}

TEST_F(StoreTest, all_lists_every_entry_sorted_bytewise) {
  auto store = openStore();
  store->setInt("b", 2);
  store->setString("B", "Mantap");
  store->setInt("a", 1);
  store->setInt("a10", 10);
  store->setInt("a2", 3);
  auto entries = store->all();
  std::vector<std::string> keys;
  for (auto& e : entries) keys.push_back(e.key);
  // Byte order, not alphabetical or numeric: 'B' (0x42) sorts before 'a' (0x61), and "a10" before
  // "a2" because '1' is less than '2'.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "a10", "a2", "b"}));
  // The field that does not fit the kind keeps a neutral value: 0 for a text entry, an empty
  // string for an integer one. Entry equality compares against these as well.
  EXPECT_EQ(entries[0], (SettingsStore::Entry{"B", SettingsStore::Kind::Text, 0, "Mantap"}));
  EXPECT_EQ(entries[4], (SettingsStore::Entry{"b", SettingsStore::Kind::Integer, 2, ""}));
}

TEST_F(StoreTest, two_stores_at_different_paths_are_independent) {
  auto a = openStore();
  auto b = SettingsStore::open((folder_ / "other.db").string());
  a->setInt("duit", 1);
  b->setInt("duit", 2);
  EXPECT_EQ(a->getInt("duit"), 1);
  EXPECT_EQ(b->getInt("duit"), 2);
}

TEST_F(StoreTest, the_background_checkpoint_moves_writes_into_the_database) {
  SettingsStore::Options options;
  options.checkpointInterval = std::chrono::milliseconds(0);
  auto store = SettingsStore::open(path_, options);
  ASSERT_NE(store, nullptr);
  // The store stays open from here to the end of the test, so any growth of the file comes from
  // the background checkpoint and not from the one made on closing.
  for (int i = 0; i < 200; ++i) store->setInt(hantu::test::numbered("k", i), i);
  // The database file grows once the checkpointer has copied pages into it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls because the checkpoint runs on its own schedule. The loop ends as soon as the file has
  // grown, and the deadline turns a checkpoint that never comes into a failed check instead of a
  // hang.
  while (fs::file_size(path_) <= 4096 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(fs::file_size(path_), 4096u);
  // Reads everything back to show that moving pages out of the log lost no value.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(store->getInt(hantu::test::numbered("k", i)), i);
}

// The child writes keys and reports each one on the pipe after the write returns; the parent kills
// it with SIGKILL mid-stream and checks that every acknowledged write is in the file.
TEST_F(StoreTest, every_acknowledged_write_survives_sigkill) {
  const int acknowledgedBeforeKill = 300;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The parent has no store open at this point: an SQLite connection must not be carried across a
  // fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Log::setEchoToStderr(false);
    auto store = SettingsStore::open(path_);
    // _exit skips the exit handlers and stream flushing the child inherited from the test runner.
    // The distinct codes show up in the parent's failure message.
    if (!store) _exit(3);
    for (int i = 0;; ++i) {
      if (i % 2 == 0)
        store->setInt(hantu::test::numbered("k", i), i * 7);
      else
        store->setString(hantu::test::numbered("k", i), hantu::test::numbered("Mantap", i));
      store->setInt("duit", i);  // the same key over and over
      int32_t ack = i;
      // Sent only after both writes have returned, so receiving i proves that key i and "duit"
      // were already accepted by the store.
      if (write(fds[1], &ack, sizeof ack) != sizeof ack) _exit(4);
    }
  }
  // With its own copy of the write end closed, the parent's read returns 0 if the child dies
  // early. Otherwise it would wait forever.
  close(fds[1]);
  // Starting at -1 makes last + 1 the number of acknowledgements: after number 299 arrives it is
  // 300 and the loop stops.
  int32_t last = -1, ack = 0;
  while (last + 1 < acknowledgedBeforeKill && read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Closed only once the child is dead. Closed earlier, the child's next write could end it with
  // SIGPIPE and the signal check below would fail.
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << status;
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_EQ(last + 1, acknowledgedBeforeKill);

  // The child has been reaped, so its file locks are gone and this open has to recover whatever
  // the log holds.
  auto store = openStore();
  for (int i = 0; i <= last; ++i) {
    std::string key = hantu::test::numbered("k", i);
    // Mirrors the child's pattern: even numbers hold integers, such as 28 for i = 4, and odd ones
    // hold text.
    if (i % 2 == 0)
      EXPECT_EQ(store->getInt(key), i * 7) << key;
    else
      EXPECT_EQ(store->getString(key), hantu::test::numbered("Mantap", i)) << key;
  }
  // The child may have finished a write or two after its last acknowledgement, never fewer.
  EXPECT_GE(store->getInt("duit"), last);
}

TEST_F(StoreTest, sigkill_right_after_one_write_loses_nothing_repeatedly) {
  // All rounds share one file, and each round's value differs, so a value left over from the round
  // before cannot pass for the new one.
  for (int round = 0; round < 20; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::setEchoToStderr(false);
      auto store = SettingsStore::open(path_);
      if (!store) _exit(3);
      store->setInt("round", round);
      char ok = 1;
      if (write(fds[1], &ok, 1) != 1) _exit(4);
      // Holds the store open until the kill. Leaving normally could close it and checkpoint the
      // log, which would hide a lost write.
      pause();
      _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    // Blocks until the child reports its write, or returns 0 if the child exits without reporting.
    ssize_t got = read(fds[0], &ok, 1);
    kill(child, SIGKILL);  // before any assertion, so a failure leaves no child behind
    waitpid(child, nullptr, 0);
    close(fds[0]);
    ASSERT_EQ(got, 1) << "the child did not write";
    // Goes out of scope at the end of the round, so this connection is closed before the next
    // fork.
    auto store = openStore();
    ASSERT_EQ(store->getInt("round"), round);
  }
}

// A first start killed at any moment of the store's creation leaves either no store or a good
// one: the next start never calls it damaged. The kill lands at a later moment each round,
// from the instant the file appears to well after the store is made.
TEST_F(StoreTest, a_kill_during_the_first_creation_never_leaves_a_damaged_store) {
  for (int round = 0; round < 60; ++round) {
    std::error_code ec;
    // Clears the database and its possible side files, so each round is a true first start. The
    // error code absorbs the ones that do not exist.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_ + suffix, ec);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::setEchoToStderr(false);
      auto store = SettingsStore::open(path_);
      if (store) store->setInt("mulai", 1);
      // Reached even when the open failed, so the child always waits for the parent's signal.
      pause();
      _exit(0);
    }
    // Bounds the wait below: if the file never appears, the round goes on after five seconds and
    // the checks decide.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(path_, ec) && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    // Round 0 kills almost at once and round 59 waits at least 59 * 50 = 2950 microseconds, so the
    // kills sweep across the creation steps.
    std::this_thread::sleep_for(std::chrono::microseconds(round * 50));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Echo is off only around the open and back on before the assertions, so a failed one cannot
    // leave it off for later tests.
    Log::setEchoToStderr(false);
    auto store = SettingsStore::open(path_);
    Log::setEchoToStderr(true);
    ASSERT_NE(store, nullptr) << "round " << round;
    // A non-null store is not enough, since open also returns one after moving a damaged file
    // aside.
    ASSERT_TRUE(damagedFiles().empty()) << "round " << round << ": a half-made store was called damaged";
    // The recovered store must also accept writes, not merely open.
    store->setInt("lagi", round);
    EXPECT_EQ(store->getInt("lagi"), round);
  }
}

TEST_F(StoreTest, a_garbage_file_is_reported_moved_aside_intact_and_replaced_by_a_fresh_store) {
  std::string garbage;
  // A fixed pattern, so the bytes moved aside can be compared exactly. It starts 7, 138, 13, and
  // since 131 is odd, every byte value turns up within 256 steps.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  writeFile(garbage);
  // Must exist before the open, which is when the warning is logged.
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.count(LogKind::Warning), 1);
  const std::string& line = log.lines()[0].text;
  EXPECT_NE(line.find(path_), std::string::npos) << line;
  EXPECT_NE(line.find("damaged"), std::string::npos) << line;
  // The whole report has to stay on one log line.
  EXPECT_EQ(line.find('\n'), std::string::npos);

  auto aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(line.find(aside[0].string()), std::string::npos) << "the line names where it went: " << line;
  // Moving aside must not alter a single byte, so the user's old data can still be examined.
  EXPECT_TRUE(sameBytes(aside[0], garbage));

  EXPECT_TRUE(store->all().empty());
  store->setInt("duit", 5);
  // The second open must find the replacement sound: the value is kept and the count of damaged
  // files stays at one.
  store.reset();
  store = openStore();
  EXPECT_EQ(store->getInt("duit"), 5);
  EXPECT_EQ(damagedFiles().size(), 1u);
}

TEST_F(StoreTest, a_text_file_is_damage_too) {
  // These 18 bytes are fewer than the 100 of an SQLite header.
  writeFile("duit=150\nscore=20\n");
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  ASSERT_EQ(damagedFiles().size(), 1u);
  EXPECT_TRUE(sameBytes(damagedFiles()[0], "duit=150\nscore=20\n"));
}

// Makes an SQLite database at `path` by running `sql`.
void makeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT macros only return from this helper, so after a failure the calling test still carries
  // on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(StoreTest, a_database_with_another_schema_is_moved_aside) {
  // A perfectly valid SQLite file, so it is rejected for what it contains and not for being
  // unreadable.
  makeDatabase(path_, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
  // Taken before the open, since by then the path holds a new store.
  std::string original = readFile(path_);
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("not a Hantu progress store")) << log.lines()[0].text;
  ASSERT_EQ(damagedFiles().size(), 1u);
  EXPECT_TRUE(sameBytes(damagedFiles()[0], original));
  EXPECT_TRUE(store->all().empty());
}

TEST_F(StoreTest, our_application_id_with_the_wrong_columns_is_moved_aside) {
  // The id and version are set here, unlike in the test before, and the logged reason changes to
  // the schema. What gives this file away is its table, with a single value column.
  makeDatabase(path_,
               "CREATE TABLE entries(key TEXT PRIMARY KEY, value BLOB);"
               "PRAGMA application_id = 1212239444; PRAGMA user_version = 1;");
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("unexpected schema")) << log.lines()[0].text;
  EXPECT_EQ(damagedFiles().size(), 1u);
}

TEST_F(StoreTest, a_stale_log_beside_a_damaged_file_goes_aside_with_it) {
  writeFile("not a database at all, just some words of text that fill a header");
  { std::ofstream(path_ + "-wal", std::ios::binary) << "old log"; }
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  bool foundFile = false, foundLog = false;
  // Sorts the moved files by suffix: "-wal" is the old log, "-shm" is ignored, and anything else
  // is the database itself.
  for (auto& p : damagedFiles()) {
    if (p.string().ends_with("-wal"))
      foundLog = readFile(p) == "old log";
    else if (!p.string().ends_with("-shm"))
      foundFile = true;
  }
  EXPECT_TRUE(foundFile);
  EXPECT_TRUE(foundLog) << "the log went aside with its file, untouched";
  // The new store may have a log of its own at this path, so only the old content is ruled out.
  // Left in place, the old log would sit beside a database it does not belong to.
  EXPECT_FALSE(fs::exists(path_ + "-wal") && readFile(path_ + "-wal") == "old log");
  store->setInt("duit", 2);
  EXPECT_EQ(store->getInt("duit"), 2);
}

TEST_F(StoreTest, a_second_damage_gets_its_own_name) {
  writeFile("garbage one garbage one garbage one garbage one garbage one garbage one");
  // Opening moves the first garbage aside and puts a fresh store in its place. The reset closes
  // that store before the next line overwrites its file.
  SettingsStore::open(path_).reset();
  writeFile("garbage two garbage two garbage two garbage two garbage two garbage two");
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(damagedFiles().size(), 2u);  // within the same second: a "-2" name, nothing overwritten
}

TEST_F(StoreTest, a_truncated_store_is_moved_aside) {
  {
    auto store = openStore();
    // 2000 values of 100 bytes make about 200,000 bytes, so half the file still spans many pages.
    for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(100, 'x'));
  }
  std::string bytes = readFile(path_);
  ASSERT_GT(bytes.size(), 100000u);
  // Keeps the start of the file, header included, so the loss does not show in the first bytes.
  std::string cut = bytes.substr(0, bytes.size() / 2);
  writeFile(cut);
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  // Guards the message against an empty list, which is just the case when no warning came.
  EXPECT_EQ(log.count(LogKind::Warning), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
  ASSERT_EQ(damagedFiles().size(), 1u);
  EXPECT_TRUE(sameBytes(damagedFiles()[0], cut));
  EXPECT_TRUE(store->all().empty());
}

TEST_F(StoreTest, an_empty_file_is_a_fresh_store_not_damage) {
  // SQLite itself treats a file of zero length as a new database, so there is nothing to rescue
  // and nothing to warn about.
  writeFile("");
  LogCapture log;
  auto store = openStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(log.count(LogKind::Warning), 0);
  EXPECT_TRUE(damagedFiles().empty());
  store->setInt("duit", 1);
  EXPECT_EQ(store->getInt("duit"), 1);
}

TEST_F(StoreTest, a_missing_folder_is_reported_and_gives_no_store) {
  LogCapture log;
  // Neither "no" nor "such" exists, and open does not create parent folders. The caller gets null
  // and must check for it.
  auto store = SettingsStore::open((folder_ / "no" / "such" / "progress.db").string());
  EXPECT_EQ(store, nullptr);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("no/such/progress.db"));
}

TEST(SettingsStoreDamagedName, stamps_the_local_time) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so this is 2 January 2025, 03:04:05.
  t.tm_year = 2025 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  // A negative value lets mktime work out whether daylight saving applies, so the hour is not
  // shifted in any time zone.
  t.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
  // The name is only computed, so the folder need not exist. Every field is padded with zeros,
  // which makes names sort by time.
  EXPECT_EQ(SettingsStore::damagedName("/nowhere/progress.db", when), "/nowhere/progress.db.damaged-20250102-030405");
}

TEST(SettingsStoreInMemory, offers_the_same_operations) {
  auto store = SettingsStore::openInMemory();
  ASSERT_NE(store, nullptr);
  store->setInt("duit", 3);
  store->setString("x", "y");
  EXPECT_EQ(store->getInt("duit"), 3);
  EXPECT_TRUE(store->hasKey("x"));
  EXPECT_EQ(store->all().size(), 2u);
}

}  // namespace
