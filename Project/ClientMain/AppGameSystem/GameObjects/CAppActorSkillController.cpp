/*
 * Plays what is seen and heard of an actor's skill and launches its hits. Prepare picks the
 * skill's visual, one of the two motion choosers picks the motion, and StartCast or StartRelease
 * begins the visual's effects and sounds. While the animation plays, OnTextKey reacts to its keys:
 * it fires shots, switches weapon trails and runs the events the chosen motion lists for that key.
 * Shoot moves the owner's pending combat results into an attack event, so that they travel with
 * the projectile. The hidden flag is shared by all of this: it suppresses new effects and one-shot
 * sounds, but not the shots.
 */
#include "CAppActorSkillController.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppTextKeyXml.h"
#include "CAppActorBase.h"
#include "CAppActorModelInstance.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppCameraShakeInfo.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppSequenceEvent.h"
#include "CAppSkillVisualView.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include <windows.h>

namespace
{
// A skill aimed at a ground position.
constexpr int32_t TARGET_KIND_GROUND = 3;
// The firearm motion classes, whose "fire1" events sit on the weapon's muzzle.
bool IsFirearmClass(int32_t iClass)
{
    return iClass == 5000 || iClass == 6000 || iClass == 7000;
}

bool NameHas(const char* pcName, const char* pcPart)
{
    return CAppSequenceEvent::KeyHas(pcName, pcPart);
}

NiAVObject* FindNamedNode(const CAppObjectBase* pkObject, const char* pcName)
{
    NiNode* pkRoot = pkObject ? pkObject->GetNode() : nullptr;
    // An empty node name counts as no node, so an event without a dummy name is skipped instead of
    // landing on the root.
    return pkRoot && pcName && pcName[0] ? pkRoot->FindObjectNamed(pcName) : nullptr;
}

CAppObjectBase* FindSkillObject(uint32_t uiID)
{
    // Targets are passed around as ids and looked up at the moment of use; callers treat null as a
    // target to leave out.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiID)) : nullptr;
}
} // namespace

bool CAppActorSkillController::Prepare(const CAppSkillRow* pkRow)
{
    m_pkRow = pkRow;
    // The old motion belongs to the previous visual and must not outlive the change. A motion has
    // to be chosen again before OnTextKey finds any listed events.
    m_pkMotion = nullptr;
    m_pkVisual = pkRow ? CAppObjectResourceServices::Get().FindSkillVisual(pkRow->m_acCode) : nullptr;
    return m_pkVisual != nullptr;
}

int32_t CAppActorSkillController::ChooseCastMotion(int32_t iWeaponClass)
{
    // Cleared first, so that a failed choice leaves no motion from an earlier one. FindMotion
    // fills m_pkMotion through its reference argument and returns the value passed on here; -1
    // stands for no visual.
    m_pkMotion = nullptr;
    return m_pkVisual ? m_pkVisual->FindMotion(false, iWeaponClass, m_pkMotion) : -1;
}

int32_t CAppActorSkillController::ChooseReleaseMotion(int32_t iWeaponClass)
{
    // Replaces the cast motion, so from here on text keys are looked up in the release motion's
    // lists.
    m_pkMotion = nullptr;
    return m_pkVisual ? m_pkVisual->FindMotion(true, iWeaponClass, m_pkMotion) : -1;
}

// The owner is not owned and is used without null checks, so it must be valid and outlive the
// controller.
CAppActorSkillController::CAppActorSkillController(CAppActorBase* pkOwner) : m_pkOwner(pkOwner) {}

CAppActorSkillController::~CAppActorSkillController() = default;

void CAppActorSkillController::StartCast()
{
    // StartEvents only adds to the lists; what an earlier cast left in them stays until
    // CancelCasting.
    StartEvents(false, m_kCastEffects, m_kCastSounds);
    m_kCastEffects.SetHidden(m_bHidden);
    m_bCasting = true;
}

void CAppActorSkillController::StartRelease(float)
{
    // The cast's effects, sounds and casting flag are left alone; CancelCasting has to end those.
    StartEvents(true, m_kReleaseEffects, m_kReleaseSounds);
    m_kReleaseEffects.SetHidden(m_bHidden);
}

void CAppActorSkillController::CancelCasting()
{
    m_kCastEffects.RemoveAll();
    // The vector owns its loop sounds, so clearing it destroys them.
    m_kCastSounds.clear();
    m_bCasting = false;
}

