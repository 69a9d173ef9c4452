#include "CAppFishingMsgProtocolManager.h"

#include <cstring>

#include "CAppFishingSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"

const CAppMsgHandlerEntry CAppFishingMsgProtocolManager::ms_akHandlers[] = {{9, &RecvFishingCatch},
                                                                            {11, &RecvFishingLootResult}};

CAppFishingMsgProtocolManager::CAppFishingMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppFishingMsgProtocolManager* CAppFishingMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppFishingMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppFishingMsgProtocolManager::SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber)
{
    CAppMsgWriter<13> kRecord;
    kRecord.U8(0, bTake ? 1 : 0);
    if (pcCode)
        kRecord.Put(1, pcCode, static_cast<std::uint32_t>(strnlen(pcCode, CAppFishingSystem::CATCH_CODE_SIZE - 1)));
    kRecord.U16(11, usNumber);
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

bool CAppFishingMsgProtocolManager::RecvFishingCatch(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    char acCode[CAppFishingSystem::CATCH_CODE_SIZE + 1] = {};
    std::uint16_t usNumber = 0;
    if (!kReader.Bytes(acCode, CAppFishingSystem::CATCH_CODE_SIZE) || !kReader.U16(usNumber))
        return false;
    acCode[CAppFishingSystem::CATCH_CODE_SIZE - 1] = '\0';
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    pkFishing->KeepCatch(acCode, usNumber);
    CAppLootingSystem::GetInstance()->ShowFishingCatch(acCode, usNumber);
    pkFishing->SetLootingCatch(true);
    return true;
}

bool CAppFishingMsgProtocolManager::RecvFishingLootResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult == 0)
        if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
            pkLoot->CloseFishingCatch(true);
    return true;
}
