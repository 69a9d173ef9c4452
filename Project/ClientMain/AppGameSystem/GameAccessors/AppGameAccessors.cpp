/*
 * Keeps the local player's object and two small integer tables in file-level variables, and
 * answers camp, territory and rebirth-menu questions from them, the map table and the UI manager.
 * SetAvatar writes the object and both of its casts together, so the getters just read. Map
 * questions take the current map's record first and then compare its code. The rebirth menu finds
 * its buttons, lets the map choose among them and reports to the tutorial system last.
 */
#include "AppGameAccessors.h"

#include <cstdlib>
#include <cstring>
#include <win32crt.h>

#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "NiColorA.h"
#include "UIButton.h"
#include "UIForm.h"
#include "winuser.h"

namespace
{
constexpr int32_t SHARED_STATE_COUNT = 4;
constexpr int32_t SHARED_VALUE_COUNT = 6;
// One past the last index, so a caller must test for it before indexing a four-entry table.
constexpr int32_t NO_TERRITORY = 4;
// An actor may hold this id as its own, so the value alone does not prove that there was no actor.
constexpr int32_t NO_CAMP_ID = 2;
constexpr size_t SPLIT_TEXT_LIMIT = 1023;

// Independent of the pointers below: SetAvatar leaves the id alone, and SetAvatarObjectID leaves
// them alone.
uint32_t s_uiAvatarObjectID = static_cast<uint32_t>(-1);
CAppObjectBase* s_pkAvatar = nullptr;
CAppAvatarActor* s_pkAvatarActor = nullptr;
CAppAvatarShip* s_pkAvatarShip = nullptr;
int32_t s_aiSharedState[SHARED_STATE_COUNT] = {};
int32_t s_aiSharedValue[SHARED_VALUE_COUNT] = {};

// The index of the code among the four, compared whole without case; NO_TERRITORY otherwise.
int32_t TerritoryIndex(const char* pcMapCode, const char* const (&apcCodes)[4])
{
    if (pcMapCode == nullptr)
        return NO_TERRITORY;
    for (int32_t i = 0; i < 4; i++)
    {
        if (_stricmp(pcMapCode, apcCodes[i]) == 0)
            return i;
    }
    return NO_TERRITORY;
}

void ShowButton(UIButton* pkButton, bool bShow)
{
    // FindButton gives null for a button the layout lacks, so callers pass its result on
    // unchecked.
    if (pkButton)
        pkButton->SetShow(bShow);
}

UIButton* FindButton(UIForm* pkForm, const char* pcUID)
{
    return pkForm ? NiCastTo<UIButton>(pkForm->FindChildByUID(pcUID)) : nullptr;
}

// The rebirth buttons the map allows: by its type, then by its code.
void ChooseRebirthButtons(UIButton* pkLastTown, UIButton* pkPosition, UIButton* pkFloor, UIButton* pkGrave)
{
    // The branches below just show buttons. Without this reset, a grave map (type 6) visited after
    // a town map (type 0) would still offer the last town.
    ShowButton(pkLastTown, false);
    ShowButton(pkPosition, false);
    ShowButton(pkFloor, false);
    ShowButton(pkGrave, false);

    // Asked without the map table (before the loading screen makes it, after the shut-down deletes it): nowhere.
    const CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkTable ? pkTable->FindById(pkTable->GetCurrentMapID()) : nullptr;
    // No record counts as type 0 with an empty code, which leads to the last-town button.
    const int32_t iType = pkMap ? pkMap->GetType() : 0;
    const char* pcCode = pkMap ? pkMap->GetMapCode() : "";
    // Type is tested before code, so a type 6 map with code "at01" offers the grave and not the
    // floor. The "at0" search is case-sensitive and matches anywhere, as in "dat01", while the two
    // codes compared further down ignore case: "SD1F1" gets the position button alone, "sd3f1"
    // gets the last town too.
    if (iType == 0 || iType == 3)
        ShowButton(pkLastTown, true);
    else if (iType == 6)
        ShowButton(pkGrave, true);
    else if (std::strstr(pcCode, "at0") != nullptr)
        ShowButton(pkFloor, true);
    else
    {
        ShowButton(pkPosition, true);
        if (_stricmp(pcCode, "sd1f1") != 0 && _stricmp(pcCode, "sd2f1") != 0)
            ShowButton(pkLastTown, true);
    }
}
} // namespace

