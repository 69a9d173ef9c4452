// CNetRingBuffer: the byte ring of one socket in one direction (unsent bytes, or received bytes not yet
// handled).
//
// The ring holds `m_dwSize` bytes and has `m_dwSpare` bytes behind it, so a write of up to that many bytes is made
// contiguously at the write position and the part beyond the end is then copied to the start. A message that
// wraps around the end is copied into the set's shared scratch buffer when it is read.
// Threads: the ring has a lock, but the operations never take it: callers hold it (Lock/Unlock) around them.
// Failure: results only; the callers detect overflow by comparing with GetFree.
#pragma once

#include <windows.h>

class CNetRingBuffer
{
public:
    CNetRingBuffer();
    ~CNetRingBuffer();
    CNetRingBuffer(const CNetRingBuffer&) = delete;
    CNetRingBuffer& operator=(const CNetRingBuffer&) = delete;

    // False when the ring already has a buffer. `scratchBuffer` (at least `ringSize` bytes) is shared, not owned.
    bool Create(DWORD ringSize, DWORD spareSize, BYTE* scratchBuffer);
    void Reset(int now);
    void AdvanceWrite(DWORD n);
    void AdvanceRead(DWORD n);

    // The next complete message of a receive ring, or null. `waiting` tells that a message has only partly
    // arrived; `invalid` that the length field at the read position can never describe a message (below 4,
    // or more than the ring holds), so the stream cannot be read any further.
    BYTE* PeekMessage(bool* waiting, bool* invalid = nullptr);
    // All held bytes of a send ring as one block, or null (`error` set when they cannot be made contiguous).
    const BYTE* GetSendData(DWORD* length, bool* error);

    // Where the next bytes are written, and how many may be written there (ring end plus spare).
    BYTE* GetWritePointer() { return m_pbyData + m_dwWritePos; }
    DWORD GetWriteRoom() const { return m_dwSize + m_dwSpare - m_dwWritePos; }
    // Completes a write of n bytes made at GetWritePointer: wraps the part beyond the end, advances.
    void CommitWrite(DWORD n);
    // Copies n bytes in and commits them; false (nothing written) when they do not fit.
    bool Write(const void* bytes, DWORD n);

    DWORD GetUsed() const;
    DWORD GetFree() const { return m_dwSize - GetUsed(); }
    DWORD GetSize() const { return m_dwSize; }
    DWORD GetReadPos() const { return m_dwReadPos; }
    DWORD GetWritePos() const { return m_dwWritePos; }
    DWORD GetReadLaps() const { return m_dwReadLaps; }
    DWORD GetWriteLaps() const { return m_dwWriteLaps; }
    const BYTE* GetData() const { return m_pbyData; }
    int GetActivityTime() const { return m_nActivityTime; }
    void SetActivityTime(int now) { m_nActivityTime = now; }

    void Lock() { EnterCriticalSection(&m_kLock); }
    void Unlock() { LeaveCriticalSection(&m_kLock); }
    CRITICAL_SECTION* GetLock() { return &m_kLock; }

    // A receive ring whose stream lost bytes (an overflow) takes and hands over nothing more until Reset.
    void Stop() { m_byStopped = 1; }
    bool IsStopped() const { return m_byStopped != 0; }

    // Test seam: places both positions at `pos` with the ring empty.
    void SetPositions(DWORD pos);

private:
    // Moves one position (read or write) on by n bytes, counting the laps it completes around the ring.
    void Advance(DWORD& pos, DWORD& laps, DWORD n) const;

    DWORD m_dwSize;
    DWORD m_dwSpare;
    DWORD m_dwReadLaps;
    DWORD m_dwReadPos;
    DWORD m_dwWriteLaps;
    DWORD m_dwWritePos;
    BYTE* m_pbyData;
    CRITICAL_SECTION m_kLock;
    BYTE* m_pbyScratch;
    int m_nActivityTime;
    BYTE m_byStopped;
};
