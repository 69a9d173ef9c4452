/*
 * Answers the combat code's questions and carries out its orders through one static object set as
 * the combat services. Orders for the own avatar go to the avatar actor, while orders about a
 * target first cast it to the class that has the ability and skip it when the cast fails. The
 * deferred steps for skill, key and weapon set return whether they found something to do. No state
 * is kept here; pending work lives in the skill window, the input controller and the inventory.
 */
#include "CAppClientCombatLinks.h"

#include <cfloat>

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppActorHeadInfo.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppCallbackActor.h"
#include "CAppChattingSystem.h"
#include "CAppClientCameraShake.h"
#include "CAppGameOptions.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppShipBase.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTutorialSystem.h"
#include "NiVector3.h"

namespace
{
CAppClientCombatLinks s_kLinks;
} // namespace

void CAppClientCombatLinks::Install()
{
    SetCombatServices(&s_kLinks);
}

void CAppClientCombatLinks::Uninstall()
{
    // Clears the slot without checking who holds it, so it must not run after other combat
    // services have been set.
    SetCombatServices(nullptr);
}

// The stage manager's world type.
bool CAppClientCombatLinks::IsSeaWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager the answer is land.
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientCombatLinks::IsActionRequestPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    // Without a gate nothing counts as pending, so the caller is not blocked.
    return pkGate && pkGate->IsRequestPending();
}

void CAppClientCombatLinks::MoveAvatarTo(const NiVector3& kPosition)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->MoveToPosition(kPosition);
}

bool CAppClientCombatLinks::UseArmedOrQueuedSkill()
{
    // The armed skill once both its timers ran out, else the armed pet skill, on the current target.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    if (!pkSkills)
        return false;
    // The target may be null. The armed skill then gets the id 0xFFFFFFFF in its place, while the
    // pet skill gets the null pointer itself.
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    // The armed skill goes before the pet skill, and once it is fired the pet skill is not tried
    // in the same call.
    if (pkSkills->IsArmedSkillReady())
    {
        pkSkills->FireArmedSkill(pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu);
        // Reports that the step was used up; the outcome of firing is not passed on.
        return true;
    }
    return pkSkills->FireArmedPetSkill(pkTarget);
}

bool CAppClientCombatLinks::RunDeferredKey()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    // -1 is the mark for no pending key.
    if (!pkInput || pkInput->GetPendingKey() == -1)
        return false;
    // A key that is no binding is dropped as well: the step ran either way.
    if (!pkInput->ReplayPendingKey())
        pkInput->SetPendingKey(-1);
    // True says that a key was waiting, not that its replay worked.
    return true;
}

bool CAppClientCombatLinks::RunDeferredWeaponSet()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Tested first so that the request below is never made with the NO_WEAPON_SET mark.
    if (!pkInven || pkInven->GetPendingWeaponSet() == CAppInventorySystem::NO_WEAPON_SET)
        return false;
    // Cleared before the request, so that a request still refused (the avatar busy again) keeps its set pending.
    const int32_t iSet = pkInven->GetPendingWeaponSet();
    pkInven->SetPendingWeaponSet(CAppInventorySystem::NO_WEAPON_SET);
    pkInven->RequestWeaponSet(iSet);
    return true;
}

void CAppClientCombatLinks::ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                                           const NiVector3& kPosition)
{
    // The skill is passed by its index, with -1 when the action has none, and the position is
    // split into its three parts.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ExecuteAction(pkTarget, iKind, pkSkill ? pkSkill->GetSkillIndex() : -1, kPosition.x, kPosition.y,
                                kPosition.z, 0);
}

void CAppClientCombatLinks::RequestAttack(CAppObjectBase* pkTarget)
{
    // Asks for action kind 0 with skill index -1, the same value ContinueAction uses for no skill.
    // FLT_MAX fills all three position values, as this call has only a target and no point to
    // give. A null target is dropped here.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor(); pkAvatar && pkTarget)
        pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
}

bool CAppClientCombatLinks::IsShowHPBarOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Without game options the bar counts as off.
    return pkOptions && pkOptions->GetBool(CAppGameOptions::eShowHpMpBar);
}

void CAppClientCombatLinks::ApplyPendingDamage(CAppObjectBase* pkObject, int32_t iFromID, int32_t iPart)
{
    // The hit shows its share of the HP change the server announced for it.
    if (pkObject)
        pkObject->ApplyPendingHPPart(static_cast<uint32_t>(iFromID), iPart);
}

bool CAppClientCombatLinks::IsCameraShakeOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // This only reports the option. StartCameraShake does not test it, so the caller has to ask
    // first.
    return pkOptions && pkOptions->IsCameraShakeOn();
}

void CAppClientCombatLinks::OnTutorialBattleEvent(int32_t iSubEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iSubEvent);
}

void CAppClientCombatLinks::ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID)
{
    // Only actors have this buff list, so a ship target is left alone.
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->GetBuffList().AttachCasterEffects(iSourceID);
}

