#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <CAppPakEntryAttributes.h>

#include "CPackFile.h"
#include "CRuncherMgr.h"
#include "PatchServerFixture.h"

namespace
{
const uint64_t s_ulServerTime = 133000000000000000ull; // a FILETIME of the server's release
}

class CRuncherMgrTest : public PatchServerFixture
{
protected:
    void SetUp() override
    {
        PatchServerFixture::SetUp();
        // Installed: Data/UI.pak with a.dds, and a loose Data/UI/y.ini that the release changes.
        std::filesystem::create_directories(Game() + "Data/UI");
        Write(Game() + "src/a.dds", "packed texture");
        SetWriteTime(Game() + "src/a.dds", 1600000000);
        CPackFile kPack;
        ASSERT_TRUE(kPack.CreateNew(Game() + "Data/UI.pak"));
        ASSERT_TRUE(kPack.AddFile(Game() + "src/a.dds", "a.dds"));
        ASSERT_TRUE(kPack.Close());
        std::filesystem::remove_all(Game() + "src");
        Write(Game() + "Data/UI/y.ini", "old=1");
        SetWriteTime(Game() + "Data/UI/y.ini", 1600000000);

        m_kFiles = {
            {"Data/UI/a.dds", "packed texture", FileTimeOfUnix(1600000000)},
            {"Data/UI/x.dds", "new texture bytes", s_ulServerTime},
            {"Data/UI/y.ini", "new=2\r\nmore=3", s_ulServerTime},
        };
        m_kList = PublishRelease(m_kFiles, "20240101 release");
    }

    std::vector<PublishedFile> m_kFiles;
    std::string m_kList;
};

TEST_F(CRuncherMgrTest, PatchesIntoThePackAndLooseThenRecordsTheServerLists)
{
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo());
    uint32_t uiDownloads = 0;
    uint32_t uiTotal = 0;
    kMgr.GetRemainCount(uiDownloads, uiTotal);
    EXPECT_EQ(uiDownloads, 2u);
    EXPECT_EQ(uiTotal, 2u);
    ASSERT_TRUE(kMgr.UpdateFiles());

    EXPECT_EQ(
        m_kServer.GetRequests(),
        (std::vector<std::string>{"/base/Patch/Update/versionhead.bin", "/base/Patch/Update/version.bin",
                                  "/base/Patch/Update/Data/UI/x.dds.zip", "/base/Patch/Update/Data/UI/y.ini.zip"}));
    EXPECT_EQ(m_kServer.GetConnectionCount(), 1);

    // x.dds went into the archive, at the end of its index, with the server's time; y.ini is loose.
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(Game() + "Data/UI.pak", true));
    ASSERT_EQ(kPack.GetEntryCount(), 2u);
    const CAppPakArchiveEntry* pkLast = kPack.GetEntry(1);
    EXPECT_STREQ(pkLast->m_acName, "x.dds");
    CAppPakEntryAttributes kAttributes;
    kAttributes.Decode(pkLast->m_aucAttributes);
    EXPECT_EQ((uint64_t(kAttributes.m_uiWriteFileTimeHigh) << 32) | kAttributes.m_uiWriteFileTimeLow, s_ulServerTime);
    uint8_t* pucData = nullptr;
    ASSERT_EQ(kPack.ReadEntry("x.dds", pucData), 17u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pucData), 17), "new texture bytes");
    delete[] pucData;
    kPack.Close();
    EXPECT_FALSE(std::filesystem::exists(Game() + "Data/UI/x.dds"));
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
    struct stat kStat = {};
    ASSERT_EQ(stat((Game() + "Data/UI/y.ini").c_str(), &kStat), 0);
    EXPECT_EQ(int64_t(kStat.st_mtime), int64_t((s_ulServerTime - 116444736000000000ull) / 10000000ull));

    EXPECT_EQ(Read(Game() + "Bin/Setting/ClientFileInfo.bin"), m_kList);
    EXPECT_EQ(Read(Game() + "Bin/Setting/ClientFileInfo_head.bin"), "20240101 release");
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps"));

    // The next run stops at the version head.
    m_kServer.ClearRequests();
    CRuncherMgr kNext;
    ASSERT_TRUE(kNext.CreatePatchInfo());
    kNext.GetRemainCount(uiDownloads, uiTotal);
    EXPECT_EQ(uiTotal, 0u);
    EXPECT_EQ(m_kServer.GetRequests(), std::vector<std::string>{"/base/Patch/Update/versionhead.bin"});
    EXPECT_TRUE(kNext.UpdateFiles());
}

TEST_F(CRuncherMgrTest, AFailedFileKeepsTheOldListsAndTheOtherFilesGoOn)
{
    m_kServer.RemoveFile("/base/Patch/Update/Data/UI/x.dds.zip");
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo());
    EXPECT_FALSE(kMgr.UpdateFiles());
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
    EXPECT_NE(Read(Game() + "Bin/Setting/ClientFileInfo.bin"), m_kList);
    EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/Setting/ClientFileInfo_head.bin"));
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps/version.bin"));

    // A ZIP whose file does not have the listed size is refused and the old file stays.
    m_kServer.SetFile("/base/Patch/Update/Data/UI/x.dds.zip", MakeTestZip("x.dds", "not 17 bytes"));
    CRuncherMgr kRetry;
    ASSERT_TRUE(kRetry.CreatePatchInfo());
    EXPECT_FALSE(kRetry.UpdateFiles());
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(Game() + "Data/UI.pak", true));
    EXPECT_EQ(kPack.FindEntry("x.dds"), -1);
}

TEST_F(CRuncherMgrTest, AnUnreachableServerShowsOneMessage)
{
    ConfigureServer("http://bad host/");
    CRuncherMgr kMgr;
    EXPECT_FALSE(kMgr.CreatePatchInfo());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_NE(ms_kBoxes[0].find("Sever Connect"), std::string::npos);
}

TEST_F(CRuncherMgrTest, StartsTheClientWithItsArgumentVector)
{
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo()); // sets the folders
    EXPECT_FALSE(kMgr.StartGame());      // no client program yet
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps"));

    const std::string kOut = Root() + "/args.txt";
    Write(Game() + "Bin/gameclient.bin", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + kOut + "'\n");
    std::filesystem::permissions(Game() + "Bin/gameclient.bin", std::filesystem::perms::owner_all);
    Write(Game() + "Bin/Setting/LauncherSetting.ini", "[CONFIG]\r\nLANGUAGE=TURKISH; rm -rf /\r\n");
    ASSERT_TRUE(kMgr.StartGame());
    int iStatus = 0;
    ASSERT_EQ(waitpid(kMgr.GetLastStartedProcess(), &iStatus, 0), kMgr.GetLastStartedProcess());
    EXPECT_EQ(Read(kOut), "[TURKISH; rm -rf /]\n");
    EXPECT_EQ(kMgr.GetLastCommandLine(), Game() + "Bin/gameclient.bin  TURKISH; rm -rf /");
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps"));
}
