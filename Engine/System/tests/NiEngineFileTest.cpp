/*
 * Checks engine files read from disk or from an archive, through buffers of many sizes. The
 * fixture gives each test a folder of its own and switches archive mode off afterwards, because
 * that mode is static and would leak into the next test. Files come from NiEngineFile::Create and
 * belong to the caller, who deletes them; written data is compared after the delete, once the
 * buffer has reached the disk. The last tests cover the replaceable table of file functions and
 * the creation of nested directories.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CAppPakArchive.h"
#include "NiEngineFile.h"
#include "NiEngineFileSystem.h"
#include "NiSystemTestFixtures.h"
#include "TestFolder.h"

namespace
{
// The listing itself needs an open descriptor, which is counted too. Compare two results with each
// other and don't read one as an exact number.
size_t CountOpenDescriptors()
{
    size_t uiCount = 0;
    for (const auto& kItem : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)kItem;
        ++uiCount;
    }
    return uiCount;
}

// Builds text in which a wrong offset shows up. Steps of 7 visit all 26 letters before repeating,
// and i / 26 shifts each further row by one: byte 0 is 'a' and byte 26 is 'b'. The pattern repeats
// after 676 bytes.
std::string Pattern(size_t uiSize)
{
    std::string kData(uiSize, '\0');
    for (size_t i = 0; i < uiSize; ++i)
        kData[i] = char('a' + (i * 7 + i / 26) % 26);
    return kData;
}

} // namespace

class NiEngineFileTest : public NiMemoryTest
{
protected:
    void SetUp() override
    {
        NiMemoryTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
    }
    void TearDown() override
    {
        NiEngineFile::SetPakMode(false);
        NiMemoryTest::TearDown();
    }

    // Returns the content, or a marker text when no object came back or the file stayed closed, so
    // that a failed comparison tells which case it was.
    std::string ReadAll(const std::string& kPath, uint32_t uiBufferSize = 32768)
    {
        NiEngineFile* pkFile = NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY, uiBufferSize);
        if (!pkFile)
            return "<null>";
        std::string kResult = "<closed>";
        if (pkFile->IsOpen())
        {
            kResult.assign(pkFile->GetFileSize(), '\0');
            uint32_t uiRead = pkFile->Read(kResult.data(), uint32_t(kResult.size()));
            // Cut to what was really read, so a short read changes the result and is not hidden by
            // zeros.
            kResult.resize(uiRead);
        }
        delete pkFile;
        return kResult;
    }

    // Writes an archive with a single entry. A failed ASSERT here leaves just this helper and the
    // calling test runs on.
    void WritePak(const std::string& kRelative, const char* pcName, const std::string& kData)
    {
        CAppPakArchive kArchive;
        ASSERT_TRUE(kArchive.CreateNew(m_kFolder.Path(kRelative).c_str()));
        ASSERT_TRUE(kArchive.AddEntry(pcName, kData.data(), uint32_t(kData.size()), nullptr));
        // The archive has to be closed before a test opens it for reading.
        ASSERT_TRUE(kArchive.Close());
    }

    TestFolder m_kFolder;
};

TEST_F(NiEngineFileTest, PakModeTakesTheArchiveBeforeTheDiskAndFallsBackToTheDisk)
{
    // The archive Data.Pak stands in for the folder Data: the path Data/both.txt is looked up as
    // entry both.txt, and the path may use either slash.
    WritePak("Data.Pak", "both.txt", "from the archive");
    m_kFolder.WriteFile("Data/both.txt", "from the disk");
    m_kFolder.WriteFile("Data/loose.txt", "only loose, and a little longer");

    NiEngineFile::SetPakMode(true);
    EXPECT_EQ(ReadAll(m_kFolder.Path("Data\\both.txt")), "from the archive");
    EXPECT_TRUE(NiEngineFile::Exists(m_kFolder.Path("Data/both.txt").c_str()));
    EXPECT_TRUE(NiEngineFile::Exists(m_kFolder.Path("Data/loose.txt").c_str()));
    EXPECT_FALSE(NiEngineFile::Exists(m_kFolder.Path("Data/none.txt").c_str()));

    // A file missing from its archive really reads from the disk, reports its size and releases its handle.
    size_t uiDescriptors = CountOpenDescriptors();
    // The text has 31 characters, so the sizes cover a zero buffer, one that must be refilled and
    // one that holds the whole file.
    for (uint32_t uiBuffer : {0u, 8u, 32768u})
        EXPECT_EQ(ReadAll(m_kFolder.Path("Data/loose.txt"), uiBuffer), "only loose, and a little longer");
    EXPECT_EQ(CountOpenDescriptors(), uiDescriptors);

    // Writing never goes into an archive.
    NiEngineFile* pkOut = NiEngineFile::Create(m_kFolder.Path("Data/both.txt").c_str(), NiEngineFile::WRITE_ONLY, 64);
    ASSERT_TRUE(pkOut->IsOpen());
    EXPECT_FALSE(pkOut->IsReadFromPak());
    EXPECT_EQ(pkOut->WriteText("rewritten"), 9u);
    // The nine characters fit into the 64-byte buffer, so the file must be deleted before its
    // content is compared.
    delete pkOut;
    EXPECT_EQ(m_kFolder.ReadFile("Data/both.txt"), "rewritten");

    NiEngineFile::SetPakMode(false);
    EXPECT_EQ(ReadAll(m_kFolder.Path("Data/both.txt")), "rewritten");
}

TEST_F(NiEngineFileTest, PakFilesReadSeekAndReportTheirSize)
{
    WritePak("Pk.Pak", "a.bin", "0123456789");
    NiEngineFile::SetPakMode(true);
    // Neither the archive nor the entry is spelled as it was created, so both names must be
    // matched without regard to case.
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFolder.Path("pk/A.BIN").c_str(), NiEngineFile::READ_ONLY);
    ASSERT_TRUE(pkFile->IsOpen());
    EXPECT_TRUE(pkFile->IsReadFromPak());
    EXPECT_EQ(pkFile->GetFileSize(), 10u);

    char acBuffer[16] = {};
    EXPECT_EQ(pkFile->Read(acBuffer, 4), 4u);
    EXPECT_TRUE(pkFile->Seek(2, SEEK_CUR));
    // Four bytes read and two skipped leave the position at 6, so a request for 16 gets the last
    // four.
    EXPECT_EQ(pkFile->Read(acBuffer, 16), 4u);
    EXPECT_EQ(std::string(acBuffer, 4), "6789");
    EXPECT_EQ(pkFile->Read(acBuffer, 1), 0u);
    // Reading at the end returned 0 but left the file open, so it can still be moved: 10 - 3 is 7.
    EXPECT_TRUE(pkFile->Seek(-3, SEEK_END));
    EXPECT_EQ(pkFile->GetPosition(), 7u);
    EXPECT_FALSE(pkFile->Seek(11, SEEK_SET)); // beyond the data: the file closes
    EXPECT_FALSE(pkFile->IsOpen());
    delete pkFile;
}

TEST_F(NiEngineFileTest, BufferedReadsDeliverTheFileWhateverTheChunkAndBufferSizes)
{
    const std::string kData = Pattern(5000);
    m_kFolder.WriteFile("data.bin", kData);

    for (uint32_t uiBuffer : {0u, 1u, 7u, 64u, 4096u, 32768u})
    {
        // Chunks of 63, 64 and 65 bytes fall just below, on and above the 64-byte buffer, and 6000
        // asks for more than the whole file.
        for (uint32_t uiChunk : {1u, 3u, 63u, 64u, 65u, 1000u, 6000u})
        {
            NiEngineFile* pkFile =
                NiEngineFile::Create(m_kFolder.Path("data.bin").c_str(), NiEngineFile::READ_ONLY, uiBuffer);
            ASSERT_TRUE(pkFile->IsOpen());
            std::string kRead;
            std::vector<char> kChunk(uiChunk);
            uint32_t uiGot;
            // The last chunk is usually short and a result of 0 ends the loop. With chunks of 65
            // bytes, 76 full reads are followed by one of 60.
            while ((uiGot = pkFile->Read(kChunk.data(), uiChunk)) > 0)
                kRead.append(kChunk.data(), uiGot);
            EXPECT_EQ(kRead, kData) << "buffer " << uiBuffer << " chunk " << uiChunk;
            // The position counts bytes handed to the caller, not bytes read ahead into the
            // buffer.
            EXPECT_EQ(pkFile->GetPosition(), kData.size());
            delete pkFile;
        }
    }
}

TEST_F(NiEngineFileTest, SeeksInsideAndOutsideTheBufferLandOnTheRightByte)
{
    const std::string kData = Pattern(3000);
    m_kFolder.WriteFile("seek.bin", kData);
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFolder.Path("seek.bin").c_str(), NiEngineFile::READ_ONLY, 256);
    ASSERT_TRUE(pkFile->IsOpen());

    char c;
    // This one-byte read fills the buffer, which the next skips and seeks depend on.
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    // Inside the buffered bytes: answered from the buffer even after the file is gone from the disk.
    std::filesystem::remove(m_kFolder.Path("seek.bin"));
    pkFile->Skip(99);
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    EXPECT_EQ(c, kData[100]);
    // Reading byte 100 moved the position to 101, so 50 back is 51.
    EXPECT_TRUE(pkFile->Seek(-50, SEEK_CUR));
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    EXPECT_EQ(c, kData[51]);
    EXPECT_EQ(pkFile->GetPosition(), 52u);

    // Outside: the file is positioned, the unread buffered bytes accounted for.
    EXPECT_TRUE(pkFile->Seek(1000, SEEK_CUR));
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    EXPECT_EQ(c, kData[1052]);
    EXPECT_TRUE(pkFile->Seek(-1, SEEK_END));
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    EXPECT_EQ(c, kData.back());
    EXPECT_TRUE(pkFile->Seek(10, SEEK_SET));
    EXPECT_EQ(pkFile->GetPosition(), 10u);
    EXPECT_EQ(pkFile->GetFileSize(), 3000u);
    ASSERT_EQ(pkFile->Read(&c, 1), 1u);
    EXPECT_EQ(c, kData[10]);
    // A seek that fails closes the file, and later reads return 0.
    EXPECT_FALSE(pkFile->Seek(-20, SEEK_SET));
    EXPECT_FALSE(pkFile->IsOpen());
    EXPECT_EQ(pkFile->Read(&c, 1), 0u);
    delete pkFile;
}

TEST_F(NiEngineFileTest, WritesThroughTheBufferIncludingSkipsBackToPatchAValue)
{
    // The sizes make the data bypass a buffer, overflow a small one, or stay in a large one until
    // the file is deleted.
    for (uint32_t uiBuffer : {0u, 16u, 32768u})
    {
        const std::string kPath = m_kFolder.Path("out.bin");
        NiEngineFile* pkFile = NiEngineFile::Create(kPath.c_str(), NiEngineFile::WRITE_ONLY, uiBuffer);
        ASSERT_TRUE(pkFile->IsOpen());
        uint32_t uiPlaceholder = 0;
        EXPECT_TRUE(pkFile->WriteValue(uiPlaceholder));
        const std::string kBody = Pattern(100);
        EXPECT_EQ(pkFile->Write(kBody.data(), 60), 60u);
        EXPECT_EQ(pkFile->Write(kBody.data() + 60, 40), 40u);
        // Four bytes of placeholder and 100 of body make 104, so the stored value is 100. After it
        // is written the position is 4, and skipping 100 returns to the end.
        uint32_t uiSize = pkFile->GetPosition();
        // Back to the start to fill in the size, then forward to the end again.
        pkFile->Skip(-int32_t(uiSize));
        uint32_t uiStored = uiSize - 4;
        EXPECT_TRUE(pkFile->WriteValue(uiStored));
        pkFile->Skip(int32_t(uiSize - 4));
        EXPECT_EQ(pkFile->WriteText("END"), 3u);
        // The size must include bytes still waiting in the buffer: 104 + 3.
        EXPECT_EQ(pkFile->GetFileSize(), 107u);
        delete pkFile;

        std::string kWritten = m_kFolder.ReadFile("out.bin");
        ASSERT_EQ(kWritten.size(), 107u) << uiBuffer;
        EXPECT_EQ(uint8_t(kWritten[0]), 100u);
        EXPECT_EQ(kWritten.substr(4, 100), kBody);
        EXPECT_EQ(kWritten.substr(104), "END");
    }

    // Append mode adds to the end.
    NiEngineFile* pkAppend = NiEngineFile::Create(m_kFolder.Path("out.bin").c_str(), 2, 8);
    EXPECT_EQ(pkAppend->WriteText("+more"), 5u);
    delete pkAppend;
    EXPECT_EQ(m_kFolder.ReadFile("out.bin").substr(104), "END+more");
}

TEST_F(NiEngineFileTest, MissingFilesStayClosedAndTheTableCanBeReplaced)
{
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFolder.Path("none.bin").c_str(), NiEngineFile::READ_ONLY);
    // A missing file gives a closed object and not a null pointer, so it can be queried and must
    // still be deleted.
    ASSERT_NE(pkFile, nullptr);
    EXPECT_FALSE(pkFile->IsOpen());
    char c;
    EXPECT_EQ(pkFile->Read(&c, 1), 0u);
    EXPECT_EQ(pkFile->GetFileSize(), 0u);
    delete pkFile;

    // A lambda that becomes a plain function pointer cannot capture, so the list has to be static.
    // It is cleared in case the test runs again in the same process.
    static std::vector<std::string> s_kAsked;
    s_kAsked.clear();
    // The table is shared by the whole process. It is copied here and put back below, or later
    // tests would find every file.
    NiEngineFileSystem kSaved = NiEngineFileSystem::GetTable();
    NiEngineFileSystem::GetTable().m_pfnFileExists = [](const char* pcPath)
    {
        s_kAsked.push_back(pcPath);
        return true;
    };
    EXPECT_TRUE(NiEngineFile::Exists("anything"));
    NiEngineFileSystem::GetTable() = kSaved;
    EXPECT_FALSE(NiEngineFile::Exists("anything"));
    EXPECT_EQ(s_kAsked, std::vector<std::string>{"anything"});
}

TEST_F(NiEngineFileTest, CreatesEveryMissingLevelOfADirectory)
{
    const std::string kDeep = m_kFolder.Path("one/two/three");
    EXPECT_FALSE(NiDirectoryExists(kDeep.c_str()));
    EXPECT_TRUE(NiCreateDirectoryRecursive(kDeep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(kDeep));
    EXPECT_TRUE(NiDirectoryExists(kDeep.c_str()));
    // The levels one and two exist by now, and the path uses backslashes and ends in one.
    EXPECT_TRUE(NiCreateDirectoryRecursive((m_kFolder.Path("one\\two\\four\\")).c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(m_kFolder.Path("one/two/four")));

    m_kFolder.WriteFile("file", "x");
    // A regular file in the middle of the path cannot become a directory, so the call must fail.
    EXPECT_FALSE(NiCreateDirectoryRecursive(m_kFolder.Path("file/sub").c_str()));
    EXPECT_FALSE(NiCreateDirectoryRecursive(std::string(261, 'a').c_str()));
}
