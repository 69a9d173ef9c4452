// The world, map, player, party and guild-war answers of the client's item-skill links.
#include "CAppClientItemSkillLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGuildWarSystem.h"
#include "CAppItemBase.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectLootServices.h"
#include "CAppPartyServices.h"
#include "CAppPathEngine.h"
#include "CAppPetSystem.h"
#include "CAppQuestSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "NiVector3.h"

namespace
{
const CAppMapInfo* CurrentMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
}
} // namespace

bool CAppClientItemSkillLinks::IsSeaWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

// The path engine's ground height (0 without a map).
float CAppClientItemSkillLinks::GetGroundHeight(float fX, float fY)
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

bool CAppClientItemSkillLinks::IsLandWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsLandWorld();
}

void CAppClientItemSkillLinks::ShowMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

bool CAppClientItemSkillLinks::IsPartyMember(const CAppObjectBase* pkObject)
{
    return pkObject && CAppPartyServices::Get().PartyIsMember(pkObject->GetObjectID());
}

int32_t CAppClientItemSkillLinks::GetAvatarLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && (iKind == 0 || iKind == 1) ? pkWindow->GetLevel(iKind) : 0;
}

bool CAppClientItemSkillLinks::IsPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsPortWorld();
}

bool CAppClientItemSkillLinks::IsDockWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsDockWorld();
}

// The map the map loader made current.
const char* CAppClientItemSkillLinks::GetCurrentMapCode()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetMapCode() : "";
}

int32_t CAppClientItemSkillLinks::GetCurrentMapKind()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetType() : -1;
}

// The type of the area last announced to the player.
int32_t CAppClientItemSkillLinks::GetAreaType()
{
    const CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstancePointer();
    return pkArea ? pkArea->GetAreaType() : 0;
}

const char* CAppClientItemSkillLinks::GetPlayerName()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetName() : "";
}

bool CAppClientItemSkillLinks::IsMyPet(const CAppObjectBase* pkObject)
{
    return pkObject && CAppPetSystem::HasSummonedPet() &&
           CAppPetSystem::GetInstancePointer()->GetPetID() == pkObject->GetObjectID();
}

// Without the status window (before the character is known) every item counts as usable.
bool CAppClientItemSkillLinks::CanUseItem(const CAppItemBase* pkItem)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return !pkStatus || !pkItem || pkStatus->CanUseItemCode(pkItem->GetItemCode());
}

// A quest scroll is usable while the levels its caller passes lie in its quest's level window.
bool CAppClientItemSkillLinks::CheckQuestLevel(const char* pcQuestCode, int32_t iLandLevel, int32_t iSeaLevel)
{
    return CAppQuestSystem::GetInstance()->IsLevelInRange(iLandLevel, iSeaLevel, pcQuestCode);
}

// The delayed actions of the guild war's score and result messages hand them back to the guild-war system.
void CAppClientItemSkillLinks::SetGuildWarScores(int32_t iFirst, int32_t iSecond)
{
    CAppGuildWarSystem::GetInstance()->SetScores(static_cast<uint32_t>(iFirst), static_cast<uint32_t>(iSecond));
}

int32_t CAppClientItemSkillLinks::GetGuildWarSide()
{
    return CAppGuildWarSystem::GetInstance()->GetOwnSide();
}

// The result window ranks the sides and finds the player's own entry itself, from the same lists; the board's
// ranks keep their server order for equal points, so both agree.
void CAppClientItemSkillLinks::ShowGuildWarResult(int32_t iTitle, const char* pcText1, const char* pcText2,
                                                  int32_t iValue1, int32_t iValue2,
                                                  const CAppGuildWarResultEntry* pkSide0, int32_t iCount0,
                                                  const CAppGuildWarResultEntry* pkSide1, int32_t iCount1,
                                                  const CAppGuildWarResultEntry*)
{
    CGWBattleResult kResult;
    kResult.m_uiResult = static_cast<uint32_t>(iTitle);
    kResult.m_akGuild[0] = pcText1 ? pcText1 : "";
    kResult.m_akGuild[1] = pcText2 ? pcText2 : "";
    kResult.m_auiGuildPoints[0] = static_cast<uint32_t>(iValue1);
    kResult.m_auiGuildPoints[1] = static_cast<uint32_t>(iValue2);
    const CAppGuildWarResultEntry* apkSides[2] = {pkSide0, pkSide1};
    const int32_t aiCounts[2] = {iCount0, iCount1};
    for (int iSide = 0; iSide < 2; ++iSide)
        for (int32_t i = 0; apkSides[iSide] && i < aiCounts[iSide]; ++i)
        {
            const CAppGuildWarResultEntry& kEntry = apkSides[iSide][i];
            CGWResultMember kMember;
            kMember.m_kName.assign(kEntry.m_acName, strnlen(kEntry.m_acName, sizeof(kEntry.m_acName)));
            kMember.m_ucLandLevel = kEntry.m_aucBytes[0];
            kMember.m_ucSeaLevel = kEntry.m_aucBytes[1];
            kMember.m_ucClass = static_cast<uint8_t>(kEntry.m_iCount);
            kMember.m_ucPoints = static_cast<uint8_t>(kEntry.m_uiScore);
            kMember.m_uiRank = static_cast<uint32_t>(kEntry.m_iRank);
            kResult.m_akMembers[iSide].push_back(kMember);
        }
    CAppGuildWarSystem::GetInstance()->ShowResult(kResult);
}

void CAppClientItemSkillLinks::OnLootObjectDied(CAppObjectBase* pkObject)
{
    CAppObjectLootServices::Get().OnObjectDied(pkObject);
}
