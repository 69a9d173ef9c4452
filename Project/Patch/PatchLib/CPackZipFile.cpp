#include "CPackZipFile.h"

#include <windows.h>

#include <unzip.h>

#include <vector>

#include "PatchPath.h"

namespace
{
const size_t s_uiZipNameMax = 259;
// File type bits of the Unix mode a ZIP entry made on Unix carries in its external attributes.
const unsigned s_uiUnixTypeMask = 0170000;
const unsigned s_uiUnixRegularFile = 0100000;
const unsigned s_uiZipHostUnix = 3;
const unsigned long s_ulZipFlagEncrypted = 1;
} // namespace

CPackZipFile::~CPackZipFile()
{
    CloseZip();
}

bool CPackZipFile::IsSafeEntryName(const std::string& kName)
{
    if (kName.empty() || kName.size() > s_uiZipNameMax || kName == "." || kName == "..")
        return false;
    for (const char c : kName)
    {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string CPackZipFile::GetBareName(const std::string& kPath)
{
    const size_t uiSlash = kPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? kPath : kPath.substr(uiSlash + 1);
}

bool CPackZipFile::OpenZip(const std::string& kPath)
{
    CloseZip();
    m_pvZip = unzOpen64(kPath.c_str());
    return m_pvZip != nullptr;
}

bool CPackZipFile::SetZipBaseFolder(const std::string& kFolder)
{
    if (m_pvZip == nullptr)
        return false;
    m_kBaseFolder = kFolder;
    if (!m_kBaseFolder.empty() && m_kBaseFolder.back() != '/' && m_kBaseFolder.back() != '\\')
        m_kBaseFolder += '/';
    return true;
}

bool CPackZipFile::ExtractEntry(const std::string& kExpectedName, int64_t iExpectedSize)
{
    unzFile pkZip = static_cast<unzFile>(m_pvZip);
    if (pkZip == nullptr || !IsSafeEntryName(kExpectedName))
        return false;

    unz_global_info64 kGlobal = {};
    if (unzGetGlobalInfo64(pkZip, &kGlobal) != UNZ_OK || kGlobal.number_entry != 1)
        return false;
    if (unzGoToFirstFile(pkZip) != UNZ_OK)
        return false;
    unz_file_info64 kInfo = {};
    char acName[s_uiZipNameMax + 2] = {};
    if (unzGetCurrentFileInfo64(pkZip, &kInfo, acName, sizeof(acName), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (kInfo.size_filename != kExpectedName.size() || kExpectedName != acName)
        return false;
    if ((kInfo.flag & s_ulZipFlagEncrypted) != 0)
        return false;
    if ((kInfo.version >> 8) == s_uiZipHostUnix)
    {
        const unsigned uiMode = unsigned(kInfo.external_fa >> 16);
        if (uiMode != 0 && (uiMode & s_uiUnixTypeMask) != s_uiUnixRegularFile)
            return false; // links, folders, devices
    }
    if (iExpectedSize >= 0 && kInfo.uncompressed_size != uint64_t(iExpectedSize))
        return false;
    if (unzOpenCurrentFile(pkZip) != UNZ_OK)
        return false;

    const std::string kTarget = m_kBaseFolder + kExpectedName;
    const std::string kTemp = kTarget + ".unzip";
    HANDLE hOut = CreateFileA(kTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
    {
        unzCloseCurrentFile(pkZip);
        return false;
    }
    std::vector<char> kBuffer(64 * 1024);
    uint64_t ulWritten = 0;
    bool bOk = true;
    for (;;)
    {
        const int iRead = unzReadCurrentFile(pkZip, kBuffer.data(), unsigned(kBuffer.size()));
        if (iRead < 0)
        {
            bOk = false;
            break;
        }
        if (iRead == 0)
            break;
        ulWritten += uint64_t(iRead);
        DWORD dwWritten = 0;
        if (ulWritten > kInfo.uncompressed_size ||
            !WriteFile(hOut, kBuffer.data(), DWORD(iRead), &dwWritten, nullptr) || dwWritten != DWORD(iRead))
        {
            bOk = false;
            break;
        }
    }
    CloseHandle(hOut);
    // Closing the entry checks the CRC of everything read.
    if (unzCloseCurrentFile(pkZip) != UNZ_OK)
        bOk = false;
    bOk = bOk && ulWritten == kInfo.uncompressed_size;
    if (bOk && !MoveFileExA(kTemp.c_str(), kTarget.c_str(), MOVEFILE_REPLACE_EXISTING))
        bOk = false;
    if (!bOk)
        DeleteFileA(kTemp.c_str());
    return bOk;
}

bool CPackZipFile::CloseZip()
{
    if (m_pvZip == nullptr)
        return false;
    const int iResult = unzClose(static_cast<unzFile>(m_pvZip));
    m_pvZip = nullptr;
    m_kBaseFolder.clear();
    return iResult == UNZ_OK;
}
