#include "CAppActorFactory.h"

#include <numbers>

#include "CAppActorManager.h"
#include "CAppUserActor.h"

namespace
{
CAppActorFactory s_kDefaultFactory;
CAppActorFactory* s_pkFactory = nullptr;
} // namespace

CAppActorBase* CAppActorFactory::Create(const CreateInfo& kInfo, bool bFlag)
{
    CAppActorFactory* pkFactory = s_pkFactory ? s_pkFactory : &s_kDefaultFactory;
    CAppActorBase* pkActor = pkFactory->MakeActor(kInfo, bFlag);
    if (pkActor)
        CAppActorManager::GetInstance()->AddActor(pkActor);
    return pkActor;
}

void CAppActorFactory::SetFactory(CAppActorFactory* pkFactory)
{
    s_pkFactory = pkFactory;
}

CAppActorBase* CAppActorFactory::MakeActor(const CreateInfo& kInfo, bool)
{
    if (kInfo.m_iTableType != 0)
        return nullptr;
    CAppUserActor* pkActor = new CAppUserActor(kInfo.m_uiObjectID, kInfo.m_iTableType);
    pkActor->SetTableRecord(static_cast<std::uint16_t>(kInfo.m_uiTableRecord));
    pkActor->SetPosition(kInfo.m_kPosition);
    pkActor->SetHeading(kInfo.m_fHeading * std::numbers::pi_v<float> / 180.0f);
    pkActor->SetBody(kInfo.m_uiSex, 0, 0);
    return pkActor;
}
