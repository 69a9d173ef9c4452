/*
 * Applies received appearance data to objects that already exist in the client. The values are
 * stored in the command first, and Execute finds the object by id and passes them on. Player,
 * ship, NPC and pet commands each use their own lookup, while the guard command hands its value to
 * the quest system. Execute returns 1 once the data is applied and 0 when there is no object to
 * apply it to.
 */
#include "CmdVisualInfo.h"

#include "CAppActorHeadInfo.h"
#include "CAppActorManager.h"
#include "CAppNameColorTable.h"
#include "CAppObjectRegistry.h"
#include "CAppPetSystem.h"
#include "CAppQuestSystem.h"
#include "CAppRadarSystem.h"
#include "CAppShipObjectManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"

namespace
{
// The id that stands for no object; the guard and pet commands refuse it before doing anything.
constexpr std::uint32_t NO_OBJECT = 0xFFFFFFFFu;
// The name colour of a pet's owner line.
constexpr std::int32_t PET_OWNER_COLOR = 3;
} // namespace

// Only stores the values; the actor is not touched until Execute.
void CmdRecvPlayerVisualInfo::SetInfo(std::uint32_t uiObjectID, std::int16_t sValueA, std::int32_t iClass,
                                      std::int32_t iValueB, std::int32_t iValueC, std::int32_t iValueD,
                                      std::int32_t iGrade, const char* pcGuildName, std::int32_t iGuildValue,
                                      const char* pcName, std::uint32_t uiLooks1, std::uint32_t uiLooks2)
{
    m_uiObjectID = uiObjectID;
    m_sValueA = sValueA;
    m_iClass = iClass;
    m_iValueB = iValueB;
    m_iValueC = iValueC;
    m_iValueD = iValueD;
    m_iGrade = iGrade;
    // Null becomes an empty text, so Execute can pass the names on without testing them.
    m_kGuildName = pcGuildName ? pcGuildName : "";
    m_iGuildValue = iGuildValue;
    m_kName = pcName ? pcName : "";
    m_uiLooks1 = uiLooks1;
    m_uiLooks2 = uiLooks2;
}

std::int32_t CmdRecvPlayerVisualInfo::Execute()
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    // The cast also rejects an object of another class, which is then treated like an unknown id.
    CAppUserActor* pkUser = pkActors ? NiCastTo<CAppUserActor>(pkActors->FindUser(m_uiObjectID)) : nullptr;
    if (!pkUser)
        return 0;
    pkUser->SetVisualValue(m_iValueD);
    // Class and body first (value A the weapon set, B the sex, C the body value; the equipment is asked for), then
    // the looks words' face, hair and colour choices, one per byte, on that body.
    pkUser->ApplyClass(m_sValueA, m_iClass, static_cast<std::uint32_t>(m_iValueB), m_iValueC, 1);
    pkUser->SetLooks(m_uiLooks1, m_uiLooks2);
    // The grade serves only as the test here and is not passed on; SetGuild gets the guild value
    // and name. Without a guild the call is skipped, so guild data already on the actor is not
    // cleared here.
    if (m_iGrade != VISUAL_NO_GUILD)
        pkUser->SetGuild(m_iGuildValue, m_kGuildName.c_str(), 0, 0);
    // The name also recolours by the alignment points.
    pkUser->SetName(m_kName.c_str());
    return 1;
}

