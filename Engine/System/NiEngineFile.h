// NiEngineFile: the engine's buffered binary file, the byte stream of every file the engine reads or writes.
//
// Created through the replaceable file-system table (NiEngineFileSystem); the caller checks IsOpen and deletes
// the file. Paths are program paths ('\' or '/', resolved case-insensitively by the platform layer). While pack
// mode is on, a file opened for reading is first looked up in the pack archive of its folder (CAppPakArchive) and
// read from memory; a file not found there is opened from disk, and from then on behaves like any disk file.
// Threads: one file object is used by one thread. Pack mode is set at start-up, before loading begins.
// Failure: results only: a closed file, short counts, false. A failed write or seek closes the file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "NiByteStream.h"

class NiEngineFile : public NiByteStream
{
public:
    enum OpenMode : uint32_t
    {
        READ_ONLY = 0,
        WRITE_ONLY = 1,
        APPEND_ONLY = 2 // any value other than 0 and 1 appends
    };

    enum
    {
        DEFAULT_BUFFER_SIZE = 32768
    };

    // Opens a file through the file-system table; null only when the table's function fails to create one.
    static NiEngineFile* Create(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize = DEFAULT_BUFFER_SIZE);
    // Existence test through the file-system table (pack archives first in pack mode).
    static bool Exists(const char* pcPath);

    static void SetPakMode(bool bPakMode);
    static bool GetPakMode();

    NiEngineFile(const char* pcPath, uint32_t uiMode, uint32_t uiBufferSize);
    ~NiEngineFile() override;

    bool IsOpen() const override { return m_bOpen; }
    void Skip(int32_t iOffset) override;

    // Origin 0 start, 1 current, 2 end. False (and the file closed) when positioning fails.
    virtual bool Seek(int32_t iOffset, int iOrigin);
    virtual uint32_t GetFileSize();
    // Read mode: the bytes from the read position to the end of the file; 0 when closed, unknown when writing.
    uint64_t GetRemainingBytes() override;

    // Write modes: writes the buffered bytes (false and closed on a short write). Read mode: forgets them.
    bool Flush();

    // True when the data comes from a pack archive.
    bool IsReadFromPak() const { return m_bReadFromPak; }

protected:
    uint32_t RawRead(void* pvDest, uint32_t uiByteCount) override;
    uint32_t RawWrite(const void* pvSource, uint32_t uiByteCount) override;

private:
    void CloseFile();

    uint32_t m_uiBufferSize;
    uint32_t m_uiBufferFill; // valid bytes in the buffer (read mode)
    uint32_t m_uiBufferPos;  // position in the buffer, or inside the pack data
    uint8_t* m_pucBuffer;
    FILE* m_pkFile;
    uint32_t m_uiMode;
    bool m_bOpen;
    uint8_t* m_pucPakData; // new[] from the archive reader
    uint32_t m_uiPakSize;
    bool m_bReadFromPak;
};
