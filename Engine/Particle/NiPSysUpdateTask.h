// NiPSysUpdateTask: one advance step of a particle system packed for a task manager, and the pool of such tasks.
//
// NiParticleSystem::Simulate offers a task to the installed task manager when the parallel-update switch is on;
// the switch starts off and the engine installs no manager, so systems advance inline unless a program (or a
// test) installs both. Tasks come from a process-wide free list guarded by its own lock, refilled in blocks that
// double in size; the particle library's shut-down frees it. Any thread may take and return tasks.
#pragma once

#include "NiRefPtr.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiParticleSystem;

class NiPSysUpdateTask
{
    NiDeclareRootTypeRecord(NiPSysUpdateTask)

public:
    // The task manager side: offer a task with a group value; true when the manager took it (it then calls Run or
    // Release exactly once).
    class Manager
    {
    public:
        virtual bool IsRunning() const = 0;
        virtual bool OfferTask(NiPSysUpdateTask* pkTask, std::uint32_t uiGroup) = 0;

    protected:
        ~Manager() = default;
    };

    virtual ~NiPSysUpdateTask();

    // A task from the pool set to advance the system to fTime.
    static NiPSysUpdateTask* Acquire(NiParticleSystem* pkSystem, float fTime);
    // Advances the system (SimulateImmediate), lets it go and returns the task to the pool.
    virtual void Run();
    // Lets the system go and returns the task to the pool without running it.
    virtual void Release();

    NiParticleSystem* GetSystem() const { return m_spSystem; }
    float GetTime() const { return m_fTime; }

    // The parallel-update switch (off at start), the installed manager (none at start) and the group value tasks
    // are offered with (1 at start).
    static bool ms_bParallelUpdate;
    static Manager* ms_pkManager;
    static std::uint32_t ms_uiTaskGroup;

    // Empties the free list and deletes every block (the library's shut-down); the block size starts over.
    static void FreePool();
    // Tasks on the free list (for tests).
    static std::uint32_t GetFreeCount();

private:
    NiPSysUpdateTask() = default;
    static void ReturnToPool(NiPSysUpdateTask* pkTask);

    NiRefPtr<NiParticleSystem> m_spSystem;
    float m_fTime = 0.0f;
};
