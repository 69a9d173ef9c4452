// CAppSceneCuller: the world scene's culler. On top of the engine's six-plane test it keeps a culling sphere
// around the player (each render group sets its own radius), chooses the near or far child of switch nodes by
// their distance from the player (trees), hands blob-shadow discs to the shadow manager during the actor pass,
// and asks optional planar occluders whether an object is hidden.
//
// Visible geometry goes into the scene's three lists: list 0 opaque, list 1 blended (alpha blending or alpha
// testing), list 2 blended beyond the tree switch distance. Geometry marked "TCameraBlocked" is never listed.
// Owned by its scene (which owns the lists); owns its occluders. Main thread only.
#pragma once

#include "NiFrustumCuller.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

class CAppSceneBase;
class NiNode;
class NiOccluder;
class NiVisibleArray;

class CAppSceneCuller : public NiFrustumCuller
{
public:
    // pkLists: the scene's three visible lists; pkScene: the scene whose tree switch distance applies (null: the
    // scene manager's current scene).
    CAppSceneCuller(NiVisibleArray* pkLists, CAppSceneBase* pkScene = nullptr);
    ~CAppSceneCuller() override;

    // Plane test, occluders, sort-adjust targets, culling sphere and switch-node distance, then the visit.
    void ProcessObject(NiAVObject* pkObject) override;
    // Lists visible geometry: blob-shadow discs to the shadow manager in the actor pass, the rest opaque or
    // blended by its alpha property.
    void AppendVisible(NiGeometry& kVisible) override;

    // The occluder test and the sort-adjust target of ProcessObject, then the visit: no sphere, no switch.
    void ProcessObjectNoSphere(NiAVObject* pkObject);
    // Culls every child of the node that is not app-culled (the node itself untested) into the lists.
    void ProcessChildren(NiCamera* pkCamera, NiNode* pkNode, NiVisibleArray* pkLists);

    void SetCullingCentre(const NiVector3& kCentre);
    void SetCullingDistance(float fDistance);
    const NiVector3& GetCullingCentre() const { return m_kCentre; }
    float GetCullingDistance() const { return m_fRadius; }
    bool IsSphereTestOn() const { return m_bSphereTest; }

    void SetActorPass(bool bOn) { m_bActorPass = bOn; }
    bool IsActorPass() const { return m_bActorPass; }
    void SetSwitchNodeLOD(bool bOn) { m_bSwitchLOD = bOn; }
    bool IsSwitchNodeLOD() const { return m_bSwitchLOD; }
    void SetOccludersActive(bool bOn) { m_bOccludersActive = bOn; }
    bool AreOccludersActive() const { return m_bOccludersActive; }

    // Once per frame after the sky: reports the occluded count to the developer panel and, when its occlusion
    // switch is on, updates every occluder for the camera.
    void UpdateOccluders(NiCamera* pkCamera);
    void ClearOccluders();
    // Every geometry below the object becomes a planar occluder.
    void BuildOccluders(NiAVObject* pkObject);
    std::uint32_t GetOccluderCount() const { return static_cast<std::uint32_t>(m_kOccluders.size()); }
    std::uint32_t GetOccludedCount() const { return m_uiOccluded; }
    // The occlusion file hook: reads nothing, answers false.
    bool LoadOccluderFile(const char* pcPath, CAppSceneBase* pkScene);

private:
    bool IsOccluded(NiAVObject* pkObject);
    // The visit with the sort-adjust target switch.
    void Visit(NiAVObject* pkObject);
    float GetSwitchDistance() const;
    void UpdateSphereTest();

    std::vector<NiRefPtr<NiOccluder>> m_kOccluders;
    NiVector3 m_kCentre{0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    NiVisibleArray* m_pkLists;
    NiVisibleArray* m_pkBlended;
    CAppSceneBase* m_pkScene;
    // Extra-data names of geometry the culler never lists ("TCameraBlocked") and of blob-shadow discs.
    NiInternedString m_kBlockedName;
    NiInternedString m_kShadowName;
    bool m_bSphereTest = false;
    bool m_bActorPass = false;
    bool m_bOccludersActive = false;
    bool m_bSwitchLOD = false;
    // Objects an occluder hid since the last UpdateOccluders.
    std::uint32_t m_uiOccluded = 0;
    float m_fRadiusSquared = 0.0f;
};
