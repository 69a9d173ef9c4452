/*
 * Puts the land avatar at a point and gives it a box to show if it has no model. The avatar
 * belongs to the main-actor HUD, so SpawnAt works through the HUD's shared id and saved position.
 */
#include "CAppDevActorSpawner.h"

#include <cmath>
#include <new>

#include "AppGameAccessors.h"
#include "AppMathUtil.h"
#include "CAppAvatarActor.h"
#include "CAppCallbackActor.h"
#include "CAppMainActorHud.h"
#include "NiNode.h"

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
    // Both 0 and 0xFFFFFFFF count as no id; an id already given is kept.
    if (CAppMainActorHud::GetAvatarID() == 0 || CAppMainActorHud::GetAvatarID() == 0xFFFFFFFFu)
        CAppMainActorHud::SetAvatarID(DEVELOPER_AVATAR_ID);
    // Saved first, because neither call below is given the point.
    CAppMainActorHud::SetSavedPosition(NiVector3(fX, fY, fZ));
    if (GetAvatarActor())
        CAppMainActorHud::PlaceAvatar();
    else
        CAppMainActorHud::CreateLandAvatar();
    GiveDemoModel(GetAvatarActor());
    return GetAvatarActor();
}

bool CAppDevActorSpawner::GiveDemoModel(CAppActorBase* pkActor)
{
    CAppCallbackActor* pkCallback = NiCastTo<CAppCallbackActor>(pkActor);
    if (!pkCallback || !pkCallback->GetNode() || pkCallback->HasModel())
        return false;
    // The box stands on the actor's feet.
    NiNode* pkRoot = new NiNode(1);
    NiNode* pkBody = new NiNode(1);
    // Raised by half its height, 60, the box reaches from 0 to 120 above the feet.
    pkBody->SetTranslate(NiVector3(0.0f, 0.0f, DEMO_MODEL_HALF_SIZE));
    AttachTestBox(pkBody, DEMO_MODEL_HALF_SIZE);
    pkRoot->AddChildNode(pkBody);
    pkCallback->CreateModel(pkRoot, "", 0, 0, 0, 0);
    return pkCallback->HasModel();
}
