/*
 * Owns the start and done semaphores of a looping thread and ends the loop before destruction.
 */
#include "NiLoopedThread.h"

#include "NiLoopedThreadProcedure.h"

NiLoopedThread* NiLoopedThread::Create(NiLoopedThreadProcedure* pkProcedure, uint32_t uiStackSize)
{
    if (!pkProcedure)
        return nullptr;
    NiLoopedThread* pkThread = new NiLoopedThread(pkProcedure, uiStackSize);
    if (!pkThread->m_kDone.IsValid() || !pkThread->m_kStart.IsValid() || !pkThread->CreateSystemThread())
    {
        delete pkThread;
        return nullptr;
    }
    return pkThread;
}

NiLoopedThread::NiLoopedThread(NiLoopedThreadProcedure* pkProcedure, uint32_t uiStackSize)
    : NiThread(pkProcedure, uiStackSize), m_bStopRequested(false)
{
    // "done" starts available: no unit of work is running.
    m_kDone.Signal();
}

NiLoopedThread::~NiLoopedThread()
{
    Shutdown();
    WaitForCompletion();
}

void NiLoopedThread::Shutdown()
{
    // Taking "done" waits out a running unit; giving it back lets a later Shutdown, such as the
    // destructor's, pass too.
    m_kDone.Wait();
    m_kDone.Signal();
    // Must precede the start signal, or the woken loop could run another unit.
    m_bStopRequested.store(true);
    m_kStart.Signal();
}
