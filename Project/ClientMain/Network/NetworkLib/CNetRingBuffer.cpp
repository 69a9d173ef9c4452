#include "CNetRingBuffer.h"

#include <cstring>
#include <ctime>
#include <new>

CNetRingBuffer::CNetRingBuffer()
    : size(0), spare(0), readLaps(0), readPos(0), writeLaps(0), writePos(0), data(nullptr), scratch(nullptr),
      activityTime(static_cast<int>(std::time(nullptr))), stopped(0)
{
    InitializeCriticalSection(&lock);
}

CNetRingBuffer::~CNetRingBuffer()
{
    delete[] data;
    DeleteCriticalSection(&lock);
}

bool CNetRingBuffer::Create(DWORD ringSize, DWORD spareSize, BYTE* scratchBuffer)
{
    if (data || ringSize == 0)
        return false;
    data = new (std::nothrow) BYTE[static_cast<size_t>(ringSize) + spareSize];
    if (!data)
        return false;
    size = ringSize;
    spare = spareSize;
    scratch = scratchBuffer;
    return true;
}

void CNetRingBuffer::Reset(int now)
{
    readLaps = readPos = writeLaps = writePos = 0;
    activityTime = now;
    stopped = 0;
}

void CNetRingBuffer::Advance(DWORD& pos, DWORD& laps, DWORD n) const
{
    const ULONGLONG next = static_cast<ULONGLONG>(pos) + n;
    if (next >= size)
    {
        laps += static_cast<DWORD>(next / size);
        pos = static_cast<DWORD>(next % size);
    }
    else
    {
        pos = static_cast<DWORD>(next);
    }
}

void CNetRingBuffer::SetPositions(DWORD pos)
{
    readLaps = writeLaps = 0;
    readPos = writePos = size ? pos % size : 0;
}

void CNetRingBuffer::AdvanceWrite(DWORD n)
{
    Advance(writePos, writeLaps, n);
}

void CNetRingBuffer::AdvanceRead(DWORD n)
{
    Advance(readPos, readLaps, n);
}

DWORD CNetRingBuffer::GetUsed() const
{
    return (writeLaps - readLaps) * size + writePos - readPos;
}

void CNetRingBuffer::CommitWrite(DWORD n)
{
    if (writePos + n > size)
    {
        const DWORD beyond = writePos + n - size;
        std::memmove(data, data + size, beyond);
    }
    AdvanceWrite(n);
}

bool CNetRingBuffer::Write(const void* bytes, DWORD n)
{
    if (!data || n > GetFree() || n > GetWriteRoom())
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
    const BYTE low = data[readPos];
    const BYTE high = data[readPos + 1 < size ? readPos + 1 : 0];
    const DWORD length = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 8);
    if (length < 4 || length > size)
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
    if (readPos + length <= size)
        return data + readPos;
    const DWORD first = size - readPos;
    std::memcpy(scratch, data + readPos, first);
    std::memcpy(scratch + first, data, length - first);
    return scratch;
}

const BYTE* CNetRingBuffer::GetSendData(DWORD* length, bool* error)
{
    const DWORD used = GetUsed();
    *length = used;
    *error = false;
    if (used == 0)
        return nullptr;
    if (readPos + used <= size)
        return data + readPos;
    if (spare < size - readPos)
    {
        *error = true;
        return nullptr;
    }
    const DWORD first = size - readPos;
    std::memcpy(scratch, data + readPos, first);
    std::memcpy(scratch + first, data, used - first);
    return scratch;
}
