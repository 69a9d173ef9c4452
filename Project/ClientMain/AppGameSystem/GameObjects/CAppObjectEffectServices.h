// CAppObjectEffectServices: what the actors, their callbacks and buffs, the attack events and the shots ask of the
// effect manager, the camera and the scene: effects at a point, on a node and under the actor effect root, projectiles
// and weapon trails, the cached effect models, a camera shake, and the current scene's region effects. Every operation
// is pure: the client answers them with its effect link (CAppClientObjectEffectLinks), installed at start-up with the
// other object links; its start-up check names the topic when it is missing. While nothing is installed (the libraries'
// own tests, a tool) CAppObjectEffectServicesAbsent answers: no effects. Main thread.
#pragma once

#include "NiRefPtr.h"
#include <cstdint>

class CAppAttackEventQueue;
class CAppAttackProjectile;
struct CAppCharacterResRecord;
class CAppCameraShakeInfo;
class CAppEffectBase;
class CAppFirePoints;
class NiAVObject;
class NiNode;
class NiVector3;

class CAppObjectEffectServices
{
public:
    virtual ~CAppObjectEffectServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectEffectServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectEffectServices* pkServices);
    static bool IsInstalled();

    // An effect file at a point; the flag is its loop flag.
    virtual void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag) = 0;
    // An effect of the effect folder on the node, for its owner (the effect manager's node effects); a null node
    // shows nothing.
    virtual void AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) = 0;
    // The effect manager's cached model of an effect file (loaded from the effect folder the first time and
    // kept); callers clone it. Null when there is none.
    virtual NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) = 0;
    // Actor effects (the effect manager's caller-owned effects under the actor effect root): created on a node
    // (null when the manager gives none), updated (true once finished), hidden, and handed back.
    virtual CAppEffectBase* CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID, int32_t iFlag,
                                              float fScale) = 0;
    virtual bool UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta) = 0;
    virtual void SetActorEffectHidden(CAppEffectBase* pkEffect, bool bHidden) = 0;
    virtual const char* GetActorEffectName(CAppEffectBase* pkEffect) = 0;
    virtual void ReleaseActorEffect(CAppEffectBase* pkEffect) = 0;
    // An effect file following a node of an object, owned by the object id (a one-shot effect of the manager).
    virtual void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID) = 0;
    // A projectile effect for a target of an attack event (the effect manager's; null when it makes none).
    virtual CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                         uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                         uint8_t ucEffectFlag) = 0;
    // A weapon trail of the fire points (two-point, or four-point with two ribbons) handed to the effect manager:
    // the first ribbon's three names, and the second ribbon's when asked; true when one was made.
    virtual bool StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints, const char* const* ppcNames,
                                  bool bSecondRibbon, uint32_t uiOwnerID, float fDuration) = 0;
    // A camera shake of the kind given to the current target camera.
    virtual void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) = 0;
    // Whether the current scene shows region effects on moving actors, and its region effect at a position (a
    // node of the caller's, null for none).
    virtual bool SceneHasRegionEffects() = 0;
    virtual NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kPosition) = 0;
    // The effect manager loads and caches the effect files a monster's resource record names, ahead of the fight
    // (the map's monsters as their resources load).
    virtual void PreloadRecordEffects(const CAppCharacterResRecord* pkRecord) = 0;
};

// The stand-in while nothing is installed: nothing shown, no models, no projectiles or trails, no shake, no region
// effects, nothing preloaded. Tests derive their effect answers from it.
class CAppObjectEffectServicesAbsent : public CAppObjectEffectServices
{
public:
    void CreateEffectAt(const char*, float, float, float, int32_t) override {}
    void AttachNodeEffect(const char*, NiNode*, uint32_t) override {}
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override;
    CAppEffectBase* CreateActorEffect(const char*, NiAVObject*, uint32_t, int32_t, float) override { return nullptr; }
    bool UpdateActorEffect(CAppEffectBase*, float, float) override { return false; }
    void SetActorEffectHidden(CAppEffectBase*, bool) override {}
    const char* GetActorEffectName(CAppEffectBase*) override { return nullptr; }
    void ReleaseActorEffect(CAppEffectBase*) override {}
    void CreateEffectOnNode(const char*, NiAVObject*, uint32_t) override {}
    CAppAttackProjectile* CreateProjectileEffect(const char*, CAppAttackEventQueue*, uint32_t, int32_t, int32_t,
                                                 uint8_t) override
    {
        return nullptr;
    }
    bool StartWeaponTrail(const CAppFirePoints*, bool, const char* const*, bool, uint32_t, float) override
    {
        return false;
    }
    void StartCameraShake(const CAppCameraShakeInfo&, int32_t) override {}
    bool SceneHasRegionEffects() override { return false; }
    NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kPosition) override;
    void PreloadRecordEffects(const CAppCharacterResRecord*) override {}
};
