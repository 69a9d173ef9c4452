// CAppCommandQueue: the main thread's double-buffered queue of commands. Commands posted during a pass of the
// main loop collect in the write buffer; the idle update swaps the buffers and runs the read buffer, lane 0
// before lane 1, so a command never runs inside the code that posted it and a command posted by a running
// command runs one idle update later. Only the duel and team-battle notices use lane 1.
//
// A posted command belongs to the queue, which deletes it right after its Execute; Clear and destruction delete
// queued commands without running them. Main thread only; no locks.
#pragma once

#include "AppSingletonBase.h"
#include "NiTQueue.h"

#include <cstdint>

class CAppCommandBase;

class CAppCommandQueue : public AppSingletonBase<CAppCommandQueue>
{
public:
    static constexpr std::int32_t LANE_COUNT = 2;

    ~CAppCommandQueue() override;

    // The queue, created on first use.
    static CAppCommandQueue* GetInstance();

    // Appends the command (not null) to the lane (0 or 1) of the write buffer; the queue owns it from now on. A
    // null command or another lane is dropped (the command deleted).
    void Post(std::int32_t iLane, CAppCommandBase* pkCommand);
    void Swap()
    {
        m_iWrite = m_iWrite == 0 ? 1 : 0;
        m_iRead = m_iWrite == 0 ? 1 : 0;
    }
    // An empty lane (every idle pass without posts) is answered here without a call.
    void ExecuteLane0()
    {
        if (!m_akQueues[m_iRead][0].IsEmpty())
            ExecuteLane(0);
    }
    void ExecuteLane1()
    {
        if (!m_akQueues[m_iRead][1].IsEmpty())
            ExecuteLane(1);
    }
    // Deletes every queued command of both buffers without running it.
    void Clear();

    std::int32_t GetWriteIndex() const { return m_iWrite; }
    std::int32_t GetReadIndex() const { return m_iRead; }
    const NiTQueue<CAppCommandBase*>& GetQueue(std::int32_t iBuffer, std::int32_t iLane) const
    {
        return m_akQueues[iBuffer][iLane];
    }

private:
    CAppCommandQueue();
    void ExecuteLane(std::int32_t iLane);
    static void DeleteAll(NiTQueue<CAppCommandBase*>& kQueue);

    std::int32_t m_iWrite;
    std::int32_t m_iRead;
    NiTQueue<CAppCommandBase*> m_akQueues[2][LANE_COUNT];
};
