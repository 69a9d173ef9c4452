// NiMemStream: a byte stream over a block of memory.
//
// Over a caller's block it only reads (the block is borrowed: never written, never freed). Without one it owns a
// block from NiEngineAlloc that grows as it is written; DetachBuffer hands that block to the caller (free it with
// NiEngineFree; its size is GetSize()). Swapping reads and writes come from NiByteStream.
// Threads: one stream is used by one thread at a time.
// Failure: short counts (0 for a write into a borrowed block or when growing fails).
#pragma once

#include <cstdint>

#include "NiByteStream.h"

class NiMemStream : public NiByteStream
{
public:
    // A growing stream with a 1024-byte block of its own.
    NiMemStream();
    // A read-only stream over a caller's block.
    NiMemStream(const void* pvData, uint32_t uiSize);
    ~NiMemStream() override;

    bool IsOpen() const override { return true; }
    // Applied only when the new cursor lies inside the block (0 <= cursor < capacity).
    void Skip(int32_t iOffset) override;

    // Hands the block to the caller; the stream no longer frees it.
    void* DetachBuffer();

    const void* GetData() const { return m_pucData; }
    uint32_t GetSize() const { return m_uiEnd; }
    uint32_t GetCapacity() const { return m_uiCapacity; }
    uint32_t GetCursor() const { return m_uiCursor; }
    uint64_t GetRemainingBytes() override { return m_uiCursor < m_uiEnd ? m_uiEnd - m_uiCursor : 0; }

protected:
    uint32_t RawRead(void* pvDest, uint32_t uiByteCount) override;
    uint32_t RawWrite(const void* pvSource, uint32_t uiByteCount) override;

private:
    uint8_t* m_pucData;
    uint32_t m_uiCursor;
    uint32_t m_uiEnd;
    uint32_t m_uiCapacity;
    bool m_bBorrowed;
    bool m_bHandedOut;
};
