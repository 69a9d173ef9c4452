/*
 * Implements a byte stream over a disk file, with an optional buffer of its own, or over data
 * taken whole from a pack archive. The constructor chooses the source once. From then on
 * m_uiBufferPos is the place in the archive data, the place in the read buffer or the fill level
 * of the write buffer. Raw transfers leave m_uiPosition to the base class, while Seek sets it
 * directly. A failed write, flush or seek closes the file, and later transfers on it return 0.
 */
#include "NiEngineFile.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

#include <win32crt.h>

#include "CAppPakArchive.h"
#include "NiEngineAlloc.h"
#include "NiEngineFileSystem.h"

namespace
{
// Read once per file, in the constructor, so a change does not affect files that are already open.
std::atomic<bool> s_bEngineFilePakMode{false};
}

NiEngineFile* NiEngineFile::Create(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize)
{
    return NiEngineFileSystem::GetTable().m_pfnCreateFile(pcPath, uiMode, uiBufferSize);
}

bool NiEngineFile::Exists(const char* pcPath)
{
    return NiEngineFileSystem::GetTable().m_pfnFileExists(pcPath);
}

void NiEngineFile::SetPakMode(bool bPakMode)
{
    s_bEngineFilePakMode.store(bPakMode);
}

bool NiEngineFile::GetPakMode()
{
    return s_bEngineFilePakMode.load();
}

NiEngineFile::NiEngineFile(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize)
    : m_uiBufferSize(uiBufferSize), m_uiBufferFill(0), m_uiBufferPos(0), m_pucBuffer(nullptr), m_pkFile(nullptr),
      m_uiMode(uiMode), m_bOpen(false), m_pucPakData(nullptr), m_uiPakSize(0), m_bReadFromPak(false)
{
    // Any mode other than READ_ONLY and WRITE_ONLY appends.
    const char* pcMode = uiMode == READ_ONLY ? "rb" : (uiMode == WRITE_ONLY ? "wb" : "ab");
    if (!pcPath)
        return;

    // Only reads look into the archives: a file opened for writing always goes to disk.
    if (uiMode == READ_ONLY && GetPakMode())
    {
        CAppPakArchive kArchive;
        uint8_t* pucData = nullptr;
        uint32_t uiSize = 0;
        kArchive.ReadFile(pcPath, pucData, uiSize);
        // The pointer decides, not a result code: when it stays null, the disk file is tried next.
        if (pucData)
        {
            // The file owns this array from here on, and CloseFile releases it with delete[].
            m_pucPakData = pucData;
            m_uiPakSize = uiSize;
            m_bReadFromPak = true;
            m_bOpen = true;
            return;
        }
    }

    m_pkFile = _fsopen(pcPath, pcMode, _SH_DENYNO);
    m_bOpen = m_pkFile != nullptr;
    if (m_bOpen && m_uiBufferSize != 0)
    {
        m_pucBuffer = static_cast<uint8_t*>(NiEngineAlloc(m_uiBufferSize));
        // A file that cannot get its buffer counts as not opened. Otherwise setvbuf has to run
        // here, before the first transfer on the new stream.
        if (!m_pucBuffer)
            CloseFile();
        else
            setvbuf(m_pkFile, nullptr, _IONBF, 0); // the file's own buffer is the only one
    }
}

NiEngineFile::~NiEngineFile()
{
    // CloseFile does not write out buffered bytes, so the flush must come first. If the flush
    // fails and closes the file, the second CloseFile finds only null pointers.
    if (m_bOpen)
        Flush();
    CloseFile();
    NiEngineFree(m_pucBuffer);
}

void NiEngineFile::CloseFile()
{
    if (m_pkFile)
    {
        fclose(m_pkFile);
        m_pkFile = nullptr;
    }
    delete[] m_pucPakData;
    m_pucPakData = nullptr;
    m_uiPakSize = 0;
    // m_bReadFromPak keeps its value after closing, so m_bOpen has to be tested before the archive
    // data is used.
    m_bOpen = false;
}

