// CAppCallBackObjectSkillCasting's text keys: the model's sound and effect events, and what a key does in the
// actor's current state (footsteps, hits, dashes, shots).
#include "CAppCallBackObjectSkillCasting.h"

#include <cstring>
#include <memory>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppActorModelInstance.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppSequenceEvent.h"
#include "CAppUserActor.h"
#include "CAppWeaponItemServices.h"
#include "NiNode.h"

namespace
{
constexpr int32_t DAMAGE_DUMMY = 2;
// A monster's projectile leaves from this node of its model.
constexpr const char* MONSTER_FIRE_NODE = "proj";
// A table name that stands for no projectile.
constexpr const char* NO_PROJECTILE = "temp";
constexpr const char* NO_EFFECT = "empty.nif";
constexpr const char* NO_SOUND = "empty.wav";
// The weapon whose "shot" key fires a projectile, and the firearms whose impacts show the weapon's hit.
constexpr int32_t PLAYER_SHOT_WEAPON = 4000;
constexpr int32_t FIRST_FIREARM_WEAPON = 5000;
constexpr int32_t LAST_FIREARM_WEAPON = 7000;
// The fire points of the right (and two-handed) and left weapon.
constexpr int32_t PLAYER_FIRE_DUMMY = 8;
constexpr int32_t LEFT_FIRE_DUMMY = 9;
// A player's shot: its flight, cast and damage effects.
constexpr const char* PLAYER_SHOT_FLIGHT = "Proj_Cariad_Fly.nif";
constexpr const char* PLAYER_SHOT_CAST = "Proj_Cariad_Cast.nif";
constexpr const char* PLAYER_SHOT_DAMAGE = "Proj_Cariad_Damage.nif";
constexpr const char* AFTER_IMAGE_SHADER = "FxAfterImageTracer";
constexpr const char* AFTER_IMAGE_TEXTURE = "swoosh.tga";

bool KeyHas(const char* pcKey, const char* pcWord)
{
    return CAppSequenceEvent::KeyHas(pcKey, pcWord);
}

// Plays one sound or effect event at a node; nothing without a node or a name.
void PlayEventAt(const CAppTextKeyEvent& kEvent, const NiNode* pkNode)
{
    const char* pcId = kEvent.GetId();
    if (!pkNode || !pcId || !pcId[0])
        return;
    const NiVector3 kAt = pkNode->GetWorldTranslate();
    if (kEvent.GetType() == CAppTextKeyEvent::TYPE_SOUND)
        CAppObjectWorldServices::Get().PlaySoundAt(pcId, kAt);
    else
        CAppObjectEffectServices::Get().CreateEffectAt(pcId, kAt.x, kAt.y, kAt.z, 0);
}

// The node an event plays at on an actor: its dummy of the index, for sounds the dummy 0 first.
NiNode* TextKeyEventNode(const CAppActorBase& kActor, const CAppTextKeyEvent& kEvent)
{
    NiNode* pkNode = nullptr;
    if (kEvent.GetType() == CAppTextKeyEvent::TYPE_SOUND)
        pkNode = kActor.GetAttachNode(0);
    return pkNode ? pkNode : kActor.GetAttachNode(kEvent.GetDummy());
}

CAppActorBase* FindActor(int32_t iID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return NiCastTo<CAppActorBase>(pkRegistry ? pkRegistry->GetObject(AppObjectID(iID)) : nullptr);
}

// A projectile of the actor's act from the fire node: every waiting result whose target is there with a "damage"
// node flies with it (the others are dropped); the local player's shot without results still flies at its target.
// It joins the actor's attack objects when it has a target.
void LaunchShot(CAppCallbackActor& kActor, NiAVObject* pkFire, float fSpeed, const CAppAttackEvent::Names& kNames)
{
    CAppCombatResultList& kResults = kActor.GetCombatResults();
    NiRefPtr<CAppAttackEvent> spEvent =
        new CAppAttackEvent(&kActor, int32_t(kResults.GetActSerial()), false, 0, fSpeed, 0, kNames);
    int32_t iSlot = 0;
    while (CAppAttackResult* pkTaken = kResults.TakeFirst())
    {
        std::unique_ptr<CAppAttackResult> spResult(pkTaken);
        CAppActorBase* pkTarget = FindActor(spResult->GetTargetID());
        NiNode* pkHit = pkTarget ? pkTarget->GetAttachNode(DAMAGE_DUMMY) : nullptr;
        if (!pkHit)
            continue;
        if (CAppAttackEventTarget* pkSlot = spEvent->AddActorTarget(pkFire, spResult->GetTargetID(), pkHit, iSlot))
        {
            pkSlot->AddResult(spResult.release());
            ++iSlot;
        }
    }
    if (iSlot == 0 && kActor.GetObjectID() == GetAvatarObjectID())
    {
        CAppActorBase* pkTarget = FindActor(int32_t(kActor.GetTargetID()));
        if (NiNode* pkHit = pkTarget ? pkTarget->GetAttachNode(DAMAGE_DUMMY) : nullptr)
            spEvent->AddActorTarget(pkFire, int32_t(kActor.GetTargetID()), pkHit, iSlot++);
    }
    if (iSlot > 0)
        kActor.GetAttackEvents().Register(spEvent);
}
} // namespace

