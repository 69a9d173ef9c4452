/*
 * Fetches a file that the server stores as a ZIP archive and unpacks the one expected entry.
 * DownloadAndExtract downloads the archive beside the target path, passes it to ExtractZip and
 * then deletes it; ExtractZipMemory does the same extraction from a buffer. The expected size sets
 * the download limit and is also handed on to the extraction.
 */
#include "PatchCompress.h"

#include <windows.h>

#include "CInternetConnectMgr.h"
#include "CPackZipFile.h"
#include "CPatchConfig.h"
#include "PatchAssertReport.h"
#include "PatchPath.h"

bool ExtractZip(const std::string& kZipPath, const std::string& kFolder, const std::string& kExpectedName,
                int64_t iExpectedSize)
{
    CPackZipFile kZip;
    if (!kZip.OpenZip(kZipPath))
        return false;
    if (!kZip.SetZipBaseFolder(kFolder))
        PatchAssertReport("compress", __LINE__, "bCheck");
    // The result is kept in a variable so the archive is closed on success and on failure alike.
    const bool bExtracted = kZip.ExtractEntry(kExpectedName, iExpectedSize);
    if (!bExtracted)
        PatchAssertReport("compress", __LINE__, "bCheck");
    kZip.CloseZip();
    return bExtracted;
}

bool ExtractZipMemory(const std::vector<uint8_t>& kZip, const std::string& kFolder, const std::string& kExpectedName,
                      int64_t iExpectedSize)
{
    CPackZipFile kArchive;
    if (!kArchive.OpenZipMemory(kZip.data(), kZip.size()))
        return false;
    if (!kArchive.SetZipBaseFolder(kFolder))
        PatchAssertReport("compress", __LINE__, "bCheck");
    const bool bExtracted = kArchive.ExtractEntry(kExpectedName, iExpectedSize);
    if (!bExtracted)
        PatchAssertReport("compress", __LINE__, "bCheck");
    kArchive.CloseZip();
    return bExtracted;
}

bool DownloadAndExtract(const std::string& kRemotePath, const std::string& kLocalPath, CInternetConnectMgr& kConnect,
                        int64_t iExpectedSize)
{
    const std::string kZipExt = CPatchConfig::GetInstance().GetZipExt();
    const std::string kRemoteZip = kRemotePath + kZipExt;
    const std::string kLocalZip = kLocalPath + kZipExt;
    const std::string kBareName = CPackZipFile::GetBareName(kLocalPath);
    // The range is tested before the narrowing cast, which would turn 4294967297 into 1. A
    // negative or larger size falls back to ListDownloadCap.
    const uint64_t uiLimit = iExpectedSize >= 0 && iExpectedSize <= int64_t(UINT32_MAX)
                                 ? CInternetConnectMgr::ZipDownloadLimit(uint32_t(iExpectedSize), kBareName)
                                 : CInternetConnectMgr::ListDownloadCap;
    if (!kConnect.DownloadFileLogged(kRemoteZip, kLocalZip, uiLimit))
    {
        PatchAssertReport("compress", __LINE__, "bCheck");
        return false;
    }
    // Unpacking into the archive's own folder puts the file where callers look for it, at
    // kLocalPath.
    if (!ExtractZip(kLocalZip, GetFolderPart(kLocalZip), kBareName, iExpectedSize))
    {
        PatchAssertReport("compress", __LINE__, "bCheck");
        return false;
    }
    // By now the file is unpacked, so a leftover archive is logged but not treated as a failure.
    if (!DeleteFileA(kLocalZip.c_str()))
        PatchAssertReport("compress", __LINE__, "bCheck");
    return true;
}
