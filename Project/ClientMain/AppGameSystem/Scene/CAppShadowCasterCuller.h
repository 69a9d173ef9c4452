// CAppShadowCasterCuller: collects the shadow casters of the actor group: geometry inside the main camera's view
// (tested first) whose bound also lies inside the light camera's frustum. Objects marked "NoShadow" (extra data
// or user property) are skipped with their subtree; blob discs ("CircleShadow") and particles never cast.
// Every caster, opaque or blended, goes to the one caster list. Owned by the shadow-map technique; main thread.
#pragma once

#include "CAppSceneCuller.h"
#include "NiFrustumCuller.h"
#include "NiInternedString.h"

class NiCamera;
class NiNode;
class NiVisibleArray;

class CAppShadowCasterCuller : public CAppSceneCuller
{
public:
    explicit CAppShadowCasterCuller(NiVisibleArray* pkCasters);
    ~CAppShadowCasterCuller() override;

    void ProcessObject(NiAVObject* pkObject) override;
    void AppendVirtual(NiGeometry& kGeometry);
    void AppendVisible(NiGeometry& kGeometry) override { AppendVirtual(kGeometry); }
    // Culls the children of the group with the main camera into the caster list, each also tested against the
    // shadow manager's light camera.
    void ProcessCasters(NiCamera* pkCamera, NiNode* pkGroup, NiVisibleArray* pkCasters);

private:
    NiCamera* m_pkLightCamera = nullptr;
    NiFrustumCuller m_kLightCuller;
    NiVisibleArray* m_pkCasters;
    NiInternedString m_kNoShadowName;
    NiInternedString m_kDiscName;
};
