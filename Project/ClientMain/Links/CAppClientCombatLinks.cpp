#include "CAppClientCombatLinks.h"

#include <cfloat>

#include "AppGameAccessors.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppChattingSystem.h"
#include "CAppClientCameraShake.h"
#include "CAppGameOptions.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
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
    SetCombatServices(nullptr);
}

// The stage manager's world type.
bool CAppClientCombatLinks::IsSeaWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientCombatLinks::IsActionRequestPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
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
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (pkSkills->IsArmedSkillReady())
    {
        pkSkills->FireArmedSkill(pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu);
        return true;
    }
    return pkSkills->FireArmedPetSkill(pkTarget);
}

bool CAppClientCombatLinks::RunDeferredKey()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    if (!pkInput || pkInput->GetPendingKey() == -1)
        return false;
    // A key that is no binding is dropped as well: the step ran either way.
    if (!pkInput->ReplayPendingKey())
        pkInput->SetPendingKey(-1);
    return true;
}

bool CAppClientCombatLinks::RunDeferredWeaponSet()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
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
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ExecuteAction(pkTarget, iKind, pkSkill ? pkSkill->GetSkillIndex() : -1, kPosition.x, kPosition.y,
                                kPosition.z, 0);
}

void CAppClientCombatLinks::RequestAttack(CAppObjectBase* pkTarget)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor(); pkAvatar && pkTarget)
        pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
}

bool CAppClientCombatLinks::IsShowHPBarOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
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
    return pkOptions && pkOptions->IsCameraShakeOn();
}

void CAppClientCombatLinks::OnTutorialBattleEvent(int32_t iSubEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iSubEvent);
}

void CAppClientCombatLinks::ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID)
{
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->GetBuffList().AttachCasterEffects(iSourceID);
}

void CAppClientCombatLinks::StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind)
{
    ShakeCurrentTargetCamera(iKind, kShake);
}

bool CAppClientCombatLinks::StartFirstKnockBack(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

bool CAppClientCombatLinks::StartFirstPush(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientCombatLinks::ChangeAction(CAppObjectBase*, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

bool CAppClientCombatLinks::StartKnockBackByKey(CAppObjectBase*, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientCombatLinks::OnHit(CAppObjectBase*, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

void CAppClientCombatLinks::ShowHPBar(CAppObjectBase*, float)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

bool CAppClientCombatLinks::PlaysOwnHitEffect(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientCombatLinks::PlayOwnHitEffect(CAppObjectBase*, CAppObjectBase*, bool)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

void CAppClientCombatLinks::OnHitEffect(CAppObjectBase*, bool)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

bool CAppClientCombatLinks::IsStunned(CAppObjectBase* pkTarget)
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    return pkActor && pkActor->IsStunned();
}

void CAppClientCombatLinks::ShowStunEffect(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

// The line shows only while the chat's BATTLE filter is on.
void CAppClientCombatLinks::AddBattleMessage(const char* pcText)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer(); pkChat && pcText)
        pkChat->AddBattleLine(pcText);
}

bool CAppClientCombatLinks::GetShipWeaponLetters(char&, char&)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

int32_t CAppClientCombatLinks::GetCurrentWeaponKind()
{
    ReportNotBuilt(CAppUnanswered::eAvatarWeaponKind);
    return -1;
}
