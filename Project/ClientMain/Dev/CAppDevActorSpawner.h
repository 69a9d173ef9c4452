// CAppDevActorSpawner: makes actors for the developer state from the demo model. Kind 1 is the land avatar: the
// one the main-actor HUD owns, made when none exists and placed at the point (the developer's id when the server
// gave none). Other kinds make nothing yet. The demo model (a marker box standing on the ground) also dresses an
// avatar that has no model yet, so that it walks and shows where it is.
//
// An AppSingletonBase singleton created on first use; main thread only. Refusals are null returns.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppActorBase;
class CAppObjectBase;

class CAppDevActorSpawner : public AppSingletonBase<CAppDevActorSpawner>
{
public:
    static constexpr int32_t KIND_AVATAR = 1;
    // The object id of an avatar made without a server.
    static constexpr uint32_t DEVELOPER_AVATAR_ID = 1;

    static CAppDevActorSpawner* GetInstance();
    ~CAppDevActorSpawner() override;

    void SetKind(int32_t iKind) { m_iKind = iKind; }
    int32_t GetKind() const { return m_iKind; }
    // The actor of the current kind standing at the point, or null.
    CAppObjectBase* SpawnAt(float fX, float fY, float fZ);
    // Gives an actor without a model the demo model; false when it already has one (or is null).
    static bool GiveDemoModel(CAppActorBase* pkActor);
    static constexpr float DEMO_MODEL_HALF_SIZE = 60.0f;

private:
    CAppDevActorSpawner() = default;

    int32_t m_iKind = KIND_AVATAR;
};
