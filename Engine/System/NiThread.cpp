/*
 * Runs a procedure on a Win32 thread and tracks its life in an atomic status shared by the owner
 * and the new thread. Create builds the object together with its suspended system thread; Resume
 * lets ThreadStart run the procedure, which stores the result and then COMPLETE. Suspend and
 * Resume change the status by compare-exchange, so neither can undo COMPLETE.
 */
#include "NiThread.h"

#include <cstring>

#include <winbase.h>

#include "NiEngineAlloc.h"
#include "NiThreadProcedure.h"

namespace
{
// Indexed by NiThread::Priority, so the order has to match that enum.
const int s_aiThreadPriorities[NiThread::NUM_PRIORITIES] = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};

} // namespace

NiThread* NiThread::Create(NiThreadProcedure* pkProcedure, uint32_t uiStackSize)
{
    if (!pkProcedure)
        return nullptr;
    NiThread* pkThread = new NiThread(pkProcedure, uiStackSize);
    if (!pkThread->CreateSystemThread())
    {
        // The handle is still null here, so the destructor neither waits nor closes anything.
        delete pkThread;
        return nullptr;
    }
    return pkThread;
}

NiThread::NiThread(NiThreadProcedure* pkProcedure, uint32_t uiStackSize)
    : m_uiProcessor(0xFFFFFFFFu), m_uiAffinityMask(0xFFFFFFFFu),
      m_uiStackSize(uiStackSize == 0xFFFFFFFFu ? 0 : uiStackSize), m_pkProcedure(pkProcedure), m_uiPriority(NORMAL),
      m_uiStatus(SUSPENDED), m_uiReturnValue(0xFFFFFFFFu), m_hThread(nullptr), m_pcName(nullptr)
{
}

bool NiThread::CreateSystemThread()
{
    if (!m_pkProcedure)
        return false;
    // Starting suspended means m_hThread is stored before the procedure can run and use the
    // object.
    m_hThread = CreateThread(nullptr, m_uiStackSize, &ThreadStart, this, CREATE_SUSPENDED, nullptr);
    return m_hThread != nullptr;
}

NiThread::~NiThread()
{
    // The running procedure still uses this object, so it has to end before the members go away.
    WaitForCompletion();
    if (m_hThread)
        CloseHandle(m_hThread);
    NiEngineFree(m_pcName);
}

DWORD WINAPI NiThread::ThreadStart(LPVOID pvThread)
{
    NiThread* pkThread = static_cast<NiThread*>(pvThread);
    uint32_t uiResult = pkThread->m_pkProcedure->ThreadProcedure(pkThread);
    // The result goes in before the status: whoever sees COMPLETE also sees the final return
    // value.
    pkThread->m_uiReturnValue.store(uiResult);
    pkThread->m_uiStatus.store(COMPLETE);
    return uiResult;
}

bool NiThread::SetPriority(uint32_t uiPriority)
{
    if (uiPriority == m_uiPriority)
        return true;
    if (uiPriority >= NUM_PRIORITIES || !m_hThread)
        return false;
    if (!SetThreadPriority(m_hThread, s_aiThreadPriorities[uiPriority]))
        return false;
    m_uiPriority = uiPriority;
    return true;
}

bool NiThread::SetAffinity(uint32_t uiProcessor, uint32_t uiMask)
{
    if (!m_hThread || SetThreadAffinityMask(m_hThread, uiMask) == 0)
        return false;
    m_uiProcessor = uiProcessor;
    m_uiAffinityMask = uiMask;
    return true;
}

int32_t NiThread::Suspend()
{
    if (!m_hThread)
        return -1;
    DWORD uiPrevious = SuspendThread(m_hThread);
    if (uiPrevious == DWORD(-1))
        return -1;
    // A thread that already completed stays complete.
    uint32_t uiRunning = RUNNING;
    m_uiStatus.compare_exchange_strong(uiRunning, SUSPENDED);
    return int32_t(uiPrevious);
}

int32_t NiThread::Resume()
{
    if (!m_hThread)
        return -1;
    DWORD uiPrevious = ResumeThread(m_hThread);
    if (uiPrevious == DWORD(-1))
        return -1;
    // The previous count tells whether the thread runs now: 1 dropped to 0, while 2 leaves it
    // suspended once more.
    if (uiPrevious <= 1)
    {
        // The procedure may already have finished and set COMPLETE; that must not be overwritten.
        uint32_t uiSuspended = SUSPENDED;
        m_uiStatus.compare_exchange_strong(uiSuspended, RUNNING);
    }
    return int32_t(uiPrevious);
}

bool NiThread::WaitForCompletion()
{
    // Waiting on a suspended thread would block until someone else resumed it.
    if (m_uiStatus.load() == SUSPENDED || !m_hThread)
        return false;
    WaitForSingleObject(m_hThread, INFINITE);
    return true;
}

void NiThread::SetName(const char* pcName)
{
    NiEngineFree(m_pcName);
    m_pcName = nullptr;
    if (!pcName)
        return;
    size_t uiLength = std::strlen(pcName);
    m_pcName = static_cast<char*>(NiEngineAlloc(uiLength + 1));
    if (m_pcName)
        std::memcpy(m_pcName, pcName, uiLength + 1);
}