void SetAvatarObjectID(uint32_t uiObjectID)
{
    s_uiAvatarObjectID = uiObjectID;
}

uint32_t GetAvatarObjectID()
{
    return s_uiAvatarObjectID;
}

void SetAvatar(CAppObjectBase* pkObject)
{
    // Cleared first so that a null object, or one of neither class, leaves no cast of the previous
    // avatar behind.
    s_pkAvatarActor = nullptr;
    s_pkAvatarShip = nullptr;
    s_pkAvatar = pkObject;
    if (pkObject)
    {
        s_pkAvatarActor = NiCastTo<CAppAvatarActor>(pkObject);
        s_pkAvatarShip = NiCastTo<CAppAvatarShip>(pkObject);
    }
}

CAppObjectBase* GetAvatar()
{
    return s_pkAvatar;
}

CAppAvatarActor* GetAvatarActor()
{
    return s_pkAvatarActor;
}

CAppAvatarShip* GetAvatarShip()
{
    return s_pkAvatarShip;
}

void SetSharedState(int32_t iIndex, int32_t iValue)
{
    // The index is signed, so the lower bound has to be tested as well.
    if (iIndex >= 0 && iIndex < SHARED_STATE_COUNT)
        s_aiSharedState[iIndex] = iValue;
}

int32_t GetSharedState(int32_t iIndex)
{
    return iIndex >= 0 && iIndex < SHARED_STATE_COUNT ? s_aiSharedState[iIndex] : 0;
}

void SetSharedValue(int32_t iIndex, int32_t iValue)
{
    if (iIndex >= 0 && iIndex < SHARED_VALUE_COUNT)
        s_aiSharedValue[iIndex] = iValue;
}

int32_t GetSharedValue(int32_t iIndex)
{
    return iIndex >= 0 && iIndex < SHARED_VALUE_COUNT ? s_aiSharedValue[iIndex] : 0;
}

bool IsEnemyCamp(const CAppObjectBase* pkA, const CAppObjectBase* pkB)
{
    const CAppActorBase* pkActorA = NiCastTo<CAppActorBase>(pkA);
    const CAppActorBase* pkActorB = NiCastTo<CAppActorBase>(pkB);
    // A camp code of 0 on either side rules out enmity, whatever the ids. The codes are not
    // compared with each other: code 1 id 1 against code 1 id 2 are enemies, code 0 id 1 against
    // code 1 id 2 are not.
    if (pkActorA == nullptr || pkActorB == nullptr || pkActorA->GetCampCode() == 0 || pkActorB->GetCampCode() == 0)
        return false;
    return pkActorA->GetCampID() != pkActorB->GetCampID();
}

int32_t GetCampIdOf(const CAppObjectBase* pkObject)
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    return pkActor ? pkActor->GetCampID() : NO_CAMP_ID;
}

int32_t GetAvatarCampId()
{
    return GetCampIdOf(s_pkAvatar);
}

int32_t GetWarObjectClass(const CAppObjectBase* pkObject)
{
    if (pkObject == nullptr)
        return 4;
    // Decided by table type before the cast, so a player object need not be an actor here.
    if (pkObject->GetObjectTableType() == obj_tbl_player)
        return 0;
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    // Both tests are needed: the record kind is read through the actor class, and kind 37 on a
    // monster must still give 4.
    if (pkObject->GetObjectTableType() == obj_tbl_gwobject && pkActor)
    {
        switch (pkActor->GetRecordKind())
        {
        case 35:
        case 36:
            return 2;
        case 37:
            return 1;
        default:
            break;
        }
    }
    return 4;
}

const NiColorA& GetCampColorRed()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const NiColorA s_kRed(1.0f, 0.0f, 0.0f, 1.0f);
    return s_kRed;
}

const NiColorA& GetCampColorBlue()
{
    static const NiColorA s_kBlue(0.07f, 0.52f, 0.92f, 1.0f);
    return s_kBlue;
}

const NiColorA& GetCampColorYellow()
{
    static const NiColorA s_kYellow(1.0f, 1.0f, 0.0f, 1.0f);
    return s_kYellow;
}

