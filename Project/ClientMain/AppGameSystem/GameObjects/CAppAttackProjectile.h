// CAppAttackProjectile: what an attack event asks of the projectile effect it launches (the effect manager's
// projectile effect, made through CAppObjectEffectServices::CreateProjectileEffect): the names it shows on arrival, its
// flight toward a position or an actor (with a tail of the named texture, or none for null), and the results it
// applies when it arrives (it owns them from then on).
// The effect belongs to the effect manager. Main thread.
#pragma once

#include <cstdint>

class CAppAttackResult;
class NiAVObject;

class CAppAttackProjectile
{
public:
    virtual ~CAppAttackProjectile() = default;
    virtual void SetResultNames(const char* pcTargetEffect, const char* pcTargetSound, const char* pcDefaultEffect,
                                const char* pcDefaultSound, const char* pcTargetNode) = 0;
    virtual void SetTargetPosition(NiAVObject* pkStart, float fX, float fY, float fZ, float fSpeed,
                                   const char* pcTracer, int32_t iType, bool bFromCallbackActor) = 0;
    virtual void SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float fSpeed,
                                const char* pcTracer, int32_t iType) = 0;
    // Takes ownership of the result.
    virtual void AddAttackResult(CAppAttackResult* pkResult) = 0;
};
