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

// The wake-up of idle loader threads. A post only bumps the count; it takes the mutex and signals only when a
// loader thread waits. The waiter registers before it reads the count and the poster bumps the count before it
// reads the waiters (both sequentially consistent), so either the waiter sees the new count or the poster sees
// the waiter and signals under the mutex, which the waiter holds from its check until it sleeps.
std::mutex g_kPostMutex;
std::condition_variable g_kPostSignal;
std::atomic<uint64_t> g_uiPostCount{0};
std::atomic<int32_t> g_iPostWaiters{0};

void SignalWaiters()
{
    {
        std::lock_guard<std::mutex> kLock(g_kPostMutex);
    }
    g_kPostSignal.notify_all();
}

void CountPost()
{
    g_uiPostCount.fetch_add(1, std::memory_order_seq_cst);
    if (g_iPostWaiters.load(std::memory_order_seq_cst) != 0)
        SignalWaiters();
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

bool LowBackgroundTurn(int32_t& iBurst)
{
    bool bRan;
    {
        CAppGlobalLockGuard kLock;
        bRan = CAppObjectCommandQueue::GetInstance()->RunOneLow();
    }
    if (!bRan)
    {
        iBurst = 0;
        g_pfnLoaderSleep.load()(1);
    }
    else if (++iBurst > kLowBurst)
    {
        iBurst = 0;
        g_pfnLoaderSleep.load()(1);
    }
    return bRan;
}

void HighBackgroundTurn(int32_t& iTurns)
{
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue::GetInstance()->RunAllHigh();
    }
    if (++iTurns > kHighTurns)
    {
        iTurns = 0;
        g_pfnLoaderSleep.load()(1);
    }
}

void RunLowBackground(const std::atomic<bool>& kStop)
{
    int32_t iBurst = 0;
    while (!kStop.load(std::memory_order_acquire))
        LowBackgroundTurn(iBurst);
}

void RunHighBackground(const std::atomic<bool>& kStop)
{
    int32_t iTurns = 0;
    while (!kStop.load(std::memory_order_acquire))
        HighBackgroundTurn(iTurns);
}

uint64_t GetObjectCommandPostCount()
{
    return g_uiPostCount.load(std::memory_order_seq_cst);
}

void WaitForObjectCommandPost(uint64_t uiSeen, const std::atomic<bool>& kStop)
{
    g_iPostWaiters.fetch_add(1, std::memory_order_seq_cst);
    {
        std::unique_lock<std::mutex> kLock(g_kPostMutex);
        g_kPostSignal.wait(kLock,
                           [&]
                           {
                               return g_uiPostCount.load(std::memory_order_seq_cst) != uiSeen ||
                                      kStop.load(std::memory_order_acquire);
                           });
    }
    g_iPostWaiters.fetch_sub(1, std::memory_order_seq_cst);
}

void WakeLoaderThreads()
{
    SignalWaiters();
}

void SetLoaderSleepFunction(AppLoaderSleepFunction pfnSleep)
{
    g_pfnLoaderSleep = pfnSleep ? pfnSleep : &SystemSleep;
}