const NiColorA& GetCampColorYellow2()
{
    // Equal in value to the other yellow but a separate object, so compare the colours by value
    // and not by address.
    static const NiColorA s_kYellow2(1.0f, 1.0f, 0.0f, 1.0f);
    return s_kYellow2;
}

int32_t GetTerritoryIndexByCityCode(const char* pcMapCode)
{
    // The position in this list is the index returned. Keep it in step with the war codes below,
    // so that "BC1" and "BW1" both give 1.
    static const char* const s_apcCodes[4] = {"AC1", "BC1", "CC1", "EC1"};
    return TerritoryIndex(pcMapCode, s_apcCodes);
}

int32_t GetTerritoryIndexByWarCode(const char* pcMapCode)
{
    static const char* const s_apcCodes[4] = {"AW1", "BW1", "CW1", "EW1"};
    return TerritoryIndex(pcMapCode, s_apcCodes);
}

int32_t GetCurrentMapTerritoryIndex()
{
    // Asked without the map table (before the loading screen makes it, after the shut-down deletes it): nowhere.
    const CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkTable ? pkTable->FindById(pkTable->GetCurrentMapID()) : nullptr;
    // Just the city codes are searched, so a current map with code "AW1" gives 4.
    return pkMap ? GetTerritoryIndexByCityCode(pkMap->GetMapCode()) : NO_TERRITORY;
}

void ShowRebirthMenu(bool bShow)
{
    // Hiding returns before the button lookup, so a layout without the grave button does not end
    // the program here.
    if (!bShow)
    {
        ShowUIByName("UID_REBIRTHMENU_FORM", false);
        CAppTutorialSystem::GetInstance()->OnBattleEvent(CAppTutorialSystem::BATTLE_EVENT_RESURRECTION);
        return;
    }
    // A missing form makes all four lookups below null, so it ends in the same exit as a missing
    // grave button.
    UIForm* pkForm = CAppUIManager::GetInstance()->FindForm("UID_REBIRTHMENU_FORM");
    if (pkForm)
        pkForm->SetShow(true);
    UIButton* pkLastTown = FindButton(pkForm, "UID_LASTTOWNREBIRTH_BT");
    UIButton* pkPosition = FindButton(pkForm, "UID_POSITIONREBIRTH_BT");
    UIButton* pkFloor = FindButton(pkForm, "UID_LASTTOWNREBIRTH_FLOOR_BT");
    UIButton* pkGrave = FindButton(pkForm, "UID_MOVE_TO_GRAVE_BT");
    if (pkGrave == nullptr)
    {
        // A layout file without the grave button is broken: the game cannot offer every way back.
        MessageBoxA(nullptr,
                    "RebirthMenu.xml \xBF\xA1 UID_MOVE_TO_GRAVE_BT\xB0\xA1 \xC1\xA4\xC0\xC7\xB5\xC7\xC1\xF6 "
                    "\xBE\xCA\xBE\xD2\xC0\xBD",
                    "\xBF\xC0\xB7\xF9", MB_OK);
        std::exit(EXIT_FAILURE);
    }
    ChooseRebirthButtons(pkLastTown, pkPosition, pkFloor, pkGrave);
    CAppTutorialSystem::GetInstance()->OnBattleEvent(CAppTutorialSystem::BATTLE_EVENT_DIE);
}

void SplitText(const char* pcText, std::vector<std::string>& kPieces, char cDelimiter)
{
    if (pcText == nullptr || *pcText == '\0')
        return;
    const size_t uiLength = std::strlen(pcText);
    if (uiLength >= SPLIT_TEXT_LIMIT)
    {
        MessageBoxA(nullptr, "Overflow text buff", "ERROR", MB_OK);
        return;
    }
    const char* pcStart = pcText;
    // No loop condition: the terminator has to pass through the body as a delimiter, or the last
    // piece would be lost.
    for (const char* pc = pcText;; pc++)
    {
        if (*pc == cDelimiter || *pc == '\0')
        {
            // Equal pointers mean an empty piece. In ",,a,,b," this skips the leading, doubled and
            // trailing commas and leaves "a" and "b".
            if (pc > pcStart)
                kPieces.emplace_back(pcStart, pc);
            if (*pc == '\0')
                break;
            pcStart = pc + 1;
        }
    }
}
