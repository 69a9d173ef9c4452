// CAppLogWriter: a line log whose lines are written to their file by a writer thread, in the order they were
// given. WriteLine copies the line and CR LF into a ring and returns without a system call, so a hot path can log
// freely; the writer thread appends everything queued, in writes of up to a quarter of the ring whose room goes
// back to the producer as each is done, waking within about a millisecond while lines keep coming and sleeping
// after a quiet spell until the next line wakes it. The file's content and order are those of a log
// that writes every line at once; Flush waits until it is all in the file.
//
// Crash safety: the lines live in this process until the thread writes them, so a fault that ends the process
// writes what is still queued from the fault handler (see the crash report's last-words hook); a fault that a
// guard catches leaves the thread running. The destructor and Close write everything first.
//
// Threads: one writing thread (the main thread) calls Open, WriteLine and Close; Flush from any thread. A full
// ring makes WriteLine wait for the writer's current write. Failure: Open returns false for a file that cannot
// be made; lines handed over while no file is open are dropped; a failed write drops its bytes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "win32crt.h"
#include "windef.h"

class CAppLogWriter
{
public:
    static constexpr std::size_t RING_SIZE = std::size_t(4) << 20; // a power of two
    static constexpr std::size_t WRITE_BLOCK = RING_SIZE / 4;      // the most one write takes from the ring

    CAppLogWriter();
    ~CAppLogWriter();
    CAppLogWriter(const CAppLogWriter&) = delete;
    CAppLogWriter& operator=(const CAppLogWriter&) = delete;

    // Writes what is queued for an earlier file, then appends from now on to the file at the program path (made
    // when missing). False when it cannot be made; the log stays closed then.
    bool Open(const char* pcPath);
    // Writes what is queued and closes the file; the thread stops.
    void Close();
    bool IsOpen() const { return m_bOpen.load(std::memory_order_relaxed); }

    // Queues the text (stLength bytes, no terminator needed) and CR LF as one line. Nothing while closed.
    __forceinline void WriteLine(const char* pcText, std::size_t stLength)
    {
        if (!m_bOpen.load(std::memory_order_relaxed))
            return;
        const std::uint64_t uiHead = m_uiHead.load(std::memory_order_relaxed);
        const std::uint64_t uiUsed = uiHead - m_uiTail.load(std::memory_order_acquire);
        if (stLength + 2 <= RING_SIZE - uiUsed && (uiHead & (RING_SIZE - 1)) + stLength + 2 <= RING_SIZE)
        {
            char* pcOut = m_pcRing.get() + (uiHead & (RING_SIZE - 1));
            std::memcpy(pcOut, pcText, stLength);
            pcOut[stLength] = '\r';
            pcOut[stLength + 1] = '\n';
            Publish(uiHead + stLength + 2, uiUsed);
            return;
        }
        WriteLineSlow(pcText, stLength);
    }

    // Returns once every line queued before the call is in the file (or its write failed).
    void Flush();

    // Async-signal-safe: appends what is still queued to the file with open/write/close, for a process that is
    // about to end from a fault. The writer thread is kept from writing the same bytes.
    void WriteQueuedForCrash();

private:
    // Makes the bytes up to uiHead visible to the writer; wakes it when it sleeps, or early when a quarter of
    // the ring is taken (so a fast producer does not have to wait for room), once until it has woken.
    __forceinline void Publish(std::uint64_t uiHead, std::uint64_t uiUsedBefore)
    {
        m_uiHead.store(uiHead, std::memory_order_release);
        if ((uiUsedBefore >= RING_SIZE / 4 || m_bWriterIdle.load(std::memory_order_relaxed)) &&
            !m_bWakeSent.load(std::memory_order_relaxed))
        {
            m_bWakeSent.store(true, std::memory_order_relaxed);
            WakeWriter();
        }
    }
    void WriteLineSlow(const char* pcText, std::size_t stLength);
    void Append(const char* pcData, std::size_t stLength);
    void WakeWriter();
    void Run();
    // Writes [tail, head) to the file, block by block under the writing flag, and what is queued meanwhile;
    // false when nothing was written.
    bool WriteQueued();
    void StopThread();

    std::unique_ptr<char[]> m_pcRing;
    std::atomic<std::uint64_t> m_uiHead{0}; // bytes queued, ever
    std::atomic<std::uint64_t> m_uiTail{0}; // bytes written (or dropped), ever
    std::atomic<bool> m_bWriterIdle{false}; // the thread sleeps until woken
    std::atomic<bool> m_bWakeSent{false};   // a wake is on its way; the writer clears it when it wakes
    std::atomic<bool> m_bWriting{false};    // held while bytes go to the file
    std::atomic<bool> m_bRoomAwaited{false}; // the producer waits for room: each written block notifies it
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bCrashed{false};
    std::atomic<bool> m_bOpen{false};
    bool m_bWakeAsked = false; // under m_kMutex
    HANDLE m_hFile;
    int m_iCrashFile = -1; // a second descriptor of the file, for the fault handler
    std::mutex m_kMutex;
    std::condition_variable m_kWake;    // the writer: lines are queued, a flush is asked for, or stop
    std::condition_variable m_kWritten; // waiters: the tail moved
    std::thread m_kThread;
};
