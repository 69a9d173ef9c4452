// CAppObjectCommandQueue: the work the main thread hands to the two loader threads (creating, changing and
// removing world objects and their models), as commands in two lanes. The low lane is a first-in first-out list
// run one command per "LowBackground" turn; the high lane is an engine ring queue emptied by each
// "HighBackground" turn. A posted command belongs to the queue: running it means Execute, then delete; Flush and
// destruction delete low-lane commands unrun.
//
// Threads: the queue has no lock of its own. Every call, posts included, is made under the global lock
// (CAppGlobalLock); the loader turns below take it themselves. The client stops its loader threads before it
// deletes the queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "AppSingletonBase.h"
#include "NiTQueue.h"
#include "windef.h"

class CAppCommandBase;

class CAppObjectCommandQueue : public AppSingletonBase<CAppObjectCommandQueue>
{
public:
    ~CAppObjectCommandQueue() override;

    // The queue, created on first use (also by a loader thread, under the global lock).
    static CAppObjectCommandQueue* GetInstance();

    // Appends a command (null entries are kept: they count as run) at the back of a lane; the queue owns it.
    void PostLow(CAppCommandBase* pkCommand);
    void PostHigh(CAppCommandBase* pkCommand);

    // Runs the front entry of the low lane; false when the lane was empty (a null entry counts as run).
    bool RunOneLow();
    // Runs the high lane until it is empty; a null entry ends the call.
    void RunAllHigh();
    // Deletes the low lane's commands unrun, then runs the high lane as RunAllHigh does.
    void Flush();

    // Debug read-back.
    size_t GetLowCount() const { return m_kLow.size(); }
    // The low lane's next command (still the queue's), or null.
    CAppCommandBase* PeekLow() const { return m_kLow.empty() ? nullptr : m_kLow.front(); }
    uint32_t GetHighCount() const { return m_kHigh.GetSize(); }

private:
    CAppObjectCommandQueue();
    static void Run(CAppCommandBase* pkCommand);

    std::deque<CAppCommandBase*> m_kLow;
    NiTQueue<CAppCommandBase*> m_kHigh;
};

// The loader threads' turns. Each takes the global lock, gets the queue and runs its lane, then leaves the lock.
// "LowBackground": one command per turn; after 91 commands in a row it sleeps 1 ms, so that a long burst cannot
// keep the main thread from the lock. "HighBackground": the whole high lane per turn; it sleeps 1 ms after every
// 101 turns. A turn that found its lane empty waits until something is posted to either lane or kStop is set
// (and WakeLoaderThreads called), instead of polling the lock. The counter is the thread's own; a turn answers
// whether it ran work.
bool LowBackgroundTurn(int32_t& iBurst, const std::atomic<bool>& kStop);
bool HighBackgroundTurn(int32_t& iTurns, const std::atomic<bool>& kStop);
// The thread bodies: turns until kStop is set. The client's loader threads run them and are joined before the
// queue is deleted.
void RunLowBackground(const std::atomic<bool>& kStop);
void RunHighBackground(const std::atomic<bool>& kStop);

// Wakes every loader thread that waits for a post (set its stop flag first). Any thread.
void WakeLoaderThreads();

// The loader threads' 1 ms sleep (Sleep by default); null restores it. For tests and benchmarks; set while no
// loader thread runs.
using AppLoaderSleepFunction = void (*)(DWORD uiMilliseconds);
void SetLoaderSleepFunction(AppLoaderSleepFunction pfnSleep);
