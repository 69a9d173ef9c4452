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

// The wake-up of idle loader threads: the post count changes under the mutex, so a waiter that saw the old count
// cannot miss the notification.
std::mutex g_kPostMutex;
std::condition_variable g_kPostSignal;
uint64_t g_uiPostCount = 0;

void CountPost()
{
    {
        std::lock_guard<std::mutex> kLock(g_kPostMutex);
        ++g_uiPostCount;
    }
    g_kPostSignal.notify_all();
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
    std::lock_guard<std::mutex> kLock(g_kPostMutex);
    return g_uiPostCount;
}

void WaitForObjectCommandPost(uint64_t uiSeen, const std::atomic<bool>& kStop)
{
    std::unique_lock<std::mutex> kLock(g_kPostMutex);
    g_kPostSignal.wait(kLock, [&] { return g_uiPostCount != uiSeen || kStop.load(std::memory_order_acquire); });
}

void WakeLoaderThreads()
{
    {
        std::lock_guard<std::mutex> kLock(g_kPostMutex);
    }
    g_kPostSignal.notify_all();
}

void SetLoaderSleepFunction(AppLoaderSleepFunction pfnSleep)
{
    g_pfnLoaderSleep = pfnSleep ? pfnSleep : &SystemSleep;
}
