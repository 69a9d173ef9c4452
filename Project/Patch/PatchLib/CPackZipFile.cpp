/*
 * Opens a ZIP from disk or from a caller's memory through the minizip library and unpacks its
 * single entry into a chosen folder. For memory archives a set of callbacks stands in for file
 * access and works on a view stored in the object. The order of calls is open, set the base
 * folder, extract, close; each open or close of an archive drops the earlier handle and its base
 * folder. Extraction first checks the entry's header, then streams the data to a temporary file,
 * and renames it last.
 */
#include "CPackZipFile.h"

#include <windows.h>

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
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

// The read functions of an archive held in memory (the stream is the CPackZipFile::MemoryView itself).
voidpf ZCALLBACK MemoryOpen(voidpf pvOpaque, const void*, int iMode)
{
    // The opaque pointer doubles as the stream handle passed to the other callbacks; null tells
    // the library that opening for writing failed.
    return (iMode & ZLIB_FILEFUNC_MODE_WRITE) != 0 ? nullptr : pvOpaque;
}

uLong ZCALLBACK MemoryRead(voidpf, voidpf pvStream, void* pvBuffer, uLong ulSize)
{
    auto* pkView = static_cast<CPackZipFile::MemoryView*>(pvStream);
    // The subtraction cannot wrap, because MemorySeek refuses positions beyond the size and reads
    // stop at it. With size 100 and position 90, a request for 20 bytes delivers 10.
    const size_t uiLeft = pkView->m_uiSize - pkView->m_uiPosition;
    const size_t uiCount = ulSize < uiLeft ? size_t(ulSize) : uiLeft;
    std::memcpy(pvBuffer, pkView->m_pucData + pkView->m_uiPosition, uiCount);
    pkView->m_uiPosition += uiCount;
    return uLong(uiCount);
}

uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong)
{
    // Zero bytes written signals failure, which keeps the caller's memory read-only.
    return 0;
}

ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf pvStream)
{
    return static_cast<CPackZipFile::MemoryView*>(pvStream)->m_uiPosition;
}