uint32_t NiEngineFile::RawRead(void* pvDest, uint32_t uiByteCount)
{
    if (!m_bOpen || !pvDest || uiByteCount == 0)
        return 0;

    uint8_t* pucDest = static_cast<uint8_t*>(pvDest);
    if (m_bReadFromPak)
    {
        // Cannot wrap: reads are clamped to the size, and Seek refuses places beyond it.
        uint32_t uiLeft = m_uiPakSize - m_uiBufferPos;
        uint32_t uiCount = uiByteCount < uiLeft ? uiByteCount : uiLeft;
        std::memcpy(pucDest, m_pucPakData + m_uiBufferPos, uiCount);
        m_uiBufferPos += uiCount;
        return uiCount;
    }
    if (m_uiMode != READ_ONLY)
        return 0;
    if (!m_pucBuffer)
        return uint32_t(fread(pucDest, 1, uiByteCount, m_pkFile));

    uint32_t uiAvailable = m_uiBufferFill - m_uiBufferPos;
    uint32_t uiDone = uiByteCount < uiAvailable ? uiByteCount : uiAvailable;
    std::memcpy(pucDest, m_pucBuffer + m_uiBufferPos, uiDone);
    m_uiBufferPos += uiDone;
    if (uiDone == uiByteCount)
        return uiDone;

    m_uiBufferPos = 0;
    m_uiBufferFill = 0;
    uint32_t uiRemaining = uiByteCount - uiDone;
    // A large remainder goes straight to the caller. The buffer stays empty, so the file position
    // and the reader's place agree again.
    if (uiRemaining > m_uiBufferSize)
        return uiDone + uint32_t(fread(pucDest + uiDone, 1, uiRemaining, m_pkFile));

    // With a 4096-byte buffer full and read up to 4000, a read of 200 takes the last 96 bytes,
    // refills, takes 104 more and leaves m_uiBufferPos at 104.
    m_uiBufferFill = uint32_t(fread(m_pucBuffer, 1, m_uiBufferSize, m_pkFile));
    uint32_t uiCount = uiRemaining < m_uiBufferFill ? uiRemaining : m_uiBufferFill;
    std::memcpy(pucDest + uiDone, m_pucBuffer, uiCount);
    m_uiBufferPos = uiCount;
    return uiDone + uiCount;
}

uint32_t NiEngineFile::RawWrite(const void* pvSource, uint32_t uiByteCount)
{
    if (!m_bOpen || m_bReadFromPak || m_uiMode == READ_ONLY || !pvSource || uiByteCount == 0)
        return 0;

    const uint8_t* pucSource = static_cast<const uint8_t*>(pvSource);
    if (!m_pucBuffer)
    {
        uint32_t uiWritten = uint32_t(fwrite(pucSource, 1, uiByteCount, m_pkFile));
        if (uiWritten != uiByteCount)
        {
            // Part of the data may already be written, but the result is 0 and the position does
            // not advance.
            CloseFile();
            return 0;
        }
        return uiWritten;
    }

    uint32_t uiRoom = m_uiBufferSize - m_uiBufferPos;
    // With size 8 and 6 bytes held, a write of 5 adds 2, flushes 8 and keeps 3; a write of 12 adds
    // 2, flushes 8 and sends the other 10 directly.
    if (uiByteCount <= uiRoom)
    {
        std::memcpy(m_pucBuffer + m_uiBufferPos, pucSource, uiByteCount);
        m_uiBufferPos += uiByteCount;
        return uiByteCount;
    }

    // The buffer overflows: fill it, write it out, then either write the rest directly or keep it.
    std::memcpy(m_pucBuffer + m_uiBufferPos, pucSource, uiRoom);
    m_uiBufferPos = m_uiBufferSize;
    if (!Flush())
        return 0;

    uint32_t uiRemaining = uiByteCount - uiRoom;
    if (uiRemaining >= m_uiBufferSize)
    {
        uint32_t uiWritten = uint32_t(fwrite(pucSource + uiRoom, 1, uiRemaining, m_pkFile));
        if (uiWritten != uiRemaining)
        {
            CloseFile();
            return 0;
        }
        return uiByteCount;
    }
    std::memcpy(m_pucBuffer, pucSource + uiRoom, uiRemaining);
    m_uiBufferPos = uiRemaining;
    return uiByteCount;
}

bool NiEngineFile::Flush()
{
    if (!m_bOpen)
        return false;
    if (m_bReadFromPak)
        return true;

    if (m_uiMode != READ_ONLY)
    {
        // Without a buffer m_uiBufferPos stays 0 for a disk file, so the null buffer never reaches
        // fwrite.
        if (m_uiBufferPos > 0 && fwrite(m_pucBuffer, 1, m_uiBufferPos, m_pkFile) != m_uiBufferPos)
        {
            CloseFile();
            return false;
        }
    }
    // For a reader this drops unread bytes without moving the file back, which is why Seek works
    // out its offset before it flushes.
    m_uiBufferPos = 0;
    m_uiBufferFill = 0;
    return true;
}

