#include "CAppCallBackObjectSkillCasting.h"

#include <cstring>
#include <string>

#include "CAppActorModelInstance.h"
#include "CAppCallbackActor.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppSequenceEvent.h"
#include "CAppUserActor.h"
#include "NiNode.h"
#include "win32crt.h"

namespace
{
constexpr int32_t CALLBACK_DEATH_SEQUENCE = 40;
constexpr int32_t CALLBACK_MAX_IDLE_VARIANTS = 254;

// The node an event plays at on an actor: its dummy of the index, for sounds the dummy 0 first.
NiNode* TextKeyEventNode(const CAppActorBase& kActor, const CAppTextKeyEvent& kEvent)
{
    NiNode* pkNode = nullptr;
    if (kEvent.GetType() == CAppTextKeyEvent::TYPE_SOUND)
        pkNode = kActor.GetAttachNode(0);
    return pkNode ? pkNode : kActor.GetAttachNode(kEvent.GetDummy());
}
} // namespace

void CAppCallBackObjectSkillCasting::Reset()
{
    m_ucForce = 0;
    m_fSpeedFactor = 1.0f;
    m_fStateTimer = 0.0f;
    m_bSequenceEnded = false;
    m_bDeathCountdown = false;
    m_iDashSteps = 0;
}

void CAppCallBackObjectSkillCasting::Attach()
{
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

void CAppCallBackObjectSkillCasting::EnterState(int32_t iArgument)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor)
        return;
    const float fNow = GetObjectServices().GetGlobalTime();
    m_fStateTimer = 0.0f;
    m_bSequenceEnded = false;
    m_fStartTime = fNow;
    CAppActorAnimation* pkAnimation = pkActor->GetActorManager();
    auto Speed = [pkActor, pkAnimation, this](int32_t iKind)
    {
        m_fSpeedFactor = pkActor->GetSpeedFactor(iKind);
        if (pkAnimation)
            pkAnimation->SetSequenceFrequency(pkActor->GetCurrentSequence(), m_fSpeedFactor);
    };
    switch (pkActor->GetActionState())
    {
    case 0:
        pkActor->SetPose(0, 0);
        break;
    case 1:
        pkActor->SetPose(iArgument == 1 ? 20 : 10, 0);
        Speed(1);
        break;
    case 2:
    {
        if (iArgument == -1)
            pkActor->SetPose(130, 0);
        else if (NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkActor))
            pkActor->SetPose(110, NextAttackVariant());
        else
            pkActor->SetPose(110, static_cast<uint8_t>(iArgument));
        Speed(0);
        const int32_t iSequence = pkActor->GetCurrentSequence();
        m_fActionEnd = fNow + (pkAnimation ? pkAnimation->GetSequenceLength(iSequence) : 0.0f);
        // An attack with dash keys carries the actor to the act's position in that many steps.
        const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
        const CAppSequenceEvent* pkEvent = pkEvents ? pkEvents->FindSequence(iSequence) : nullptr;
        m_iDashSteps = pkEvent ? pkEvent->GetDashCount() : 0;
        m_kDashGoal = pkActor->GetActPosition();
        break;
    }
    case 3:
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
        break;
    case 6:
        pkActor->PlaySequence(150);
        m_fState6Start = fNow;
        m_fStateTimer = 2.0f;
        break;
    case 7:
        m_fState7Timer = 0.0f;
        pkActor->SetPose(100, 0);
        break;
    case 8:
    case 10:
    {
        pkActor->CAppActorBase::SetStunned(false);
        m_fState8Start = fNow;
        const float fLength = pkAnimation ? pkAnimation->GetSequenceLength(CALLBACK_DEATH_SEQUENCE) : 0.0f;
        m_fDeathDuration = fLength > 0.0f ? fLength : 1.0f;
        m_bDeathCountdown = false;
        pkActor->SetPose(40, 0);
        break;
    }
    case 9:
        pkActor->SetPose(40, 0);
        break;
    case 11:
        pkActor->PlaySequence(iArgument > 0xFFFF ? iArgument - 0x10000 : iArgument);
        break;
    case 12:
    case 14:
        pkActor->PlaySequence(iArgument);
        break;
    case 13:
        pkActor->SetPose(160, 0);
        m_fStateTimer = 0.0f;
        break;
    case 16:
        pkActor->PlaySequence(40000);
        break;
    default:
        break;
    }
}

