#include "CAppLogWriter.h"

#include <chrono>
#include <cstring>

#include "winbase.h"

namespace
{
// While lines keep coming the thread looks every millisecond; after this many empty looks it sleeps until the
// next line wakes it (the long wait only bounds a missed wake).
constexpr auto ACTIVE_WAIT = std::chrono::milliseconds(1);
constexpr auto IDLE_WAIT = std::chrono::milliseconds(50);
constexpr unsigned QUIET_ROUNDS = 20;
// How long the crash path waits for a batch the thread is writing: spins, not time (no clock in a handler).
constexpr unsigned long CRASH_SPIN_LIMIT = 200000000ul;

// Hands the queued bytes [uiTail, uiHead) of the ring to write(data, size), in two pieces where the ring wraps.
template <class Write>
void ForQueuedBytes(const char* pcRing, std::uint64_t uiTail, std::uint64_t uiHead, Write&& write)
{
    while (uiTail != uiHead)
    {
        const std::size_t stOffset = static_cast<std::size_t>(uiTail & (CAppLogWriter::RING_SIZE - 1));
        std::size_t stChunk = static_cast<std::size_t>(uiHead - uiTail);
        if (stChunk > CAppLogWriter::RING_SIZE - stOffset)
            stChunk = CAppLogWriter::RING_SIZE - stOffset;
        write(pcRing + stOffset, stChunk);
        uiTail += stChunk;
    }
}
} // namespace

// The ring is zeroed here, so its pages are in memory before the first lines arrive (a page fault per 4 KiB
// would otherwise fall on the logging thread during the first pass through the ring).
CAppLogWriter::CAppLogWriter() : m_pcRing(new char[RING_SIZE]()), m_hFile(INVALID_HANDLE_VALUE) {}

CAppLogWriter::~CAppLogWriter()
{
    Close();
}

bool CAppLogWriter::Open(const char* pcPath)
{
    Close();
    if (!pcPath)
        return false;
    m_hFile = CreateFileA(pcPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    // The fault handler may not take the locks a file open takes: it writes through a descriptor opened now.
    m_iCrashFile = _open(pcPath, _O_WRONLY | _O_APPEND | _O_BINARY);
    if (m_iCrashFile < 0)
    {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
        return false;
    }
    SetFilePointer(m_hFile, 0, nullptr, FILE_END);
    m_bStop.store(false);
    m_bOpen.store(true);
    m_kThread = std::thread(&CAppLogWriter::Run, this);
    return true;
}

void CAppLogWriter::Close()
{
    if (!m_bOpen.load())
        return;
    StopThread();
    m_bOpen.store(false);
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    _close(m_iCrashFile);
    m_iCrashFile = -1;
}

void CAppLogWriter::StopThread()
{
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_bStop.store(true);
    }
    m_kWake.notify_one();
    if (m_kThread.joinable())
        m_kThread.join();
}

void CAppLogWriter::WriteLineSlow(const char* pcText, std::size_t stLength)
{
    Append(pcText, stLength);
    Append("\r\n", 2);
}

void CAppLogWriter::Append(const char* pcData, std::size_t stLength)
{
    while (stLength > 0)
    {
        const std::uint64_t uiHead = m_uiHead.load(std::memory_order_relaxed);
        const std::size_t stFree =
            RING_SIZE - static_cast<std::size_t>(uiHead - m_uiTail.load(std::memory_order_acquire));
        if (stFree == 0)
        {
            // Full: let the writer make room. The timed wait only bounds a missed notification.
            m_bRoomAwaited.store(true);
            WakeWriter();
            std::unique_lock<std::mutex> kLock(m_kMutex);
            m_kWritten.wait_for(kLock, ACTIVE_WAIT,
                                [&] { return m_uiHead.load() - m_uiTail.load() < RING_SIZE || m_bCrashed.load(); });
            m_bRoomAwaited.store(false, std::memory_order_relaxed);
            if (m_bCrashed.load())
                return;
            continue;
        }
        const std::size_t stOffset = static_cast<std::size_t>(uiHead & (RING_SIZE - 1));
        std::size_t stChunk = stLength < stFree ? stLength : stFree;
        if (stChunk > RING_SIZE - stOffset)
            stChunk = RING_SIZE - stOffset;
        std::memcpy(m_pcRing.get() + stOffset, pcData, stChunk);
        Publish(uiHead + stChunk, RING_SIZE - stFree);
        pcData += stChunk;
        stLength -= stChunk;
    }
}