void CAppActorSkillController::StopRelease()
{
    m_kReleaseEffects.RemoveAll();
    m_kReleaseSounds.clear();
}

void CAppActorSkillController::Reset()
{
    CancelCasting();
    StopRelease();
    // The row and its visual are kept, so a motion can be chosen again for the same skill without
    // another Prepare.
    m_pkMotion = nullptr;
}

void CAppActorSkillController::Update(float fTime, float fDelta)
{
    m_kCastEffects.Update(fTime, fDelta);
    m_kReleaseEffects.Update(fTime, fDelta);
}

void CAppActorSkillController::SetHidden(bool bHidden)
{
    // Kept for events that start later. Running loops are muted rather than dropped, so they can
    // be heard again once the actor is shown; effects skipped while hidden are not made up for.
    m_bHidden = bHidden;
    m_kCastEffects.SetHidden(bHidden);
    m_kReleaseEffects.SetHidden(bHidden);
    for (const std::unique_ptr<CAppLoopSound>& spSound : m_kCastSounds)
        spSound->SetMuted(bHidden);
    for (const std::unique_ptr<CAppLoopSound>& spSound : m_kReleaseSounds)
        spSound->SetMuted(bHidden);
}

void CAppActorSkillController::StartSound(const CAppSkillEffectEvent& kEvent,
                                          std::vector<std::unique_ptr<CAppLoopSound>>& kSounds)
{
    // Sounds: at the actor (its head when known) or the act position, never at the targets.
    NiVector3 kAt;
    // The position is read once, when the sound starts; Update moves the effects on but no sounds.
    // A set sound node takes precedence over the event's dummy node.
    if (kEvent.m_iTarget == AppTextKeyXml::CAppTextKeyEvent::AREA)
        kAt = m_pkOwner->GetActPosition();
    else if (kEvent.m_iTarget == AppTextKeyXml::CAppTextKeyEvent::OTHER)
        return;
    else if (NiAVObject* pkNode = m_pkSoundNode ? m_pkSoundNode : FindNamedNode(m_pkOwner, kEvent.m_pcDummy))
        kAt = pkNode->GetWorldTranslate();
    else
        return;
    if (kEvent.m_bLooping)
    {
        // A hidden actor's loop starts muted, so that showing the actor again makes it heard.
        if (std::unique_ptr<CAppLoopSound> spSound =
                CAppObjectWorldServices::Get().StartLoopSound(kEvent.m_pcName, kAt, m_bHidden))
            kSounds.push_back(std::move(spSound));
    }
    else if (!m_bHidden)
        CAppObjectWorldServices::Get().PlaySoundAt(kEvent.m_pcName, kAt);
}

void CAppActorSkillController::StartEvents(bool bRelease, CAppAttachedEffectList& kList,
                                           std::vector<std::unique_ptr<CAppLoopSound>>& kSounds)
{
    if (!m_pkVisual)
        return;
    CAppSkillEffectEvent kEvent;
    // The visual is asked for events by rising index until it reports that there are no more.
    for (std::size_t i = 0; m_pkVisual->GetEffectEvent(bRelease, i, kEvent); i++)
    {
        // Sounds branch off before the hidden test, because a hidden actor's loops must still be
        // started, muted, to be there when it is shown.
        if (kEvent.m_iType != 0)
        {
            StartSound(kEvent, kSounds);
            continue;
        }
        if (m_bHidden)
            continue;
        switch (kEvent.m_iTarget)
        {
        case AppTextKeyXml::CAppTextKeyEvent::SELF:
            if (NiAVObject* pkNode = FindNamedNode(m_pkOwner, kEvent.m_pcDummy))
                kList.AddEffect(kEvent.m_pcName, pkNode, m_pkOwner->GetObjectID(), 1, 1.0f);
            break;
        case AppTextKeyXml::CAppTextKeyEvent::OTHER:
            for (uint32_t uiTarget : m_pkOwner->GetActTargets())
            {
                CAppObjectBase* pkTarget = FindSkillObject(uiTarget);
                if (NiAVObject* pkNode = FindNamedNode(pkTarget, kEvent.m_pcDummy))
                    kList.AddEffect(kEvent.m_pcName, pkNode, pkTarget->GetObjectID(), 1, 1.0f);
            }
            break;
        case AppTextKeyXml::CAppTextKeyEvent::AREA:
        {
            const NiVector3& kAt = m_pkOwner->GetActPosition();
            // An area effect is not entered in kList, so CancelCasting, StopRelease and SetHidden
            // do not reach it.
            CAppObjectEffectServices::Get().CreateEffectAt(kEvent.m_pcName, kAt.x, kAt.y, kAt.z, 0);
            break;
        }
        default:
            break;
        }
    }
}

