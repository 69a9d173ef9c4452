#include "CmdRadar.h"

#include <cstdlib>
#include <cstring>

#include "CAppObjectRegistry.h"
#include "CAppRadarSystem.h"

bool CmdRadarZoom::SetArgument(const char* pcArgument)
{
    m_iStep = pcArgument ? std::atoi(pcArgument) : 0;
    return pcArgument != nullptr;
}

std::int32_t CmdRadarZoom::Execute()
{
    CAppRadarSystem::GetInstance()->Zoom(m_iStep);
    return 0;
}

bool CmdRadarObjectCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_uiObjectID = static_cast<std::uint32_t>(std::strtoul(pcArgument, nullptr, 10));
    const char* pcFlag = std::strchr(pcArgument, ',');
    m_bFlag = pcFlag && std::atoi(pcFlag + 1) != 0;
    return true;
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
    CAppRadarSystem::GetInstance()->RemoveObject(m_uiObjectID);
    return 0;
}

std::int32_t CmdRadarChangeTarget::Execute()
{
    CAppRadarSystem::GetInstance()->ChangeTarget(m_uiObjectID, m_bFlag);
    return 0;
}
