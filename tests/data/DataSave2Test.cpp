/*
 * Exercises the key-value store from memory to disk and back. An entry has one slot per kind of
 * value (i, f, s and l), and the type passed to SetValue or GetValue picks the slot. Save writes
 * only while m_isDirty is set and clears it on success, while Load can fall back to the ".old"
 * copy and keeps unreadable text in ".unreadable". The last tests go through GameResourceHelper,
 * which seeds a new player's store from the default resource and leaves an existing one alone.
 */
#include <gtest/gtest.h>

#include "data/DataSave2.h"
#include "data/GameResourceHelper.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Testing::DataTest;
using Engine::LogCapture;
using Engine::LogLevel;

class DataSave2Test : public DataTest {};

TEST_F(DataSave2Test, WritesTypedEntriesInFirstWriteOrder) {
    auto store = DataSave2::Create("store.dat");
    store->SetValue("count", 7);
    store->SetValue("on", true);
    store->SetValue("speed", 1.5f);
    store->SetValue("name", std::string("Ann"));
    store->SetValue("date", int64_t{-8585000000000000000});
    // Writing "count" again replaces its value but not its place, so the entry stays first in the
    // file with 8.
    store->SetValue("count", 8);
    ASSERT_TRUE(store->Save());
    // The whole text is compared, so entry order, the form "0.0" and the lack of spaces are part
    // of the format. An entry is written with all four slots, the unused ones zero or empty, and
    // true becomes 1 in slot i.
    EXPECT_EQ(ReadFile(DataFile("store.dat")),
              R"({"m_data":[{"key":"count","i":8,"f":0.0,"s":"","l":0},)"
              R"({"key":"on","i":1,"f":0.0,"s":"","l":0},)"
              R"({"key":"speed","i":0,"f":1.5,"s":"","l":0},)"
              R"({"key":"name","i":0,"f":0.0,"s":"Ann","l":0},)"
              R"({"key":"date","i":0,"f":0.0,"s":"","l":-8585000000000000000}],"m_version":0})");
}

TEST_F(DataSave2Test, ReadsEachTypeFromItsOwnSlot) {
    // Entries may leave slots out, and an absent slot reads as zero. That is why asking "two" for
    // a float gives 0.0 further down although the default is 5.0: a default is for a missing key,
    // not a missing slot.
    WriteFile(DataFile("store.dat"),
              R"({"m_data":[{"key":"two","i":2},{"key":"minus","i":-1},{"key":"mixed","i":4,"f":0.25,"s":"x","l":9}],"m_version":3})");
    auto store = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->GetValue("two", false));
    // A bool is read from slot i and -1 counts as false while 2 counts as true, so a plain test
    // for nonzero would not do.
    EXPECT_FALSE(store->GetValue("minus", true));
    EXPECT_EQ(store->GetValue("mixed", 0), 4);
    EXPECT_EQ(store->GetValue("mixed", 0.0f), 0.25f);
    EXPECT_EQ(store->GetValue("mixed", std::string("d")), "x");
    EXPECT_EQ(store->GetValue("mixed", int64_t{0}), 9);
    EXPECT_EQ(store->GetValue("two", 5.0f), 0.0f) << "another slot's content, not the default";
    EXPECT_EQ(store->GetValue("missing", 42), 42);
    EXPECT_EQ(store->GetValue("mixed", 'c'), 'c') << "an unsupported type gives the default";
    EXPECT_EQ(store->m_version, 3);
}

TEST_F(DataSave2Test, SavesOnlyAfterAWrite) {
    auto store = DataSave2::Create("store.dat");
    store->SetValue("a", 1);
    ASSERT_TRUE(store->Save());
    // Both copies are deleted so that a file found afterwards can only come from a later Save.
    std::filesystem::remove(DataFile("store.dat"));
    std::filesystem::remove(DataFile("store.dat.old"));

    store->Save();
    EXPECT_FALSE(Exists(DataFile("store.dat"))) << "no write since the last save";

    store->SetValue("a", 1);
    EXPECT_TRUE(store->m_isDirty);
    store->Save();
    EXPECT_TRUE(Exists(DataFile("store.dat"))) << "an unchanged value still counts as a write";
}

TEST_F(DataSave2Test, LaterDuplicateKeyWinsAndIsWrittenOnce) {
    // The null between the entries is skipped without failing the load. Key "k" ends with the
    // later value 2 but keeps the position of its first entry, ahead of "other".
    WriteFile(DataFile("store.dat"),
              R"({"m_data":[{"key":"k","i":1},{"key":"other","i":5},null,{"key":"k","i":2}],"m_version":0})");
    auto store = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetValue("k", 0), 2);
    EXPECT_TRUE(store->m_isDirty) << "a loaded store is rewritten by its first save";
    store->Save();
    EXPECT_EQ(ReadFile(DataFile("store.dat")),
              R"({"m_data":[{"key":"k","i":2,"f":0.0,"s":"","l":0},{"key":"other","i":5,"f":0.0,"s":"","l":0}],"m_version":0})");
}

TEST_F(DataSave2Test, NullStringReadsBackEmpty) {
    auto store = DataSave2::Create("store.dat");
    // The cast makes the argument a null C string. It is stored as an entry with empty text, so
    // the key exists and reading it gives "" instead of the default.
    store->SetValue("text", static_cast<const char*>(nullptr));
    store->Save();
    auto loaded = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->HasKey("text"));
    EXPECT_EQ(loaded->GetValue("text", std::string("default")), "");
}

