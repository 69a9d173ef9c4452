#include "CAppDevActorSpawner.h"

#include <cmath>
#include <new>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppMainActorHud.h"

CAppDevActorSpawner* CAppDevActorSpawner::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppDevActorSpawner;
    return ms_pkInstance;
}

CAppDevActorSpawner::~CAppDevActorSpawner() = default;

CAppObjectBase* CAppDevActorSpawner::SpawnAt(float fX, float fY, float fZ)
{
    if (m_iKind != KIND_AVATAR || !std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fZ))
        return nullptr;
    if (CAppMainActorHud::GetAvatarID() == 0 || CAppMainActorHud::GetAvatarID() == 0xFFFFFFFFu)
        CAppMainActorHud::SetAvatarID(DEVELOPER_AVATAR_ID);
    CAppMainActorHud::SetSavedPosition(NiVector3(fX, fY, fZ));
    if (GetAvatarActor())
    {
        CAppMainActorHud::PlaceAvatar();
        return GetAvatarActor();
    }
    return CAppMainActorHud::CreateLandAvatar();
}
