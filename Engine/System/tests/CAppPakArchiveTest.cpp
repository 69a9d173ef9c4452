/*
 * Checks the archive class against real files in a temporary folder. Archives are written with the
 * class's own writer through WritePak, or as raw bytes where they must be malformed, and are
 * mostly read back through ReadViaPath, which uses a new archive object per call. The folder part
 * of a read path names the archive, so Ui/a.xml is entry a.xml of Ui.Pak. Expected offsets rest on
 * one layout: a 4-byte count, 296 bytes per entry, then the data. Later tests change archives
 * between reads, to show that an index kept from an earlier read does not hide the file on disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CAppPakArchive.h"
#include "TestFolder.h"

namespace
{
// One entry to write; the length of m_kData becomes the entry's size, so an empty string makes an
// empty entry.
struct PakSource
{
    std::string m_kName;
    std::string m_kData;
};

// Writes an archive with our own writer; attribute bytes are 0x40 + entry index + byte index.
bool WritePak(const std::string& kPath, const std::vector<PakSource>& kSources)
{
    CAppPakArchive kArchive;
    // CreateNew refuses an existing file, so tests that replace an archive write it under another
    // name and rename it over the old one.
    if (!kArchive.CreateNew(kPath.c_str()))
        return false;
    for (size_t i = 0; i < kSources.size(); ++i)
    {
        uint8_t aucAttributes[CAppPakArchiveEntry::ATTRIBUTE_SIZE];
        // Entry 2, byte 27 gets 0x40 + 2 + 27 = 0x5D; the pattern differs per entry, so attributes
        // stored with the wrong record are noticed.
        for (uint32_t j = 0; j < sizeof(aucAttributes); ++j)
            aucAttributes[j] = uint8_t(0x40 + i + j);
        if (!kArchive.AddEntry(kSources[i].m_kName.c_str(), kSources[i].m_kData.data(),
                               uint32_t(kSources[i].m_kData.size()), aucAttributes))
            return false;
    }
    return kArchive.Close();
}

// Assembles a little-endian value byte by byte, whatever the host's byte order; going through
// uint8_t keeps bytes above 0x7F from being sign-extended. The caller makes sure that four bytes
// exist at uiAt.
uint32_t LoadU32(const std::string& kBytes, size_t uiAt)
{
    const uint8_t* puc = reinterpret_cast<const uint8_t*>(kBytes.data()) + uiAt;
    return uint32_t(puc[0]) | uint32_t(puc[1]) << 8 | uint32_t(puc[2]) << 16 | uint32_t(puc[3]) << 24;
}

// Reads one entry as a string, with "<missing>" standing for every failed read. The archive object
// lives for this call alone, so whatever speeds up a second read is kept outside it. The buffer of
// a successful read belongs to the caller and is released with delete[].
std::string ReadViaPath(const std::string& kPath)
{
    CAppPakArchive kArchive;
    uint8_t* pucData = nullptr;
    uint32_t uiSize = 0;
    if (!kArchive.ReadFile(kPath.c_str(), pucData, uiSize))
        return "<missing>";
    std::string kResult(reinterpret_cast<char*>(pucData), uiSize);
    delete[] pucData;
    return kResult;
}

} // namespace

class CAppPakArchiveTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its folder.
    // Each test gets a fixture object, and so a TestFolder, of its own.
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }
    TestFolder m_kFolder;
};

TEST(CAppPakArchiveSplitPathTest, MapsPathsToArchiveAndEntry)
{
    struct Case
    {
        const char* m_pcPath;
        bool m_bResult;
        const char* m_pcArchive;
        const char* m_pcEntry;
    };
    // The last folder becomes the archive and the rest the entry. Without a folder the archive
    // takes the name up to the first dot, so b.tar.gz lives in b.Pak, and a name with no dot or
    // nothing before it is refused. Slashes come out as backslashes, doubled separators survive
    // inside the archive path but not before the entry, and a trailing separator turns into a
    // space in the entry name.
    const Case akCases[] = {
        {"Data/Actor/Model/a.nif", true, "Data\\Actor\\Model.Pak", "a.nif"},
        {"Data\\Actor\\Model\\a.nif", true, "Data\\Actor\\Model.Pak", "a.nif"},
        {"b.dds", true, "b.Pak", "b.dds"},
        {"b.tar.gz", true, "b.Pak", "b.tar.gz"},
        {"Data\\\\Actor\\\\a.nif", true, "Data\\\\Actor.Pak", "a.nif"},
        {"\\a.nif", true, "\\.Pak", "a.nif"},
        {"Data\\Actor\\", true, "Data.Pak", "Actor "},
        {"README", false, "", ""},
        {".hidden", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& kCase : akCases)
    {
        std::string kPath = kCase.m_pcPath;
        char acArchive[CAppPakArchive::SPLIT_BUFFER_SIZE] = {};
        char acEntry[CAppPakArchive::SPLIT_BUFFER_SIZE] = {};
        EXPECT_EQ(CAppPakArchive::SplitPath(kPath.data(), acArchive, acEntry), kCase.m_bResult) << kCase.m_pcPath;
        // The buffers are compared on success alone; what a refused path leaves in them is not
        // part of the contract tested here.
        if (kCase.m_bResult)
        {
            EXPECT_STREQ(acArchive, kCase.m_pcArchive) << kCase.m_pcPath;
            EXPECT_STREQ(acEntry, kCase.m_pcEntry) << kCase.m_pcPath;
        }
    }
}

TEST(CAppPakArchiveSplitPathTest, RefusesPartsThatDoNotFitTheBuffers)
{
    char acArchive[CAppPakArchive::SPLIT_BUFFER_SIZE] = {};
    char acEntry[CAppPakArchive::SPLIT_BUFFER_SIZE] = {};

    std::string kLongFolder = std::string(252, 'd') + "\\a.nif"; // 252 + ".Pak" + NUL does not fit
    EXPECT_FALSE(CAppPakArchive::SplitPath(kLongFolder.data(), acArchive, acEntry));
    // One character less is the longest folder that fits: 251 + 4 for ".Pak" + 1 for the
    // terminator = 256 bytes.
    std::string kFitting = std::string(251, 'd') + "\\a.nif";
    EXPECT_TRUE(CAppPakArchive::SplitPath(kFitting.data(), acArchive, acEntry));

    // The entry name has the same limit: 256 characters and a terminator need 257 bytes.
    std::string kLongName = "Data\\" + std::string(256, 'n');
    EXPECT_FALSE(CAppPakArchive::SplitPath(kLongName.data(), acArchive, acEntry));
}

// Compares the written file byte for byte with the expected layout. A record is 296 bytes: the
// name in the first 260, the offset at 260, the size at 264 and 28 attribute bytes from 268.
TEST_F(CAppPakArchiveTest, WriterLaysOutIndexAndDataAndKeepsAttributes)
{
    const std::vector<PakSource> kSources = {{"a.nif", "alpha"}, {"empty.txt", ""}, {"c.dds", "charlie!"}};
    ASSERT_TRUE(WritePak(m_kFolder.Path("Model.Pak"), kSources));

    std::string kBytes = m_kFolder.ReadFile("Model.Pak");
    const uint32_t uiCount = 3;
    // 4 + 888 bytes of index and 13 of data make 905 bytes.
    ASSERT_EQ(kBytes.size(), 4 + uiCount * 296 + 5 + 0 + 8);
    EXPECT_EQ(LoadU32(kBytes, 0), uiCount);
    // Data starts right behind the index, at 892 for three entries. Here a.nif sits at 892, and
    // empty.txt and c.dds both at 897, because an empty entry takes no room.
    uint32_t uiExpectedOffset = 4 + uiCount * 296;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        size_t uiRecord = 4 + size_t(i) * 296;
        // The comparison stops at the terminator inside the 260-byte name field, so it also proves
        // that the name is terminated.
        EXPECT_STREQ(kBytes.c_str() + uiRecord, kSources[i].m_kName.c_str());
        EXPECT_EQ(LoadU32(kBytes, uiRecord + 260), uiExpectedOffset) << i;
        EXPECT_EQ(LoadU32(kBytes, uiRecord + 264), kSources[i].m_kData.size()) << i;
        for (uint32_t j = 0; j < 28; ++j)
            EXPECT_EQ(uint8_t(kBytes[uiRecord + 268 + j]), uint8_t(0x40 + i + j));
        EXPECT_EQ(kBytes.substr(uiExpectedOffset, kSources[i].m_kData.size()), kSources[i].m_kData);
        uiExpectedOffset += uint32_t(kSources[i].m_kData.size());
    }

    // The record comes back whole through the reader.
    CAppPakArchive kArchive;
    CAppPakArchiveEntry kRecord;
    // Asks with a slash and in capitals, yet the record must carry the name as it was written.
    ASSERT_TRUE(kArchive.GetEntryRecord(m_kFolder.Path("Model/C.DDS").c_str(), kRecord));
    EXPECT_STREQ(kRecord.m_acName, "c.dds");
    EXPECT_EQ(kRecord.m_uiSize, 8u);
    EXPECT_EQ(kRecord.m_aucAttributes[27], uint8_t(0x40 + 2 + 27));
}

// The archive holds two names that differ only in case, so every lookup by name has to settle on
// index 0, whichever spelling is asked for.
TEST_F(CAppPakArchiveTest, ReadsByPathIgnoringCaseWithTheFirstOfEqualNamesWinning)
{
    ASSERT_TRUE(WritePak(m_kFolder.Path("Actor.Pak"),
                         {{"a.nif", "first"}, {"A.NIF", "second"}, {"b.kf", "bee"}, {"zero.bin", ""}}));

    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Actor/a.nif")), "first");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Actor\\A.Nif")), "first");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("actor/B.KF")), "bee"); // the archive name resolves ignoring case too
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Actor/missing.nif")), "<missing>");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Actor/zero.bin")), "<missing>"); // an empty entry yields no data
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Other/a.nif")), "<missing>");

    CAppPakArchive kArchive;
    EXPECT_TRUE(kArchive.ContainsFile(m_kFolder.Path("Actor/A.nif").c_str()));
    // Being present and being readable are separate answers: the empty entry is found here
    // although reading it fails above.
    EXPECT_TRUE(kArchive.ContainsFile(m_kFolder.Path("Actor/zero.bin").c_str()));
    // A prefix of an existing name must not match.
    EXPECT_FALSE(kArchive.ContainsFile(m_kFolder.Path("Actor/a.ni").c_str()));

    ASSERT_TRUE(kArchive.Open(m_kFolder.Path("Actor.Pak").c_str(), true));
    EXPECT_EQ(kArchive.GetEntryCount(), 4u);
    EXPECT_EQ(kArchive.FindEntry("A.nif"), 0);
    uint8_t* pucData = nullptr;
    EXPECT_EQ(kArchive.ReadEntry("B.kf", pucData), 3u);
    ASSERT_NE(pucData, nullptr);
    EXPECT_EQ(std::memcmp(pucData, "bee", 3), 0);
    delete[] pucData;
    // The shadowed second entry can still be reached by its index.
    EXPECT_TRUE(kArchive.ReadEntryByIndex(1, pucData));
    EXPECT_EQ(std::memcmp(pucData, "second", 6), 0);
    delete[] pucData;
    // Index 4 is one past the last entry. pucData still holds the address freed just before, so
    // null afterwards proves that the failed call reset it.
    EXPECT_FALSE(kArchive.ReadEntryByIndex(4, pucData));
    EXPECT_EQ(pucData, nullptr);
    EXPECT_FALSE(kArchive.AddEntry("x", "x", 1, nullptr)); // read-only
    EXPECT_TRUE(kArchive.Close());
}

// Takes the file's status before and after reading and expects no difference, so opening for
// reading may neither write to the file nor change its mode.
TEST_F(CAppPakArchiveTest, ReadingLeavesAReadOnlyArchiveUntouched)
{
    const std::string kPak = m_kFolder.Path("Data.Pak");
    ASSERT_TRUE(WritePak(kPak, {{"a.txt", "text"}}));
    // The mode is set before the first stat because chmod itself moves the change time.
    ASSERT_EQ(chmod(kPak.c_str(), 0444), 0);
    struct stat kBefore;
    ASSERT_EQ(stat(kPak.c_str(), &kBefore), 0);

    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Data/a.txt")), "text");
    CAppPakArchive kArchive;
    EXPECT_TRUE(kArchive.ContainsFile(m_kFolder.Path("Data/a.txt").c_str()));

    struct stat kAfter;
    ASSERT_EQ(stat(kPak.c_str(), &kAfter), 0);
    // Making the file writable for a moment and restoring it would leave the mode and the
    // modification time equal; the change time gives it away.
    EXPECT_EQ(kAfter.st_mode, kBefore.st_mode);
    EXPECT_EQ(kAfter.st_mtim.tv_sec, kBefore.st_mtim.tv_sec);
    EXPECT_EQ(kAfter.st_mtim.tv_nsec, kBefore.st_mtim.tv_nsec);
    EXPECT_EQ(kAfter.st_ctim.tv_nsec, kBefore.st_ctim.tv_nsec); // no attribute change either
}

// Builds broken archives by hand, since the writer would not produce them, and checks which faults
// reject the whole archive and which spoil a single entry.
TEST_F(CAppPakArchiveTest, RejectsMalformedArchivesAndEntriesOutsideTheFile)
{
    // Builds one raw index record; the zero fill supplies the name's terminator and the
    // attributes. The name must be shorter than 260 bytes to keep that terminator.
    auto kRecord = [](const char* pcName, uint32_t uiOffset, uint32_t uiSize)
    {
        std::string kBytes(296, '\0');
        std::memcpy(kBytes.data(), pcName, std::strlen(pcName));
        // Offset and size go in lowest byte first, the order LoadU32 reads.
        for (int i = 0; i < 4; ++i)
        {
            kBytes[260 + i] = char(uiOffset >> (8 * i));
            kBytes[264 + i] = char(uiSize >> (8 * i));
        }
        return kBytes;
    };
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end.
    const std::string kOneEntry = std::string("\x01\0\0\0", 4);

    // The index runs past the end of the file.
    m_kFolder.WriteFile("Short.Pak", std::string("\x02\0\0\0", 4) + kRecord("a", 596, 1));
    // A count so large that 4 + N x 296 overflows 32 bits.
    m_kFolder.WriteFile("Huge.Pak", std::string("\xff\xff\xff\xff", 4) + kRecord("a", 0, 0));
    // Fewer than four bytes.
    m_kFolder.WriteFile("Tiny.Pak", "ab");
    // Entries beyond the end, and one whose offset + size wraps around 32 bits.
    m_kFolder.WriteFile("Bad.Pak", std::string("\x03\0\0\0", 4) + kRecord("past.bin", 892, 100) +
                                       kRecord("wrap.bin", 0xFFFFFFF0u, 0x20) + kRecord("ok.bin", 892, 2) + "ok");
    // A name that fills all 260 bytes without a terminator.
    std::string kFull = kRecord("", 300, 1);
    // Overwrites exactly the name field and stops short of the offset at 260, which keeps its 300:
    // one record ends at 4 + 296, where the "x" lies.
    std::memset(kFull.data(), 'n', 260);
    m_kFolder.WriteFile("Full.Pak", kOneEntry + kFull + "x");

    CAppPakArchive kArchive;
    // Two records need 4 + 2 x 296 = 596 bytes, but Short.Pak has only 300.
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Short.Pak").c_str(), true));
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Huge.Pak").c_str(), true));
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Tiny.Pak").c_str(), true));
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Short.Pak").c_str(), false));
    // An update copies the entries into a new file, so one unreadable entry is enough to refuse
    // it, whereas reading lets the good entries through.
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Bad.Pak").c_str(), false)); // update needs every entry intact
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Short/a")), "<missing>");

    // Three records end at 892 and "ok" brings the file to 894 bytes. past.bin would reach 992;
    // the end of wrap.bin, 0xFFFFFFF0 + 0x20, is 0x10 in 32 bits and would look as if it lay
    // inside the file.
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Bad/past.bin")), "<missing>");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Bad/wrap.bin")), "<missing>");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Bad/ok.bin")), "ok");

    // Names compare within their 260 bytes (such a name is too long for a path, so ask the archive itself).
    ASSERT_TRUE(kArchive.Open(m_kFolder.Path("Full.Pak").c_str(), true));
    // All 260 characters take part, ignoring case; one more or one fewer is a different name, even
    // without a terminator in the record.
    EXPECT_EQ(kArchive.FindEntry(std::string(260, 'N').c_str()), 0);
    EXPECT_EQ(kArchive.FindEntry(std::string(261, 'n').c_str()), -1);
    EXPECT_EQ(kArchive.FindEntry(std::string(259, 'n').c_str()), -1);
    kArchive.Close();
}

// The cut leaves the index and 10 of the 4000 data bytes. The open reader fails while reading; a
// new one finds that the entry would end at 4300 in a file of 310 bytes.
TEST_F(CAppPakArchiveTest, AShortReadFailsAndHandsOutNothing)
{
    const std::string kPak = m_kFolder.Path("Cut.Pak");
    ASSERT_TRUE(WritePak(kPak, {{"a.bin", std::string(4000, 'a')}}));

    CAppPakArchive kArchive;
    ASSERT_TRUE(kArchive.Open(kPak.c_str(), true));
    // The file shrinks under an open reader: the read comes up short.
    ASSERT_EQ(truncate(kPak.c_str(), 4 + 296 + 10), 0);
    // Starts as a non-null dummy, so that null afterwards can only come from ReadEntry.
    uint8_t* pucData = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(kArchive.ReadEntry("a.bin", pucData), 0u);
    EXPECT_EQ(pucData, nullptr); // the buffer was freed (the leak checker would see it otherwise)
    kArchive.Close();

    // A new reader sees the changed size and parses the archive again.
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Cut/a.bin")), "<missing>");
}

// Follows an update from opening to Close: the changes stay invisible on disk until Close, and
// readers see the new content from then on.
TEST_F(CAppPakArchiveTest, UpdateRewritesThroughATemporaryFileAndReadersFollow)
{
    const std::string kPak = m_kFolder.Path("Ui.Pak");
    ASSERT_TRUE(WritePak(kPak, {{"a.xml", "old a"}, {"b.xml", "bee"}}));
    // Reading before the update gives later reads an old index to trip over, should one be kept.
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/a.xml")), "old a");
    const std::string kBefore = m_kFolder.ReadFile("Ui.Pak");

    CAppPakArchive kUpdate;
    ASSERT_TRUE(kUpdate.Open(kPak.c_str(), false));
    EXPECT_FALSE(kUpdate.IsReadOnly());
    EXPECT_TRUE(kUpdate.DeleteEntry("A.XML"));
    // The first delete already removed the only match, so a second one finds nothing.
    EXPECT_FALSE(kUpdate.DeleteEntry("a.xml"));
    ASSERT_TRUE(kUpdate.AddEntry("a.xml", "new and longer a", 16, nullptr));
    // Entry names may not contain a folder, and 260 characters leave no room for the terminator in
    // the name field, so the writer refuses both.
    EXPECT_FALSE(kUpdate.AddEntry("dir\\c.xml", "c", 1, nullptr));
    EXPECT_FALSE(kUpdate.AddEntry(std::string(260, 'n').c_str(), "c", 1, nullptr));

    // Until Close the archive on disk is whole and readable.
    EXPECT_EQ(m_kFolder.ReadFile("Ui.Pak"), kBefore);
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/a.xml")), "old a");

    ASSERT_TRUE(kUpdate.Close());
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/a.xml")), "new and longer a");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/b.xml")), "bee");

    CAppPakArchive kReader;
    ASSERT_TRUE(kReader.Open(kPak.c_str(), true));
    ASSERT_EQ(kReader.GetEntryCount(), 2u);
    EXPECT_STREQ(kReader.GetEntry(0)->m_acName, "b.xml"); // the replaced entry moved to the end
    // Data follows the new order without a gap: b.xml at 4 + 592 = 596, then a.xml three bytes
    // later at 599.
    EXPECT_EQ(kReader.GetEntry(0)->m_uiOffset, 4u + 2 * 296);
    EXPECT_EQ(kReader.GetEntry(1)->m_uiOffset, 4u + 2 * 296 + 3);
    kReader.Close();

    // No temporary file is left behind, and an unchanged rewrite reproduces the bytes.
    const std::string kAfter = m_kFolder.ReadFile("Ui.Pak");
    // The same object can be opened again after Close. With no changes made, the order, offsets
    // and attributes must all come out as they were.
    ASSERT_TRUE(kUpdate.Open(kPak.c_str(), false));
    ASSERT_TRUE(kUpdate.Close());
    EXPECT_EQ(m_kFolder.ReadFile("Ui.Pak"), kAfter);
    // Counting the regular files in the folder shows leftovers under any name; only Ui.Pak may
    // remain.
    size_t uiFiles = 0;
    for (const auto& kItem : std::filesystem::directory_iterator(m_kFolder.Root()))
        uiFiles += kItem.is_regular_file() ? 1 : 0;
    EXPECT_EQ(uiFiles, 1u);

    // An archive dropped without Close keeps its old content.
    {
        // The inner scope runs the destructor with a delete still pending, before the file is
        // compared.
        CAppPakArchive kDropped;
        ASSERT_TRUE(kDropped.Open(kPak.c_str(), false));
        ASSERT_TRUE(kDropped.DeleteEntry("b.xml"));
    }
    EXPECT_EQ(m_kFolder.ReadFile("Ui.Pak"), kAfter);
}

// The archive of the next read is the file on disk at that moment, even when another program (the patcher, a copy)
// changed it without going through this process's writer: the kept index is checked against the file's identity.
TEST_F(CAppPakArchiveTest, ReadsFollowAnArchiveChangedOnDiskBehindTheirBack)
{
    const std::string kPak = m_kFolder.Path("Ui.Pak");
    const std::string kOther = m_kFolder.Path("other.bin");
    // Same size and same modification time as the archive it replaces: only the file's identity differs.
    auto kReplaceKeepingSizeAndTime = [&](const std::string& kData)
    {
        // The ASSERT macros return from the enclosing function, so a failure in here ends the
        // lambda and not the test.
        struct stat kOld;
        ASSERT_EQ(stat(kPak.c_str(), &kOld), 0);
        // "version 1" and "version 2" have the same length, so both archives are 4 + 296 + 9 = 309
        // bytes.
        ASSERT_TRUE(WritePak(kOther, {{"a.xml", kData}}));
        const struct timespec akTimes[2] = {kOld.st_atim, kOld.st_mtim};
        // Set before the rename, which carries the file's modification time along, so that the
        // replacement never appears with a newer time.
        ASSERT_EQ(utimensat(AT_FDCWD, kOther.c_str(), akTimes, 0), 0);
        ASSERT_EQ(std::rename(kOther.c_str(), kPak.c_str()), 0);
    };
    // The file itself rewritten in place with a different size.
    auto kOverwriteInPlace = [&](const std::string& kData)
    {
        // The second entry adds a record and nine bytes of data, so the size changes for certain:
        // 618 bytes instead of 309. It also lets the test look up a name the old index did not
        // have.
        ASSERT_TRUE(WritePak(kOther, {{"a.xml", kData}, {"n.xml", "new entry"}}));
        m_kFolder.WriteFile("Ui.Pak", m_kFolder.ReadFile("other.bin"));
        std::remove(kOther.c_str());
    };

    ASSERT_TRUE(WritePak(kPak, {{"a.xml", "version 1"}}));
    // An exact spelling and one that needs the case-insensitive lookup keep separate fast paths.
    for (const char* pcSpelling : {"Ui/a.xml", "UI/A.XML"})
    {
        SCOPED_TRACE(pcSpelling);
        const std::string kPath = m_kFolder.Path(pcSpelling);
        // Puts a known archive back for each spelling, because the previous round ended by
        // deleting it.
        ASSERT_TRUE(WritePak(kOther, {{"a.xml", "version 1"}}));
        ASSERT_EQ(std::rename(kOther.c_str(), kPak.c_str()), 0);
        EXPECT_EQ(ReadViaPath(kPath), "version 1");

        // Comes straight after a successful read, so an index checked by size and time alone would
        // still return version 1.
        kReplaceKeepingSizeAndTime("version 2");
        EXPECT_EQ(ReadViaPath(kPath), "version 2");

        kOverwriteInPlace("version three");
        EXPECT_EQ(ReadViaPath(kPath), "version three");
        EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/n.xml")), "new entry");

        // With the file gone, an index or handle kept from earlier reads must not answer for it,
        // in any of the three lookups.
        ASSERT_EQ(unlink(kPak.c_str()), 0);
        EXPECT_EQ(ReadViaPath(kPath), "<missing>");
        CAppPakArchiveEntry kRecord;
        CAppPakArchive kArchive;
        EXPECT_FALSE(kArchive.ContainsFile(kPath.c_str()));
        EXPECT_FALSE(kArchive.GetEntryRecord(kPath.c_str(), kRecord));
    }

    // A file of the exact spelling that appears later wins over the case-insensitive match read before.
    ASSERT_TRUE(WritePak(kPak, {{"a.xml", "mixed case"}}));
    // Only Ui.Pak exists at this point, so this spelling has to go through the case-insensitive
    // lookup.
    const std::string kUpper = m_kFolder.Path("UI/a.xml");
    EXPECT_EQ(ReadViaPath(kUpper), "mixed case");
    ASSERT_TRUE(WritePak(kOther, {{"a.xml", "exact spelling"}}));
    // Adds UI.Pak next to Ui.Pak, which takes a file system that tells the two names apart. From
    // here on each spelling must reach its own file.
    ASSERT_EQ(std::rename(kOther.c_str(), m_kFolder.Path("UI.Pak").c_str()), 0);
    EXPECT_EQ(ReadViaPath(kUpper), "exact spelling");
    EXPECT_EQ(ReadViaPath(m_kFolder.Path("Ui/a.xml")), "mixed case");
}

// Threads read entries of one archive through the shared, kept-open index while another replaces the archive over
// and over: every read hands out one whole version of its entry, and after the last replacement every thread
// reads the last version.
TEST_F(CAppPakArchiveTest, ThreadsReadWholeEntriesWhileTheArchiveIsReplaced)
{
    const std::string kPak = m_kFolder.Path("Ui.Pak");
    const uint32_t uiEntries = 8;
    // Makes the content checkable from the text alone: version 40 of entry 3 is "v40:" and 100 +
    // 150 + 5 = 255 times 'd'. The version changes the length too, so entries move between
    // versions and an old index used on a new file gives wrong bytes.
    auto kContent = [](uint32_t uiVersion, uint32_t uiEntry)
    {
        return "v" + std::to_string(uiVersion) + ":" +
               std::string(100 + uiEntry * 50 + uiVersion % 7, char('a' + uiEntry));
    };
    auto kWriteVersion = [&](uint32_t uiVersion, const std::string& kPath)
    {
        std::vector<PakSource> kSources;
        for (uint32_t i = 0; i < uiEntries; ++i)
            kSources.push_back({"e" + std::to_string(i) + ".bin", kContent(uiVersion, i)});
        return WritePak(kPath, kSources);
    };
    ASSERT_TRUE(kWriteVersion(0, kPak));

    const uint32_t uiLastVersion = 40;
    std::atomic<bool> bDone{false};
    std::atomic<uint32_t> uiBadReads{0};
    std::atomic<uint64_t> uiReads{0};
    std::vector<std::thread> kReaders;
    for (uint32_t t = 0; t < 4; ++t)
    {
        kReaders.emplace_back(
            [&, t]
            {
                // Stops only at a multiple of eight, so a round once begun covers every entry even
                // if the writer finishes meanwhile.
                for (uint32_t n = 0; !bDone.load() || n % uiEntries != 0; ++n)
                {
                    // The thread number shifts the start, so the threads ask for different entries
                    // at the same step.
                    const uint32_t uiEntry = (n + t) % uiEntries;
                    const std::string kRead = ReadViaPath(m_kFolder.Path("Ui/e" + std::to_string(uiEntry) + ".bin"));
                    // "<missing>" has no colon and becomes the largest version number, which the
                    // range check below counts as bad. Otherwise atoi starts after the 'v' and
                    // stops at the colon.
                    const size_t uiColon = kRead.find(':');
                    const uint32_t uiVersion =
                        uiColon == std::string::npos ? ~0u : uint32_t(std::atoi(kRead.c_str() + 1));
                    // Any version up to the last is fine, old or new, as long as the whole text
                    // belongs to it; a mix of two versions fails the comparison.
                    if (uiVersion > uiLastVersion || kRead != kContent(uiVersion, uiEntry))
                        uiBadReads.fetch_add(1);
                    uiReads.fetch_add(1);
                }
            });
    }
    const std::string kNext = m_kFolder.Path("next.bin");
    for (uint32_t uiVersion = 1; uiVersion <= uiLastVersion; ++uiVersion)
    {
        // Written under another name and then renamed, so the archive's path names a complete file
        // at every moment. The rename also frees the name next.bin for the following CreateNew.
        ASSERT_TRUE(kWriteVersion(uiVersion, kNext));
        ASSERT_EQ(std::rename(kNext.c_str(), kPak.c_str()), 0);
    }
    // Set after the last replacement, so the readers overlap with the whole series of changes.
    bDone.store(true);
    for (std::thread& kReader : kReaders)
        kReader.join();
    EXPECT_EQ(uiBadReads.load(), 0u);
    // Zero bad reads would also be the result if no reader got a turn before the flag was set.
    EXPECT_GT(uiReads.load(), 0u);

    // The archive no longer changes, so anything but version 40 now comes from a stale index.
    std::vector<std::thread> kFinal;
    std::atomic<uint32_t> uiStale{0};
    for (uint32_t t = 0; t < 4; ++t)
    {
        kFinal.emplace_back(
            [&, t]
            {
                for (uint32_t i = 0; i < uiEntries; ++i)
                {
                    const uint32_t uiEntry = (i + t) % uiEntries;
                    if (ReadViaPath(m_kFolder.Path("Ui/e" + std::to_string(uiEntry) + ".bin")) !=
                        kContent(uiLastVersion, uiEntry))
                        uiStale.fetch_add(1);
                }
            });
    }
    for (std::thread& kThread : kFinal)
        kThread.join();
    EXPECT_EQ(uiStale.load(), 0u);
}

TEST_F(CAppPakArchiveTest, CreateNewRefusesAnExistingFileAndWritesAnEmptyArchive)
{
    const std::string kPak = m_kFolder.Path("New.Pak");
    CAppPakArchive kArchive;
    ASSERT_TRUE(kArchive.CreateNew(kPak.c_str()));
    ASSERT_TRUE(kArchive.Close());
    // An empty archive is just the entry count, four zero bytes.
    EXPECT_EQ(m_kFolder.ReadFile("New.Pak"), std::string(4, '\0'));
    // The file exists since Close, so the same call that succeeded above must now refuse to
    // overwrite it.
    EXPECT_FALSE(kArchive.CreateNew(kPak.c_str()));
    EXPECT_FALSE(kArchive.Open(m_kFolder.Path("Missing.Pak").c_str(), true));
}