long ZCALLBACK MemorySeek(voidpf, voidpf pvStream, ZPOS64_T ulOffset, int iOrigin)
{
    auto* pkView = static_cast<CPackZipFile::MemoryView*>(pvStream);
    ZPOS64_T ulBase = 0;
    if (iOrigin == ZLIB_FILEFUNC_SEEK_CUR)
        ulBase = pkView->m_uiPosition;
    else if (iOrigin == ZLIB_FILEFUNC_SEEK_END)
        ulBase = pkView->m_uiSize;
    else if (iOrigin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Offsets wrap as unsigned values: a move before the start comes out above the end and is refused.
    const ZPOS64_T ulNew = ulBase + ulOffset;
    // A position equal to the size is allowed, as it is the end of the data. With size 100, moving
    // by -22 from the end lands on 78.
    if (ulNew > pkView->m_uiSize)
        return -1;
    pkView->m_uiPosition = size_t(ulNew);
    return 0;
}

int ZCALLBACK MemoryClose(voidpf, voidpf)
{
    // Nothing is freed here: the bytes belong to the caller and the view to the CPackZipFile
    // object.
    return 0;
}

int ZCALLBACK MemoryError(voidpf, voidpf)
{
    return 0;
}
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
        // The cast keeps bytes from 0x80 up acceptable. As signed char they would be negative,
        // fall below 0x20 and be refused.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string CPackZipFile::GetBareName(const std::string& kPath)
{
    // Both separators count, so "Data/UI\a.txt" gives "a.txt". A path that ends in a separator
    // gives an empty name.
    const size_t uiSlash = kPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? kPath : kPath.substr(uiSlash + 1);
}

bool CPackZipFile::OpenZip(const std::string& kPath)
{
    CloseZip();
    m_pvZip = unzOpen64(kPath.c_str());
    return m_pvZip != nullptr;
}

bool CPackZipFile::OpenZipMemory(const void* pvData, size_t uiSize)
{
    CloseZip();
    if (pvData == nullptr || uiSize == 0)
        return false;
    // The view must be a member, not a local, because the callbacks use its address for as long as
    // the ZIP stays open. The archive bytes are not copied.
    m_kMemory = MemoryView{static_cast<const uint8_t*>(pvData), uiSize, 0};
    zlib_filefunc64_def kFunctions = {};
    kFunctions.zopen64_file = &MemoryOpen;
    kFunctions.zread_file = &MemoryRead;
    kFunctions.zwrite_file = &MemoryWrite;
    kFunctions.ztell64_file = &MemoryTell;
    kFunctions.zseek64_file = &MemorySeek;
    kFunctions.zclose_file = &MemoryClose;
    kFunctions.zerror_file = &MemoryError;
    kFunctions.opaque = &m_kMemory;
    m_pvZip = unzOpen2_64("", &kFunctions);
    return m_pvZip != nullptr;
}

bool CPackZipFile::SetZipBaseFolder(const std::string& kFolder)
{
    // CloseZip clears the folder, so it has to be set again after each open.
    if (m_pvZip == nullptr)
        return false;
    m_kBaseFolder = kFolder;
    // A separator is added only when missing, so that folder and name can simply be joined. An
    // empty folder stays empty and the target is then relative to the current directory.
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
    // The count is checked before anything is unpacked; an archive with no entry or with two is
    // refused.
    if (unzGetGlobalInfo64(pkZip, &kGlobal) != UNZ_OK || kGlobal.number_entry != 1)
        return false;
    if (unzGoToFirstFile(pkZip) != UNZ_OK)
        return false;
    unz_file_info64 kInfo = {};
    char acName[s_uiZipNameMax + 2] = {};
    if (unzGetCurrentFileInfo64(pkZip, &kInfo, acName, sizeof(acName), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The length is compared first for a reason: a name too long for the buffer is copied without
    // a terminating null, and the early exit keeps it from being read as a string. It also refuses
    // a name that matches only up to an embedded null.
    if (kInfo.size_filename != kExpectedName.size() || kExpectedName != acName)
        return false;
    if ((kInfo.flag & s_ulZipFlagEncrypted) != 0)
        return false;
    // The upper byte of the version field names the host system: 0x0314 shifted by 8 gives 3. The
    // Unix mode is in the upper 16 bits of the attributes; 0100644 masks to 0100000 and passes. A
    // mode of 0 carries no type and is accepted.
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
    // CREATE_ALWAYS overwrites a temporary file left by an interrupted run, and the share mode of
    // 0 keeps others out until the handle is closed.
    HANDLE hOut = CreateFileA(kTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
    {
        unzCloseCurrentFile(pkZip);
        return false;
    }
    // Room for the whole entry up to 64 KB, left uninitialised: a small file costs no large clear.
    const unsigned uiBufferSize = unsigned(std::clamp<uint64_t>(kInfo.uncompressed_size, 1, 64 * 1024));
    // An entry of 10 bytes gets a 10-byte buffer, an empty one gets 1 byte, and an entry of 1 MB
    // reuses 65536 bytes for each read.
    std::unique_ptr<char[]> pcBuffer(new char[uiBufferSize]);
    uint64_t ulWritten = 0;
    bool bOk = true;
    for (;;)
    {
        const int iRead = unzReadCurrentFile(pkZip, pcBuffer.get(), uiBufferSize);
        if (iRead < 0)
        {
            bOk = false;
            break;
        }
        if (iRead == 0)
            break;
        ulWritten += uint64_t(iRead);
        DWORD dwWritten = 0;
        // The running total is tested before the write, so data longer than declared never makes
        // the file grow past the declared size.
        if (ulWritten > kInfo.uncompressed_size ||
            !WriteFile(hOut, pcBuffer.get(), DWORD(iRead), &dwWritten, nullptr) || dwWritten != DWORD(iRead))
        {
            bOk = false;
            break;
        }
    }
    // The file was opened without sharing, so it must be closed before it can be renamed or
    // deleted.
    CloseHandle(hOut);
    // Closing the entry checks the CRC of everything read.
    if (unzCloseCurrentFile(pkZip) != UNZ_OK)
        bOk = false;
    // This catches data that ends early, a case in which the library skips its CRC comparison.
    bOk = bOk && ulWritten == kInfo.uncompressed_size;
    if (bOk && !MoveFileExA(kTemp.c_str(), kTarget.c_str(), MOVEFILE_REPLACE_EXISTING))
        bOk = false;
    // Each failure after the temporary file was created arrives here, so no partial file is left
    // for the next run.
    if (!bOk)
        DeleteFileA(kTemp.c_str());
    return bOk;
}

bool CPackZipFile::CloseZip()
{
    // False here only means that nothing was open; the destructor and both open methods ignore it.
    if (m_pvZip == nullptr)
        return false;
    const int iResult = unzClose(static_cast<unzFile>(m_pvZip));
    m_pvZip = nullptr;
    m_kBaseFolder.clear();
    return iResult == UNZ_OK;
}