void CAppClientCombatLinks::StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind)
{
    // The two arguments change places here, and the result is dropped: with no target camera the
    // shake is simply skipped.
    ShakeCurrentTargetCamera(iKind, kShake);
}

bool CAppClientCombatLinks::StartFirstKnockBack(CAppObjectBase* pkTarget)
{
    CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkTarget);
    // False means either that the target is no callback actor or that the actor did not start the
    // knock back.
    return pkActor && pkActor->StartFirstKnockBack();
}

bool CAppClientCombatLinks::StartFirstPush(CAppObjectBase* pkShip)
{
    CAppShipBase* pkShipBase = NiCastTo<CAppShipBase>(pkShip);
    // The counterpart of StartFirstKnockBack for ships: the cast lets only ship objects through.
    return pkShipBase && pkShipBase->StartFirstPush();
}

void CAppClientCombatLinks::ChangeAction(CAppObjectBase* pkActor, int32_t iAction)
{
    if (CAppCallbackActor* pkCallback = NiCastTo<CAppCallbackActor>(pkActor))
        pkCallback->ChangeActionState(iAction, 0, 0);
}

bool CAppClientCombatLinks::StartKnockBackByKey(CAppObjectBase* pkTarget, int32_t iKey, int32_t iFlag)
{
    CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkTarget);
    // The key is matched as an unsigned serial, and any flag other than 0 counts as true.
    return pkActor && pkActor->StartKnockBackBySerial(static_cast<uint32_t>(iKey), iFlag != 0);
}

// Ships and sea actors have no hit reaction.
void CAppClientCombatLinks::OnHit(CAppObjectBase* pkTarget, int32_t iResultCode)
{
    if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkTarget))
        pkActor->OnHitReaction(iResultCode);
}

// The head display's HP form shows and hides again after the seconds (unless the object is the current target).
void CAppClientCombatLinks::ShowHPBar(CAppObjectBase* pkObject, float fSeconds)
{
    CAppActorHeadInfo* pkHead = pkObject ? pkObject->GetHeadInfo() : nullptr;
    if (!pkHead)
        return;
    // The bar is shown before its timer is set, so the seconds count for the display just opened.
    pkHead->ShowHPBar(true);
    pkHead->SetHPFormTimer(fSeconds);
}

bool CAppClientCombatLinks::PlaysOwnHitEffect(CAppObjectBase* pkAttacker)
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkAttacker);
    // Combat code can ask this to choose between PlayOwnHitEffect and the common effect; an
    // attacker that is no actor answers false.
    return pkActor && pkActor->HasOwnHitEffect();
}

void CAppClientCombatLinks::PlayOwnHitEffect(CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget,
                                             const CAppAttackResult& kResult)
{
    // The effect is run by the attacker, with the target passed along, whereas OnHitEffect below
    // runs on the target itself.
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkAttacker))
        pkActor->ShowHitEffect(kResult, pkTarget);
}

void CAppClientCombatLinks::OnHitEffect(CAppObjectBase* pkTarget, const CAppAttackResult& kResult)
{
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->ShowDamageEffect(kResult);
}

bool CAppClientCombatLinks::IsStunned(CAppObjectBase* pkTarget)
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    // A target that is no actor is never stunned.
    return pkActor && pkActor->IsStunned();
}

void CAppClientCombatLinks::ShowStunEffect(CAppObjectBase* pkTarget)
{
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->ShowStunMarker();
}

// The line shows only while the chat's BATTLE filter is on.
void CAppClientCombatLinks::AddBattleMessage(const char* pcText)
{
    // The text is checked along with the chat system, so a null line is dropped here.
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer(); pkChat && pcText)
        pkChat->AddBattleLine(pcText);
}

// The ship status window's current ship: its hull (part slot 0) gives the weapon-kind and size letters.
bool CAppClientCombatLinks::GetShipWeaponLetters(char& cKind, char& cSize)
{
    const CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkStatus ? pkStatus->GetCurrentShip() : nullptr;
    // The slot is tested for EMPTY_ITEM before its record is fetched. On any false return cKind
    // and cSize are left untouched, so the caller must test the result before using them.
    if (!pkShip || pkShip->GetPartItem(0) == CAppShipData::EMPTY_ITEM)
        return false;
    const CAppShipItemRecord* pkHull = pkShip->GetPartRecord(0);
    if (!pkHull)
        return false;
    // Only the first character of each field is used: a class text starting with A gives the kind
    // letter A, whatever follows it.
    cKind = pkHull->m_acClass[0];
    cSize = pkHull->m_acType[0];
    return true;
}

// The class of the current weapon set's weapon (-1 without one), which chooses the attack timer.
int32_t CAppClientCombatLinks::GetCurrentWeaponKind()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // -1 stands for a missing inventory system as well as for no weapon.
    return pkInven ? pkInven->GetCurrentWeaponClass() : -1;
}
