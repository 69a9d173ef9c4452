#include "CAppCallBackObjectSkillCasting.h"

#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppActorModelInstance.h"
#include "CAppCallbackActor.h"
#include "CAppMoveAgent.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppSequenceEvent.h"
#include "CAppUserActor.h"
#include "CAppWeaponItemServices.h"
#include "NiNode.h"
#include "win32crt.h"

namespace
{
constexpr int32_t CALLBACK_DEATH_SEQUENCE = 40;
constexpr int32_t CALLBACK_MAX_IDLE_VARIANTS = 254;
// The weapon code of the weapon whose parts go away during other motions.
constexpr int32_t CALLBACK_HIDING_WEAPON = 4000;
// The cycle type that lets a social action end.
constexpr int32_t CALLBACK_CLAMPED_CYCLE = 2;
// The two parts of a seated or other two-part social action, and the two parts of a special sequence.
constexpr int32_t CALLBACK_SOCIAL_FIRST = 50;
constexpr int32_t CALLBACK_SOCIAL_SECOND = 60;
constexpr int32_t CALLBACK_SOCIAL_OTHER = 70;
constexpr int32_t CALLBACK_SPECIAL_FIRST = 10220;
constexpr int32_t CALLBACK_SPECIAL_SECOND = 10230;
// The pose of a backward step while moving.
constexpr int32_t CALLBACK_BACKSTEP_POSE = 170;
// The movement agent's update result while it walks.
constexpr int32_t CALLBACK_AGENT_MOVING = 1;
// The skill-end request goes for skills with one of these action codes (codes 0-51 are checked).
constexpr int32_t CALLBACK_MAX_ACTION_CODE = 51;
bool EndsWithRequest(int32_t iCode)
{
    if (iCode < 0 || iCode > CALLBACK_MAX_ACTION_CODE)
        return false;
    return iCode == 6 || iCode == 8 || iCode == 22 || (iCode >= 28 && iCode <= 33) || iCode == 50 || iCode == 51;
}
} // namespace

CAppCallBackObjectSkillCasting::CAppCallBackObjectSkillCasting() = default;

CAppCallBackObjectSkillCasting::~CAppCallBackObjectSkillCasting()
{
    DetachRegionEffect();
    ReleaseFishing();
}

void CAppCallBackObjectSkillCasting::Reset()
{
    ReleaseFishing();
    m_ucForce = 0;
    m_fSpeedFactor = 1.0f;
    m_fStateTimer = 0.0f;
    m_bSequenceEnded = false;
    m_bDeathCountdown = false;
    m_iDashSteps = 0;
}

void CAppCallBackObjectSkillCasting::Attach()
{
    DetachRegionEffect();
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    m_kIdleVariants.clear();
    for (int32_t iSequence = 1;
         pkAnimation && iSequence <= CALLBACK_MAX_IDLE_VARIANTS && pkAnimation->HasSequence(iSequence); ++iSequence)
        m_kIdleVariants.push_back(iSequence);
    ChooseIdleVariant();
}

void CAppCallBackObjectSkillCasting::SetIdleVariants(const std::vector<int32_t>& kVariants)
{
    m_kIdleVariants = kVariants;
    ChooseIdleVariant();
}

void CAppCallBackObjectSkillCasting::ChooseIdleVariant()
{
    if (!m_pkActor)
        return;
    // The same actor picks the same variant on every run.
    srand(static_cast<unsigned int>(m_pkActor->GetObjectID()));
    // Without idle variants there is nothing to choose from (a random index modulo 0).
    m_ucVariant = m_kIdleVariants.empty() ? NO_VARIANT : static_cast<uint8_t>(rand() % int(m_kIdleVariants.size()));
}

void CAppCallBackObjectSkillCasting::PlayIdle()
{
    if (m_kIdleVariants.empty())
    {
        m_ucVariant = NO_VARIANT;
        m_pkActor->SetPose(0, 0);
        return;
    }
    m_ucVariant = static_cast<uint8_t>(rand() % int(m_kIdleVariants.size()));
    m_pkActor->SetPose(0, static_cast<uint8_t>(m_kIdleVariants[m_ucVariant]));
}

void CAppCallBackObjectSkillCasting::ChangeAction(int32_t iState)
{
    // The state's own sequence or timer is over: the change passes the rules that hold a busy actor in place.
    m_pkActor->ForceActionState(iState, 0, 0);
}

void CAppCallBackObjectSkillCasting::CountAttackVariants(int32_t iWeaponClass)
{
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    uint8_t ucCount = 0;
    while (pkAnimation && ucCount < 10 && pkAnimation->HasSequence(iWeaponClass + 110 + ucCount))
        ++ucCount;
    m_ucAttackVariants = ucCount ? ucCount : 1;
    m_ucAttackVariant = 0;
}

