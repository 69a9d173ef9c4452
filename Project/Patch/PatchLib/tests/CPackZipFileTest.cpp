#include <gtest/gtest.h>

#include "CPackZipFile.h"
#include "PatchCompress.h"
#include "PatchTestFolder.h"
#include "ZipTestWriter.h"

class CPackZipFileTest : public PatchTestFolder
{
protected:
    // Extracts "x.dds" with the expected size into Game()/out/ from the archive in memory, then from the archive
    // written to a file; both must give the same answer, which is returned.
    bool Extract(const std::string& kZipBytes, int64_t iExpectedSize = -1)
    {
        Write(Game() + "x.dds.zip", kZipBytes);
        std::filesystem::create_directories(Game() + "out");
        const bool bFromMemory = ExtractZipMemory(std::vector<uint8_t>(kZipBytes.begin(), kZipBytes.end()),
                                                  Game() + "out/", "x.dds", iExpectedSize);
        const bool bFromFile = ExtractZip(Game() + "x.dds.zip", Game() + "out/", "x.dds", iExpectedSize);
        EXPECT_EQ(bFromMemory, bFromFile);
        return bFromFile;
    }
    std::vector<std::string> OutFiles()
    {
        std::vector<std::string> kNames;
        for (const auto& kItem : std::filesystem::directory_iterator(Game() + "out"))
            kNames.push_back(kItem.path().filename().string());
        return kNames;
    }
};

TEST_F(CPackZipFileTest, ExtractsTheOneExpectedEntryInPlace)
{
    Write(Game() + "out/x.dds", "old contents");
    ASSERT_TRUE(Extract(MakeTestZip("x.dds", "new texture bytes"), 17));
    EXPECT_EQ(Read(Game() + "out/x.dds"), "new texture bytes");
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"x.dds"});
}

TEST_F(CPackZipFileTest, RefusesEverythingButTheExpectedEntry)
{
    struct Case
    {
        const char* m_pcWhat;
        std::vector<ZipTestEntry> m_kEntries;
        int64_t m_iExpectedSize;
    };
    const Case akCases[] = {
        {"empty archive", {}, -1},
        {"two entries", {{"x.dds", "a", 0}, {"y.dds", "b", 0}}, -1},
        {"other name", {{"y.dds", "a", 0}}, -1},
        {"name case differs", {{"X.dds", "a", 0}}, -1},
        {"folder in name", {{"sub/x.dds", "a", 0}}, -1},
        {"parent folder", {{"../x.dds", "a", 0}}, -1},
        {"absolute", {{"/x.dds", "a", 0}}, -1},
        {"drive letter", {{"C:x.dds", "a", 0}}, -1},
        {"backslash", {{"..\\x.dds", "a", 0}}, -1},
        {"symbolic link", {{"x.dds", "/etc/passwd", 0120777}}, -1},
        {"size differs from the list", {{"x.dds", "abc", 0}}, 4},
    };
    for (const Case& kCase : akCases)
    {
        Write(Game() + "out/x.dds", "kept");
        EXPECT_FALSE(Extract(MakeTestZip(kCase.m_kEntries), kCase.m_iExpectedSize)) << kCase.m_pcWhat;
        EXPECT_EQ(Read(Game() + "out/x.dds"), "kept") << kCase.m_pcWhat;
        EXPECT_EQ(OutFiles(), std::vector<std::string>{"x.dds"}) << kCase.m_pcWhat;
        EXPECT_FALSE(std::filesystem::exists(Game() + "x.dds")) << kCase.m_pcWhat;
    }
}

TEST_F(CPackZipFileTest, CorruptDataFailsTheCrcCheck)
{
    const std::string kData(5000, 'q');
    std::string kZip = MakeTestZip({{"x.dds", kData, 0}});
    // Stored CRC at offset 14 of the local header: change it so the data no longer matches.
    kZip[14] = char(kZip[14] ^ 0x5a);
    const size_t uiCentral = kZip.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(uiCentral, std::string::npos);
    kZip[uiCentral + 16] = char(kZip[uiCentral + 16] ^ 0x5a);
    EXPECT_FALSE(Extract(kZip));
    EXPECT_TRUE(OutFiles().empty());
    EXPECT_FALSE(Extract("not a zip archive at all"));
}

// Cut archives give the same answer from memory as from a file, and none puts anything but the whole data in place
// (the reader tolerates a few missing bytes at the very end of the last record).
TEST_F(CPackZipFileTest, CutArchivesNeverPlaceCutData)
{
    const std::string kData(3000, 'z');
    const std::string kZip = MakeTestZip("x.dds", kData);
    for (size_t uiLength = 0; uiLength < kZip.size(); uiLength++)
    {
        std::filesystem::remove(Game() + "out/x.dds");
        const bool bExtracted = Extract(kZip.substr(0, uiLength), 3000);
        // Without the whole end record (22 bytes) nothing is found.
        EXPECT_TRUE(!bExtracted || uiLength + 22 > kZip.size()) << uiLength;
        if (bExtracted)
        {
            EXPECT_EQ(Read(Game() + "out/x.dds"), kData) << uiLength;
        }
        else
        {
            EXPECT_TRUE(OutFiles().empty()) << uiLength;
        }
    }
    EXPECT_TRUE(Extract(kZip, 3000));
}
