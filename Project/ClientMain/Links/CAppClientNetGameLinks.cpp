/*
 * Turns the requests of the network handlers into calls on the game systems. The class has no
 * fields: each method finds its system, object or avatar at the moment of the call. Where a system
 * is reached through GetInstancePointer and is absent, the request is dropped or answered with a
 * neutral value, and nothing is queued for later. Ship messages take an object id through the
 * registry and a class cast, then hand the raw bytes and their length to the ship.
 */
#include "CAppClientNetGameLinks.h"

#include "AppGameAccessors.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCallbackActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameOptions.h"
#include "CAppInventorySystem.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppOceanSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipBase.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUserShip.h"
#include "CAppUserShipControl.h"
#include "CrashReport.h"
#include "NiNode.h"

#include <algorithm>
#include <cstdio>
#include <limits>

// The account is not remembered here: a call made before the options exist has no effect and must
// be repeated once they do.
void CAppClientNetGameLinks::SetOptionsUserFile(const char* pcAccount)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetAccountFile(pcAccount);
}

// The dispatcher receives the table's entry, not just its string as in ShowChatSystemLine, so
// where the message appears is left to the dispatcher.
void CAppClientNetGameLinks::DispatchMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

void CAppClientNetGameLinks::ShowChatSystemLine(const char* pcKey, const char* pcArg1, std::uint32_t uiArg2,
                                                std::uint32_t uiArg3)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    // A key without a text shows no line at all, instead of an empty one.
    if (!pcText)
        return;
    // The text's own format takes the name and the two numbers; it is cut at the line's field.
    char acText[sizeof CAppChatLine::m_acText];
    // The arguments follow the text in brackets: text "Won", name "Ann" and numbers 3 and 5 give
    // "Won (Ann 3 5)". Without a name both numbers are left out. In both branches the table's text
    // is an argument and not the format, so a percent sign in it is printed as it stands.
    if (pcArg1)
        std::snprintf(acText, sizeof acText, "%s (%s %u %u)", pcText, pcArg1, uiArg2, uiArg3);
    else
        std::snprintf(acText, sizeof acText, "%s", pcText);
    CAppChattingSystem::GetInstance()->AddSystemLine(CAppGameMessageDispatcher::SYSTEM_CHAT_KIND, acText);
}

// Returns false without an avatar, before anything is reset. Otherwise the avatar's action flag,
// the reservation, the skill window's casting and the pending act request are all released, so
// that the failed act leaves none of them waiting.
bool CAppClientNetGameLinks::OnActError()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return false;
    // An avatar of another class only misses the flag; the resets below still run for it.
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkAvatar))
        pkActor->SetActionFlag(false);
    CAppObjectReservationServices::Get().ReservationClear();
    CAppObjectSkillWindowServices::Get().SkillWindowCancelCasting();
    ClearTargetPending();
    return true;
}

// Answers 2 for a user ship, 1 for another ship and 0 for the rest. CAppUserShip is tested first,
// so that an object which is both a user ship and a CAppShipBase gets 2.
int CAppClientNetGameLinks::ShipKind(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject))
        return 2;
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject) ? 1 : 0;
}

namespace
{
// No registry and an object of another class both give null, so callers need a single test.
CAppUserShip* FindUserShip(std::uint32_t uiShipID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return NiCastTo<CAppUserShip>(pkRegistry ? pkRegistry->GetObject(uiShipID) : nullptr);
}

} // namespace

void CAppClientNetGameLinks::UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg,
                                            std::uint32_t uiLength)
{
    CAppUserShip* pkShip = FindUserShip(uiShipID);
    if (!pkShip || !pMsg)
        return;
    const auto* pucData = reinterpret_cast<const std::uint8_t*>(pMsg);
    // Launches and results share the same lookup and differ only in the ship method that reads the
    // bytes.
    if (bResult)
        pkShip->ForwardWeaponResult(pucData, uiLength);
    else
        pkShip->ForwardWeaponLaunch(pucData, uiLength);
}

