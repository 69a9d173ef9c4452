/*
 * Checks how CUpdateMgr brings the launcher's own files up to date from a loopback server.
 * CheckLauncherUpdate compares the server's list with the local one, downloads and verifies what
 * changed, and returns true if the launcher must close for the updater. Changes to other files are
 * installed directly and return false, as do refusals and an updater that fails to start. The
 * fixture keeps the installed files, their list and the signing key in step, so a test publishes a
 * variation of the installed set and looks at the folder, the boxes and the updater process.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "CPatchLogger.h"
#include "CUpdateMgr.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"
#include "PatchServerFixture.h"
#include "TestSigner.h"

class CUpdateMgrTest : public PatchServerFixture
{
protected:
    void SetUp() override
    {
        PatchServerFixture::SetUp();
        // The running launcher is Bin/patchlauncher; the updater is the program the build makes.
        m_kUpdater = "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + Root() + "/updater.txt'\n";
        // Three kinds of file matter here: the running launcher, the updater that replaces it, and
        // a file that can be replaced directly.
        m_kInstalled = {
            {"patchlauncher", "launcher v1", FileTimeOfUnix(1600000000)},
            {GetUpdaterProgramName(), m_kUpdater, FileTimeOfUnix(1600000000)},
            {"skin.bmp", "skin v1", FileTimeOfUnix(1600000000)},
        };
        for (const PublishedFile& kFile : m_kInstalled)
            Write(Game() + "Bin/" + kFile.m_kName, kFile.m_kData);
        // The updater is really started as a process by some tests and needs the execute right for
        // that.
        std::filesystem::permissions(Game() + "Bin/" + GetUpdaterProgramName(), std::filesystem::perms::owner_all);
        // Built from the same entries as the files on disk, so publishing m_kInstalled unchanged
        // gives an identical list.
        Write(Game() + "Bin/Setting/LauncherVersion.bin", ListBytes(m_kInstalled));
    }

    // Publishes the release with signatures of the list and every file.
    void PublishSigned(const std::vector<PublishedFile>& kFiles, const std::string& kTamperedName = "")
    {
        const std::string kList = PublishLauncher(kFiles);
        std::string kSignatures = "LauncherVersion.bin " + m_kSigner.Sign(kList) + "\n";
        // For the tampered name the signature is made over the data plus "!". The ZIP and the list
        // stay consistent, so the signature check alone can reject the file.
        for (const PublishedFile& kFile : kFiles)
            kSignatures += kFile.m_kName + " " +
                           m_kSigner.Sign(kFile.m_kName == kTamperedName ? kFile.m_kData + "!" : kFile.m_kData) + "\n";
        m_kServer.SetFile("/base/Patch/LauncherUpdate/LauncherVersion.bin.sig", kSignatures);
        // The public key must be in the settings before a check runs, since without it the files
        // count as unverified on plain HTTP.
        Write(Game() + "Bin/Setting/LauncherSetting.ini",
              "[SECURITY]\r\nLAUNCHER_PUBLIC_KEY=" + m_kSigner.PublicHex() + "\r\n");
    }

    std::vector<PublishedFile> Changed(const std::string& kName, const std::string& kData)
    {
        std::vector<PublishedFile> kFiles = m_kInstalled;
        for (PublishedFile& kFile : kFiles)
        {
            if (kFile.m_kName == kName)
            {
                kFile.m_kData = kData;
                // "skin v1" and "skin v2" both have 7 bytes, so the size in the list stays the
                // same; the new time is what makes the entry differ.
                kFile.m_ulFileTime = FileTimeOfUnix(1700000000);
            }
        }
        return kFiles;
    }

    std::vector<PublishedFile> m_kInstalled;
    // Kept so that a test can write the updater again after breaking it.
    std::string m_kUpdater;
    TestSigner m_kSigner;
};

TEST_F(CUpdateMgrTest, IdenticalListsStartNoUpdater)
{
    PublishLauncher(m_kInstalled);
    CUpdateMgr kMgr("Launcher", GetUpdaterProgramName());
    EXPECT_FALSE(kMgr.CheckLauncherUpdate());
    EXPECT_EQ(kMgr.GetUpdaterProcess(), nullptr);
    // Equal lists end the check after one request; neither signatures nor ZIPs are asked for.
    EXPECT_EQ(m_kServer.GetRequests(), std::vector<std::string>{"/base/Patch/LauncherUpdate/LauncherVersion.bin"});
    EXPECT_TRUE(ms_kBoxes.empty());
}

TEST_F(CUpdateMgrTest, UnverifiedFilesAreNeitherInstalledNorRun)
{
    // Plain HTTP and no key: the launcher goes on with what it has.
    PublishLauncher(Changed("skin.bmp", "skin v2"));
    CUpdateMgr kMgr("Launcher", GetUpdaterProgramName());
    // False lets the launcher carry on with its installed files; the box is how the user learns of
    // the refusal.
    EXPECT_FALSE(kMgr.CheckLauncherUpdate());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_NE(ms_kBoxes[0].find("Launcher Update Unverified"), std::string::npos);
    EXPECT_EQ(Read(Game() + "Bin/skin.bmp"), "skin v1");

    // A key, but a file whose signature does not match.
    ms_kBoxes.clear();
    // The list's own signature is correct here, so the check gets as far as the file before
    // refusing.
    PublishSigned(Changed("skin.bmp", "skin v2"), "skin.bmp");
    CUpdateMgr kSigned("Launcher", GetUpdaterProgramName());
    EXPECT_FALSE(kSigned.CheckLauncherUpdate());
    EXPECT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(Read(Game() + "Bin/skin.bmp"), "skin v1");
    EXPECT_EQ(kSigned.GetUpdaterProcess(), nullptr);
}

TEST_F(CUpdateMgrTest, SignedChangeOfOtherFilesIsCommittedWithoutTheUpdater)
{
    const std::vector<PublishedFile> kRelease = Changed("skin.bmp", "skin v2");
    PublishSigned(kRelease);
    CUpdateMgr kMgr("Launcher", GetUpdaterProgramName());
    // The file is already installed when this returns; false means that the launcher need not
    // close.
    EXPECT_FALSE(kMgr.CheckLauncherUpdate());
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(kMgr.GetUpdaterProcess(), nullptr);
    EXPECT_EQ(Read(Game() + "Bin/skin.bmp"), "skin v2");
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps"));

    // The next start finds the lists equal.
    m_kServer.ClearRequests();
    CUpdateMgr kNext("Launcher", GetUpdaterProgramName());
    EXPECT_FALSE(kNext.CheckLauncherUpdate());
    // The local list was replaced along with the file, so this run ends after the list request.
    EXPECT_EQ(m_kServer.GetRequests(), std::vector<std::string>{"/base/Patch/LauncherUpdate/LauncherVersion.bin"});
}

TEST_F(CUpdateMgrTest, SignedNewLauncherStaysInTheDownloadFolderForTheUpdater)
{
    PublishSigned(Changed("patchlauncher", "launcher v2"));
    CUpdateMgr kMgr("Launcher", GetUpdaterProgramName());
    ASSERT_TRUE(kMgr.CheckLauncherUpdate());
    // The one argument joins the name given to the constructor and the program to replace with a
    // bar.
    EXPECT_EQ(kMgr.GetUpdaterCommandLine(), Game() + "Bin/" + GetUpdaterProgramName() + " Launcher|patchlauncher");
    // The script's output can be read once the process has ended.
    ASSERT_EQ(WaitForSingleObject(kMgr.GetUpdaterProcess(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(Read(Root() + "/updater.txt"), "[Launcher|patchlauncher]\n");
    EXPECT_EQ(Read(Game() + "Bin/patchlauncher"), "launcher v1");
    EXPECT_EQ(Read(Game() + "downtemps/patchlauncher"), "launcher v2");
}

TEST_F(CUpdateMgrTest, AnUpdaterThatDoesNotStartIsReportedAndTheNewLauncherWaits)
{
    const std::string kUpdater = Game() + "Bin/" + GetUpdaterProgramName();
    const std::string kLocalList = Read(Game() + "Bin/Setting/LauncherVersion.bin");
    // One case has no updater file, the other has a file without the execute right. The removal
    // comes first, because a file left read-only would stand in the way of the Write that opens a
    // further round.
    const std::function<void()> afnBreak[] = {
        [&] { std::filesystem::remove(kUpdater); },
        [&] { std::filesystem::permissions(kUpdater, std::filesystem::perms::owner_read); },
    };
    for (const std::function<void()>& fnBreak : afnBreak)
    {
        // Every round starts with a working updater again, so that each way of breaking it is
        // tested alone.
        Write(kUpdater, m_kUpdater);
        std::filesystem::permissions(kUpdater, std::filesystem::perms::owner_all);
        fnBreak();
        ms_kBoxes.clear();
        static std::vector<std::string> s_kLines;
        s_kLines.clear();
        CPatchLogger::GetInstance().SetDisplayCallback([](const char* pcLine) { s_kLines.push_back(pcLine); });
        PublishSigned(Changed("patchlauncher", "launcher v2"));
        CUpdateMgr kMgr("Launcher", GetUpdaterProgramName());
        // The launcher goes on with the program it has; the user is told.
        const bool bClose = kMgr.CheckLauncherUpdate();
        // Taken off before the checks, as a failing ASSERT would leave the test with the callback
        // still set.
        CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
        EXPECT_FALSE(bClose);
        EXPECT_EQ(kMgr.GetUpdaterProcess(), nullptr);
        ASSERT_EQ(ms_kBoxes.size(), 1u);
        EXPECT_EQ(ms_kBoxes[0], "Error Launcher Patch");
        bool bLogged = false;
        for (const std::string& kLine : s_kLines)
            bLogged = bLogged || kLine == "LOG_ERORR : Error Launcher Patch";
        EXPECT_TRUE(bLogged);
        // Nothing is recorded, so the next start tries again with the new launcher downloaded anew.
        EXPECT_EQ(Read(Game() + "Bin/patchlauncher"), "launcher v1");
        EXPECT_EQ(Read(Game() + "Bin/Setting/LauncherVersion.bin"), kLocalList);
    }
}
