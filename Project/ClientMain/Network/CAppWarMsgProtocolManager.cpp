#include "CAppWarMsgProtocolManager.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppCommandQueue.h"
#include "CAppMainActorHud.h"
#include "CAppMsgReader.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"
#include "CmdWarPvpRingOut.h"

const CAppMsgHandlerEntry CAppWarMsgProtocolManager::ms_akHandlers[] = {
    {1, &RecvAlterCampCode},
    {30, &RecvWarPvpRingOut},
};

CAppWarMsgProtocolManager::CAppWarMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

bool CAppWarMsgProtocolManager::RecvAlterCampCode(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiCode = 0;
    std::uint32_t uiID = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiCode) || !kReader.U32(uiID))
        return false;
    const auto iCode = static_cast<std::int32_t>(uiCode);
    const auto iID = static_cast<std::int32_t>(uiID);
    if (uiObjectID == GetAvatarObjectID())
    {
        // The HUD keeps them for every later avatar; the avatar there now takes them at once.
        CAppMainActorHud::SetPendingWarState(iCode, iID);
        if (CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar()))
            pkAvatar->SetCamp(iCode, iID);
        return true;
    }
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (CAppActorBase* pkActor = pkObject ? NiCastTo<CAppActorBase>(pkObject) : nullptr)
        pkActor->SetCamp(iCode, iID);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpRingOut(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucFlag = 0;
    std::uint32_t uiMilliseconds = 0;
    if (!kReader.U8(ucFlag) || !kReader.U32(uiMilliseconds))
        return false;
    auto* pkCommand = new CmdWarPvpRingOut;
    pkCommand->SetRingOut(ucFlag != 0, uiMilliseconds);
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (pkStages && pkStages->IsSeaWorld())
    {
        pkCommand->Execute();
        delete pkCommand;
        return true;
    }
    CAppCommandQueue::GetInstance()->Post(1, pkCommand);
    return true;
}