std::int32_t CmdRecvShipVisualInfo::Execute()
{
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
    CAppUserShip* pkShip = pkShips ? NiCastTo<CAppUserShip>(pkShips->FindUserShip(m_kInfo.m_uiObjectID)) : nullptr;
    if (!pkShip)
        return 0;
    // Set ahead of the HP change, so that the change is applied with the new maximum in place.
    pkShip->SetMaxHP(m_kInfo.m_iMaxHP);
    CAppHPChange kChange;
    kChange.m_iNewHP = m_kInfo.m_iHP;
    kChange.m_ucDelayed = 1;
    pkShip->ApplyHPChange(kChange);
    pkShip->SetMP(m_kInfo.m_iMP);
    pkShip->SetVisualValue(m_kInfo.m_iValueC);
    // The order differs from the field names: value B goes first and value A second, as an
    // unsigned number.
    pkShip->SetShipInfo(m_kInfo.m_sValueB, static_cast<std::uint16_t>(m_kInfo.m_sValueA), m_kInfo.m_iValueD,
                        m_kInfo.m_iValueE);
    // Unlike the player command, this one passes the grade on together with the guild name and
    // value.
    if (m_kInfo.m_iGrade != VISUAL_NO_GUILD)
        pkShip->SetGuildInfo(m_kInfo.m_iGrade, m_kInfo.m_kGuildName.c_str(), m_kInfo.m_iGuildValue);
    return 1;
}

std::int32_t CmdRecvNPCVisualInfo::Execute()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppObjectBase* pkNpc = nullptr;
    // The current world decides where the id is looked up: among the actors on land, otherwise
    // among the ships. A missing stage manager also leads to the ships.
    if (pkStages && pkStages->IsLandWorld())
    {
        CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
        pkNpc = pkActors ? pkActors->FindNpc(m_uiObjectID) : nullptr;
    }
    else
    {
        CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
        pkNpc = pkShips ? pkShips->FindNpcShip(m_uiObjectID) : nullptr;
    }
    if (!pkNpc)
        return 0;
    pkNpc->SetNPCState(m_iState, m_usState);
    // The NPC state is set before the object is handed to the radar. The radar is optional, and
    // the command still counts as applied without it.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->AddObject(pkNpc, false, false);
    return 1;
}

std::int32_t CmdVisualInfoGuard::Execute()
{
    if (m_uiObjectID == NO_OBJECT)
        return 0;
    // No object is looked up, so the guard's data is stored even if the guard itself is not
    // present in the client.
    CAppQuestSystem::GetInstance()->SetGuardInfo(m_uiObjectID, m_iValue);
    return 1;
}

void CmdVisualInfoPet::SetInfo(std::uint32_t uiObjectID, const char* pcPetName, std::uint16_t usPetValue,
                               const char* pcOwnerName, std::uint16_t usOwnerValue)
{
    m_uiObjectID = uiObjectID;
    // A null name is stored as an empty text, which Execute takes as no new name.
    m_kPetName = pcPetName ? pcPetName : "";
    m_usPetValue = usPetValue;
    m_kOwnerName = pcOwnerName ? pcOwnerName : "";
    m_usOwnerValue = usOwnerValue;
}

std::int32_t CmdVisualInfoPet::Execute()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The registry is asked only for a real id; the reserved one and a missing registry both end
    // as a null pet.
    CAppObjectBase* pkPet = m_uiObjectID == NO_OBJECT || !pkRegistry ? nullptr : pkRegistry->GetObject(m_uiObjectID);
    if (!pkPet)
        return 0;
    // An empty name keeps the pet's own.
    if (!m_kPetName.empty())
        pkPet->SetName(m_kPetName.c_str());
    // The player's own summoned pet: its window shows the name and kind again.
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer(); pkPets && pkPets->GetPetID() == m_uiObjectID)
    {
        // Has to follow SetName above, so that the window is refreshed after the new name is in
        // place.
        pkPets->UpdatePetNameUI();
        pkPets->UpdatePetKindUI();
    }
    // A pet without head info skips the owner line but still counts as updated.
    if (CAppActorHeadInfo* pkHead = pkPet->GetHeadInfo())
    {
        const char* pcLine = CAppStringTable::Get()->FormatString("PET_NAME", m_kOwnerName);
        // The owner line goes into the guild name slot of the head display. If the string table
        // yields no text, the line is set to empty.
        pkHead->SetGuildNameText(pcLine ? pcLine : "", CAppNameColorTable::GetInstance().GetColor(PET_OWNER_COLOR));
    }
    return 1;
}
