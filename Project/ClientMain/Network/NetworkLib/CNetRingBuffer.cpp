/*
 * Keeps a byte ring whose read and write positions each carry a lap count, so full and empty
 * differ although the positions match. Writers fill the space at the write pointer and then call
 * CommitWrite; readers use PeekMessage or GetSendData and then AdvanceRead. Data that wraps is
 * joined in a scratch buffer, which the destructor leaves to its supplier. The methods here take
 * no lock, so callers hold one around the whole sequence.
 */
#include "CNetRingBuffer.h"

#include <cstring>
#include <ctime>
#include <new>

CNetRingBuffer::CNetRingBuffer()
    : m_dwSize(0), m_dwSpare(0), m_dwReadLaps(0), m_dwReadPos(0), m_dwWriteLaps(0), m_dwWritePos(0), m_pbyData(nullptr),
      m_pbyScratch(nullptr), m_nActivityTime(static_cast<int>(std::time(nullptr))), m_byStopped(0)
{
    InitializeCriticalSection(&m_kLock);
}

CNetRingBuffer::~CNetRingBuffer()
{
    delete[] m_pbyData;
    DeleteCriticalSection(&m_kLock);
}

bool CNetRingBuffer::Create(DWORD ringSize, DWORD spareSize, BYTE* scratchBuffer)
{
    if (m_pbyData || ringSize == 0)
        return false;
    // The spare bytes behind the ring let a write run past the end in one piece.
    m_pbyData = new (std::nothrow) BYTE[static_cast<size_t>(ringSize) + spareSize];
    if (!m_pbyData)
        return false;
    m_dwSize = ringSize;
    m_dwSpare = spareSize;
    m_pbyScratch = scratchBuffer;
    return true;
}

void CNetRingBuffer::Reset(int now)
{
    m_dwReadLaps = m_dwReadPos = m_dwWriteLaps = m_dwWritePos = 0;
    m_nActivityTime = now;
    m_byStopped = 0;
}

// With size 100, position 95 plus 10 gives position 5 and one more lap. Landing exactly on the end
// gives position 0.
void CNetRingBuffer::Advance(DWORD& pos, DWORD& laps, DWORD n) const
{
    const ULONGLONG next = static_cast<ULONGLONG>(pos) + n;
    if (next >= m_dwSize)
    {
        laps += static_cast<DWORD>(next / m_dwSize);
        pos = static_cast<DWORD>(next % m_dwSize);
    }
    else
    {
        pos = static_cast<DWORD>(next);
    }
}

void CNetRingBuffer::SetPositions(DWORD pos)
{
    m_dwReadLaps = m_dwWriteLaps = 0;
    m_dwReadPos = m_dwWritePos = m_dwSize ? pos % m_dwSize : 0;
}

void CNetRingBuffer::AdvanceWrite(DWORD n)
{
    Advance(m_dwWritePos, m_dwWriteLaps, n);
}

void CNetRingBuffer::AdvanceRead(DWORD n)
{
    Advance(m_dwReadPos, m_dwReadLaps, n);
}

DWORD CNetRingBuffer::GetUsed() const
{
    // With size 100, writer at lap 1 position 10 and reader at lap 0 position 90: 100 + 10 - 90 =
    // 20 bytes.
    return (m_dwWriteLaps - m_dwReadLaps) * m_dwSize + m_dwWritePos - m_dwReadPos;
}

void CNetRingBuffer::CommitWrite(DWORD n)
{
    if (m_dwWritePos + n > m_dwSize)
    {
        // With size 100, 20 bytes written at 90 leave 10 in the spare area, which are copied to
        // the start.
        const DWORD beyond = m_dwWritePos + n - m_dwSize;
        std::memmove(m_pbyData, m_pbyData + m_dwSize, beyond);
    }
    AdvanceWrite(n);
}

bool CNetRingBuffer::Write(const void* bytes, DWORD n)
{
    if (!m_pbyData || n > GetFree() || n > GetWriteRoom())
        return false;
    std::memcpy(GetWritePointer(), bytes, n);
    CommitWrite(n);
    return true;
}

BYTE* CNetRingBuffer::PeekMessage(bool* waiting, bool* invalid)
{
    if (invalid)
        *invalid = false;
    const DWORD used = GetUsed();
    if (used == 0)
    {
        *waiting = false;
        return nullptr;
    }
    if (used < 4)
    {
        *waiting = true;
        return nullptr;
    }
    const BYTE low = m_pbyData[m_dwReadPos];
    // The two length bytes may themselves be split by the ring's end.
    const BYTE high = m_pbyData[m_dwReadPos + 1 < m_dwSize ? m_dwReadPos + 1 : 0];
    const DWORD length = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 8);
    // Such a length could never be completed, so it is reported as invalid instead of waiting.
    if (length < 4 || length > m_dwSize)
    {
        *waiting = false;
        if (invalid)
            *invalid = true;
        return nullptr;
    }
    if (length > used)
    {
        *waiting = true;
        return nullptr;
    }
    *waiting = false;
    if (m_dwReadPos + length <= m_dwSize)
        return m_pbyData + m_dwReadPos;
    const DWORD first = m_dwSize - m_dwReadPos;
    std::memcpy(m_pbyScratch, m_pbyData + m_dwReadPos, first);
    std::memcpy(m_pbyScratch + first, m_pbyData, length - first);
    return m_pbyScratch;
}

const BYTE* CNetRingBuffer::GetSendData(DWORD* length, bool* error)
{
    const DWORD used = GetUsed();
    *length = used;
    *error = false;
    if (used == 0)
        return nullptr;
    if (m_dwReadPos + used <= m_dwSize)
        return m_pbyData + m_dwReadPos;
    // A wrapped run whose part before the ring's end is longer than the spare size is reported as
    // an error.
    if (m_dwSpare < m_dwSize - m_dwReadPos)
    {
        *error = true;
        return nullptr;
    }
    const DWORD first = m_dwSize - m_dwReadPos;
    std::memcpy(m_pbyScratch, m_pbyData + m_dwReadPos, first);
    std::memcpy(m_pbyScratch + first, m_pbyData, used - first);
    return m_pbyScratch;
}