bool NiEngineFile::Seek(int32_t iOffset, int iOrigin)
{
    if (!m_bOpen)
        return false;

    if (m_bReadFromPak)
    {
        int64_t iBase = iOrigin == SEEK_SET ? 0 : (iOrigin == SEEK_CUR ? int64_t(m_uiBufferPos) : int64_t(m_uiPakSize));
        int64_t iNew = iBase + iOffset;
        // A place equal to the size is valid and means the end of the data; anything outside
        // closes the file.
        if (iNew < 0 || iNew > int64_t(m_uiPakSize))
        {
            CloseFile();
            return false;
        }
        m_uiBufferPos = uint32_t(iNew);
        m_uiPosition = uint32_t(iNew);
        return true;
    }

    // A relative move that stays inside the buffered read data does not touch the disk.
    if (iOrigin == SEEK_CUR && m_uiMode == READ_ONLY && m_pucBuffer)
    {
        int64_t iNewPos = int64_t(m_uiBufferPos) + iOffset;
        if (iNewPos >= 0 && iNewPos <= int64_t(m_uiBufferFill))
        {
            m_uiBufferPos = uint32_t(iNewPos);
            m_uiPosition = uint32_t(int64_t(m_uiPosition) + iOffset);
            return true;
        }
    }

    // The file position runs ahead of the reader by the unread buffered bytes.
    int64_t iFileOffset = iOffset;
    // After a first fill of 4096 with 100 bytes read, a move of +5000 becomes 5000 - 3996 = 1004,
    // and 4096 + 1004 is the wanted 5100.
    if (iOrigin == SEEK_CUR && m_uiMode == READ_ONLY)
        iFileOffset -= int64_t(m_uiBufferFill - m_uiBufferPos);
    if (!Flush())
        return false;

    long lAt;
    if (fseek(m_pkFile, long(iFileOffset), iOrigin) != 0 || (lAt = ftell(m_pkFile)) < 0)
    {
        CloseFile();
        return false;
    }
    m_uiPosition = uint32_t(lAt);
    return true;
}

uint64_t NiEngineFile::GetRemainingBytes()
{
    if (!m_bOpen)
        return 0;
    if (m_bReadFromPak)
        return m_uiPakSize - m_uiBufferPos;
    if (m_uiMode != READ_ONLY)
        return UNKNOWN_REMAINING;
    // The file position runs ahead of the reader by the unread buffered bytes.
    struct _stat64 kStat = {};
    const long lAt = ftell(m_pkFile);
    // Only a regular file has a size that tells how much is left to read.
    if (lAt < 0 || _fstat64(_fileno(m_pkFile), &kStat) != 0 || (kStat.st_mode & _S_IFMT) != _S_IFREG)
        return UNKNOWN_REMAINING;
    const uint64_t uiRead = uint64_t(lAt) - (m_uiBufferFill - m_uiBufferPos);
    // A file that has become shorter than the reader's place gives 0 instead of a wrapped
    // difference.
    return uint64_t(kStat.st_size) > uiRead ? uint64_t(kStat.st_size) - uiRead : 0;
}

void NiEngineFile::Skip(int32_t iOffset)
{
    // The result is dropped, so a failed skip shows only in the file being closed.
    Seek(iOffset, SEEK_CUR);
}

uint32_t NiEngineFile::GetFileSize()
{
    if (!m_bOpen)
        return 0;
    if (m_bReadFromPak)
        return m_uiPakSize;

    // Bytes still in the write buffer belong to the file's size.
    if (m_uiMode != READ_ONLY && !Flush())
        return 0;
    long lCurrent = ftell(m_pkFile);
    if (lCurrent < 0 || fseek(m_pkFile, 0, SEEK_END) != 0)
        return 0;
    long lSize = ftell(m_pkFile);
    // Going back to the saved place keeps the read buffer valid, since Seek and GetRemainingBytes
    // count from the file position.
    fseek(m_pkFile, lCurrent, SEEK_SET);
    return lSize < 0 ? 0 : uint32_t(lSize);
}
