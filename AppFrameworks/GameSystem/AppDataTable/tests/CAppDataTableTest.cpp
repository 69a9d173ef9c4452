/*
 * Exercises CAppDataTable and CAppTableFile on small tables built in memory. BuildTestTable makes
 * the file bytes, Load passes them on as borrowed or handed-over memory, and the results are read
 * through TestRecord, whose layout must match Spec(). The tests cover column matching, lookup,
 * refusal of bad input, reading from loose files and archives, and saving. Error text and pack
 * mode are global state, so tests clear the text before checking a message and switch the mode
 * back after use.
 */
#include "CAppDataTable.h"

#include <gtest/gtest.h>

#include <cstring>

#include "AppTableTestData.h"
#include "CAppPakArchive.h"
#include "CAppTableColumnSpecList.h"
#include "TestFolder.h"

namespace
{
// The record layout the program reads: head, name (32), level (int), speed (float).
struct TestRecord
{
    // Belongs to the record head and has no entry in Spec(), whose first column is the code. The
    // first record gets 1, not 0.
    int32_t iNumber;
    // A code may fill all 12 bytes and then has no terminating NUL, so this is not always a C
    // string.
    char acCode[12];
    char acName[32];
    int32_t iLevel;
    float fSpeed;
};
// 4 + 12 + 32 + 4 + 4 = 56. Padding or a changed field would break the match between this
// structure and the offsets that follow from Spec().
static_assert(sizeof(TestRecord) == 56);

const CAppTableColumnSpecList& Spec()
{
    static const CAppTableColumnSpecList s_kSpec{
        {"코드", eColumnText12}, {"이름", eColumnText32}, {"레벨", eColumnInt}, {"속도", eColumnFloat}};
    return s_kSpec;
}

// Loads from the caller's bytes, or with bOwned from a new[] copy the table takes (and keeps as its records when
// the layouts agree).
bool Load(CAppDataTable& kTable, const std::vector<uint8_t>& kData, bool bOwned = false)
{
    if (!bOwned)
        return kTable.LoadFromMemory(kData.data(), uint32_t(kData.size()), "test.bin", Spec().GetCount(),
                                     Spec().Get(), sizeof(TestRecord));
    // LoadFromBuffer takes over this memory, which is why it comes from new[] and is not deleted
    // here, not even when the load fails.
    uint8_t* pucCopy = new uint8_t[kData.size()];
    std::memcpy(pucCopy, kData.data(), kData.size());
    return kTable.LoadFromBuffer(pucCopy, uint32_t(kData.size()), "test.bin", Spec().GetCount(), Spec().Get(),
                                 sizeof(TestRecord));
}

// The pointer leads into the table's records, so it must not outlive the table. An unknown code
// gives null, which callers check before reading fields.
const TestRecord* Record(const CAppDataTable& kTable, const char* pcCode)
{
    return reinterpret_cast<const TestRecord*>(kTable.FindRecord(pcCode));
}

struct LayoutCase
{
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* m_pcLabel;
    std::vector<TestColumn> m_kColumns;
    std::vector<std::string> m_kSwordValues; // values of columns 1.. for code "sword"
};

class CAppDataTableLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

// The layouts all describe the same sword, so one set of expectations serves them all. Each runs
// with borrowed and with handed-over bytes, because only the latter can be kept as the records
// themselves.
TEST_P(CAppDataTableLayoutTest, EveryExpectedColumnLandsInItsPlace)
{
    const LayoutCase& kCase = GetParam();
    for (const bool bOwned : {false, true})
    {
        SCOPED_TRACE(bOwned ? "owned bytes" : "caller's bytes");
        CAppDataTable kTable;
        ASSERT_TRUE(Load(kTable, BuildTestTable(kCase.m_kColumns, {{"sword", kCase.m_kSwordValues}}), bOwned));
        const TestRecord* pkRecord = Record(kTable, "sword");
        ASSERT_NE(pkRecord, nullptr);
        EXPECT_EQ(pkRecord, reinterpret_cast<const TestRecord*>(kTable.GetRecord(0)));
        EXPECT_EQ(pkRecord->iNumber, 1);
        EXPECT_STREQ(pkRecord->acName, "Long Sword");
        EXPECT_EQ(pkRecord->iLevel, 12);
        EXPECT_FLOAT_EQ(pkRecord->fSpeed, 1.5f);
        // Edits land in the table's own records.
        EXPECT_TRUE(kTable.SetColumnText(0, Spec().Get()[2].m_pcName, "13", Spec().Get(), Spec().GetCount()));
        EXPECT_EQ(Record(kTable, "sword")->iLevel, 13);
    }
}

// Columns are matched by name, and file offsets add up the widths of the columns before. With the
// 128-byte text in front, the name starts at 16 + 128 = 144 in the file but at 16 in TestRecord.
// Type 9 adds no width, so the name after it stays at 16. Of the two level columns the first
// supplies 12 and the 99 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CAppDataTableLayoutTest,
    ::testing::Values(
        LayoutCase{"SameOrder", {{"코드", 3}, {"이름", 4}, {"레벨", 0}, {"속도", 1}}, {"Long Sword", "12", "1.5"}},
        LayoutCase{"Reordered", {{"코드", 3}, {"속도", 1}, {"레벨", 0}, {"이름", 4}}, {"1.5", "12", "Long Sword"}},
        LayoutCase{"ExtraColumnsSkippedByWidth",
                   {{"코드", 3}, {"설명", 5}, {"이름", 4}, {"무게", 2}, {"레벨", 0}, {"별칭", 3}, {"속도", 1}},
                   {"a long text", "Long Sword", "1", "12", "alias", "1.5"}},
        LayoutCase{"UnknownTypeTakesNoRoom",
                   {{"코드", 3}, {"미래", 9}, {"이름", 4}, {"레벨", 0}, {"속도", 1}},
                   {"", "Long Sword", "12", "1.5"}},
        LayoutCase{"FirstOfTwoSameNamesWins",
                   {{"코드", 3}, {"레벨", 0}, {"이름", 4}, {"레벨", 0}, {"속도", 1}},
                   {"12", "Long Sword", "99", "1.5"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& kInfo) { return kInfo.param.m_pcLabel; });

TEST(CAppDataTableTest, MissingAndMistypedColumnsReadAsZero)
{
    // The name comes as a 128-byte text (another type) and the level is missing.
    for (const bool bOwned : {false, true})
    {
        CAppDataTable kTable;
        ASSERT_TRUE(Load(kTable,
                         BuildTestTable({{"코드", 3}, {"이름", 5}, {"속도", 1}},
                                        {{"a", {"Axe", "2.0"}}, {"b", {"Bow", "3.0"}}}),
                         bOwned));
        for (const char* pcCode : {"a", "b"})
        {
            const TestRecord* pkRecord = Record(kTable, pcCode);
            ASSERT_NE(pkRecord, nullptr);
            EXPECT_EQ(pkRecord->acName[0], '\0');
            EXPECT_EQ(pkRecord->iLevel, 0);
            // The speed still arrives although the skipped name is wider in the file: it is read
            // from offset 16 + 128 = 144 and stored at 52.
            EXPECT_GT(pkRecord->fSpeed, 1.0f);
        }
    }
}

TEST(CAppDataTableTest, ColumnEndingBeyondTheFileRecordIsNotUsed)
{
    // The header claims records of 52 bytes, so the float at 52..55 lies outside them.
    CAppDataTable kTable;
    // The level fills bytes 48..51 and ends exactly at the claimed size, so it is still read; the
    // speed after it stays zero.
    ASSERT_TRUE(Load(kTable, BuildTestTable({{"코드", 3}, {"이름", 4}, {"레벨", 0}, {"속도", 1}},
                                            {{"a", {"Axe", "7", "2.0"}}}, 52)));
    EXPECT_EQ(Record(kTable, "a")->iLevel, 7);
    EXPECT_EQ(Record(kTable, "a")->fSpeed, 0.0f);
}

TEST(CAppDataTableTest, LookupsByCodeAndPosition)
{
    CAppDataTable kTable;
    ASSERT_TRUE(Load(
        kTable, BuildTestTable({{"코드", 3}, {"레벨", 0}}, {{"abc", {"1"}}, {"ABC", {"2"}}, {"TWELVECHARSX", {"3"}}})));
    EXPECT_EQ(kTable.GetRecordCount(), 3);
    EXPECT_EQ(kTable.FindRecord("abc"), kTable.GetRecord(0));
    EXPECT_EQ(Record(kTable, "ABC")->iLevel, 2);
    EXPECT_NE(kTable.FindRecord("abc"), kTable.FindRecord("ABC")); // letter case makes distinct keys
    EXPECT_NE(kTable.FindRecord("TWELVECHARSX"), nullptr);         // 12 characters without a NUL
    // Eleven characters do not match the twelve of the stored code: a key has to agree in full,
    // not just as a prefix.
    EXPECT_EQ(kTable.FindRecord("TWELVECHARS"), nullptr);
    EXPECT_EQ(kTable.FindRecord("missing"), nullptr);
    EXPECT_EQ(kTable.FindRecord(nullptr), nullptr);
    EXPECT_EQ(kTable.GetRecord(2), kTable.FindRecord("TWELVECHARSX"));
    // Positions run from 0 to count - 1, so the count itself already gives null.
    EXPECT_EQ(kTable.GetRecord(3), nullptr);
}

TEST(CAppDataTableTest, ZeroRecordsLoadAndFindNothing)
{
    CAppDataTable kTable;
    // An empty table is a successful load, unlike the malformed headers further down, which leave
    // a table just as empty but return false.
    ASSERT_TRUE(Load(kTable, BuildTestTable({{"코드", 3}, {"레벨", 0}}, {})));
    EXPECT_EQ(kTable.GetRecordCount(), 0);
    EXPECT_EQ(kTable.FindRecord(""), nullptr);
    EXPECT_EQ(kTable.GetRecord(0), nullptr);
}

TEST(CAppDataTableTest, DuplicateCodeFailsNamingFileAndCode)
{
    for (const bool bOwned : {false, true})
    {
        // The text is global and keeps its last message, so it is cleared to make sure the one
        // checked below comes from this load.
        g_szTableErrorText[0] = '\0';
        CAppDataTable kTable;
        EXPECT_FALSE(Load(kTable,
                          BuildTestTable({{"코드", 3}, {"레벨", 0}},
                                         {{"a", {"1"}}, {"dup", {"2"}}, {"dup", {"3"}}, {"late", {"4"}}}),
                          bOwned));
        EXPECT_EQ(std::string(g_szTableErrorText), Utf8ToSystemText("test.bin 파일에 같은 키(dup)가 있다"));
        // The records up to the failing one stay and are released with the table; later ones are not read.
        EXPECT_NE(kTable.FindRecord("a"), nullptr);
        // Position 2 is the second "dup", the record that stopped the load. It remains reachable
        // by position, while "late" at 3 was never taken in.
        EXPECT_NE(kTable.GetRecord(2), nullptr);
        EXPECT_EQ(kTable.GetRecord(3), nullptr);
        EXPECT_EQ(kTable.FindRecord("late"), nullptr);
    }
}

// Overwrites the three leading 32-bit fields: record count at 0, record size at 4, column count at
// 8. The data is taken by value, so the good table stays intact for the next case; it must hold at
// least 12 bytes.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> kData, int32_t iRecords, int32_t iSize, int32_t iColumns)
{
    std::memcpy(kData.data(), &iRecords, 4);
    std::memcpy(kData.data() + 4, &iSize, 4);
    std::memcpy(kData.data() + 8, &iColumns, 4);
    return kData;
}

TEST(CAppDataTableTest, MalformedHeadersAreRefused)
{
    // Two records of 4 + 12 + 4 = 20 bytes and two columns. The header cases below change one of
    // these numbers and keep the others right, so a refusal can be put down to that one field.
    const std::vector<uint8_t> kGood = BuildTestTable({{"코드", 3}, {"레벨", 0}}, {{"a", {"1"}}, {"b", {"2"}}});
    std::vector<uint8_t> kShort(kGood.begin(), kGood.end() - 1);
    const struct
    {
        const char* m_pcLabel;
        std::vector<uint8_t> m_kData;
    } akCases[] = {
        {"negative record count", WithHeader(kGood, -1, 20, 2)},
        {"negative record size", WithHeader(kGood, 2, -20, 2)},
        {"negative column count", WithHeader(kGood, 2, 20, -2)},
        {"oversized record count", WithHeader(kGood, 0x7FFFFFFF, 20, 2)},
        {"oversized record size", WithHeader(kGood, 2, 0x7FFFFFFF, 2)},
        {"oversized column count", WithHeader(kGood, 2, 20, 0x7FFFFFFF)},
        {"record smaller than its head", WithHeader(kGood, 2, 8, 2)},
        {"data shorter than claimed", kShort},
        {"shorter than a header", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 11)},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcLabel);
        g_szTableErrorText[0] = '\0';
        CAppDataTable kTable;
        EXPECT_FALSE(Load(kTable, kCase.m_kData));
        EXPECT_EQ(kTable.GetRecordCount(), 0);
        EXPECT_EQ(kTable.GetRecord(0), nullptr);
    }
    // An in-memory record too small for the expected columns is refused before anything is written.
    CAppDataTable kTable;
    // The size is 52 while the expected speed column ends at 56. The file itself has no speed
    // column, so the refusal rests on the expected list alone.
    EXPECT_FALSE(kTable.LoadFromMemory(kGood.data(), uint32_t(kGood.size()), "t.bin", Spec().GetCount(), Spec().Get(),
                                       sizeof(TestRecord) - 4));
    EXPECT_NE(std::strstr(g_szTableErrorText, "t.bin"), nullptr);
}