void CAppActorSkillController::OnTextKey(const char* pcName)
{
    if (!pcName)
        return;
    // At most one of these actions runs per key. The key is then also looked up in the motion's
    // own event lists, so a "shot00" can both fire and start effects.
    if (NameHas(pcName, "shot00"))
        Shoot();
    else if (NameHas(pcName, "r_ton") || NameHas(pcName, "l_ton"))
        StartWeaponTrail();
    else if (NameHas(pcName, "r_toff") || NameHas(pcName, "l_toff"))
    {
        // A running trail ends by its own duration.
        if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(m_pkOwner))
            pkActor->StopTrail();
    }
    else if (NameHas(pcName, "impact00"))
        Shoot();

    const AppTextKeyXml::CAppTextKeyEventList* pkList = m_pkMotion ? m_pkMotion->GetList(pcName) : nullptr;
    if (!pkList)
        return;
    for (int32_t i = 0; i < pkList->GetCount(); i++)
    {
        const AppTextKeyXml::CAppTextKeyEvent* pkEvent = pkList->GetEvent(i);
        switch (pkEvent->m_iEventType)
        {
        case AppTextKeyXml::CAppTextKeyEvent::EFFECT:
            AttachTextKeyEffectEvent(pkEvent, pcName);
            break;
        case AppTextKeyXml::CAppTextKeyEvent::SOUND:
            AttachTextKeySoundEvent(pkEvent, pcName);
            break;
        case AppTextKeyXml::CAppTextKeyEvent::SHAKE:
            StartShake(*pkEvent);
            break;
        default:
            break;
        }
    }
}

NiAVObject* CAppActorSkillController::FindOwnEventNode(const AppTextKeyXml::CAppTextKeyEvent& kEvent,
                                                       const char* pcName) const
{
    // Only the exact key "fire1" takes this path; other keys of a firearm use the node named in
    // the event.
    if (pcName && std::strcmp(pcName, "fire1") == 0 && IsFirearmClass(m_pkOwner->GetWeaponCode()))
    {
        // The left side is tested first because "l_impact" also contains "impact", which the next
        // test accepts for the right side.
        if (NameHas(kEvent.m_acDummyName, "l_impact"))
            return m_pkOwner->GetAttachNode(9);
        if (NameHas(kEvent.m_acDummyName, "r_impact") || NameHas(kEvent.m_acDummyName, "impact"))
            return m_pkOwner->GetAttachNode(8);
        // No fallback to a node of that name: a firearm event with another dummy name shows
        // nothing.
        return nullptr;
    }
    return FindNamedNode(m_pkOwner, kEvent.m_acDummyName);
}

void CAppActorSkillController::AttachTextKeyEffectEvent(const AppTextKeyXml::CAppTextKeyEvent* pkEvent,
                                                        const char* pcName)
{
    if (!pkEvent)
    {
        OutputDebugStringA("CAppActorSkillController::AttachTextKeyEffectEvent() : if(!pkTextKeyEvent)\n");
        return;
    }
    if (m_bHidden)
        return;
    switch (pkEvent->m_iTargetType)
    {
    case AppTextKeyXml::CAppTextKeyEvent::SELF:
        if (NiAVObject* pkNode = FindOwnEventNode(*pkEvent, pcName))
        {
            // The effect is placed at the node's position of this moment and does not go into the
            // controller's lists, unlike the effects StartEvents attaches to the node.
            const NiVector3 kAt = pkNode->GetWorldTranslate();
            CAppObjectEffectServices::Get().CreateEffectAt(pkEvent->m_acEffectName, kAt.x, kAt.y, kAt.z, 0);
        }
        break;
    case AppTextKeyXml::CAppTextKeyEvent::OTHER:
        for (uint32_t uiTarget : m_pkOwner->GetActTargets())
        {
            CAppObjectBase* pkTarget = FindSkillObject(uiTarget);
            if (NiAVObject* pkNode = FindNamedNode(pkTarget, pkEvent->m_acDummyName))
                CAppObjectEffectServices::Get().CreateEffectOnNode(pkEvent->m_acEffectName, pkNode,
                                                                   pkTarget->GetObjectID());
        }
        break;
    case AppTextKeyXml::CAppTextKeyEvent::AREA:
    {
        const NiVector3& kAt = m_pkOwner->GetActPosition();
        CAppObjectEffectServices::Get().CreateEffectAt(pkEvent->m_acEffectName, kAt.x, kAt.y, kAt.z, 0);
        break;
    }
    default:
        break;
    }
}