void CAppLogWriter::WakeWriter()
{
    {
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_bWakeAsked = true;
    }
    m_kWake.notify_one();
}

void CAppLogWriter::Flush()
{
    if (!m_bOpen.load())
        return;
    const std::uint64_t uiTarget = m_uiHead.load(std::memory_order_acquire);
    WakeWriter();
    std::unique_lock<std::mutex> kLock(m_kMutex);
    while (m_uiTail.load() < uiTarget && !m_bCrashed.load() && !m_bStop.load())
    {
        m_kWritten.wait_for(kLock, ACTIVE_WAIT);
        if (m_uiTail.load() < uiTarget)
        {
            m_bWakeAsked = true;
            m_kWake.notify_one();
        }
    }
}

bool CAppLogWriter::WriteQueued()
{
    bool bAny = false;
    for (;;)
    {
        // The writing flag is taken per block, so the crash path can take the file between two blocks.
        if (m_bWriting.exchange(true, std::memory_order_acquire))
            return bAny; // the crash path holds the file
        const std::uint64_t uiTail = m_uiTail.load(std::memory_order_relaxed);
        const std::uint64_t uiHead = m_uiHead.load(std::memory_order_acquire);
        if (uiTail == uiHead)
        {
            m_bWriting.store(false, std::memory_order_release);
            return bAny;
        }
        const std::size_t stOffset = static_cast<std::size_t>(uiTail & (RING_SIZE - 1));
        std::size_t stBlock = static_cast<std::size_t>(uiHead - uiTail);
        if (stBlock > RING_SIZE - stOffset)
            stBlock = RING_SIZE - stOffset;
        if (stBlock > WRITE_BLOCK)
            stBlock = WRITE_BLOCK;
        // A failed write drops the block: the log goes on with the next lines.
        DWORD uiWritten = 0;
        WriteFile(m_hFile, m_pcRing.get() + stOffset, static_cast<DWORD>(stBlock), &uiWritten, nullptr);
        // Sequentially consistent with the producer's flag: either it sees this tail or this sees its flag.
        m_uiTail.store(uiTail + stBlock);
        m_bWriting.store(false, std::memory_order_release);
        bAny = true;
        // The block's room is free: a producer waiting for room goes on while the next block is written.
        if (m_bRoomAwaited.load())
        {
            {
                std::lock_guard<std::mutex> kLock(m_kMutex);
            }
            m_kWritten.notify_all();
        }
    }
}

void CAppLogWriter::Run()
{
    unsigned uQuiet = 0;
    std::unique_lock<std::mutex> kLock(m_kMutex);
    for (;;)
    {
        m_bWakeAsked = false;
        m_bWakeSent.store(false, std::memory_order_relaxed);
        kLock.unlock();
        const bool bWrote = WriteQueued();
        kLock.lock();
        m_kWritten.notify_all();
        if (m_bStop.load())
        {
            if (m_uiTail.load() == m_uiHead.load() || m_bCrashed.load())
                return;
            continue;
        }
        uQuiet = bWrote ? 0 : uQuiet + 1;
        const auto kAsked = [&] { return m_bStop.load() || m_bWakeAsked; };
        if (uQuiet < QUIET_ROUNDS)
        {
            m_kWake.wait_for(kLock, ACTIVE_WAIT, kAsked);
            continue;
        }
        // Idle: the next line wakes the thread. A line racing with this look may miss the flag; the bounded
        // wait writes it then.
        m_bWriterIdle.store(true);
        if (m_uiHead.load() == m_uiTail.load())
            m_kWake.wait_for(kLock, IDLE_WAIT, kAsked);
        m_bWriterIdle.store(false);
        uQuiet = 0;
    }
}

void CAppLogWriter::WriteQueuedForCrash()
{
    if (!m_bOpen.load())
        return;
    m_bCrashed.store(true);
    // Take the file from the writer thread once it has finished its batch (and published its tail).
    unsigned long ulSpins = 0;
    while (m_bWriting.exchange(true, std::memory_order_acquire))
    {
        if (++ulSpins > CRASH_SPIN_LIMIT)
            return;
    }
    const std::uint64_t uiHead = m_uiHead.load(std::memory_order_acquire);
    ForQueuedBytes(m_pcRing.get(), m_uiTail.load(std::memory_order_acquire), uiHead,
                   [&](const char* pcData, std::size_t stSize)
                   { _write(m_iCrashFile, pcData, static_cast<unsigned int>(stSize)); });
    m_uiTail.store(uiHead, std::memory_order_release);
    // The flag stays taken: the process is ending and the thread must not write these bytes again.
}
