/*
 * Recycles task objects that each hold one particle system and one time. Acquire fills a task from
 * the shared free list, and either Run or Release ends its use by dropping the system and putting
 * the task back. The free list holds idle tasks, while the block list remembers each task created
 * so that FreePool can delete them.
 */
#include "NiPSysUpdateTask.h"

#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiParticleSystem.h"

#include <vector>

namespace
{
constexpr std::uint32_t INITIAL_BLOCK_SIZE = 8;

NiEngineLock s_kPoolLock;
std::vector<NiPSysUpdateTask*>* s_pkFreeList = nullptr;
std::vector<std::vector<NiPSysUpdateTask*>>* s_pkBlocks = nullptr;
std::uint32_t s_uiBlockSize = INITIAL_BLOCK_SIZE;
} // namespace

bool NiPSysUpdateTask::ms_bParallelUpdate = false;
NiPSysUpdateTask::Manager* NiPSysUpdateTask::ms_pkManager = nullptr;
std::uint32_t NiPSysUpdateTask::ms_uiTaskGroup = 1;

NiPSysUpdateTask::~NiPSysUpdateTask() = default;

NiPSysUpdateTask* NiPSysUpdateTask::Acquire(NiParticleSystem* pkSystem, float fTime)
{
    NiEngineLockGuard kGuard(s_kPoolLock);
    if (!s_pkFreeList)
    {
        s_pkFreeList = new std::vector<NiPSysUpdateTask*>;
        s_pkBlocks = new std::vector<std::vector<NiPSysUpdateTask*>>;
    }
    if (s_pkFreeList->empty())
    {
        // Runs only when no idle task is left. With none returned in between, the 9th request adds
        // a block of 16 to the first 8, and the 25th adds 32.
        std::vector<NiPSysUpdateTask*> kBlock;
        for (std::uint32_t i = 0; i < s_uiBlockSize; i++)
            kBlock.push_back(new NiPSysUpdateTask);
        s_pkFreeList->insert(s_pkFreeList->end(), kBlock.begin(), kBlock.end());
        s_pkBlocks->push_back(std::move(kBlock));
        s_uiBlockSize *= 2;
    }
    // The first entry is handed out and the last moves into its place.
    NiPSysUpdateTask* pkTask = s_pkFreeList->front();
    s_pkFreeList->front() = s_pkFreeList->back();
    s_pkFreeList->pop_back();
    pkTask->m_spSystem = pkSystem;
    pkTask->m_fTime = fTime;
    return pkTask;
}

void NiPSysUpdateTask::ReturnToPool(NiPSysUpdateTask* pkTask)
{
    NiEngineLockGuard kGuard(s_kPoolLock);
    if (s_pkFreeList)
        s_pkFreeList->push_back(pkTask);
}

void NiPSysUpdateTask::Run()
{
    if (m_spSystem)
        m_spSystem->SimulateImmediate(m_fTime);
    Release();
}

void NiPSysUpdateTask::Release()
{
    // The reference goes before the task is returned, because another thread may acquire the task
    // at once. Dropping it may destroy the system, which then happens outside the pool lock.
    m_spSystem = nullptr;
    ReturnToPool(this);
}

void NiPSysUpdateTask::FreePool()
{
    NiEngineLockGuard kGuard(s_kPoolLock);
    if (s_pkBlocks)
    {
        // Blocks also list tasks that are still handed out, so none may be in use here.
        for (std::vector<NiPSysUpdateTask*>& kBlock : *s_pkBlocks)
        {
            for (NiPSysUpdateTask* pkTask : kBlock)
                delete pkTask;
        }
    }
    delete s_pkBlocks;
    delete s_pkFreeList;
    s_pkBlocks = nullptr;
    s_pkFreeList = nullptr;
    s_uiBlockSize = INITIAL_BLOCK_SIZE;
}

std::uint32_t NiPSysUpdateTask::GetFreeCount()
{
    NiEngineLockGuard kGuard(s_kPoolLock);
    return s_pkFreeList ? static_cast<std::uint32_t>(s_pkFreeList->size()) : 0;
}