TEST(CAppDataTableTest, LooseFileAndPackArchiveGiveTheSameBytes)
{
    TestFolder kFolder;
    const std::vector<uint8_t> kData = BuildTestTable({{"코드", 3}, {"레벨", 0}}, {{"a", {"1"}}, {"b", {"2"}}});
    kFolder.WriteFile("DataTable/ServerTable/s_Test.bin", std::string(kData.begin(), kData.end()));
    {
        // The block ends the writer's life, and Close completes the archive, before anything is
        // read from it.
        CAppPakArchive kWriter;
        std::filesystem::create_directories(kFolder.Path("Pak/DataTable"));
        ASSERT_TRUE(kWriter.CreateNew(kFolder.Path("Pak/DataTable/ServerTable.Pak").c_str()));
        ASSERT_TRUE(kWriter.AddEntry("s_Test.bin", kData.data(), uint32_t(kData.size()), nullptr));
        ASSERT_TRUE(kWriter.Close());
    }

    uint8_t* pucLoose = nullptr;
    uint32_t uiLoose = 0;
    ASSERT_TRUE(
        CAppTableFile::ReadTableData(kFolder.Path("DataTable/ServerTable/s_Test.bin").c_str(), pucLoose, uiLoose));
    // In pack mode the folder part of the path names the archive:
    // Pak/DataTable/ServerTable/s_Test.bin is entry s_Test.bin of Pak/DataTable/ServerTable.Pak.
    // The results are kept in variables and asserted only after the mode is switched back, since a
    // failing ASSERT leaves the function and would leave later tests in pack mode.
    SetDataTablePakMode(true);
    uint8_t* pucPacked = nullptr;
    uint32_t uiPacked = 0;
    const bool bPacked =
        CAppTableFile::ReadTableData(kFolder.Path("Pak/DataTable/ServerTable/s_Test.bin").c_str(), pucPacked, uiPacked);
    uint8_t* pucMissing = nullptr;
    uint32_t uiMissing = 0;
    const bool bMissing =
        CAppTableFile::ReadTableData(kFolder.Path("Pak/DataTable/ServerTable/none.bin").c_str(), pucMissing, uiMissing);
    SetDataTablePakMode(false);
    ASSERT_TRUE(bPacked);
    EXPECT_FALSE(bMissing);
    EXPECT_EQ(pucMissing, nullptr);
    // Has to stop the test on a mismatch, because the comparison below uses one length for both
    // buffers.
    ASSERT_EQ(uiLoose, uiPacked);
    EXPECT_EQ(std::memcmp(pucLoose, pucPacked, uiLoose), 0);
    EXPECT_EQ(std::memcmp(pucLoose, kData.data(), uiLoose), 0);
    // ReadTableData hands its buffer to the caller, who frees it with delete[].
    delete[] pucLoose;
    delete[] pucPacked;
}