TEST_F(DataSave2Test, MissingFileGivesNullOrANewStore) {
    // The second argument decides what a missing file means: false gives null, true gives an empty
    // store already bound to its path.
    EXPECT_FALSE(DataSave2::Load("none.dat", false));
    auto created = DataSave2::Load("none.dat", true);
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->m_dictionary.empty());
    EXPECT_EQ(created->m_saveFilePath, DataFile("none.dat"));
    // An absolute path is returned as it is; a relative name such as "none.dat" is placed in the
    // data folder.
    EXPECT_EQ(DataSave2::GetSavedPath("/abs/file.dat"), "/abs/file.dat");
}

TEST_F(DataSave2Test, TruncatedFileFallsBackToItsOldCopy) {
    WriteFile(DataFile("store.dat"), R"({"m_data":[{"key":"a","i")");
    WriteFile(DataFile("store.dat.old"), R"({"m_data":[{"key":"a","i":11}],"m_version":0})");
    LogCapture log;
    auto store = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetValue("a", 0), 11);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(ReadFile(DataFile("store.dat.unreadable")), R"({"m_data":[{"key":"a","i")");
}

TEST_F(DataSave2Test, UnreadableOnlyCopyIsKeptThroughLaterSaves) {
    // The JSON is well formed but slot i holds text, so the failure comes from the entry's type,
    // and there is no ".old" copy to turn to. Unlike a missing file, this gives an empty store
    // even though creation was not asked for.
    const std::string bad = R"({"m_data":[{"key":"a","i":"not a number"}],"m_version":0})";
    WriteFile(DataFile("store.dat"), bad);
    LogCapture log;
    auto store = DataSave2::Load("store.dat", false);
    ASSERT_TRUE(store) << "the store exists, empty, once text was read";
    EXPECT_TRUE(store->m_dictionary.empty());
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    // The message names the exact member, m_data[0].i, and where the text was kept, so the
    // player's data can be found from the log alone.
    EXPECT_EQ(log.Messages(LogLevel::Error)[0],
              "Cannot read " + DataFile("store.dat") + ": m_data[0].i: expected a number; its text is kept in " +
                  DataFile("store.dat.unreadable"));
    // Every round marks the store dirty and so really writes. The kept text must outlast several
    // writes, not just the first.
    for (int save = 0; save < 3; ++save) {
        store->SetValue("b", save);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadFile(DataFile("store.dat.unreadable")), bad);
}

TEST_F(DataSave2Test, FailedWriteStaysDirtyAndIsRetried) {
    const std::string folder = (m_root / "blocked").string();
    // A plain file takes the folder's name, so the folder cannot be created and the write has to
    // fail.
    WriteFile(folder, "a file where the folder should be");
    auto store = DataSave2::Create(folder + "/store.dat");
    store->SetValue("a", 1);
    LogCapture log;
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->m_isDirty);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save " + folder + "/store.dat; it is written again at the next save"));

    // With the obstacle gone, Save creates the folder itself. The store is still dirty from the
    // failed attempt, so no new SetValue is needed.
    std::filesystem::remove(folder);
    EXPECT_TRUE(store->Save()) << "retried without a new write";
    EXPECT_FALSE(store->m_isDirty);
    auto loaded = DataSave2::Load(folder + "/store.dat", false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetValue("a", 0), 1);
}

TEST_F(DataSave2Test, NewPlayerStartsWithTheDefaultEntries) {
    UseResources({{"DefaultDataSave", R"({"m_data":[{"key":"SfxOn","i":0}],"m_version":4})"}});
    DataSave2& store = GameResourceHelper::GetPlayerDataSave();
    // Both calls must return the same object; otherwise two stores would write over each other's
    // file.
    EXPECT_EQ(&store, &GameResourceHelper::GetPlayerDataSave());
    EXPECT_FALSE(store.GetValue("SfxOn", true));
    EXPECT_EQ(store.m_version, 4);
    // The seeded file is on disk as soon as the store has been fetched, without a Save by the
    // caller.
    EXPECT_TRUE(Exists(DataFile("DataSave.dat")));
}

TEST_F(DataSave2Test, EmptyDefaultStoreGivesSoundAndMusicOn) {
    UseResources({{"DefaultDataSave", R"({"m_data":[],"m_version":0})"}});
    DataSave2& store = GameResourceHelper::GetPlayerDataSave();
    // The seed holds no entries, so the 1 for sound and music below comes from the defaults the
    // caller passes.
    EXPECT_TRUE(store.m_dictionary.empty());
    EXPECT_EQ(store.GetValue("SfxOn", 1), 1);
    EXPECT_EQ(store.GetValue("MusicOn", 1), 1);
}

TEST_F(DataSave2Test, ExistingPlayerFileIsNotReseeded) {
    // Only the ".old" copy exists, and it is enough to count as an existing player. A reseeded
    // store would have SfxOn, which the shipped defaults contain.
    WriteFile(DataFile("DataSave.dat.old"), R"({"m_data":[{"key":"MusicOn","i":0}],"m_version":0})");
    DataSave2& store = GameResourceHelper::GetPlayerDataSave();
    EXPECT_EQ(store.GetValue("MusicOn", 1), 0);
    EXPECT_FALSE(store.HasKey("SfxOn"));
}

TEST_F(DataSave2Test, ShippedDefaultStoreTurnsSoundOn) {
    // UseResources is not called here, so this reads the real default resource and fails if an
    // edit to it turns sound or music off.
    DataSave2& defaults = GameResourceHelper::GetDefaultSave();
    EXPECT_TRUE(defaults.GetValue("SfxOn", false));
    EXPECT_TRUE(defaults.GetValue("MusicOn", false));
}

}  // namespace
}  // namespace Morvu
