// CAppSceneHooksStub: every CAppSceneHooks operation answered neutrally, for the doubles of tests, fuzz targets and
// tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppSceneHooks.h"

// Gives the scene hooks harmless answers: actions do nothing, queries report nothing found or
// zero, and the grass option is on. A double can therefore override just the calls that its test
// looks at.
class CAppSceneHooksStub : public CAppSceneHooks
{
public:
    // False means that no position was given; kPosition keeps the caller's value, so a caller must
    // check the result before reading it.
    bool GetPlayerPosition(NiVector3& kPosition) const override { return false; }
    void AttachActorGroups(NiAVObject* pkActorGroup) override {}
    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override {}
    void AttachGroundObjects(NiAVObject* pkEffectGroup) override {}
    void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) override {}
    void LoadCollisionMesh(const char* pcPath) override {}
    // A count of zero goes with the empty GetCollisionEdge below, which leaves its four outputs
    // unwritten: a loop up to this count never asks for an edge.
    uint32_t GetCollisionEdgeCount() const override { return 0; }
    void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override {}
    bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                        NiVector3& kPoint) const override
    {
        return false;
    }
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override {}
    float GetLandHeight(float fX, float fY) const override { return 0.0f; }
    void RemoveAllEffects() override {}
    void ResetFishing() override {}
    void DetachRegionEffects() override {}
    void ReleaseLandmarkEffects() override {}
    void ClearWorldObjects() override {}
    void RenderShipControl(NiCamera* pkCamera) override {}
    bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const override
    {
        // The three colour outputs stay as the caller set them.
        return false;
    }
    bool IsGrassOptionOn() const override { return true; }
    void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) override {}
    void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) override {}
    bool IsSeaWorld() const override { return false; }
};
