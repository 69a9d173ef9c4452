#include "CAppCallBackObjectSkillCasting.h"

#include "CAppActorModelInstance.h"
#include "CAppCallbackActor.h"
#include "CAppUserActor.h"

void CAppCallBackObjectSkillCasting::Reset()
{
    m_ucForce = 0;
    m_fSpeedFactor = 1.0f;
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
    auto Speed = [pkActor, this](int32_t iKind)
    {
        m_fSpeedFactor = pkActor->GetSpeedFactor(iKind);
        if (CAppActorAnimation* pkAnimation = pkActor->GetActorManager())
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
        if (iArgument == -1)
            pkActor->SetPose(130, 0);
        else if (NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkActor))
            pkActor->SetPose(110, NextAttackVariant());
        else
            pkActor->SetPose(110, static_cast<uint8_t>(iArgument));
        Speed(0);
        break;
    case 3:
        pkActor->PlaySequence(iArgument);
        Speed(0);
        break;
    case 4:
        pkActor->SetPose(30, 0);
        break;
    case 5:
        pkActor->PlaySequence(140 + iArgument);
        break;
    case 6:
        pkActor->PlaySequence(150);
        break;
    case 7:
        pkActor->SetPose(100, 0);
        break;
    case 8:
    case 10:
        pkActor->CAppActorBase::SetStunned(false);
        pkActor->SetPose(40, 0);
        break;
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
        break;
    case 16:
        pkActor->PlaySequence(40000);
        break;
    default:
        break;
    }
}