void CAppCallBackObjectSkillCasting::OnSequenceActivated(int32_t iSequence)
{
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
    const CAppSequenceEvent* pkEvent = pkEvents ? pkEvents->FindSequence(iSequence) : nullptr;
    // Keys at the very start of the sequence are passed before the engine can report them.
    for (int32_t i = 0; pkEvent && i < pkEvent->GetEarlyKeyCount(); i++)
        if (const char* pcKey = pkEvent->GetEarlyKey(i))
            OnTextKey(iSequence, pcKey);
    m_bSequenceEnded = false;
}

void CAppCallBackObjectSkillCasting::OnTextKey(int32_t iSequence, const char* pcKey)
{
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
    const CAppSequenceEvent* pkSequence = pkEvents && pcKey ? pkEvents->FindSequence(iSequence) : nullptr;
    if (!pkSequence)
        return;
    PlayTextKeyEvents(pkSequence->FindTextKey(pcKey));
    HandleStateTextKey(iSequence, pcKey);
}

void CAppCallBackObjectSkillCasting::PlayTextKeyEvents(int32_t iSequence, const char* pcKey)
{
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
    PlayTextKeyEvents(pkEvents && pcKey ? pkEvents->FindTextKey(iSequence, pcKey) : nullptr);
}

void CAppCallBackObjectSkillCasting::PlayTextKeyEvents(const CAppTextKeyEventList* pkList)
{
    if (!pkList || !m_pkActor)
        return;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    for (int32_t i = 0; i < pkList->GetEventCount(); i++)
    {
        const CAppTextKeyEvent* pkEvent = pkList->GetEvent(i);
        if (!pkEvent || pkEvent->GetType() == CAppTextKeyEvent::TYPE_ACTION)
            continue;
        // Each event plays at its own nodes: the actor's, or each act target's (the actor's dummy for a target
        // that is gone or has none).
        if (pkEvent->GetTarget() == CAppTextKeyEvent::TARGET_SELF)
            PlayEventAt(*pkEvent, TextKeyEventNode(*m_pkActor, *pkEvent));
        else if (pkEvent->GetTarget() == CAppTextKeyEvent::TARGET_OTHER)
            for (uint32_t uiTarget : m_pkActor->GetActTargets())
            {
                auto* pkTarget = NiCastTo<CAppActorBase>(pkRegistry ? pkRegistry->GetObject(uiTarget) : nullptr);
                NiNode* pkNode = pkTarget ? TextKeyEventNode(*pkTarget, *pkEvent) : nullptr;
                PlayEventAt(*pkEvent, pkNode ? pkNode : m_pkActor->GetAttachNode(pkEvent->GetDummy()));
            }
    }
}

