/*
 * Stores posted commands in two buffers of lanes and runs them in order of posting within a lane.
 * Post fills the buffer at m_iWrite, ExecuteLane drains a lane of the one at m_iRead, and Swap
 * exchanges the two indices, so a lane runs what was posted before the last swap.
 */
#include "CAppCommandQueue.h"

#include "CAppCommandBase.h"

CAppCommandQueue::CAppCommandQueue() : m_iWrite(0), m_iRead(1)
{
    // GetInstance discards the result of its new and relies on this assignment to find the object.
    ms_pkInstance = this;
}

CAppCommandQueue::~CAppCommandQueue()
{
    Clear();
}

CAppCommandQueue* CAppCommandQueue::GetInstance()
{
    if (!ms_pkInstance)
        new CAppCommandQueue;
    return ms_pkInstance;
}

void CAppCommandQueue::Post(std::int32_t iLane, CAppCommandBase* pkCommand)
{
    if (!pkCommand)
        return;
    if (iLane < 0 || iLane >= LANE_COUNT)
    {
        delete pkCommand;
        return;
    }
    m_akQueues[m_iWrite][iLane].Add(pkCommand);
}

void CAppCommandQueue::ExecuteLane(std::int32_t iLane)
{
    // Looked up after every command: what runs may post more, which goes to the write buffer.
    while (CAppCommandBase* pkCommand = m_akQueues[m_iRead][iLane].Remove())
    {
        pkCommand->Execute();
        delete pkCommand;
    }
}

void CAppCommandQueue::DeleteAll(NiTQueue<CAppCommandBase*>& kQueue)
{
    while (CAppCommandBase* pkCommand = kQueue.Remove())
        delete pkCommand;
}

void CAppCommandQueue::Clear()
{
    for (std::int32_t iLane = 0; iLane < LANE_COUNT; iLane++)
    {
        DeleteAll(m_akQueues[0][iLane]);
        DeleteAll(m_akQueues[1][iLane]);
    }
}