TEST(CAppDataTableTest, MissingLooseFileFailsAndIsNotCreated)
{
    TestFolder kFolder;
    uint8_t* pucData = nullptr;
    uint32_t uiSize = 0;
    EXPECT_FALSE(CAppTableFile::ReadTableData(kFolder.Path("c_None.bin").c_str(), pucData, uiSize));
    EXPECT_EQ(pucData, nullptr);
    EXPECT_FALSE(kFolder.Exists("c_None.bin"));
}

TEST(CAppDataTableTest, SaveToFileWritesEditedRecordsUnderTheFileDescriptors)
{
    // A table whose memory layout equals its file layout, edited through SetColumnText and saved back.
    TestFolder kFolder;
    const std::vector<TestColumn> kColumns = {{"코드", 3}, {"이름", 4}, {"레벨", 0}, {"속도", 1}};
    const std::vector<uint8_t> kData =
        BuildTestTable(kColumns, {{"a", {"Axe", "1", "1.0"}}, {"b", {"Bow", "2", "2.0"}}});
    const std::string kPath = kFolder.Path("s_Test.bin");
    // The file must exist before the save: SaveToFile reads the column descriptors from its
    // target, as the failure on empty.bin below shows.
    kFolder.WriteFile("s_Test.bin", std::string(kData.begin(), kData.end()));

    CAppDataTable kTable;
    ASSERT_TRUE(Load(kTable, kData));
    const std::string kName = Utf8ToSystemText("이름");
    const std::string kLevel = Utf8ToSystemText("레벨");
    EXPECT_TRUE(kTable.SetColumnText(1, kName.c_str(), "Crossbow", Spec().Get(), Spec().GetCount()));
    EXPECT_TRUE(kTable.SetColumnText(1, kLevel.c_str(), "42", Spec().Get(), Spec().GetCount()));
    // Three edits that must be refused: position 2 in a table of two records, a column name that
    // is not in the list, and 32 characters for a 32-byte field that also needs its NUL.
    EXPECT_FALSE(kTable.SetColumnText(2, kLevel.c_str(), "1", Spec().Get(), Spec().GetCount()));
    EXPECT_FALSE(kTable.SetColumnText(0, "nope", "1", Spec().Get(), Spec().GetCount()));
    EXPECT_FALSE(kTable.SetColumnText(0, kName.c_str(), std::string(32, 'x').c_str(), Spec().Get(), Spec().GetCount()));
    ASSERT_TRUE(kTable.SaveToFile(kPath.c_str(), sizeof(TestRecord)));

    const std::string kSaved = kFolder.ReadFile("s_Test.bin");
    CAppDataTable kReloaded;
    ASSERT_TRUE(Load(kReloaded, std::vector<uint8_t>(kSaved.begin(), kSaved.end())));
    EXPECT_STREQ(Record(kReloaded, "b")->acName, "Crossbow");
    EXPECT_EQ(Record(kReloaded, "b")->iLevel, 42);
    // Record "a" was the target of the refused 32-character edit, so its old name shows that the
    // edit left the field alone.
    EXPECT_STREQ(Record(kReloaded, "a")->acName, "Axe");

    g_szTableErrorText[0] = '\0';
    // With no file at the path there are no descriptors to read, so the save fails with a read
    // error naming the path instead of creating a file.
    EXPECT_FALSE(kTable.SaveToFile(kFolder.Path("empty.bin").c_str(), sizeof(TestRecord)));
    EXPECT_EQ(std::string(g_szTableErrorText),
              Utf8ToSystemText((kFolder.Path("empty.bin") + " 파일 읽기 실패").c_str()));
}
} // namespace
