#include "CAppMainActorHud.h"

#include <new>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppObjectRegistry.h"

std::string CAppMainActorHud::ms_kMapName;
NiVector3 CAppMainActorHud::ms_kSavedPosition(0.0f, 0.0f, 0.0f);
float CAppMainActorHud::ms_fSavedHeading = 0.0f;
NiVector3 CAppMainActorHud::ms_kTargetOffset(0.0f, 0.0f, 0.0f);
std::uint32_t CAppMainActorHud::ms_uiAvatarID = 0;

namespace
{
// The land avatar this class built (and therefore deletes), or null.
CAppAvatarActor* s_pkOwnedAvatar = nullptr;
} // namespace

void CAppMainActorHud::SetMapName(const char* pcName)
{
    ms_kMapName = pcName ? pcName : "";
}

const char* CAppMainActorHud::GetMapName()
{
    return ms_kMapName.c_str();
}

CAppAvatarActor* CAppMainActorHud::CreateLandAvatar()
{
    if (CAppAvatarActor* pkExisting = GetAvatarActor())
        return pkExisting;
    CAppAvatarActor* pkAvatar = new (std::nothrow) CAppAvatarActor(ms_uiAvatarID);
    if (!pkAvatar)
        return nullptr;
    s_pkOwnedAvatar = pkAvatar;
    pkAvatar->SetupAt(ms_kSavedPosition);
    pkAvatar->SetHeading(ms_fSavedHeading);
    CAppObjectRegistry::GetInstance()->Register(ms_uiAvatarID, pkAvatar);
    SetAvatarObjectID(ms_uiAvatarID);
    SetAvatar(pkAvatar);
    return pkAvatar;
}

void CAppMainActorHud::PlaceAvatar()
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
    {
        pkAvatar->SetPosition(ms_kSavedPosition);
        pkAvatar->SetHeading(ms_fSavedHeading);
    }
}

void CAppMainActorHud::ReleaseAvatar()
{
    if (!s_pkOwnedAvatar)
        return;
    CAppAvatarActor* pkAvatar = s_pkOwnedAvatar;
    s_pkOwnedAvatar = nullptr;
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        if (pkRegistry->GetObject(pkAvatar->GetObjectID()) == pkAvatar)
            pkRegistry->Unregister(pkAvatar->GetObjectID());
    if (GetAvatar() == pkAvatar)
    {
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    }
    pkAvatar->ReleaseVisuals();
    delete pkAvatar;
}

void CAppMainActorHud::ReleaseAvatarAgent()
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ReleaseMoveAgent();
}

void CAppMainActorHud::Reset()
{
    ReleaseAvatar();
    ms_kMapName.clear();
    ms_kSavedPosition = NiVector3(0.0f, 0.0f, 0.0f);
    ms_fSavedHeading = 0.0f;
    ms_kTargetOffset = NiVector3(0.0f, 0.0f, 0.0f);
    ms_uiAvatarID = 0;
}
