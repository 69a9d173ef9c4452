#include "CAppObjectCommandQueue.h"

#include "CAppCommandBase.h"
#include "CAppGlobalLock.h"
#include "winbase.h"

#include <condition_variable>
#include <mutex>

namespace
{
void SystemSleep(DWORD uiMilliseconds)
{
    Sleep(uiMilliseconds);
}

std::atomic<AppLoaderSleepFunction> g_pfnLoaderSleep{&SystemSleep};

// The wake-up of idle loader threads. A loader thread that found its lane empty registers as a waiter and reads
// the wake-up generation while it still holds the global lock, then leaves the lock and waits for the generation
// to change. Posts are made under the global lock too, so a post after the registration sees the waiter, bumps
// the generation and signals; while no loader thread waits, a post only reads the waiter count.
std::mutex g_kPostMutex;
std::condition_variable g_kPostSignal;
uint64_t g_uiPostGeneration = 0; // under g_kPostMutex
std::atomic<int32_t> g_iPostWaiters{0};

void SignalWaiters(bool bNewPost)
{
    {
        std::lock_guard<std::mutex> kLock(g_kPostMutex);
        if (bNewPost)
            ++g_uiPostGeneration;
    }
    g_kPostSignal.notify_all();
}

// Under the global lock.
void CountPost()
{
    if (g_iPostWaiters.load(std::memory_order_relaxed) != 0)
        SignalWaiters(true);
}

// Under the global lock, when the turn found no work: the generation to wait past.
uint64_t RegisterWaiter()
{
    g_iPostWaiters.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> kLock(g_kPostMutex);
    return g_uiPostGeneration;
}

// After the global lock is left: waits for a post after the registration, or the stop.
void WaitForPost(uint64_t uiSeen, const std::atomic<bool>& kStop)
{
    {
        std::unique_lock<std::mutex> kLock(g_kPostMutex);
        g_kPostSignal.wait(kLock,
                           [&] { return g_uiPostGeneration != uiSeen || kStop.load(std::memory_order_acquire); });
    }
    g_iPostWaiters.fetch_sub(1, std::memory_order_relaxed);
}

// A burst of more than this many commands in a row ends with a sleep.
constexpr int32_t kLowBurst = 90;
// More than this many high-lane turns in a row end with a sleep.
constexpr int32_t kHighTurns = 100;
} // namespace

CAppObjectCommandQueue::CAppObjectCommandQueue()
{
    ms_pkInstance = this;
}

CAppObjectCommandQueue::~CAppObjectCommandQueue()
{
    for (CAppCommandBase* pkCommand : m_kLow)
        delete pkCommand;
    m_kLow.clear();
    while (!m_kHigh.IsEmpty())
        delete m_kHigh.Remove();
}

CAppObjectCommandQueue* CAppObjectCommandQueue::GetInstance()
{
    if (!ms_pkInstance)
        new CAppObjectCommandQueue;
    return ms_pkInstance;
}

void CAppObjectCommandQueue::PostLow(CAppCommandBase* pkCommand)
{
    m_kLow.push_back(pkCommand);
    CountPost();
}

void CAppObjectCommandQueue::PostHigh(CAppCommandBase* pkCommand)
{
    m_kHigh.Add(pkCommand);
    CountPost();
}

void CAppObjectCommandQueue::Run(CAppCommandBase* pkCommand)
{
    pkCommand->Execute();
    delete pkCommand;
}

bool CAppObjectCommandQueue::RunOneLow()
{
    if (m_kLow.empty())
        return false;
    CAppCommandBase* pkCommand = m_kLow.front();
    m_kLow.pop_front();
    if (pkCommand)
        Run(pkCommand);
    return true;
}

void CAppObjectCommandQueue::RunAllHigh()
{
    while (!m_kHigh.IsEmpty())
    {
        CAppCommandBase* pkCommand = m_kHigh.Remove();
        if (!pkCommand)
            return;
        Run(pkCommand);
    }
}

void CAppObjectCommandQueue::Flush()
{
    for (CAppCommandBase* pkCommand : m_kLow)
        delete pkCommand;
    m_kLow.clear();
    RunAllHigh();
}

bool LowBackgroundTurn(int32_t& iBurst, const std::atomic<bool>& kStop)
{
    uint64_t uiSeen = 0;
    bool bRan;
    {
        CAppGlobalLockGuard kLock;
        bRan = CAppObjectCommandQueue::GetInstance()->RunOneLow();
        if (!bRan)
            uiSeen = RegisterWaiter();
    }
    if (!bRan)
    {
        iBurst = 0;
        WaitForPost(uiSeen, kStop);
    }
    else if (++iBurst > kLowBurst)
    {
        iBurst = 0;
        g_pfnLoaderSleep.load()(1);
    }
    return bRan;
}

bool HighBackgroundTurn(int32_t& iTurns, const std::atomic<bool>& kStop)
{
    uint64_t uiSeen = 0;
    bool bWork;
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        bWork = pkQueue->GetHighCount() > 0;
        pkQueue->RunAllHigh();
        if (!bWork)
            uiSeen = RegisterWaiter();
    }
    if (++iTurns > kHighTurns)
    {
        iTurns = 0;
        g_pfnLoaderSleep.load()(1);
    }
    if (!bWork)
        WaitForPost(uiSeen, kStop);
    return bWork;
}

void RunLowBackground(const std::atomic<bool>& kStop)
{
    int32_t iBurst = 0;
    while (!kStop.load(std::memory_order_acquire))
        LowBackgroundTurn(iBurst, kStop);
}

void RunHighBackground(const std::atomic<bool>& kStop)
{
    int32_t iTurns = 0;
    while (!kStop.load(std::memory_order_acquire))
        HighBackgroundTurn(iTurns, kStop);
}

void WakeLoaderThreads()
{
    SignalWaiters(false);
}

void SetLoaderSleepFunction(AppLoaderSleepFunction pfnSleep)
{
    g_pfnLoaderSleep = pfnSleep ? pfnSleep : &SystemSleep;
}