uint8_t CAppCallBackObjectSkillCasting::NextAttackVariant()
{
    const uint8_t ucVariant = m_ucAttackVariant;
    m_ucAttackVariant = static_cast<uint8_t>((m_ucAttackVariant + 1) % m_ucAttackVariants);
    return ucVariant;
}

void CAppCallBackObjectSkillCasting::ShowWeaponParts(bool bShow, bool bOnlyHidingWeapon)
{
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    if (pkPlayer && (!bOnlyHidingWeapon || pkPlayer->GetWeaponCode() == CALLBACK_HIDING_WEAPON))
        pkPlayer->HideWeaponParts(!bShow);
}

void CAppCallBackObjectSkillCasting::StopAgent()
{
    if (CAppMoveAgent* pkAgent = m_pkActor->GetMoveAgent())
        pkAgent->Stop();
}

void CAppCallBackObjectSkillCasting::EnterState(int32_t iArgument)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor)
        return;
    const float fNow = CAppObjectWorldServices::Get().GetGlobalTime();
    m_fStateTimer = 0.0f;
    m_bSequenceEnded = false;
    m_fStartTime = pkActor->GetTimedStateFlag() ? fNow : 0.0f;
    CAppActorAnimation* pkAnimation = pkActor->GetActorManager();
    auto Speed = [pkActor, pkAnimation, this](int32_t iKind)
    {
        m_fSpeedFactor = pkActor->GetSpeedFactor(iKind);
        if (pkAnimation)
            pkAnimation->SetSequenceFrequency(pkActor->GetCurrentSequence(), m_fSpeedFactor);
    };
    auto Length = [pkAnimation](int32_t iSequence)
    { return pkAnimation ? pkAnimation->GetSequenceLength(iSequence) : 0.0f; };
    const bool bPlayer = NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkActor);
    switch (pkActor->GetActionState())
    {
    case 0:
        pkActor->SetPose(0, 0);
        break;
    case 1:
        // A backward step has its own pose; a run plays at the movement speed factor, and so does every move pose.
        if (pkActor->GetHeadTurn().IsBackward())
            pkActor->SetPose(CALLBACK_BACKSTEP_POSE, 0);
        else if (iArgument == 1)
        {
            pkActor->SetPose(20, 0);
            m_fSpeedFactor = pkActor->GetSpeedFactor(1);
        }
        else
            pkActor->SetPose(10, 0);
        if (pkAnimation)
            pkAnimation->SetSequenceFrequency(pkActor->GetCurrentSequence(), m_fSpeedFactor);
        break;
    case 2:
    {
        StopAgent();
        pkActor->SetHitKeyFlag(false);
        if (iArgument == -1)
            pkActor->SetPose(130, 0);
        else if (bPlayer)
            pkActor->SetPose(110, NextAttackVariant());
        else
            pkActor->SetPose(110, static_cast<uint8_t>(iArgument));
        Speed(0);
        const int32_t iSequence = pkActor->GetCurrentSequence();
        m_fActionEnd = fNow + Length(iSequence);
        // An attack with dash keys carries the actor to the act's movement link record in that many steps.
        const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
        const CAppSequenceEvent* pkEvent = pkEvents ? pkEvents->FindSequence(iSequence) : nullptr;
        m_iDashSteps = pkEvent ? pkEvent->GetDashCount() : 0;
        m_uiActKey = pkActor->GetCombatResults().GetActSerial();
        break;
    }
    case 3:
        StopAgent();
        pkActor->SetHitKeyFlag(false);
        m_uiActKey = pkActor->GetCombatResults().GetActSerial();
        pkActor->PlaySequence(iArgument);
        Speed(0);
        break;
    case 4:
        pkActor->SetPose(30, 0);
        break;
    case 5:
        pkActor->PlaySequence(140 + iArgument);
        m_fState6Start = fNow;
        m_fStateTimer = 2.0f;
        ShowWeaponParts(false, true);
        break;
    case 6:
        pkActor->PlaySequence(150);
        m_fState6Start = fNow;
        m_fStateTimer = 2.0f;
        ShowWeaponParts(false, true);
        break;
    case 7:
        m_fState7Timer = 0.0f;
        pkActor->SetPose(100, 0);
        break;
    case 8:
    case 10:
    {
        pkActor->CAppActorBase::SetStunned(false);
        // The local player's reserved attack, skill or walk dies with it.
        if (pkActor->GetObjectID() == GetAvatarObjectID())
            CAppObjectReservationServices::Get().ReservationClear();
        m_fState8Start = fNow;
        // The fall plays from its start.
        if (pkAnimation)
            pkAnimation->SetSequenceStartOffset(CALLBACK_DEATH_SEQUENCE, 0.0f);
        const float fLength = Length(CALLBACK_DEATH_SEQUENCE);
        m_fDeathDuration = fLength > 0.0f ? fLength : 1.0f;
        m_bDeathCountdown = false;
        pkActor->SetPose(40, 0);
        if (bPlayer)
        {
            StopAgent();
            ShowWeaponParts(false, true);
        }
        break;
    }
    case 9:
        pkActor->SetPose(40, 0);
        // Already dead (created so, or the fall is over): the body lies at the fall's end.
        if (pkAnimation)
            pkAnimation->SetSequenceStartOffset(CALLBACK_DEATH_SEQUENCE, Length(CALLBACK_DEATH_SEQUENCE));
        break;
    case 11:
    {
        const int32_t iSequence = iArgument > 0xFFFF ? iArgument - 0x10000 : iArgument;
        pkActor->PlaySequence(iSequence);
        m_fActionEnd = fNow + Length(iSequence);
        m_iSocialCycle = pkAnimation ? pkAnimation->GetCycleType(iSequence) : -1;
        if (iSequence != CALLBACK_SOCIAL_FIRST && iSequence != CALLBACK_SOCIAL_SECOND &&
            iSequence != CALLBACK_SOCIAL_OTHER)
            ShowWeaponParts(false, false);
        break;
    }
    case 12:
        StopAgent();
        pkActor->PlaySequence(iArgument);
        break;
    case 13:
        pkActor->SetPose(160, 0);
        m_fStateTimer = 0.0f;
        ShowWeaponParts(false, true);
        break;
    case 14:
        pkActor->PlaySequence(iArgument);
        ShowWeaponParts(false, false);
        break;
    case 16:
        EnterFishing(iArgument);
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::LeaveState(int32_t /*iArgument*/)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor)
        return;
    switch (pkActor->GetActionState())
    {
    case 1:
        if (pkActor->GetObjectID() == GetAvatarObjectID())
            CAppObjectInputServices::Get().HideLandMark();
        break;
    case 2:
        MoveToActLink();
        break;
    case 3:
        SendSkillEnd();
        // The skill is over: its release effects go; what its own act still has waiting is shown and its targets
        // are forgotten. A new act that interrupts it keeps its results and targets for its own motion.
        pkActor->GetSkillController().StopRelease();
        if (pkActor->GetCombatResults().GetActSerial() == m_uiActKey)
        {
            pkActor->ClearCombatResults();
            pkActor->ClearActTargets();
        }
        ShowWeaponParts(true, true);
        MoveToActLink();
        break;
    case 5:
    case 6:
    case 9:
    case 13:
        ShowWeaponParts(true, true);
        break;
    case 11:
    case 14:
        ShowWeaponParts(true, false);
        break;
    case 12:
        ShowWeaponParts(true, true);
        pkActor->GetSkillController().CancelCasting();
        break;
    case 16:
        LeaveFishing();
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::UpdateRegionEffect()
{
    NiNode* pkNode = m_pkActor ? m_pkActor->GetNode() : nullptr;
    if (!pkNode)
        return;
    const NiVector3 kAt = pkNode->GetTranslate();
    if (m_kRegionAt.x != REGION_UNSET && NiVector3::Distance(kAt, m_kRegionAt) < REGION_STEP)
        return;
    m_kRegionAt = kAt;
    NiRefPtr<NiNode> spEffect = CAppObjectEffectServices::Get().GetRegionEffectAt(kAt);
    if (spEffect == m_spRegionEffect)
        return;
    DetachRegionEffect();
    m_spRegionEffect = spEffect;
    if (m_spRegionEffect)
        pkNode->AddChildNode(m_spRegionEffect);
    pkNode->Update(0.0f, true);
}

void CAppCallBackObjectSkillCasting::DetachRegionEffect()
{
    if (!m_spRegionEffect)
        return;
    if (NiNode* pkParent = m_spRegionEffect->GetParent())
        pkParent->RemoveChildNode(m_spRegionEffect);
    m_spRegionEffect = nullptr;
}

void CAppCallBackObjectSkillCasting::MoveToActLink()
{
    // An attack that dashed ends where the server put the actor, whether or not every dash key was passed.
    if (const CAppCallbackActor::KnockBackEntry* pkLink = m_pkActor->FindKnockBackB(m_uiActKey))
        m_pkActor->SetPosition(pkLink->m_kTarget);
}

void CAppCallBackObjectSkillCasting::EndSocialAction()
{
    if (m_pkActor->GetCurrentSequence() == CALLBACK_SOCIAL_FIRST)
    {
        // The first part of a two-part action leads into its second.
        m_pkActor->SetPose(CALLBACK_SOCIAL_SECOND, 0);
        m_iSocialCycle = 0;
    }
    else
        ChangeAction(0);
}

void CAppCallBackObjectSkillCasting::Update(float fTime, float fElapsed)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor)
        return;
    switch (pkActor->GetActionState())
    {
    case 1:
        if (CAppObjectEffectServices::Get().SceneHasRegionEffects() && pkActor->GetNode() &&
            !pkActor->GetNode()->GetAppCulled())
            UpdateRegionEffect();
        // The agent stopped or arrived: the walk is over.
        if (pkActor->GetMoveAgent() && pkActor->GetAgentState() != CALLBACK_AGENT_MOVING)
            ChangeAction(0);
        break;
    case 6:
        if (fTime - m_fState6Start > KNOCKED_DOWN_SECONDS)
        {
            m_bSequenceEnded = true;
            ChangeAction(13);
        }
        break;
    case 7:
        m_fState7Timer += fElapsed;
        if (m_fState7Timer > HIT_POSE_SECONDS)
            ChangeAction(0);
        break;
    case 8:
        // The death sequence plays its length, and then that length is counted down again before the actor lies
        // dead (state 9).
        if (!m_bDeathCountdown && fTime - m_fState8Start >= m_fDeathDuration)
            m_bDeathCountdown = true;
        else if (m_bDeathCountdown)
        {
            m_fDeathDuration -= fElapsed;
            if (m_fDeathDuration <= 0.0f)
            {
                if (CAppObjectTargetServices::Get().GetTargetId() == pkActor->GetObjectID())
                    CAppObjectTargetServices::Get().ReleaseTarget();
                m_bDeathCountdown = false;
                pkActor->ForceActionState(9, 0, 0);
                m_fDeathDuration = 0.0f;
            }
        }
        break;
    case 11:
        if (m_iSocialCycle == CALLBACK_CLAMPED_CYCLE && fTime > m_fActionEnd)
            EndSocialAction();
        break;
    case 13:
    {
        m_fStateTimer += fElapsed;
        CAppActorAnimation* pkAnimation = pkActor->GetActorManager();
        if (m_fStateTimer > (pkAnimation ? pkAnimation->GetSequenceLength(pkActor->GetCurrentSequence()) : 0.0f))
            ChangeAction(7);
        break;
    }
    case 16:
        UpdateFishing(fElapsed);
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::OnEndOfSequence(int32_t iSequence, float fTime)
{
    CAppCallbackActor* pkActor = m_pkActor;
    // An end reported at the state's very start belongs to the sequence the state replaced.
    if (!pkActor || fTime == m_fStartTime || iSequence != pkActor->GetCurrentSequence())
        return;
    m_bSequenceEnded = true;
    switch (pkActor->GetActionState())
    {
    case 0:
        // A player holding a fishing rod keeps its plain stance; others change between their idle variants.
        if (HoldsFishingItem())
            pkActor->SetPose(0, 0);
        else
            PlayIdle();
        break;
    case 2:
    case 3:
    case 4:
    case 13:
        ChangeAction(7);
        break;
    case 11:
        if (m_iSocialCycle == CALLBACK_CLAMPED_CYCLE)
            EndSocialAction();
        break;
    case 14:
        if (iSequence == CALLBACK_SPECIAL_FIRST)
            pkActor->PlaySequence(CALLBACK_SPECIAL_SECOND);
        else if (iSequence != CALLBACK_SPECIAL_SECOND)
            ChangeAction(0);
        break;
    case 16:
        EndFishingSequence();
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::SendSkillEnd()
{
    const uint32_t uiID = m_pkActor->GetObjectID();
    const bool bAvatar = uiID == GetAvatarObjectID();
    const bool bPet = !bAvatar && uiID == CAppObjectPetServices::Get().GetMyPetId();
    const CAppSkillRow* pkRow = m_pkActor->GetCurrentSkillRow();
    if ((!bAvatar && !bPet) || !pkRow)
        return;
    if (!EndsWithRequest(pkRow->m_aiActionCodes[0]) && !EndsWithRequest(pkRow->m_aiActionCodes[1]))
        return;
    CAppObjectReservationServices::Get().SendSkillEnd(bPet, m_pkActor->GetCurrentSkillCode());
    if (bPet)
        CAppObjectPetServices::Get().EndPetPointerMode();
}

bool CAppCallBackObjectSkillCasting::HoldsFishingItem() const
{
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    CAppWeaponItemData kWeapon;
    return pkPlayer && GetWeaponItemServices().GetEquippedWeapon(*pkPlayer, kWeapon) &&
           kWeapon.m_iItemKind == item_tbl_fishing;
}
