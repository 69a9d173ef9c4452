/*
 * Turns command text into calls on the radar singleton. SetArgument parses and stores the values,
 * and Execute later acts on them, so the argument has to be set first. Execute returns 0 even when
 * it did nothing.
 */
#include "CmdRadar.h"

#include <cstdlib>
#include <cstring>

#include "CAppObjectRegistry.h"
#include "CAppRadarSystem.h"

bool CmdRadarZoom::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text without a leading number parses as 0 and still counts as a step, so Zoom(0) is called.
    m_iStep = std::atoi(pcArgument);
    m_bHasStep = true;
    return true;
}

std::int32_t CmdRadarZoom::Execute()
{
    if (m_bHasStep)
        CAppRadarSystem::GetInstance()->Zoom(m_iStep);
    return 0;
}

bool CmdRadarObjectCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // "17,1" gives id 17 with the flag set; "17" or "17,0" leaves it clear.
    m_uiObjectID = static_cast<std::uint32_t>(std::strtoul(pcArgument, nullptr, 10));
    const char* pcFlag = std::strchr(pcArgument, ',');
    m_bFlag = pcFlag && std::atoi(pcFlag + 1) != 0;
    return true;
}

bool CmdRadarAddObject::SetArgument(const char* pcArgument)
{
    // Resetting first keeps an id from an earlier call from surviving a null argument.
    m_uiObjectID = 0xFFFFFFFFu;
    if (!CmdRadarObjectCommand::SetArgument(pcArgument))
        return false;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (pkRegistry && pkRegistry->GetObject(m_uiObjectID))
        return true;
    m_uiObjectID = 0xFFFFFFFFu;
    return false;
}

std::int32_t CmdRadarAddObject::Execute()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(m_uiObjectID) : nullptr)
        CAppRadarSystem::GetInstance()->AddObject(pkObject, false, false);
    return 0;
}

std::int32_t CmdRadarRemoveObject::Execute()
{
    // The id goes straight to the radar without a registry lookup, so an object already
    // unregistered can still be named.
    CAppRadarSystem::GetInstance()->RemoveObject(m_uiObjectID);
    return 0;
}

std::int32_t CmdRadarChangeTarget::Execute()
{
    CAppRadarSystem::GetInstance()->ChangeTarget(m_uiObjectID, m_bFlag);
    return 0;
}
