/*
 * Forwards the NPC dialog's job commands to the one installed target, which each command fetches
 * anew when it executes.
 */
#include "CmdJobChange.h"

#include <cstdlib>

namespace
{
// Not owned: the target has to be removed with Set(nullptr) before it is destroyed, or Get() would
// return a dangling pointer.
JobChangeCommandTarget* s_pkJobChangeTarget = nullptr;
} // namespace

JobChangeCommandTarget* JobChangeCommandTarget::Get()
{
    return s_pkJobChangeTarget;
}

void JobChangeCommandTarget::Set(JobChangeCommandTarget* pkTarget)
{
    s_pkJobChangeTarget = pkTarget;
}

std::int32_t CmdChangeOccupationList::Execute()
{
    if (JobChangeCommandTarget* pkTarget = JobChangeCommandTarget::Get())
        pkTarget->ShowOccupationCheck();
    return 0;
}

bool CmdSelectJobBase::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text without a leading number gives 0.
    m_iChoice = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdSelectJobBase::Execute()
{
    if (JobChangeCommandTarget* pkTarget = JobChangeCommandTarget::Get())
        pkTarget->SelectJob(m_iChoice);
    return 0;
}

std::int32_t CmdSendChangeJob::Execute()
{
    if (JobChangeCommandTarget* pkTarget = JobChangeCommandTarget::Get())
        pkTarget->RequestJobChange();
    return 0;
}
