// NiThread: a thread that runs an NiThreadProcedure. It is created suspended (status SUSPENDED); Resume starts it,
// and when the procedure returns its result becomes the return value and the status COMPLETE. Priorities use the
// engine's scale 0-6 (idle to time critical) and are passed to the platform, which applies them as far as the
// system allows; the affinity is recorded likewise.
// Threads: the object is driven by its owner's thread; the procedure runs on the new thread. Deleting a running
// thread blocks until it ends; deleting one that was never resumed does not wait.
// Failure: Create answers null; the other operations answer false or -1.
#pragma once

#include <atomic>
#include <cstdint>

#include <windef.h>

#include "NiHeapObject.h"

class NiThreadProcedure;

class NiThread : public NiHeapObject
{
public:
    enum Priority : uint32_t
    {
        IDLE = 0,
        LOWEST = 1,
        BELOW_NORMAL = 2,
        NORMAL = 3,
        ABOVE_NORMAL = 4,
        HIGHEST = 5,
        TIME_CRITICAL = 6,
        NUM_PRIORITIES = 7
    };

    enum Status : uint32_t
    {
        RUNNING = 0,
        SUSPENDED = 1,
        COMPLETE = 2
    };

    // A suspended thread for the procedure; a stack size of 0 (or 0xFFFFFFFF) means the system default.
    static NiThread* Create(NiThreadProcedure* pkProcedure, uint32_t uiStackSize = 0);

    virtual ~NiThread();
    NiThread(const NiThread&) = delete;
    NiThread& operator=(const NiThread&) = delete;

    // True at once for the current priority; false for values above 6 or when the system refuses.
    bool SetPriority(uint32_t uiPriority);
    uint32_t GetPriority() const { return m_uiPriority; }

    // Applies the processor mask and records the processor number and mask; true on success.
    bool SetAffinity(uint32_t uiProcessor, uint32_t uiMask);
    uint32_t GetProcessor() const { return m_uiProcessor; }
    uint32_t GetAffinityMask() const { return m_uiAffinityMask; }

    // Previous suspend count, or -1 without a handle or on failure.
    int32_t Suspend();
    int32_t Resume();

    // Waits for the procedure to return; false at once for a suspended thread.
    bool WaitForCompletion();

    Status GetStatus() const { return Status(m_uiStatus.load()); }
    // 0xFFFFFFFF until the procedure has returned.
    uint32_t GetReturnValue() const { return m_uiReturnValue.load(); }
    NiThreadProcedure* GetProcedure() const { return m_pkProcedure; }

    // A name for debugging (copied).
    void SetName(const char* pcName);
    const char* GetName() const { return m_pcName; }

protected:
    NiThread(NiThreadProcedure* pkProcedure, uint32_t uiStackSize);
    // Creates the system thread, suspended; false on failure.
    bool CreateSystemThread();

private:
    static DWORD WINAPI ThreadStart(LPVOID pvThread);

    uint32_t m_uiProcessor;
    uint32_t m_uiAffinityMask;
    uint32_t m_uiStackSize;
    NiThreadProcedure* m_pkProcedure;
    uint32_t m_uiPriority;
    std::atomic<uint32_t> m_uiStatus;
    std::atomic<uint32_t> m_uiReturnValue;
    HANDLE m_hThread;
    char* m_pcName;
};