void CAppCallBackObjectSkillCasting::HandleStateTextKey(int32_t iSequence, const char* pcKey)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor || !pcKey)
        return;
    const bool bAvatar = pkActor->GetObjectID() == GetAvatarObjectID();
    const bool bPlayer = NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkActor);
    const int32_t iState = pkActor->GetActionState();
    // The local player's attack or skill reached its hit moment.
    if ((iState == 2 || iState == 3) && bAvatar && (KeyHas(pcKey, "impact") || KeyHas(pcKey, "shot")))
        pkActor->SetHitKeyFlag(true);
    switch (iState)
    {
    case 1:
        // Only the local player's steps are heard, at its feet.
        if (bAvatar && KeyHas(pcKey, "foot"))
        {
            NiNode* pkFeet = pkActor->GetAttachNode(0) ? pkActor->GetAttachNode(0) : pkActor->GetNode();
            if (pkFeet)
                CAppObjectWorldServices::Get().PlayFootstepKey(pcKey, pkFeet->GetWorldTranslate());
        }
        break;
    case 2:
        // Players' ranged and firearm weapons act through their weapon's item data.
        if (bPlayer)
        {
            const int32_t iWeapon = pkActor->GetWeaponCode();
            if (iWeapon == PLAYER_SHOT_WEAPON && KeyHas(pcKey, "shot"))
                LaunchPlayerShot();
            else if (iWeapon >= FIRST_FIREARM_WEAPON && iWeapon <= LAST_FIREARM_WEAPON)
                PlayWeaponHit(pcKey);
        }
        if (KeyHas(pcKey, "impact"))
            ApplyFirstResult();
        if (KeyHas(pcKey, "r_ton") || KeyHas(pcKey, "l_ton"))
            StartAfterImage();
        else if (KeyHas(pcKey, "r_toff") || KeyHas(pcKey, "l_toff"))
            pkActor->StopTrail();
        StepDash(pcKey);
        // Other actors shoot their table's projectile and play a hand's hit events once more.
        if (!bPlayer)
        {
            if (KeyHas(pcKey, "shot"))
                LaunchMonsterShot();
            if (KeyHas(pcKey, "l_impact") || KeyHas(pcKey, "r_impact"))
                PlayTextKeyEvents(iSequence, pcKey);
        }
        break;
    case 3:
        if (KeyHas(pcKey, "impact"))
            ApplyFirstResult();
        StepDash(pcKey);
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::ApplyFirstResult()
{
    // The hit lands on the key: the first result that waited for it is shown and goes.
    std::unique_ptr<CAppAttackResult> spResult(m_pkActor->GetCombatResults().TakeFirst());
    if (spResult)
        CAppObjectCombatServices::Get().ApplyAttackResult(*spResult);
}

void CAppCallBackObjectSkillCasting::StepDash(const char* pcKey)
{
    // A dash key is "dash" and a two-character number.
    const std::size_t uiLength = std::strlen(pcKey);
    if (uiLength != 6 || std::strncmp(pcKey, "dash", 4) != 0 || m_iDashSteps <= 0 || !m_pkActor->GetNode())
        return;
    const int32_t iSteps = m_iDashSteps--;
    // The dash goes to the act's movement link record that the server sent; without one the actor stays.
    const CAppCallbackActor::KnockBackEntry* pkLink = m_pkActor->FindKnockBackB(m_uiActKey);
    if (!pkLink)
        return;
    const NiVector3 kFrom = m_pkActor->GetNode()->GetTranslate();
    const NiVector3& kGoal = pkLink->m_kTarget;
    m_pkActor->SetPosition(iSteps == 1 ? kGoal : kFrom + (kGoal - kFrom) * (1.0f / float(iSteps)));
}

void CAppCallBackObjectSkillCasting::LaunchMonsterShot()
{
    CAppCallbackActor* pkActor = m_pkActor;
    const CAppCharacterResRecord* pkRecord = pkActor->GetCharacterResRecord();
    if (!pkRecord || !pkRecord->m_acProjectileModel[0] ||
        std::strncmp(pkRecord->m_acProjectileModel, NO_PROJECTILE, sizeof pkRecord->m_acProjectileModel) == 0)
        return;
    NiNode* pkRoot = pkActor->GetNode();
    NiAVObject* pkFire = pkRoot ? pkRoot->FindObjectNamed(MONSTER_FIRE_NODE) : nullptr;
    if (!pkFire)
        return;
    // The table's names are fixed-size fields: copied so that each ends.
    char aacNames[6][sizeof pkRecord->m_acProjectileModel + 1] = {};
    const char* apcSources[6] = {pkRecord->m_acProjectileModel,       pkRecord->m_acProjectileEffect,
                                 pkRecord->m_acProjectileSound,       pkRecord->m_acProjectileDamageEffect,
                                 pkRecord->m_acProjectileDamageSound, pkRecord->m_acProjectileDamageDummy};
    for (int i = 0; i < 6; i++)
        std::strncpy(aacNames[i], apcSources[i], sizeof pkRecord->m_acProjectileModel);
    CAppAttackEvent::Names kNames;
    kNames.m_pcProjectile = aacNames[0];
    kNames.m_pcShotEffect = aacNames[1];
    kNames.m_pcShotSound = aacNames[2];
    kNames.m_pcDefaultResultEffect = aacNames[3];
    kNames.m_pcDefaultResultSound = aacNames[4];
    kNames.m_pcTargetResultEffect = aacNames[3];
    kNames.m_pcTargetResultSound = aacNames[4];
    kNames.m_pcTargetResultNode = aacNames[5];
    LaunchShot(*pkActor, pkFire, pkRecord->m_fProjectileSpeed, kNames);
}

void CAppCallBackObjectSkillCasting::LaunchPlayerShot()
{
    CAppCallbackActor* pkActor = m_pkActor;
    auto* pkPlayer = NiCastTo<CAppUserActor>(pkActor);
    CAppWeaponItemData kWeapon;
    if (!pkPlayer || !GetWeaponItemServices().GetEquippedWeapon(*pkPlayer, kWeapon) ||
        std::strcmp(kWeapon.m_acProjectile, NO_PROJECTILE) == 0)
        return;
    // The shot leaves from the weapon's fire point, else from the player.
    NiAVObject* pkFire = pkActor->GetAttachNode(PLAYER_FIRE_DUMMY);
    if (!pkFire)
        pkFire = pkActor->GetNode();
    if (!pkFire)
        return;
    CAppAttackEvent::Names kNames;
    kNames.m_pcProjectile = PLAYER_SHOT_FLIGHT;
    kNames.m_pcShotEffect = PLAYER_SHOT_CAST;
    kNames.m_pcShotSound = NO_SOUND;
    kNames.m_pcDefaultResultEffect = PLAYER_SHOT_DAMAGE;
    kNames.m_pcDefaultResultSound = NO_SOUND;
    kNames.m_pcTargetResultEffect = NO_EFFECT;
    kNames.m_pcTargetResultSound = NO_SOUND;
    LaunchShot(*pkActor, pkFire, kWeapon.m_fProjectileSpeed, kNames);
}

void CAppCallBackObjectSkillCasting::PlayWeaponHit(const char* pcKey)
{
    // The left hand's key hits at the left fire point, any other impact at the right one.
    int32_t iDummy = -1;
    if (KeyHas(pcKey, "l_impact"))
        iDummy = LEFT_FIRE_DUMMY;
    else if (KeyHas(pcKey, "r_impact") || KeyHas(pcKey, "impact"))
        iDummy = PLAYER_FIRE_DUMMY;
    NiNode* pkNode = iDummy >= 0 ? m_pkActor->GetAttachNode(iDummy) : nullptr;
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    CAppWeaponItemData kWeapon;
    if (!pkNode || !pkPlayer || !GetWeaponItemServices().GetEquippedWeapon(*pkPlayer, kWeapon) ||
        kWeapon.m_iItemKind != item_tbl_gun)
        return;
    const NiVector3 kAt = pkNode->GetWorldTranslate();
    if (kWeapon.m_acHitEffect[0])
        CAppObjectEffectServices::Get().CreateEffectAt(kWeapon.m_acHitEffect, kAt.x, kAt.y, kAt.z, 0);
    NiNode* pkSoundNode = m_pkActor->GetAttachNode(0) ? m_pkActor->GetAttachNode(0) : m_pkActor->GetNode();
    if (kWeapon.m_acHitSound[0] && pkSoundNode)
        CAppObjectWorldServices::Get().PlaySoundAt(kWeapon.m_acHitSound, pkSoundNode->GetWorldTranslate());
}

void CAppCallBackObjectSkillCasting::StartAfterImage()
{
    CAppActorAnimation* pkAnimation = m_pkActor->GetActorManager();
    const int32_t iSequence = m_pkActor->GetCurrentSequence();
    if (!pkAnimation || !pkAnimation->HasSequence(iSequence))
        return;
    // Texture, shader and base map of one ribbon; the second ribbon stays empty.
    const char* const apcNames[6] = {AFTER_IMAGE_TEXTURE, AFTER_IMAGE_SHADER, "", "", "", ""};
    m_pkActor->CreateTrail(apcNames, pkAnimation->GetSequenceLength(iSequence));
}
