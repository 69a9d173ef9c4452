/*
 * Reads and writes move one cursor through a single block: reading stops at m_uiEnd, the end of
 * the valid bytes, while writing may run past the capacity by moving to a larger block. The two
 * flags decide ownership, so a borrowed or handed-out block is neither written nor freed here. The
 * cursor stays at or below the capacity, which keeps the unsigned subtractions from wrapping.
 */
#include "NiMemStream.h"

#include <cstring>

#include "NiEngineAlloc.h"

NiMemStream::NiMemStream()
    : m_pucData(static_cast<uint8_t*>(NiEngineAlloc(1024))), m_uiCursor(0), m_uiEnd(0), m_uiCapacity(0),
      m_bBorrowed(false), m_bHandedOut(false)
{
    if (m_pucData)
        m_uiCapacity = 1024;
}

NiMemStream::NiMemStream(const void* pvData, uint32_t uiSize)
    : m_pucData(static_cast<uint8_t*>(const_cast<void*>(pvData))), m_uiCursor(0), m_uiEnd(pvData ? uiSize : 0),
      m_uiCapacity(pvData ? uiSize : 0), m_bBorrowed(true), m_bHandedOut(false)
{
}

NiMemStream::~NiMemStream()
{
    if (!m_bBorrowed && !m_bHandedOut)
        NiEngineFree(m_pucData);
}

uint32_t NiMemStream::RawRead(void* pvDest, uint32_t uiByteCount)
{
    if (!pvDest || m_uiCursor >= m_uiEnd)
        return 0;
    uint32_t uiCount = uiByteCount < m_uiEnd - m_uiCursor ? uiByteCount : m_uiEnd - m_uiCursor;
    std::memcpy(pvDest, m_pucData + m_uiCursor, uiCount);
    m_uiCursor += uiCount;
    return uiCount;
}

uint32_t NiMemStream::RawWrite(const void* pvSource, uint32_t uiByteCount)
{
    if (m_bBorrowed || m_bHandedOut || !pvSource || uiByteCount == 0)
        return 0;

    if (m_uiCapacity - m_uiCursor < uiByteCount)
    {
        // With the cursor at 1000 of 1024, writing 100 bytes needs 1100 and doubling gives 2048;
        // the 64-bit sums cannot wrap.
        uint64_t uiNeeded = uint64_t(m_uiCursor) + uiByteCount;
        uint64_t uiNewCapacity = uint64_t(m_uiCapacity) * 2;
        if (uiNewCapacity < uiNeeded)
            uiNewCapacity = uiNeeded;
        if (uiNewCapacity > 0xFFFFFFFFu)
            return 0;
        uint8_t* pucNew = static_cast<uint8_t*>(NiEngineAlloc(size_t(uiNewCapacity)));
        if (!pucNew)
            return 0;
        if (m_pucData)
            std::memcpy(pucNew, m_pucData, m_uiEnd);
        // The old block goes last, so a failed growth leaves the stream unchanged.
        NiEngineFree(m_pucData);
        m_pucData = pucNew;
        m_uiCapacity = uint32_t(uiNewCapacity);
    }

    // A cursor moved past the end by Skip leaves a gap; it reads back as zeros, never as stale memory.
    if (m_uiCursor > m_uiEnd)
        std::memset(m_pucData + m_uiEnd, 0, m_uiCursor - m_uiEnd);
    std::memcpy(m_pucData + m_uiCursor, pvSource, uiByteCount);
    m_uiCursor += uiByteCount;
    if (m_uiCursor > m_uiEnd)
        m_uiEnd = m_uiCursor;
    return uiByteCount;
}

void NiMemStream::Skip(int32_t iOffset)
{
    int64_t iNewCursor = int64_t(m_uiCursor) + iOffset;
    // A target between m_uiEnd and the capacity is accepted, and RawRead returns 0 there.
    if (iNewCursor < 0 || iNewCursor >= int64_t(m_uiCapacity))
        return;
    m_uiCursor = uint32_t(iNewCursor);
    m_uiPosition = uint32_t(int64_t(m_uiPosition) + iOffset);
}

void* NiMemStream::DetachBuffer()
{
    if (m_bBorrowed)
        return nullptr;
    // Reading still works on the kept pointer, but growing would free the caller's block, so
    // RawWrite refuses from here on.
    m_bHandedOut = true;
    return m_pucData;
}
