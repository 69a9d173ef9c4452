/*
 * Checks pack archives byte by byte, then the manager that picks the archive belonging to a
 * folder. An archive is a 4-byte entry count, an index of 296-byte entries and the file data, back
 * to back in index order. Changes made through AddFile and DeleteEntry reach the disk with Close,
 * so the tests close an archive before they read its bytes. The small helpers at the top carry the
 * layout numbers and must change together with the format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <CAppPakEntryAttributes.h>

#include "CPackFile.h"
#include "CPackingMgr.h"
#include "PatchTestFolder.h"

namespace
{
// Puts the value together lowest byte first. The cast to uint8_t is needed because a plain char of
// 0x80 or more may be negative and would spread its sign bits over the upper bytes.
uint32_t U32At(const std::string& kBytes, size_t uiOffset)
{
    return uint32_t(uint8_t(kBytes[uiOffset])) | uint32_t(uint8_t(kBytes[uiOffset + 1])) << 8 |
           uint32_t(uint8_t(kBytes[uiOffset + 2])) << 16 | uint32_t(uint8_t(kBytes[uiOffset + 3])) << 24;
}

// Offset field of index entry i.
uint32_t OffsetOf(const std::string& kArchive, uint32_t i)
{
    // The name takes the first 260 bytes of an entry, so the offset is at 260 and the size at 264.
    // For entry 1 this reads at 4 + 296 + 260 = 560.
    return U32At(kArchive, 4 + 296 * size_t(i) + 260);
}

std::string NameOf(const std::string& kArchive, uint32_t i)
{
    // Building the string from a char pointer stops at the first NUL, which cuts off the zero
    // padding of the name area.
    return std::string(kArchive.c_str() + 4 + 296 * size_t(i));
}
} // namespace

class CPackFileTest : public PatchTestFolder
{
protected:
    void SetUp() override
    {
        PatchTestFolder::SetUp();
        // Each source has its own length and letter, so a wrong offset or a mixed-up entry shows
        // in the archive bytes.
        Write(Src("A.dds"), std::string(100, 'a'));
        Write(Src("B.dds"), std::string(250, 'b'));
        Write(Src("C.dds"), std::string(7, 'c'));
        m_kPak = Game() + "Data/UI.pak";
        std::filesystem::create_directories(Game() + "Data");
    }
    std::string Src(const char* pcName) { return Root() + "/src/" + pcName; }

    // A failed ASSERT leaves only this helper, not the test that called it. The helper also relies
    // on m_kPak not existing yet, since CreateNew refuses an existing file.
    void MakeAbc()
    {
        CPackFile kPack;
        ASSERT_TRUE(kPack.CreateNew(m_kPak));
        for (const char* pcName : {"A.dds", "B.dds", "C.dds"})
            ASSERT_TRUE(kPack.AddFile(Src(pcName), pcName));
        ASSERT_TRUE(kPack.Close());
    }

    std::string m_kPak;
};

TEST_F(CPackFileTest, ArchivesAreWrittenBackToBackInIndexOrder)
{
    {
        CPackFile kEmpty;
        ASSERT_TRUE(kEmpty.CreateNew(m_kPak));
        ASSERT_TRUE(kEmpty.Close());
        EXPECT_EQ(Read(m_kPak), std::string(4, '\0'));
        EXPECT_FALSE(kEmpty.CreateNew(m_kPak)); // exists
        // Without this removal the CreateNew inside MakeAbc would fail on the empty archive.
        std::filesystem::remove(m_kPak);
    }
    MakeAbc();
    const std::string kBytes = Read(m_kPak);
    // The index ends at 4 + 3 * 296 = 892, where the data of A begins. B follows at 892 + 100 =
    // 992 and C at 992 + 250 = 1242, which gives 1249 bytes in all.
    ASSERT_EQ(kBytes.size(), 892u + 100 + 250 + 7);
    EXPECT_EQ(U32At(kBytes, 0), 3u);
    EXPECT_EQ(OffsetOf(kBytes, 0), 892u);
    EXPECT_EQ(OffsetOf(kBytes, 1), 992u);
    EXPECT_EQ(OffsetOf(kBytes, 2), 1242u);
    EXPECT_EQ(U32At(kBytes, 4 + 296 + 264), 250u);
    EXPECT_EQ(kBytes.substr(992, 250), std::string(250, 'b'));
    // Behind the name's NUL the name area is zero.
    EXPECT_EQ(kBytes.substr(4 + 6, 254), std::string(254, '\0'));
    // Close must leave nothing behind under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(m_kPak + ".tmp"));
}

TEST_F(CPackFileTest, DeletingTheMiddleEntryShrinksTheArchive)
{
    MakeAbc();
    const size_t uiBefore = Read(m_kPak).size();
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(m_kPak, false));
    // Stored as "B.dds": entry names are matched without regard to case.
    ASSERT_TRUE(kPack.DeleteEntry("b.DDS"));
    ASSERT_TRUE(kPack.Close());
    const std::string kBytes = Read(m_kPak);
    // Both the data and the index entry go: 1249 - 250 - 296 = 703. The data of C then starts at 4
    // + 592 + 100 = 696, and its 7 bytes end exactly at 703.
    EXPECT_EQ(kBytes.size(), uiBefore - 250 - 296);
    EXPECT_EQ(NameOf(kBytes, 1), "C.dds");
    EXPECT_EQ(OffsetOf(kBytes, 1), 4u + 2 * 296 + 100);
    EXPECT_EQ(kBytes.substr(OffsetOf(kBytes, 1)), std::string(7, 'c'));
    // The search starts behind the index, because a size or time field there could contain the
    // byte value of 'b' by chance.
    EXPECT_EQ(kBytes.find('b', 4 + 2 * 296), std::string::npos);
}

TEST_F(CPackFileTest, ReplacingMovesTheEntryToTheEndAndMissingNamesChangeNothing)
{
    MakeAbc();
    const std::string kOriginal = Read(m_kPak);
    {
        CPackFile kPack;
        ASSERT_TRUE(kPack.Open(m_kPak, false));
        // A failed delete must not count as a change: the archive stays the same byte for byte
        // after Close.
        EXPECT_FALSE(kPack.DeleteEntry("missing.dds"));
        ASSERT_TRUE(kPack.Close());
        EXPECT_EQ(Read(m_kPak), kOriginal);
    }
    Write(Src("A.dds"), "new A");
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(m_kPak, false));
    // There is no replace call; an entry is replaced by deleting it and adding it again. New
    // entries go to the end, so the order A, B, C becomes B, C, A.
    ASSERT_TRUE(kPack.DeleteEntry("A.dds"));
    ASSERT_TRUE(kPack.AddFile(Src("A.dds"), "A.dds"));
    ASSERT_TRUE(kPack.Close());

    ASSERT_TRUE(kPack.Open(m_kPak, true));
    ASSERT_EQ(kPack.GetEntryCount(), 3u);
    EXPECT_STREQ(kPack.GetEntry(0)->m_acName, "B.dds");
    EXPECT_STREQ(kPack.GetEntry(2)->m_acName, "A.dds");
    uint8_t* pucData = nullptr;
    // Reading by name returns the size, with 0 for an unknown name, while reading by index returns
    // success. Both hand over a new array that the caller must free with delete[].
    ASSERT_EQ(kPack.ReadEntry("a.DDS", pucData), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pucData), 5), "new A");
    delete[] pucData;
    ASSERT_TRUE(kPack.ReadEntry(0u, pucData));
    EXPECT_EQ(pucData[0], 'b');
    delete[] pucData;
    EXPECT_EQ(kPack.ReadEntry("nothing", pucData), 0u);
    EXPECT_EQ(kPack.FindEntry("c.dds"), 1);
    // Read-only: no changes, and closing leaves the file as it is.
    const std::string kBefore = Read(m_kPak);
    EXPECT_FALSE(kPack.DeleteEntry("B.dds"));
    EXPECT_FALSE(kPack.AddFile(Src("C.dds"), "D.dds"));
    ASSERT_TRUE(kPack.Close());
    EXPECT_EQ(Read(m_kPak), kBefore);
}

TEST_F(CPackFileTest, AddFileRecordsAttributesAndTimesOfTheSource)
{
    SetWriteTime(Src("A.dds"), 1210000000, 1234); // 2008-05-05 15:06:40 UTC
    CPackFile kPack;
    ASSERT_TRUE(kPack.CreateNew(m_kPak));
    ASSERT_TRUE(kPack.AddFile(Src("A.dds"), "A.dds"));
    EXPECT_FALSE(kPack.AddFile(Src("missing.dds"), "M.dds"));
    // A name of 260 characters would fill the name area and leave no room for its NUL. The next
    // call is refused because entry names hold no folder.
    EXPECT_FALSE(kPack.AddFile(Src("B.dds"), std::string(260, 'n')));
    EXPECT_FALSE(kPack.AddFile(Src("B.dds"), "sub/B.dds"));
    ASSERT_TRUE(kPack.Close());

    const std::string kBytes = Read(m_kPak);
    EXPECT_EQ(U32At(kBytes, 4 + 268), 0x20u | 0x80000000u | 0x01000000u | 0x00800000u);
    EXPECT_EQ(U32At(kBytes, 4 + 276), 1210000000u);
    // DOS date and time share one 32-bit value, with the date in the upper half. The year counts
    // from 1980 in bits 9 and up, the month sits in bits 5 to 8 and the day in the lowest 5 bits.
    const uint32_t uiDate = (uint32_t(2008 - 1980) << 9) | (5u << 5) | 5u;
    // DOS time keeps seconds in steps of two, so 40 is stored as 20 and an odd second could not be
    // kept.
    const uint32_t uiTime = (15u << 11) | (6u << 5) | (40u / 2);
    EXPECT_EQ(U32At(kBytes, 4 + 284), (uiDate << 16) | uiTime);
    const uint64_t uiFileTime = FileTimeOfUnix(1210000000, 1234);
    // The full file time is split into two 32-bit fields, low half first, and keeps the part below
    // one second that the field at 276 drops.
    EXPECT_EQ(U32At(kBytes, 4 + 288), uint32_t(uiFileTime));
    EXPECT_EQ(U32At(kBytes, 4 + 292), uint32_t(uiFileTime >> 32));
}

TEST(CAppPakEntryAttributesTest, AttributeWordFollowsThePriorityOfTheSourceBits)
{
    // The low byte of the word keeps one source bit, chosen in the order the rows show; 0x80 alone
    // leaves it zero. Bit 0x00800000 is missing just in the rows whose source has the read-only
    // bit 0x01.
    struct Case
    {
        uint32_t m_uiSource;
        uint32_t m_uiWord;
    };
    const Case akCases[] = {
        {0x20 | 0x01, 0x20 | 0x80000000u | 0x01000000u},               // archive wins over read-only
        {0x10, 0x10 | 0x40000000u | 0x01000000u | 0x00800000u},        // directory
        {0x04 | 0x02, 0x04 | 0x80000000u | 0x01000000u | 0x00800000u}, // system before hidden
        {0x02, 0x02 | 0x80000000u | 0x01000000u | 0x00800000u},
        {0x01, 0x01 | 0x80000000u | 0x01000000u},
        {0x80, 0x80000000u | 0x01000000u | 0x00800000u},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppPakEntryAttributes::MakeAttributeWord(kCase.m_uiSource, nullptr, 0), kCase.m_uiWord)
            << kCase.m_uiSource;

    std::vector<uint8_t> kData(200, 0);
    kData[0] = 0xAD;
    kData[1] = 0x54;
    // The header position is read from the data at byte 36. With 100 the check passes, as 100 + 52
    // = 152 is below 200 and the two expected bytes stand there.
    kData[36] = 100; // header at 100
    kData[100] = 0x4D;
    kData[101] = 0x5A;
    EXPECT_EQ(CAppPakEntryAttributes::MakeAttributeWord(0x20, kData.data(), kData.size()) & 0x00400000u, 0x00400000u);
    kData[36] = 148; // 148 + 52 is not below 200
    EXPECT_EQ(CAppPakEntryAttributes::MakeAttributeWord(0x20, kData.data(), kData.size()) & 0x00400000u, 0u);
    kData[36] = 0xFF;
    kData[39] = 0xFF; // far beyond the data
    EXPECT_EQ(CAppPakEntryAttributes::MakeAttributeWord(0x20, kData.data(), kData.size()) & 0x00400000u, 0u);

    // The large constant is 1970 as a file time, in steps of 100 ns since 1601. The remainder of
    // 9999999 steps is just short of a second and is cut off, so the result is 5 and not 6.
    EXPECT_EQ(CAppPakEntryAttributes::SecondsSince1970(116444736000000000ull + 10000000ull * 5 + 9999999), 5u);
    // Before 1970 the seconds count is negative and its low 32 bits are kept.
    EXPECT_EQ(CAppPakEntryAttributes::SecondsSince1970(116444736000000000ull - 10000000ull * 3), 0xFFFFFFFDu);
    // A stored time with the top bit set (not a valid time) converts without overflowing.
    EXPECT_EQ(CAppPakEntryAttributes::SecondsSince1970(0x8000000000000000ull),
              uint32_t(uint64_t(int64_t(0x8000000000000000ull - 116444736000000000ull) / 10000000)));
}

TEST_F(CPackFileTest, DamagedArchivesDoNotOpen)
{
    MakeAbc();
    std::string kBytes = Read(m_kPak);
    const std::string kGood = kBytes;

    // The file is still long enough for four index entries, 1188 of 1249 bytes. The fourth is then
    // made of file data: its offset field at 1152 falls into the bytes of B and reads 0x62626262,
    // far past the end.
    const std::string kTooMany = std::string("\x04\0\0\0", 4) + kGood.substr(4);
    std::string kBeyond = kGood;
    // C starts at 1242, so a size of 8 ends at 1250, one byte more than the file has.
    kBeyond[4 + 2 * 296 + 264] = char(8); // C's size 8 runs past the end
    // Cut inside the second index entry, well before the index ends at 892.
    const std::string kShort = kGood.substr(0, 500);
    for (const std::string& kDamaged : {kTooMany, kBeyond, kShort, std::string("\x01\0", 2)})
    {
        Write(m_kPak, kDamaged);
        CPackFile kPack;
        EXPECT_FALSE(kPack.Open(m_kPak, true));
        EXPECT_FALSE(kPack.Open(m_kPak, false));
        // Close after a failed Open reports success and must not write, or the damaged file would
        // be lost.
        EXPECT_TRUE(kPack.Close());
        EXPECT_EQ(Read(m_kPak), kDamaged);
    }
}

TEST_F(CPackFileTest, AZeroLengthFileBecomesAnEmptyArchiveOnClose)
{
    Write(m_kPak, "");
    CPackFile kPack;
    // Open fails here as it does for a damaged file, but Close still writes the 4-byte count of an
    // empty archive.
    EXPECT_FALSE(kPack.Open(m_kPak, false));
    EXPECT_TRUE(kPack.Close());
    EXPECT_EQ(Read(m_kPak), std::string(4, '\0'));
}

// Shares the source files, MakeAbc and m_kPak, which is the very path the manager derives for
// Data/UI/.
class CPackingMgrTest : public CPackFileTest
{
};

TEST_F(CPackingMgrTest, OpenArchiveForFindsOrCreatesTheFoldersArchive)
{
    CPackingMgr& kMgr = CPackingMgr::GetInstance();
    EXPECT_EQ(kMgr.MakePakName(Game() + "Data/UI/"), Game() + "Data/UI.pak");
    EXPECT_EQ(kMgr.MakePakName("Data\\Map\\"), "Data\\Map.pak");

    CPackFile kPack;
    // Bin is not a packed folder, so it has no archive. A null pack object is refused as well.
    EXPECT_FALSE(kMgr.OpenArchiveFor(Game() + "Bin/", Game(), &kPack));
    EXPECT_FALSE(kMgr.OpenArchiveFor(Game() + "Data/UI/", Game(), nullptr));

    // Missing: created with its folder chain.
    ASSERT_TRUE(kMgr.OpenArchiveFor(Game() + "Data/Map/Sea/", Game(), &kPack));
    ASSERT_TRUE(kPack.AddFile(Src("C.dds"), "C.dds"));
    ASSERT_TRUE(kPack.Close());
    EXPECT_EQ(Read(Game() + "Data/Map/Sea.pak").size(), 4u + 296 + 7);

    // Existing: opened for change.
    MakeAbc();
    ASSERT_TRUE(kMgr.OpenArchiveFor(Game() + "Data/UI/", Game(), &kPack));
    EXPECT_EQ(kPack.GetEntryCount(), 3u);
    ASSERT_TRUE(kPack.Close());

    // Empty: becomes an archive.
    Write(Game() + "Data/Font.pak", "");
    // Open alone returns false for a zero-length file, yet the manager reports success and hands
    // over a pack that can be changed.
    ASSERT_TRUE(kMgr.OpenArchiveFor(Game() + "Data/Font/", Game(), &kPack));
    EXPECT_FALSE(kPack.IsReadOnly());
    ASSERT_TRUE(kPack.Close());
    EXPECT_EQ(Read(Game() + "Data/Font.pak").size(), 4u);
}

TEST_F(CPackingMgrTest, ADamagedArchiveIsNeverReplaced)
{
    // The first four letters, read as the entry count, ask for an index far larger than these 21
    // bytes.
    Write(m_kPak, "damaged archive bytes");
    CPackFile kPack;
    EXPECT_FALSE(CPackingMgr::GetInstance().OpenArchiveFor(Game() + "Data/UI/", Game(), &kPack));
    EXPECT_FALSE(kPack.IsOpen());
    EXPECT_EQ(Read(m_kPak), "damaged archive bytes");
    EXPECT_FALSE(CPackingMgr::GetInstance().DeleteFromPack(Game() + "Data/UI/", Game(), {"Data/UI/A.dds"}));
    EXPECT_EQ(Read(m_kPak), "damaged archive bytes");
}

TEST_F(CPackingMgrTest, DeleteFromPackRemovesTheNamedEntries)
{
    MakeAbc();
    CPackingMgr& kMgr = CPackingMgr::GetInstance();
    // Names come with their folder, but only the file name is looked up, ignoring case. A name
    // that is not in the archive does not make the call fail.
    EXPECT_TRUE(kMgr.DeleteFromPack(Game() + "Data/UI/", Game(), {"Data/UI/a.dds", "Data/UI/gone.dds"}));
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(m_kPak, true));
    EXPECT_EQ(kPack.GetEntryCount(), 2u);
    EXPECT_EQ(kPack.FindEntry("A.dds"), -1);
    kPack.Close();
    // An empty list is a success with nothing to do, while a folder without an archive is a
    // failure.
    EXPECT_TRUE(kMgr.DeleteFromPack(Game() + "Data/UI/", Game(), {}));
    EXPECT_FALSE(kMgr.DeleteFromPack(Game() + "Bin/", Game(), {"Bin/x.dll"}));
}

TEST_F(CPackFileTest, CloseReportsAnArchiveThatCannotBeWritten)
{
    std::filesystem::create_directories(Root() + "/vanishing");
    CPackFile kPack;
    ASSERT_TRUE(kPack.CreateNew(Root() + "/vanishing/UI.pak"));
    ASSERT_TRUE(kPack.AddFile(Src("A.dds"), "A.dds"));
    // AddFile has already succeeded, so the lost folder can only show up in Close. Close returns
    // false but still leaves the object closed.
    std::filesystem::remove_all(Root() + "/vanishing");
    EXPECT_FALSE(kPack.Close());
    EXPECT_FALSE(kPack.IsOpen());
}
