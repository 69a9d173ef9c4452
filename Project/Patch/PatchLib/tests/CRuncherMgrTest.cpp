/*
 * Runs whole game updates by CRuncherMgr against a loopback server and then inspects the
 * installation folder, the requests and the message boxes. CreatePatchInfo comes first: it fetches
 * the version head and, if that differs, the list, and works out what to download; UpdateFiles
 * then fetches the ZIPs and installs them into the pack or as loose files. The local copies of
 * list and head are written when the whole update succeeds, so a failed run is repeated by the
 * next one. The later tests cover refused files and the start of the client.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <sys/stat.h>

#include <CAppPakEntryAttributes.h>

#include "CPackFile.h"
#include "CPatchLogger.h"
#include "CRuncherMgr.h"
#include "PatchPrograms.h"
#include "PatchServerFixture.h"
#include "TestSigner.h"

namespace
{
const uint64_t s_ulServerTime = 133000000000000000ull; // a FILETIME of the server's release
}

// Begins every test with an older installation and a newer release on the server; tests that need
// another release publish it over this one.
class CRuncherMgrTest : public PatchServerFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, because it prepares the folder behind Game() and points the
        // configuration at the test server.
        PatchServerFixture::SetUp();
        // Installed: Data/UI.pak with a.dds, and a loose Data/UI/y.ini that the release changes.
        std::filesystem::create_directories(Game() + "Data/UI");
        Write(Game() + "src/a.dds", "packed texture");
        // The release lists a.dds with this same time and the same text, so the update has nothing
        // to fetch for it.
        SetWriteTime(Game() + "src/a.dds", 1600000000);
        CPackFile kPack;
        ASSERT_TRUE(kPack.CreateNew(Game() + "Data/UI.pak"));
        ASSERT_TRUE(kPack.AddFile(Game() + "src/a.dds", "a.dds"));
        ASSERT_TRUE(kPack.Close());
        // With the source folder gone, a.dds exists solely inside UI.pak, so finding it unchanged
        // means looking into the pack.
        std::filesystem::remove_all(Game() + "src");
        Write(Game() + "Data/UI/y.ini", "old=1");
        SetWriteTime(Game() + "Data/UI/y.ini", 1600000000);

        // One file of each kind: a.dds is unchanged, x.dds is new and y.ini differs from the
        // installed copy in both size and time.
        m_kFiles = {
            {"Data/UI/a.dds", "packed texture", FileTimeOfUnix(1600000000)},
            {"Data/UI/x.dds", "new texture bytes", s_ulServerTime},
            {"Data/UI/y.ini", "new=2\r\nmore=3", s_ulServerTime},
        };
        // The exact bytes of the published list are kept, to compare with the list the client
        // records.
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
    // Three files are listed, but a.dds is already current, which leaves x.dds and y.ini.
    EXPECT_EQ(uiDownloads, 2u);
    EXPECT_EQ(uiTotal, 2u);
    // Being static, the vector can be used by a lambda without captures. It also outlives the test
    // body, hence the clear.
    static std::vector<std::string> s_kLines;
    s_kLines.clear();
    CPatchLogger::GetInstance().SetDisplayCallback([](const char* pcLine) { s_kLines.push_back(pcLine); });
    const bool bUpdated = kMgr.UpdateFiles();
    // The callback is taken off before the result is asserted, since a failing ASSERT returns at
    // once and would leave it installed for later tests.
    CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
    ASSERT_TRUE(bUpdated);
    // The dialog's status line shows the last work line: while the files download it reads "File DownLoad".
    std::string kStatus;
    // Stops at the first download line and keeps the latest work line before it; rfind with
    // position 0 is a test for a prefix.
    for (size_t i = 0; i < s_kLines.size() && s_kLines[i].rfind("LOG_DOWNLOAD", 0) != 0; ++i)
        kStatus = s_kLines[i].rfind("LOG_WORK", 0) == 0 ? s_kLines[i] : kStatus;
    EXPECT_EQ(kStatus, "LOG_WORK : File DownLoad");

    // The order is part of the check: head, then list, then one ZIP per changed file in list
    // order, with no request for a.dds.
    EXPECT_EQ(
        m_kServer.GetRequests(),
        (std::vector<std::string>{"/base/Patch/Update/versionhead.bin", "/base/Patch/Update/version.bin",
                                  "/base/Patch/Update/Data/UI/x.dds.zip", "/base/Patch/Update/Data/UI/y.ini.zip"}));
    // All four requests share a single connection.
    EXPECT_EQ(m_kServer.GetConnectionCount(), 1);

    // x.dds went into the archive, at the end of its index, with the server's time; y.ini is loose.
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(Game() + "Data/UI.pak", true));
    ASSERT_EQ(kPack.GetEntryCount(), 2u);
    // Entry 0 is a.dds, so the added file is entry 1.
    const CAppPakArchiveEntry* pkLast = kPack.GetEntry(1);
    EXPECT_STREQ(pkLast->m_acName, "x.dds");
    CAppPakEntryAttributes kAttributes;
    kAttributes.Decode(pkLast->m_aucAttributes);
    // The pack keeps the 64-bit FILETIME as two 32-bit halves, which are joined again for the
    // comparison.
    EXPECT_EQ((uint64_t(kAttributes.m_uiWriteFileTimeHigh) << 32) | kAttributes.m_uiWriteFileTimeLow, s_ulServerTime);
    uint8_t* pucData = nullptr;
    // ReadEntry returns the length, 17 for "new texture bytes", and hands over a buffer that the
    // caller releases with delete[].
    ASSERT_EQ(kPack.ReadEntry("x.dds", pucData), 17u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pucData), 17), "new texture bytes");
    delete[] pucData;
    kPack.Close();
    EXPECT_FALSE(std::filesystem::exists(Game() + "Data/UI/x.dds"));
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
    struct stat kStat = {};
    ASSERT_EQ(stat((Game() + "Data/UI/y.ini").c_str(), &kStat), 0);
    // FILETIME counts 100 ns steps from 1601 and st_mtime seconds from 1970. Subtracting the
    // distance between the two and dividing by 10000000 gives 1655526400 here, with no remainder,
    // so the comparison can be exact.
    EXPECT_EQ(int64_t(kStat.st_mtime), int64_t((s_ulServerTime - 116444736000000000ull) / 10000000ull));

    // The recorded list is byte for byte the server's, and the recorded head is what lets the
    // following run end early.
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
    // Having nothing to do counts as success.
    EXPECT_TRUE(kNext.UpdateFiles());
}

TEST_F(CRuncherMgrTest, AFailedFileKeepsTheOldListsAndTheOtherFilesGoOn)
{
    // The list still names x.dds, so its download fails while y.ini remains available.
    m_kServer.RemoveFile("/base/Patch/Update/Data/UI/x.dds.zip");
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo());
    EXPECT_FALSE(kMgr.UpdateFiles());
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
    EXPECT_NE(Read(Game() + "Bin/Setting/ClientFileInfo.bin"), m_kList);
    // Without a recorded head the next run cannot stop at the version head and compares the lists
    // again.
    EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/Setting/ClientFileInfo_head.bin"));
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps/version.bin"));

    // A ZIP whose file does not have the listed size is refused and the old file stays.
    m_kServer.SetFile("/base/Patch/Update/Data/UI/x.dds.zip", MakeTestZip("x.dds", "not 17 bytes"));
    CRuncherMgr kRetry;
    ASSERT_TRUE(kRetry.CreatePatchInfo());
    EXPECT_FALSE(kRetry.UpdateFiles());
    CPackFile kPack;
    ASSERT_TRUE(kPack.Open(Game() + "Data/UI.pak", true));
    // An index of -1 means that the pack has no such entry.
    EXPECT_EQ(kPack.FindEntry("x.dds"), -1);
}

TEST_F(CRuncherMgrTest, AnswersLargerThanTheirListAllowsAreStoppedEarlyAndLeaveNothing)
{
    // x.dds is listed with 17 bytes; its archive is answered with 1 MB, with a length or in chunks that must be
    // counted. The patch stops reading at the entry's allowance and keeps no byte of it.
    const std::string kHuge(1 << 20, 'z');
    // The allowance is worked out from the listed size and the entry name, so it is far below the
    // 1048576 bytes of the answer.
    const uint64_t uiAllowed = CInternetConnectMgr::ZipDownloadLimit(17, "x.dds");
    for (InetTestServer::Mode eMode : {InetTestServer::Mode::eNormal, InetTestServer::Mode::eChunked})
    {
        SCOPED_TRACE(int(eMode));
        m_kServer.SetFile("/base/Patch/Update/Data/UI/x.dds.zip", kHuge, eMode);
        // Cleared in each round, so that the count of requests below belongs to one mode.
        m_kServer.ClearRequests();
        CRuncherMgr kMgr;
        uint64_t uiMostReceived = 0;
        // Records the highest byte count reported for any transfer of this run; it shows that
        // reading ended early and not merely that the result was thrown away.
        kMgr.GetConnectMgr().SetProgressCallback([&](uint32_t, uint32_t uiReceived, uint32_t)
                                                 { uiMostReceived = std::max<uint64_t>(uiMostReceived, uiReceived); });
        ASSERT_TRUE(kMgr.CreatePatchInfo());
        EXPECT_FALSE(kMgr.UpdateFiles());
        EXPECT_LE(uiMostReceived, uiAllowed);
        size_t uiAsked = 0;
        for (const std::string& kRequest : m_kServer.GetRequests())
            uiAsked += kRequest == "/base/Patch/Update/Data/UI/x.dds.zip" ? 1 : 0;
        EXPECT_EQ(uiAsked, 1u); // refused, not asked for again
        // Looks through the whole installation, the download folder included, for a partial file
        // or any trace of x.dds.
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(Game()))
        {
            const std::string kName = kEntry.path().filename().string();
            EXPECT_TRUE(kName.find(".part") == std::string::npos && kName.find("x.dds") == std::string::npos)
                << kEntry.path();
        }
        CPackFile kPack;
        ASSERT_TRUE(kPack.Open(Game() + "Data/UI.pak", true));
        EXPECT_EQ(kPack.FindEntry("x.dds"), -1);
        kPack.Close();
        EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
        // The missing head also makes the second round fetch the list again instead of stopping at
        // the head.
        EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/Setting/ClientFileInfo_head.bin"));
    }

    // A game list announcing more than lists may have is refused by its length, before its body, and only once.
    m_kServer.SetFile("/base/Patch/Update/version.bin", "short", InetTestServer::Mode::eNoLength, 200,
                      "Content-Length: " + std::to_string(CInternetConnectMgr::ListDownloadCap + 1) + "\r\n");
    m_kServer.ClearRequests();
    // The runs above may have shown boxes, and the count below is meant for this run alone.
    ms_kBoxes.clear();
    CRuncherMgr kMgr;
    EXPECT_FALSE(kMgr.CreatePatchInfo());
    EXPECT_EQ(m_kServer.GetRequests(),
              (std::vector<std::string>{"/base/Patch/Update/versionhead.bin", "/base/Patch/Update/version.bin"}));
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_NE(ms_kBoxes[0].find("Create Patch Info"), std::string::npos);
    // The list of the earlier run stays as it was.
    EXPECT_EQ(Read(Game() + "downtemps/version.bin"), m_kList);
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps/version.bin.part"));
}

TEST_F(CRuncherMgrTest, AnUnreachableServerShowsOneMessage)
{
    // A host name cannot contain a space, so the connection fails without depending on the
    // network.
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
    // A failed start leaves the download folder in place; the successful start further down
    // removes it.
    EXPECT_FALSE(kMgr.StartGame());      // no client program yet
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps"));

    const std::string kOut = Root() + "/args.txt";
    // The script prints each argument in its own brackets on its own line, which makes the
    // splitting of arguments visible.
    Write(Game() + "Bin/gameclient.bin", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + kOut + "'\n");
    // Write makes an ordinary file; the script needs the execute right before it can be started.
    std::filesystem::permissions(Game() + "Bin/gameclient.bin", std::filesystem::perms::owner_all);
    Write(Game() + "Bin/Setting/LauncherSetting.ini", "[CONFIG]\r\nLANGUAGE=TURKISH; rm -rf /\r\n");
    ASSERT_TRUE(kMgr.StartGame());
    // The output may be missing or incomplete until the process has ended.
    ASSERT_EQ(WaitForSingleObject(kMgr.GetLastStartedProcess(), INFINITE), WAIT_OBJECT_0);
    // A single bracketed line proves that the language value arrived as one argument and that no
    // shell interpreted the semicolon.
    EXPECT_EQ(Read(kOut), "[TURKISH; rm -rf /]\n");
    // The command line is kept as plain text with two spaces after the program, while the
    // arguments themselves are passed separately.
    EXPECT_EQ(kMgr.GetLastCommandLine(), Game() + "Bin/gameclient.bin  TURKISH; rm -rf /");
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps"));
}

TEST_F(CRuncherMgrTest, TheGameListCannotReplaceTheLaunchersFiles)
{
    // Installed launcher files, one of them known only from the launcher list.
    const std::vector<std::string> kLauncherFiles = {"Bin/patchlauncher", "Bin/" + GetUpdaterProgramName(),
                                                     "Bin/Setting/LauncherSetting.ini", "Bin/launcher.dll"};
    for (const std::string& kName : kLauncherFiles)
        Write(Game() + kName, "installed");
    // Names in the launcher list are relative to Bin, so "launcher.dll" here protects
    // "Bin/launcher.dll".
    PublishedFile kListed = {"launcher.dll", "installed", FileTimeOfUnix(1600000000)};
    const std::string kLauncherList = ListBytes({kListed});
    Write(Game() + "Bin/Setting/LauncherVersion.bin", kLauncherList);

    std::vector<PublishedFile> kRelease = m_kFiles;
    for (const std::string& kName : kLauncherFiles)
        kRelease.push_back({kName, "[SECURITY]\r\nLAUNCHER_PUBLIC_KEY=00\r\n", s_ulServerTime});
    // Differs from the installed launcher in letter case alone, so the protection has to ignore
    // case.
    kRelease.push_back({"bin/PATCHLAUNCHER", "other case", s_ulServerTime});
    kRelease.push_back({"Bin/Setting/LauncherVersion.bin", "a list", s_ulServerTime});
    PublishRelease(kRelease, "20240102 release");

    static std::vector<std::string> s_kLines;
    s_kLines.clear();
    CPatchLogger::GetInstance().SetDisplayCallback([](const char* pcLine) { s_kLines.push_back(pcLine); });
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo());
    // Refused launcher files do not make the update fail.
    EXPECT_TRUE(kMgr.UpdateFiles());
    CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
    for (const std::string& kName : kLauncherFiles)
    {
        EXPECT_EQ(Read(Game() + kName), "installed") << kName;
        EXPECT_TRUE(kMgr.IsLauncherFile(kName)) << kName;
    }
    EXPECT_EQ(Read(Game() + "Bin/Setting/LauncherVersion.bin"), kLauncherList);
    EXPECT_FALSE(kMgr.IsLauncherFile("Data/UI/y.ini"));
    // The game's own files installed, and no launcher file was even asked for.
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
    for (const std::string& kRequest : m_kServer.GetRequests())
        EXPECT_EQ(kRequest.find("/Bin/"), std::string::npos) << kRequest;
    size_t uiRefused = 0;
    for (const std::string& kLine : s_kLines)
        uiRefused += kLine.find("Launcher File Refused") != std::string::npos ? 1 : 0;
    // Four installed launcher files, the name in other case and the launcher list itself make 6
    // refusals.
    EXPECT_EQ(uiRefused, kLauncherFiles.size() + 2);
}

TEST_F(CRuncherMgrTest, TheClientProgramInstallsOnlyWhenTrusted)
{
    const std::string kProgram = "#!/bin/sh\necho client v2\n";
    std::vector<PublishedFile> kRelease = m_kFiles;
    kRelease.push_back({"Bin/gameclient.bin", kProgram, s_ulServerTime});
    kRelease.push_back({"Bin/client.cfg", "data beside it", s_ulServerTime});
    // Signatures cover the exact list bytes, so these are kept for signing below.
    const std::string kList = PublishRelease(kRelease, "20240103 release");

    // Plain HTTP, no key: the program is refused, the data files install, the update fails.
    {
        CRuncherMgr kMgr;
        ASSERT_TRUE(kMgr.CreatePatchInfo());
        EXPECT_FALSE(kMgr.UpdateFiles());
        EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/gameclient.bin"));
        // The refusal concerns the program and not its folder: a data file in Bin is installed in
        // the same run.
        EXPECT_EQ(Read(Game() + "Bin/client.cfg"), "data beside it");
        EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2\r\nmore=3");
        EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/Setting/ClientFileInfo_head.bin"));
    }

    // A key and a signature file, but the program's signature is of other bytes.
    TestSigner kSigner;
    Write(Game() + "Bin/Setting/LauncherSetting.ini", "[SECURITY]\r\nLAUNCHER_PUBLIC_KEY=" + kSigner.PublicHex());
    // The signature file has one line per file: name, space, signature. The list's signature
    // matches here, so the failure comes from the program's own line.
    m_kServer.SetFile("/base/Patch/Update/version.bin.sig",
                      "version.bin " + kSigner.Sign(kList) + "\nBin/gameclient.bin " + kSigner.Sign("other") + "\n");
    {
        CRuncherMgr kMgr;
        ASSERT_TRUE(kMgr.CreatePatchInfo());
        EXPECT_FALSE(kMgr.UpdateFiles());
        EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/gameclient.bin"));
        // The rejected download is removed as well, so no copy of the program is left behind.
        EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps/gameclient.bin"));
    }

    // Signed: installed, runnable, with the server's time; the update completes.
    m_kServer.SetFile("/base/Patch/Update/version.bin.sig",
                      "version.bin " + kSigner.Sign(kList) + "\nBin/gameclient.bin " + kSigner.Sign(kProgram) + "\n");
    CRuncherMgr kMgr;
    ASSERT_TRUE(kMgr.CreatePatchInfo());
    EXPECT_TRUE(kMgr.UpdateFiles());
    EXPECT_EQ(Read(Game() + "Bin/gameclient.bin"), kProgram);
    struct stat kStat = {};
    ASSERT_EQ(stat((Game() + "Bin/gameclient.bin").c_str(), &kStat), 0);
    // The owner's execute bit must be set, or StartGame could not run the new client.
    EXPECT_NE(kStat.st_mode & S_IXUSR, 0u);
    EXPECT_EQ(int64_t(kStat.st_mtime), int64_t((s_ulServerTime - 116444736000000000ull) / 10000000ull));
    // The head is recorded now because no file failed in this run.
    EXPECT_EQ(Read(Game() + "Bin/Setting/ClientFileInfo_head.bin"), "20240103 release");
}