// Unlike the weapon and mine messages this accepts any CAppShipBase, not just a user ship. False
// means that the ship or the data was missing, the subtype has no case here, or the ship's own
// method returned false.
bool CAppClientNetGameLinks::ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char* pMsg,
                                     std::uint32_t uiLength)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppShipBase* pkShip = NiCastTo<CAppShipBase>(pkRegistry ? pkRegistry->GetObject(uiShipID) : nullptr);
    if (!pkShip || !pMsg)
        return false;
    const auto* pucData = reinterpret_cast<const std::uint8_t*>(pMsg);
    switch (ucSubtype)
    {
    case 13:
        return pkShip->OnShipAttackBytes(pucData, uiLength);
    case 24:
        return pkShip->OnShipHitBytes(pucData, uiLength);
    case 25:
        return pkShip->OnCannonFxBytes(pucData, uiLength);
    default:
        return false;
    }
}

// The && chain stops at the first missing part, so CancelMines runs only with both a user ship and
// data; its result is the answer.
bool CAppClientNetGameLinks::MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength)
{
    CAppUserShip* pkShip = FindUserShip(uiShipID);
    return pkShip && pMsg && pkShip->CancelMines(reinterpret_cast<const std::uint8_t*>(pMsg), uiLength);
}

void CAppClientNetGameLinks::StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue)
{
    // Milliseconds past the signed range are held at its top.
    const std::uint32_t uiMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // Without the limit a large unsigned value would turn negative in the cast: 3000000000 is
    // passed as 2147483647.
    CAppSkillWindow::GetInstance()->StartCooldownBySlot(ucKey, static_cast<std::int32_t>(std::min(uiValue, uiMax)));
}

// The row arrives as a signed word and is passed on unsigned, which restores rows above 32767:
// -25536 becomes 40000. A pet's skill is ignored here, because the pet slots have their own
// methods below.
void CAppClientNetGameLinks::AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill)
{
    // The byte after the act type is the skill's slot number, the word its row.
    if (!bPet)
        CAppSkillWindow::GetInstance()->OnSkillLearnt(ucKind, ucLevel, static_cast<std::uint16_t>(sSkill), nullptr);
}

void CAppClientNetGameLinks::UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t)
{
    // Only the low byte of the first number names the slot, so 0x0105 removes slot 5. The second
    // number is not used, and a call for a pet does nothing.
    if (!bPet)
        CAppSkillWindow::GetInstance()->OnSkillRemoved(static_cast<std::uint8_t>(uiA));
}

void CAppClientNetGameLinks::ShipCoolTime(const char* pMsg, std::uint32_t uiLength)
{
    // The existing sea system is asked for first; without it, or without data, the cooldown record
    // is dropped.
    if (pMsg && CAppOceanSystem::GetInstancePointer())
        CAppOceanSystem::GetInstance()->GetUserShipControl().StartCooldown(reinterpret_cast<const std::uint8_t*>(pMsg),
                                                                           uiLength);
}

void CAppClientNetGameLinks::OnAttendanceComplete()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return;
    // The effect needs the position of the avatar's scene node. An avatar without a node skips the
    // effect but still gets the sound.
    if (pkAvatar->GetNode())
    {
        const NiVector3& kAt = pkAvatar->GetNode()->GetWorldTranslate();
        CAppObjectEffectServices::Get().CreateEffectAt("levelup.nif", kAt.x, kAt.y, kAt.z, 0);
    }
    CAppEventSound::GetInstance()->Play("landlevelup");
}

// Null, not an empty string, means that there is no avatar, so callers must test the result before
// using it as text.
const char* CAppClientNetGameLinks::GetAvatarName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName().c_str() : nullptr;
}

void CAppClientNetGameLinks::StopAct(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    // On a map of kind 3 the act ends with every effect on the screen.
    if (pkMap && pkMap->GetType() == 3)
    {
        // Any CAppActorBase has its flag cleared here, but the return below keeps it out of the
        // forced state 13 used on other maps. The effects are removed even when the object is not
        // an actor.
        if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject))
            pkActor->SetActionFlag(false);
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->RemoveAllEffects();
        return;
    }
    // Elsewhere only a CAppCallbackActor is stopped: its flag is cleared and then its state is
    // forced. Objects of other classes stay as they are.
    if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
    {
        pkActor->SetActionFlag(false);
        pkActor->ForceActionState(13, 0, 0);
    }
}

