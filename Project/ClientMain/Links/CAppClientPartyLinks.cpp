/*
 * Answers questions about the party and its members by looking up the party system, map table,
 * data tables and path manager afresh on each call, so no pointer is held across calls. One
 * stateless object serves two separate service slots, which Install fills together and Uninstall
 * empties together. Queries that find no singleton or record give a neutral answer such as false,
 * 0, -1 or empty text, so callers can ask before the game data is loaded.
 */
#include "CAppClientPartyLinks.h"

#include <cstring>

#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPartySystem.h"
#include "CAppPathManager.h"

namespace
{
// Both slots hold this object's address, so it has static lifetime and is not owned by either of
// them.
CAppClientPartyLinks s_kLinks;
} // namespace

void CAppClientPartyLinks::Install()
{
    CAppPartyServices::Set(&s_kLinks);
    CAppPartyMember::SetServices(&s_kLinks);
}

// Empties both slots whatever they hold, without first checking that this object is the one
// installed.
void CAppClientPartyLinks::Uninstall()
{
    CAppPartyServices::Set(nullptr);
    CAppPartyMember::SetServices(nullptr);
}

std::int32_t CAppClientPartyLinks::GetMapType(const std::string& kMapCode)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    // The joined name is a temporary that lives until the end of this statement, long enough for
    // the lookup. Code "x01" is searched as "map_x01"; an unknown map gives -1.
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(("map_" + kMapCode).c_str()) : nullptr;
    return pkMap ? pkMap->GetType() : -1;
}

bool CAppClientPartyLinks::GetBuffInfo(std::uint8_t ucActType, std::uint16_t usIndex, std::string& kGroup,
                                       std::string& kIconSet)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRecord* pkAction = pkTables ? pkTables->GetSkillActionRecord(ucActType, usIndex) : nullptr;
    const CAppSkillActionResRecord* pkResource =
        pkTables ? pkTables->GetSkillActionResRecord(ucActType, usIndex) : nullptr;
    // Both records must exist before anything is written, so on false the caller's strings keep
    // their old contents.
    if (!pkAction || !pkResource)
        return false;
    // The code may fill its array with no terminating zero, so the length is bounded by the array
    // size.
    kGroup.assign(pkAction->m_acPrototypeCode,
                  strnlen(pkAction->m_acPrototypeCode, sizeof pkAction->m_acPrototypeCode));
    // Takes at most 8 characters of the icon code, fewer if a zero comes first.
    kIconSet.assign(pkResource->m_acIconCode, strnlen(pkResource->m_acIconCode, 8));
    return true;
}

// The party picture below the player characters' folder: the folder of the class's resource record for the face
// (class + 5 x face, as the trial's best party shows it), "partyface.png" for the class letter '#', else
// "partyface_<letter>.png", "logout_" before either while logged off.
std::string CAppClientPartyLinks::GetFaceFile(std::uint8_t ucClass, std::uint8_t ucFace, bool bLoggedOff)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Class 2 with face 3 reads record 2 + 5 * 3 = 17. Index and pair match one to one only for
    // classes 0 to 4: class 5, face 0 would land on the same record as class 0, face 1.
    const CAppCharacterResRecord* pkRecord =
        pkTables ? pkTables->GetPlayerResRecord(static_cast<std::uint16_t>(ucClass + 5 * ucFace)) : nullptr;
    if (!pkRecord || !g_pkAppPathManager)
        return std::string();
    const std::string kFolder(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof pkRecord->m_acName));
    // Without a folder name the path would point into the resource root, so an empty string is
    // returned instead.
    if (kFolder.empty())
        return std::string();
    const char cLetter = GetClassLetter(ucClass);
    std::string kFile = std::string(g_pkAppPathManager->GetResourcePath(0)) + kFolder + "\\";
    kFile += bLoggedOff ? "logout_partyface" : "partyface";
    // A zero letter is left out as well, since it would put a terminator in the middle of the path
    // and cut off ".png" for C string readers. Letter 'b' while logged off gives
    // "logout_partyface_b.png".
    if (cLetter != '#' && cLetter != '\0')
        kFile += std::string("_") + cLetter;
    return kFile + ".png";
}

bool CAppClientPartyLinks::PartyHasMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

bool CAppClientPartyLinks::PartyHitTestMember(int16_t sX, int16_t sY)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->SelectMemberAt(sX, sY);
}

uint32_t CAppClientPartyLinks::PartyGetMenuTargetId()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    // Without a party system the answer is 0xFFFFFFFF, the same bits as -1 in the signed id that
    // the party system uses.
    return pkParty ? static_cast<uint32_t>(pkParty->GetSelectedMember()) : 0xFFFFFFFFu;
}

void CAppClientPartyLinks::PartySetMenuTargetId(uint32_t uiObjectID)
{
    // Reverses the getter's cast, so 0xFFFFFFFF arrives as -1.
    CAppPartySystem::GetInstance()->SelectMember(static_cast<int32_t>(uiObjectID));
}

bool CAppClientPartyLinks::PartyIsLeader()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsLeader();
}

bool CAppClientPartyLinks::PartyIsMember(uint32_t uiObjectID)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsMember(uiObjectID);
}

bool CAppClientPartyLinks::PartyFindMemberName(uint32_t uiObjectID, std::string& kName)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    const CAppPartyMember* pkMember = pkParty ? pkParty->FindMember(uiObjectID) : nullptr;
    // An unknown id leaves kName untouched; the return value tells whether it was filled.
    if (!pkMember)
        return false;
    kName = pkMember->GetName();
    return true;
}

int32_t CAppClientPartyLinks::PartyGetLootDivision()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty ? pkParty->GetLootMode() : 0;
}

bool CAppClientPartyLinks::IsInPartyBattle()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsInPartyBattle();
}

bool CAppClientPartyLinks::IsPartyBattleOpponent(uint32_t uiObjectID)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsBattleOpponent(uiObjectID);
}
