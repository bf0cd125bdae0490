/*
 * Checks how files are saved, recovered, removed and converted, using one path in a temporary
 * folder and its neighbour with the ending .old. A save writes a temporary file, moves the present
 * file to .old and then puts the new one in place, so an earlier copy survives a write that breaks
 * off. Reads turn to that copy when the main file is missing or cannot be decoded, and give null
 * when neither is usable. Failures show up as return values and log entries, which the tests
 * capture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileIoUtility.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace {
using Morvu::FileIoUtility;
using TestSupport::TempFolder;

struct Record {
    int coins = 0;
    std::string name;
};
// The JSON library finds this pair by the namespace of Record, so both have to stay beside the
// type.
void to_json(nlohmann::ordered_json& j, const Record& r) { j = {{"coins", r.coins}, {"name", r.name}}; }
// A missing key or a value of the wrong type throws here; that is how data of another shape is
// told apart from a Record.
void from_json(const nlohmann::ordered_json& j, Record& r) {
    j.at("coins").get_to(r.coins);
    j.at("name").get_to(r.name);
}

class FileIoUtilityTest : public ::testing::Test {
protected:
    // Many tests cause errors on purpose, so the echo is off while they run and is turned on again
    // afterwards.
    void SetUp() override { Engine::Log::SetEcho(false); }
    void TearDown() override { Engine::Log::SetEcho(true); }
    std::string Read(const std::string& path) { return TempFolder::ReadText(path); }

    // The order of these three members matters: they are initialised from top to bottom, and each
    // path is built from the one before.
    TempFolder m_dir;
    std::string P = m_dir.File("save.dat");
    std::string Old = P + ".old";
};

// One earlier copy is kept. The first save has nothing to move; the third pushes out "one", and
// "two" takes its place.
TEST_F(FileIoUtilityTest, EachWriteMovesThePreviousFileToOld) {
    ASSERT_TRUE(FileIoUtility::SaveFile(P, "one"));
    EXPECT_FALSE(TempFolder::Exists(Old));
    ASSERT_TRUE(FileIoUtility::SaveFile(P, "two"));
    EXPECT_EQ(Read(Old), "one");
    ASSERT_TRUE(FileIoUtility::SaveFile(P, "three"));
    EXPECT_EQ(Read(Old), "two");
    EXPECT_EQ(Read(P), "three");
}

TEST_F(FileIoUtilityTest, AWriteWithoutMoveReplacesTheFileAndLeavesOldAlone) {
    FileIoUtility::SaveFile(P, "one");
    FileIoUtility::SaveFile(P, "two");
    // With false the present file is overwritten and not rotated, so "two" is lost and .old still
    // holds "one".
    ASSERT_TRUE(FileIoUtility::SaveFile(P, "three", false));
    EXPECT_EQ(Read(P), "three");
    EXPECT_EQ(Read(Old), "one");
}

// The old copy is moved back, not duplicated: afterwards the main file exists and .old does not.
// The recovery is logged as an error although the read succeeds.
TEST_F(FileIoUtilityTest, AMissingFileIsRestoredFromItsOldCopy) {
    TempFolder::WriteText(Old, "previous");
    Engine::LogCapture log;
    EXPECT_EQ(FileIoUtility::ReadFileAsString(P), "previous");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "found old file " + Old));
    EXPECT_TRUE(TempFolder::Exists(P));
    EXPECT_FALSE(TempFolder::Exists(Old));
}

TEST_F(FileIoUtilityTest, WithoutFallBackAMissingFileIsNullAndOldStays) {
    TempFolder::WriteText(Old, "previous");
    // The second argument turns the recovery off, and the read then changes nothing on disk.
    EXPECT_EQ(FileIoUtility::ReadFileAsString(P, false), std::nullopt);
    EXPECT_TRUE(TempFolder::Exists(Old));
    EXPECT_FALSE(TempFolder::Exists(P));
}

TEST_F(FileIoUtilityTest, APresentFileIsReadAndOldIsLeftAlone) {
    TempFolder::WriteText(P, "current");
    TempFolder::WriteText(Old, "previous");
    EXPECT_EQ(FileIoUtility::ReadFileAsString(P), "current");
    EXPECT_EQ(Read(Old), "previous");
}

// A file that was never written is a normal case, so it gives null without a message.
TEST_F(FileIoUtilityTest, NeitherFileGivesNullWithoutALog) {
    Engine::LogCapture log;
    EXPECT_EQ(FileIoUtility::ReadFileAsByte(P), std::nullopt);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(FileIoUtilityTest, AFailedWriteLogsReturnsFalseAndKeepsTheFile) {
    FileIoUtility::SaveFile(P, "safe");
    // A directory of that name stops the save at its first step, before the rotation. So the
    // present file is untouched and no .old appears.
    std::filesystem::create_directory(P + ".tmp");  // the temporary file cannot be created
    Engine::LogCapture log;
    EXPECT_FALSE(FileIoUtility::SaveFile(P, "lost"));
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(Read(P), "safe");
    EXPECT_FALSE(TempFolder::Exists(Old));
    // A missing parent folder is not created; the save just reports failure.
    EXPECT_FALSE(FileIoUtility::SaveFile(m_dir.File("no/such/folder/file"), "x"));
}

TEST_F(FileIoUtilityTest, AWriteCutOffAfterTheRotationIsRecoveredFromOld) {
    // What a crash between the rotation and the rename leaves behind: the old copy and a stray temporary file.
    TempFolder::WriteText(Old, "progress");
    TempFolder::WriteText(P + ".tmp", "half");
    // The stray temporary file is not taken for data: the read returns the old copy, not "half".
    EXPECT_EQ(FileIoUtility::ReadFileAsString(P), "progress");
}

TEST_F(FileIoUtilityTest, RemoveFileDeletesBothCopies) {
    FileIoUtility::SaveFile(P, "one");
    FileIoUtility::SaveFile(P, "two");
    EXPECT_TRUE(FileIoUtility::RemoveFile(P));
    EXPECT_FALSE(TempFolder::Exists(P));
    EXPECT_FALSE(TempFolder::Exists(Old));
}

// With no main file there is nothing to remove, and this counts as success. The old copy stays, so
// a later read with recovery can still bring it back.
TEST_F(FileIoUtilityTest, RemovingAMissingFileSucceedsAndKeepsAnOrphanedOld) {
    TempFolder::WriteText(Old, "previous");
    EXPECT_TRUE(FileIoUtility::RemoveFile(P));
    EXPECT_TRUE(TempFolder::Exists(Old));
}

TEST_F(FileIoUtilityTest, EncodeStringIsStandardBase64OfUtf8) {
    EXPECT_EQ(FileIoUtility::EncodeString("foobar"), "Zm9vYmFy");
    // Two bytes fill three Base64 characters, and one "=" pads them to four.
    EXPECT_EQ(FileIoUtility::EncodeString("\xC3\xA9"), "w6k=");  // é
    for (std::string text : {"", "a", "{\"coins\":5}", "\xE4\xB8\xAD\xE6\x96\x87 und \xC3\xBC", "\xF0\x9F\x8E\x88"})
        EXPECT_EQ(FileIoUtility::DecodeString(FileIoUtility::EncodeString(text)), text);
}

TEST_F(FileIoUtilityTest, DecodingTextThatIsNotBase64GivesEmptyWithAnError) {
    Engine::LogCapture log;
    // Bad input does not throw; it gives an empty result and a logged error.
    EXPECT_EQ(FileIoUtility::DecodeString("not base64!"), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not a Base64 text"));
}

TEST_F(FileIoUtilityTest, TextEncodingsRoundTrip) {
    const std::string text = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8E\x88";  // A é 中 🎈
    ASSERT_TRUE(FileIoUtility::SaveFile(P, text, Morvu::TextEncoding::Unicode));
    // Unicode means UTF-16 with the low byte first and no mark at the start. The balloon, U+1F388,
    // needs the pair D83C DF88, stored as 3C D8 88 DF. The length of 10 is given because the text
    // contains zero bytes, which would otherwise end it early.
    EXPECT_EQ(Read(P), std::string("A\0\xE9\0\x2D\x4E\x3C\xD8\x88\xDF", 10));
    EXPECT_EQ(FileIoUtility::ReadFileAsString(P, Morvu::TextEncoding::Unicode), text);
    ASSERT_TRUE(FileIoUtility::SaveFile(P, text, Morvu::TextEncoding::ASCII));
    // A character outside ASCII becomes one question mark, even the balloon with its two UTF-16
    // units. The rotation keeps the earlier bytes as they were.
    EXPECT_EQ(Read(P), "A???");
    EXPECT_EQ(Read(Old), std::string("A\0\xE9\0\x2D\x4E\x3C\xD8\x88\xDF", 10));
}

TEST_F(FileIoUtilityTest, RecordsRoundTripThroughTheBinaryForm) {
    ASSERT_TRUE(FileIoUtility::SaveObject(P, Record{12, "Ada"}));
    auto back = FileIoUtility::ReadFile<Record>(P);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->coins, 12);
    EXPECT_EQ(back->name, "Ada");
    // The same file can also be read as plain JSON without naming the type.
    EXPECT_EQ(FileIoUtility::LoadFromPath(P), nlohmann::ordered_json({{"coins", 12}, {"name", "Ada"}}));
}

TEST_F(FileIoUtilityTest, AnUndecodableRecordIsLoggedAndGivesNullOrTheOldCopy) {
    TempFolder::WriteText(P, "\xFF\xFF garbage");
    Engine::LogCapture log;
    // There is no old copy yet, so the undecodable file gives null.
    EXPECT_EQ(FileIoUtility::ReadFile<Record>(P), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment("Cannot read " + P));
    EXPECT_EQ(FileIoUtility::LoadFromPath(P), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment("deserialize fail"));

    FileIoUtility::RemoveFile(P);
    // The good record is saved first and then moved to .old by the broken save, so the typed read
    // finds the 3 there.
    FileIoUtility::SaveObject(P, Record{3, "old"});
    FileIoUtility::SaveFile(P, "\xFF");
    auto back = FileIoUtility::ReadFile<Record>(P);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->coins, 3);
}

TEST_F(FileIoUtilityTest, ARecordOfAnotherShapeIsNull) {
    FileIoUtility::SaveObject(P, nlohmann::ordered_json{{"coins", "many"}});
    Engine::LogCapture log;
    EXPECT_EQ(FileIoUtility::ReadFile<Record>(P), std::nullopt);
    EXPECT_TRUE(log.ContainsFragment("deserialize fail " + P));
    // This save moves the record with the text "many" to .old, so now neither copy can become a
    // Record and the result is still null.
    FileIoUtility::SaveObject(P, nullptr);
    EXPECT_EQ(FileIoUtility::ReadFile<Record>(P), std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "deserialize fail"));
}

TEST_F(FileIoUtilityTest, JsonThatDoesNotParseFallsBackToOldBeforeGivingNull) {
    FileIoUtility::SaveFile(P, R"({"v":1})");
    FileIoUtility::SaveFile(P, R"({"v":)");
    Engine::LogCapture log;
    // The main file is there but cut short, so the value comes from the old copy and the log names
    // it.
    EXPECT_EQ(FileIoUtility::ReadJsonFile(P), nlohmann::ordered_json({{"v", 1}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Using the previous copy " + Old));
    TempFolder::WriteText(Old, "also broken");
    EXPECT_EQ(FileIoUtility::ReadJsonFile(P), std::nullopt);
    // Falling back on unreadable content leaves the broken main file as it is, unlike the case of
    // a missing file, where the old copy is moved into its place.
    EXPECT_EQ(Read(P), R"({"v":)");
}

}  // namespace
