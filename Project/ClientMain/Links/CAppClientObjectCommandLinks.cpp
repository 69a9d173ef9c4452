#include "CAppClientObjectCommandLinks.h"

#include "CAppUnansweredServices.h"

bool CAppClientObjectCommandLinks::IsAvatarBusy(const CAppActorBase&)
{
    ReportNotBuilt(CAppUnanswered::eAvatarBusyTest);
    return false;
}

void CAppClientObjectCommandLinks::UpdateShipFollow()
{
    ReportNotBuilt(CAppUnanswered::eShipFollowControl);
}

void CAppClientObjectCommandLinks::PushBackAfterDamage(CAppObjectBase&, std::int32_t, std::int32_t, const NiVector3&,
                                                       const NiVector3&)
{
    ReportNotBuilt(CAppUnanswered::ePushBackAfterDamage);
}

void CAppClientObjectCommandLinks::SetDuelStance(CAppActorBase&, bool)
{
    ReportNotBuilt(CAppUnanswered::eDuelStanceAndPoses);
}

void CAppClientObjectCommandLinks::PlayDuelEndPose(CAppActorBase&, bool)
{
    ReportNotBuilt(CAppUnanswered::eDuelStanceAndPoses);
}