void CAppActorSkillController::AttachTextKeySoundEvent(const AppTextKeyXml::CAppTextKeyEvent* pkEvent,
                                                       const char* pcName)
{
    if (!pkEvent)
    {
        OutputDebugStringA("CAppActorSkillController::AttachTextKeySoundEvent() : if(!pkTextKeyEvent)\n");
        return;
    }
    if (m_bHidden)
        return;
    // Only events aimed at the actor itself or at the act position make a sound; one aimed at the
    // targets stays silent, as in StartSound.
    if (pkEvent->m_iTargetType == AppTextKeyXml::CAppTextKeyEvent::SELF)
    {
        NiAVObject* pkNode = m_pkSoundNode ? m_pkSoundNode : FindOwnEventNode(*pkEvent, pcName);
        if (pkNode)
            CAppObjectWorldServices::Get().PlaySoundAt(pkEvent->m_acEffectName, pkNode->GetWorldTranslate());
    }
    else if (pkEvent->m_iTargetType == AppTextKeyXml::CAppTextKeyEvent::AREA)
        CAppObjectWorldServices::Get().PlaySoundAt(pkEvent->m_acEffectName, m_pkOwner->GetActPosition());
}

void CAppActorSkillController::StartShake(const AppTextKeyXml::CAppTextKeyEvent& kEvent)
{
    // Other players' skills do not shake the local player's camera.
    if (m_pkOwner->IsObjectType(obj_tbl_player) && m_pkOwner->GetObjectID() != GetAvatarObjectID())
        return;
    // Actors that are not players get past the test above, so a monster's skill can shake the
    // camera.
    if (!CAppObjectOptionServices::Get().IsCameraShakeOn())
        return;
    CAppCameraShakeInfo kShake;
    kShake.m_fAmplitude = kEvent.m_fImpact;
    // The shake is timed from the current global time, so it begins with the text key.
    kShake.m_fStartTime = CAppObjectWorldServices::Get().GetGlobalTime();
    kShake.m_fFrequency = kEvent.m_fFrequency;
    kShake.m_fDuration = kEvent.m_fTime;
    CAppObjectEffectServices::Get().StartCameraShake(kShake, kEvent.m_iShakeType);
}

void CAppActorSkillController::StartWeaponTrail()
{
    CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(m_pkOwner);
    if (!pkActor || !m_pkVisual || m_bHidden)
        return;
    // Slots 0 to 2 belong to the first trail and 3 to 5 to the second. They start as empty
    // strings, so a trail that fills none of its slots passes no null names on.
    const char* apcNames[6] = {"", "", "", "", "", ""};
    const bool bFirst = m_pkVisual->GetTrailNames(0, apcNames);
    const bool bSecond = m_pkVisual->GetTrailNames(1, apcNames + 3);
    if (!bFirst && !bSecond)
        return;
    const CAppActorAnimation* pkAnimation = pkActor->GetActorManager();
    if (!pkAnimation || !pkAnimation->HasSequence(pkActor->GetCurrentSequence()))
        return;
    // The trail is given the length of the sequence now playing, which is why the sequence has to
    // exist in the animation set.
    pkActor->CreateTrail(apcNames, pkAnimation->GetSequenceLength(pkActor->GetCurrentSequence()));
}

std::vector<int32_t> CAppActorSkillController::SplitDamage(int32_t iDamage, int32_t iParts)
{
    // Each step divides what is left by the parts still to come, so the shares add up to the
    // damage exactly. 10 in 3 parts: 10/3 = 3, then 7/2 = 3, then 4/1 = 4. 2 in 3 parts gives 0,
    // 1, 1. With no parts the list is empty.
    std::vector<int32_t> kShares;
    int32_t iRest = iDamage;
    for (int32_t k = iParts; k >= 1; k--)
    {
        const int32_t iShare = iRest / k;
        kShares.push_back(iShare);
        iRest -= iShare;
    }
    return kShares;
}