void CAppClientNetGameLinks::SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetPetSkillSlot(ucActType, ucSlot, sPosition);
}

void CAppClientNetGameLinks::SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // Values of 0x7FFFFFFF and above are dropped here, not held at the top as in StartCoolTime, so
    // both casts keep a positive number.
    if (pkWindow && uiPosition < 0x7FFFFFFFu && uiMilliseconds < 0x7FFFFFFFu)
        pkWindow->SetPetSkillCooldown(static_cast<std::int32_t>(uiPosition), static_cast<std::int32_t>(uiMilliseconds));
}

void CAppClientNetGameLinks::ClearPetSkillSlot(std::uint8_t ucSlot)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ClearPetSkillSlot(ucSlot);
}

void CAppClientNetGameLinks::BonusQuizStart(const CAppBonusQuizStart& kStart)
{
    // The word is passed on as unsigned and the block goes by pointer together with its size;
    // nothing in the block is read here.
    CAppBonusSkillQuizSystem::GetInstance()->StartQuiz(
        kStart.m_fTime, kStart.m_ucA, static_cast<std::uint16_t>(kStart.m_sB), static_cast<std::int32_t>(kStart.m_ucD),
        reinterpret_cast<const std::uint8_t*>(kStart.m_pcBlock), kStart.m_uiBlockSize, kStart.m_aucBytes);
}

bool CAppClientNetGameLinks::IsCurrentMapKnown()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    // A missing table and a table without a current map give the same answer, false.
    return pkMaps && pkMaps->GetCurrentMapInfo() != nullptr;
}

// Each display is refreshed only if its system exists, and one that is missing does not hold up
// the others. The tutorials need both their own system and the status window, which supplies the
// two levels.
void CAppClientNetGameLinks::OnWorldLoaded(bool bFromCharacterSelection)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshAll();
    if (CAppQuickSlotSystem* pkQuickSlots = CAppQuickSlotSystem::GetInstancePointer())
        pkQuickSlots->RefreshSlots();
    // The tutorials the avatar's combat and naval levels admit.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        if (const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer())
            pkTutorial->RebuildEligible(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
    // Loads that do not come from the character selection send no guild war requests.
    if (bFromCharacterSelection)
        SendGuildWarStateRequests();
}

// The HUD's target displays are the target panel's: its view hidden, its data items reset, its object forgotten.
void CAppClientNetGameLinks::ClearHudTarget()
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
}

void CAppClientNetGameLinks::OnCreateCharacterResult(std::uint32_t uiResult)
{
    TellCharacterCreation(uiResult);
}

void CAppClientNetGameLinks::SetCrashReportAccount(const char* pcAccount)
{
    EHSetIdName(pcAccount);
}

// Three answers: -1 when the skill window or the skill is missing, 0 when the skill is there but
// not usable, 1 when it is usable. Callers must not treat the result as a plain bool, since -1
// would count as true. A value of 0x0203 looks up slot 3.
int CAppClientNetGameLinks::SkillUsability(std::int32_t iSkill)
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const CAppSkillObjectBase* pkSkill =
        pkWindow ? pkWindow->FindSkill(static_cast<std::uint8_t>(iSkill & 0xFF)) : nullptr;
    if (!pkSkill)
        return -1;
    return pkSkill->IsUsable() ? 1 : 0;
}

void CAppClientNetGameLinks::HideLandMark()
{
    if (CAppLandMarkEffectManager* pkLandMark = CAppLandMarkEffectManager::GetInstancePointer())
        pkLandMark->HideLandMark();
}

// The pending act request the own result or error answers: the action request gate takes the next request at once
// instead of after its one-second time-out.
void CAppClientNetGameLinks::ClearTargetPending()
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer())
        pkGate->SetActPending(false);
}

// An event that comes while no tutorial system exists is lost, not kept for later.
void CAppClientNetGameLinks::TutorialEvent(std::int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iEvent);
}
