// CAppClientObjectEffectLinks: the client's answers to what the actors, their callbacks, the attack events and the
// shots ask of the effect manager and the scene (CAppObjectEffectServices): effects at a point, on a node and under
// the actor effect root, projectiles and weapon trails, the cached effect models, the camera shake, and the current
// scene's region effects. Installed with the other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectEffectServices.h"

class CAppClientObjectEffectLinks : public CAppObjectEffectServices
{
public:
    // The effect manager's preload of a monster record's effect files.
    void PreloadRecordEffects(const CAppCharacterResRecord* pkRecord) override;
    // An object asks for an effect by file name at a point; the flag is its loop flag.
    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag) override;
    // The effect manager's node effect.
    void AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    // The effect manager's cached model of the file.
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override;
    CAppEffectBase* CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID, int32_t iFlag,
                                      float fScale) override;
    bool UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta) override;
    void SetActorEffectHidden(CAppEffectBase* pkEffect, bool bHidden) override;
    const char* GetActorEffectName(CAppEffectBase* pkEffect) override;
    void ReleaseActorEffect(CAppEffectBase* pkEffect) override;
    void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID) override;
    // After-image tracers on the shared 300-pair index list (a dual one for four fire points).
    bool StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints, const char* const* ppcNames,
                          bool bSecondRibbon, uint32_t uiOwnerID, float fDuration) override;
    // The current scene's region effects; every callback actor lets its own go when the scene does.
    bool SceneHasRegionEffects() override;
    NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kPosition) override;
    // The effect manager's projectile (null without the manager or the model).
    CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                 uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                 uint8_t ucEffectFlag) override;
    // A shake of the kind on the current target camera.
    void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) override;
};