void CAppActorSkillController::Shoot()
{
    CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(m_pkOwner);
    CAppSkillShot kShot;
    if (!pkActor || !m_pkVisual || !m_pkVisual->GetShot(kShot))
        return;
    CAppCombatResultList& kResults = pkActor->GetCombatResults();
    // Built before the nodes and the target are checked. On an early return the smart pointer
    // drops the event, and the results have not yet been touched.
    NiRefPtr<CAppAttackEvent> spEvent = new CAppAttackEvent(pkActor, int32_t(kResults.GetActSerial()), kShot.m_bTracer,
                                                            0, kShot.m_fSpeed, kShot.m_iProjectileType, kShot.m_kNames);
    NiAVObject* pkFire = FindNamedNode(pkActor, kShot.m_pcFireNode);
    if (!pkFire)
        return;
    // A ground skill needs no target object, so it is handled before the target lookup: one
    // position target carries the results, whoever they hit.
    if (m_pkRow && m_pkRow->m_iTargetKind == TARGET_KIND_GROUND)
    {
        const NiVector3& kAt = pkActor->GetActPosition();
        CAppAttackEventTarget* pkTarget = spEvent->AddPositionTarget(pkFire, kAt.x, kAt.y, kAt.z, 0);
        for (std::size_t i = 0; i < kResults.GetSize() && pkTarget; i++)
            if (CAppAttackResult* pkResult = kResults.TakeAt(i))
            {
                pkResult->SetPart(1);
                pkTarget->AddResult(pkResult);
            }
        pkActor->GetAttackEvents().Register(spEvent);
        return;
    }

    const int32_t iTargetID = int32_t(pkActor->GetTargetID());
    CAppObjectBase* pkTargetObject = FindSkillObject(uint32_t(iTargetID));
    if (!pkTargetObject)
        return;
    NiAVObject* pkHit = FindNamedNode(pkTargetObject, kShot.m_pcHitNode);
    // A model without the named hit node is hit at its attach node 0 instead, if the target is an
    // actor.
    if (!pkHit)
        if (CAppActorBase* pkTargetActor = NiCastTo<CAppActorBase>(pkTargetObject))
            pkHit = pkTargetActor->GetAttachNode(0);
    // A count of zero or less launches nothing. This also keeps such a count from SplitDamage,
    // whose empty list would lose the damage.
    if (!pkHit || kShot.m_iCount <= 0)
        return;
    if (kShot.m_iCount == 1)
    {
        // A single projectile carries the first result undivided. If there is none to take, the
        // event is still registered with its target.
        CAppAttackEventTarget* pkTarget = spEvent->AddActorTarget(pkFire, iTargetID, pkHit, 0);
        if (CAppAttackResult* pkResult = kResults.TakeAt(0))
        {
            pkResult->SetPart(1);
            pkTarget->AddResult(pkResult);
        }
    }
    else
    {
        // The slot number runs on across results: two results in three parts each ask for slots 0
        // to 5.
        int32_t iSlot = 0;
        while (!kResults.IsEmpty())
        {
            const CAppAttackResult* pkSplit = kResults.GetAt(0);
            if (pkSplit)
                for (int32_t iShare : SplitDamage(pkSplit->GetDamage(), kShot.m_iCount))
                {
                    // Each part repeats the outcome and critical value of the whole hit; only the
                    // damage is divided. A hit of 10 with a count of 3 becomes parts of 3, 3 and
                    // 4.
                    auto* pkPart = new CAppAttackResult(int32_t(pkActor->GetObjectID()), pkSplit->GetTargetID());
                    pkPart->SetResult(pkSplit->GetResult());
                    pkPart->SetCritical(pkSplit->GetCritical());
                    pkPart->SetDamage(iShare);
                    // Parts past the event's target slots have no projectile to carry them.
                    CAppAttackEventTarget* pkTarget = spEvent->AddActorTarget(pkFire, iTargetID, pkHit, iSlot++);
                    if (pkTarget)
                        pkTarget->AddResult(pkPart);
                    else
                        delete pkPart;
                }
            // Has to come last, since pkSplit points at the entry being removed, and has to run
            // for a null entry too, or the loop would not end.
            kResults.RemoveAt(0);
        }
    }
    // Registered only once its targets and results are in place.
    pkActor->GetAttackEvents().Register(spEvent);
}
