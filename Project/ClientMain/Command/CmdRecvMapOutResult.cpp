#include "CmdRecvMapOutResult.h"

#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "CAppCommandQueue.h"
#include "CAppExitState.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CmdChangeStage.h"
#include "CmdObject.h"
#include "NiVector3.h"

namespace
{
float MapOutFloat(const std::uint8_t* pucAt)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, pucAt, sizeof(fValue));
    return fValue;
}
} // namespace

bool CmdRecvMapOutResult::SetBody(const char* pcBody, std::uint32_t uiLength)
{
    if (!pcBody || uiLength < BODY_SIZE)
        return false;
    std::memcpy(m_aucBody, pcBody, BODY_SIZE);
    // The code is cut at its terminator or at the field's end, whichever comes first.
    std::memcpy(m_acMapCode, m_aucBody, 7);
    m_acMapCode[7] = '\0';
    return true;
}

float CmdRecvMapOutResult::GetHeading() const
{
    std::uint16_t usDirection = 0;
    std::memcpy(&usDirection, m_aucBody + 19, sizeof(usDirection));
    return static_cast<float>(usDirection) * 0.0054932479f * 0.017453292f;
}

bool CmdRecvMapOutResult::FindTarget(std::int32_t iCurrentStage, std::int32_t iMapKind, std::int32_t& iStageType,
                                     std::int32_t& iEntryMode)
{
    iEntryMode = 2;
    switch (iCurrentStage)
    {
    case eStageDock:
        // Only a land map leads out of the dock.
        iStageType = eStageTown;
        return iMapKind == 0;
    case eStageTown:
    case eStagePortWar:
    {
        // The port war map is kind 6; a kind-7 destination leads nowhere from either stage.
        if (iMapKind == 7)
            return false;
        iStageType = iMapKind == 3 ? eStageOcean : iMapKind == 6 ? eStagePortWar : eStageTown;
        const bool bTown = iCurrentStage == static_cast<std::int32_t>(eStageTown);
        iEntryMode = iMapKind == 6 ? (bTown ? 3 : 2) : (bTown ? 2 : 4);
        return true;
    }
    case eStagePort:
    case eStageOceanTutorial:
    case eStageOcean:
        iStageType = iMapKind == 3 ? eStageOcean : eStageTown;
        return true;
    default:
        return false;
    }
}

std::int32_t CmdRecvMapOutResult::Execute()
{
    const NiVector3 kPosition(MapOutFloat(m_aucBody + 7), MapOutFloat(m_aucBody + 11), MapOutFloat(m_aucBody + 15));
    // The same map: the player's character jumps there on the next frame, and the server hears that the client
    // waits for the map again.
    if (GetKind() == KIND_SAME_MAP)
    {
        auto* pkTeleport = new CmdTelePortObject;
        pkTeleport->SetInfo(GetAvatarObjectID(), kPosition, GetHeading());
        CAppCommandQueue::GetInstance()->Post(0, pkTeleport);
        if (CAppPosMsgProtocolManager* pkPosition = CAppPosMsgProtocolManager::Get())
            pkPosition->SendStateByte();
        return 1;
    }
    CAppMainActorHud::SetWarpTarget(m_acMapCode, kPosition, GetHeading());

    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    if (!pkStage)
        return 1;
    const auto iCurrent = static_cast<std::uint32_t>(pkStage->GetStageID());
    CAppStageStateBase* pkState = pkStage->GetCurrentState();
    // Town, port, sea tutorial and ocean leave only from their idle state; the dock and the port war from any.
    const bool bNeedsIdle =
        iCurrent == eStageTown || iCurrent == eStagePort || iCurrent == eStageOceanTutorial || iCurrent == eStageOcean;
    if (!pkState || (bNeedsIdle && pkState != pkStage->FindState(CAppStageBase::eIdle)))
        return 1;
    // An unknown destination has no stage to load.
    const CAppMapInfo* pkMap = CAppMapInfoTable::GetInstance()->FindByName((std::string("map_") + m_acMapCode).c_str());
    std::int32_t iStageType = 0;
    std::int32_t iEntryMode = 0;
    if (!pkMap || !FindTarget(pkStage->GetStageID(), pkMap->GetType(), iStageType, iEntryMode))
        return 1;
    CAppExitState* pkExit = NiCastTo<CAppExitState>(pkStage->FindState(CAppStageBase::eExit));
    if (!pkExit)
        return 1;
    auto* pkCommand = new CmdChangeStage;
    pkCommand->SetTarget(iStageType, CAppStageBase::eLoading, NiRefString(pkMap->GetResName()));
    pkExit->SetPendingCommand(pkCommand);
    pkState->SetNextStateID(CAppStageBase::eExit);
    pkState->SetUpdateState(eChangeState);
    pkStages->SetEntryMode(iEntryMode);
    return 0;
}
