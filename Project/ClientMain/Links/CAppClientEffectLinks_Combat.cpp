// The combat results' reactions of the client's effect links.
#include "CAppClientEffectLinks.h"

#include "CAppActorBase.h"
#include "CAppChattingSystem.h"
#include "CAppUnansweredServices.h"

bool CAppClientEffectLinks::StartFirstKnockBack(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

bool CAppClientEffectLinks::StartFirstPush(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientEffectLinks::ChangeAction(CAppObjectBase*, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

// The object and both numbers are left unread; false tells the caller that no knock back began,
// the same answer StartFirstKnockBack gives.
bool CAppClientEffectLinks::StartKnockBackByKey(CAppObjectBase*, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientEffectLinks::OnHit(CAppObjectBase*, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

void CAppClientEffectLinks::ShowHPBar(CAppObjectBase*, float)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

bool CAppClientEffectLinks::PlaysOwnHitEffect(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

void CAppClientEffectLinks::PlayOwnHitEffect(CAppObjectBase*, CAppObjectBase*, bool)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

void CAppClientEffectLinks::OnHitEffect(CAppObjectBase*, bool)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

// The stun state is kept by actors, so it is asked of the actor behind the object. A target that
// is no CAppActorBase counts as not stunned.
bool CAppClientEffectLinks::IsStunned(CAppObjectBase* pkTarget)
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    return pkActor && pkActor->IsStunned();
}

void CAppClientEffectLinks::ShowStunEffect(CAppObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
}

// The line shows only while the chat's BATTLE filter is on.
void CAppClientEffectLinks::AddBattleMessage(const char* pcText)
{
    // The text is dropped without a report when the chat system does not exist or the text is
    // null, so callers need no check of their own.
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer(); pkChat && pcText)
        pkChat->AddBattleLine(pcText);
}

// On false neither letter has been written: the caller must look at the result first and must not
// read letters it left uninitialised.
bool CAppClientEffectLinks::GetShipWeaponLetters(char&, char&)
{
    ReportNotBuilt(CAppUnanswered::eCombatReactions);
    return false;
}

// -1 stands for no known weapon kind, which keeps it apart from a kind numbered 0.
int32_t CAppClientEffectLinks::GetCurrentWeaponKind()
{
    ReportNotBuilt(CAppUnanswered::eAvatarWeaponKind);
    return -1;
}