void CAppCallBackObjectSkillCasting::Update(float fTime, float fElapsed)
{
    CAppCallbackActor* pkActor = m_pkActor;
    if (!pkActor)
        return;
    switch (pkActor->GetActionState())
    {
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
                CAppObjectServices& kServices = GetObjectServices();
                if (kServices.GetTargetId() == pkActor->GetObjectID())
                    kServices.ReleaseTarget();
                m_bDeathCountdown = false;
                pkActor->ForceActionState(9, 0, 0);
                m_fDeathDuration = 0.0f;
            }
        }
        break;
    case 13:
    {
        m_fStateTimer += fElapsed;
        CAppActorAnimation* pkAnimation = pkActor->GetActorManager();
        if (m_fStateTimer > (pkAnimation ? pkAnimation->GetSequenceLength(pkActor->GetCurrentSequence()) : 0.0f))
            ChangeAction(7);
        break;
    }
    default:
        break;
    }
}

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
    if (!pcKey || !pkEvents || !pkEvents->FindSequence(iSequence))
        return;
    PlayTextKeyEvents(iSequence, pcKey);
    HandleStateTextKey(iSequence, pcKey);
}

void CAppCallBackObjectSkillCasting::PlayTextKeyEvents(int32_t iSequence, const char* pcKey)
{
    CAppActorAnimation* pkAnimation = m_pkActor ? m_pkActor->GetActorManager() : nullptr;
    const CAppSequenceEventTable* pkEvents = pkAnimation ? pkAnimation->GetSequenceEvents() : nullptr;
    const CAppTextKeyEventList* pkList = pkEvents && pcKey ? pkEvents->FindTextKey(iSequence, pcKey) : nullptr;
    if (!pkList)
        return;
    CAppObjectServices& kServices = GetObjectServices();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    std::vector<NiNode*> kNodes;
    for (int32_t i = 0; i < pkList->GetEventCount(); i++)
    {
        const CAppTextKeyEvent* pkEvent = pkList->GetEvent(i);
        if (!pkEvent || pkEvent->GetType() == CAppTextKeyEvent::TYPE_ACTION)
            continue;
        // Each event plays at the nodes it gathers itself.
        kNodes.clear();
        if (pkEvent->GetTarget() == CAppTextKeyEvent::TARGET_SELF)
            kNodes.push_back(TextKeyEventNode(*m_pkActor, *pkEvent));
        else if (pkEvent->GetTarget() == CAppTextKeyEvent::TARGET_OTHER)
            for (uint32_t uiTarget : m_pkActor->GetActTargets())
            {
                auto* pkTarget = NiCastTo<CAppActorBase>(pkRegistry ? pkRegistry->GetObject(uiTarget) : nullptr);
                NiNode* pkNode = pkTarget ? TextKeyEventNode(*pkTarget, *pkEvent) : nullptr;
                kNodes.push_back(pkNode ? pkNode : m_pkActor->GetAttachNode(pkEvent->GetDummy()));
            }
        const char* pcId = pkEvent->GetId();
        for (NiNode* pkNode : kNodes)
        {
            if (!pkNode || !pcId || !pcId[0])
                continue;
            const NiVector3 kAt = pkNode->GetWorldTranslate();
            if (pkEvent->GetType() == CAppTextKeyEvent::TYPE_SOUND)
                kServices.PlaySoundAt(pcId, kAt);
            else
                kServices.CreateEffectAt(pcId, kAt.x, kAt.y, kAt.z, 0);
        }
    }
}

void CAppCallBackObjectSkillCasting::HandleStateTextKey(int32_t /*iSequence*/, const char* pcKey)
{
    if (!m_pkActor || !pcKey)
        return;
    const int32_t iState = m_pkActor->GetActionState();
    if (iState != 2 && iState != 3)
        return;
    // A dash key ("dash" and a two-character number) covers the rest of the way divided by the steps left; the
    // last one reaches the goal.
    const std::size_t uiLength = std::strlen(pcKey);
    if (uiLength != 6 || std::strncmp(pcKey, "dash", 4) != 0 || m_iDashSteps <= 0 || !m_pkActor->GetNode())
        return;
    const NiVector3 kFrom = m_pkActor->GetNode()->GetTranslate();
    const NiVector3 kTo =
        m_iDashSteps == 1 ? m_kDashGoal : kFrom + (m_kDashGoal - kFrom) * (1.0f / float(m_iDashSteps));
    --m_iDashSteps;
    m_pkActor->SetPosition(kTo);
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
        PlayIdle();
        break;
    case 2:
    case 3:
    case 4:
    case 13:
        ChangeAction(7);
        break;
    case 14:
        if (iSequence == 10220)
            pkActor->PlaySequence(10230);
        else if (iSequence != 10230)
            ChangeAction(0);
        break;
    default:
        break;
    }
}
