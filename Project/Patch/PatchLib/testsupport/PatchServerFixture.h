// An installation folder (PatchTestFolder) plus a loopback HTTP server holding a release tree below "/base":
// "/base/Patch/Update/" (m_kBase) with "versionhead.bin", "version.bin" and one ZIP per file, and
// "/base/Patch/LauncherUpdate/" with "LauncherVersion.bin" and one ZIP per launcher file. The configuration
// points at "http://127.0.0.1:<port>/base/" through "LauncherConnect.ini". Message boxes are counted.
#pragma once

#include <Win32Detail.h>

#include "CFileInfoList.h"
#include "CPackZipFile.h"
#include "CPatchConfig.h"
#include "InetTestServer.h"
#include "PatchTestFolder.h"
#include "ZipTestWriter.h"

struct PublishedFile
{
    std::string m_kName;
    std::string m_kData;
    uint64_t m_ulFileTime = 0;
};

class PatchServerFixture : public PatchTestFolder
{
protected:
    void SetUp() override
    {
        PatchTestFolder::SetUp();
        ms_kBoxes.clear();
        m_pfnOldHook = detail::SetMessageBoxHook(&RecordBox);
        ConfigureServer(m_kServer.GetBaseUrl() + "/base/");
    }
    void TearDown() override
    {
        m_kServer.Stop();
        detail::SetMessageBoxHook(m_pfnOldHook);
        CPatchConfig::GetInstance().ResetToBuiltIn();
        PatchTestFolder::TearDown();
    }

    void ConfigureServer(const std::string& kAddress, const std::string& kUser = "NULL")
    {
        Write(Game() + "Bin/LauncherConnect.ini",
              "[Connect]\r\nIP=" + kAddress + "\r\nPORT=0\r\nID=" + kUser + "\r\nPASS=NULL\r\n");
        CPatchConfig::GetInstance().ResetToBuiltIn();
        ASSERT_TRUE(CPatchConfig::GetInstance().LoadConnectSettings());
    }

    // The bytes of a list file of the files.
    std::string ListBytes(const std::vector<PublishedFile>& kFiles)
    {
        CFileInfoList kList;
        for (const PublishedFile& kFile : kFiles)
        {
            FileInfoEntry kEntry;
            kEntry.m_kName = kFile.m_kName;
            kEntry.m_ftLastWrite.dwLowDateTime = DWORD(kFile.m_ulFileTime);
            kEntry.m_ftLastWrite.dwHighDateTime = DWORD(kFile.m_ulFileTime >> 32);
            kEntry.m_uiSize = uint32_t(kFile.m_kData.size());
            kList.AddFile("", kEntry);
        }
        const std::string kPath = Root() + "/list.tmp";
        EXPECT_TRUE(kList.Save(kPath));
        const std::string kBytes = Read(kPath);
        std::filesystem::remove(kPath);
        return kBytes;
    }

    // Publishes a game release: the list, the head and one ZIP per file.
    std::string PublishRelease(const std::vector<PublishedFile>& kFiles, const std::string& kHead)
    {
        const std::string kList = ListBytes(kFiles);
        m_kServer.SetFile(m_kBase + "/Patch/Update/version.bin", kList);
        m_kServer.SetFile(m_kBase + "/Patch/Update/versionhead.bin", kHead);
        for (const PublishedFile& kFile : kFiles)
            m_kServer.SetFile(m_kBase + "/Patch/Update/" + kFile.m_kName + ".zip",
                              MakeTestZip(CPackZipFile::GetBareName(kFile.m_kName), kFile.m_kData));
        return kList;
    }

    // Publishes the launcher's files.
    std::string PublishLauncher(const std::vector<PublishedFile>& kFiles)
    {
        const std::string kList = ListBytes(kFiles);
        m_kServer.SetFile(m_kBase + "/Patch/LauncherUpdate/LauncherVersion.bin", kList);
        for (const PublishedFile& kFile : kFiles)
            m_kServer.SetFile(m_kBase + "/Patch/LauncherUpdate/" + kFile.m_kName + ".zip",
                              MakeTestZip(CPackZipFile::GetBareName(kFile.m_kName), kFile.m_kData));
        return kList;
    }

    static int RecordBox(HWND, const char* pcText, const char*, UINT)
    {
        ms_kBoxes.push_back(pcText);
        return 1;
    }

    InetTestServer m_kServer;
    // The server path of the release tree.
    std::string m_kBase = "/base";
    static inline std::vector<std::string> ms_kBoxes;

private:
    detail::MessageBoxHook m_pfnOldHook = nullptr;
};
