// CAppSceneDungeon: the scene of a dungeon (map types 2 and 7): no sky; rooms, water, landmarks, trees, grass
// (whatever the grass option), water surfaces, actors, objects and input markers; its root group is the room
// group. Instead of the day-night light it loads the map's omni-light file ("<folder><map>_omnilight.nif"): each
// child of its root node is a light group whose point lights get a radius (360 for lights named "black", else
// the settings' "POINT_LIGHT_RADIUS"), and a box around them ("MaxPoint"/"MinPoint" extra data). Actors and
// objects are lit by the nearest point light in range. Owned by the scene manager; main thread.
#pragma once

#include "CAppSceneTown.h"
#include "NiInternedString.h"
#include "NiNode.h"

#include <string>
#include <vector>

class CAppSceneDungeon : public CAppSceneTown
{
    NiDeclareTypeRecord(CAppSceneDungeon, CAppSceneTown)

public:
    static constexpr float DEFAULT_POINT_LIGHT_RADIUS = 2000.0f;
    static constexpr float BLACK_LIGHT_RADIUS = 360.0f;

    CAppSceneDungeon();
    ~CAppSceneDungeon() override;

    void RenderScene(NiCamera* pkCamera) override;
    NiAVObject* GetRootGroupNode() override;
    // Target camera's ray: navigation mesh checked against the room group, else the far ray through the
    // collision query; true whenever a player exists.
    bool PickGroundUnderCursor(NiVector3& kPosition) override;
    // With the dungeon's omni-light root, the listed actor materials of geometry that is not app-culled become
    // their point-light ("_PL") variants, and back. Always false.
    bool ApplyPointLightShaders(NiAVObject* pkNode) override;
    void RemovePointLightShaders(NiAVObject* pkNode) override;
    // The nearest light in range among the groups whose box holds the position; else the nearest light of the
    // nearest group; null without lights.
    NiPointLight* FindPointLight(const NiVector3& kPosition) override;
    // The light found for the node's world position lights the node (a node only).
    void AttachPointLight(NiAVObject* pkNode) override;
    // Loads the omni-light file; a file without point lights is detached again.
    void SetupLights(const CAppMapInfo* pkMapInfo) override;
    // The town's settings, then "POINT_LIGHT_RADIUS" of [LIGHT]; always true.
    bool LoadSettings(const CAppMapInfo* pkMapInfo) override;

    // Sets radius, attenuation and box of every point light of the group -> the number of its point lights.
    uint32_t BuildPointLightBounds(NiNode* pkGroup);
    // Whether each coordinate lies within [min, max], bounds included.
    static bool IsInsideBox(const NiVector3& kMax, const NiVector3& kMin, const NiVector3& kPoint);
    // 4 / sqrt(quadratic attenuation); 0 for no attenuation.
    static float GetLightRange(const NiPointLight* pkLight);
    static std::string GetOmniLightPath(const CAppMapInfo* pkMapInfo);

    NiNode* GetOmniLightRoot() const { return m_spOmniLightRoot; }
    float GetPointLightRadius() const { return m_fPointLightRadius; }

protected:
    // The root of the dungeon's omni lights (none until its lights are set up, or without lights).
    NiRefPtr<NiNode> m_spOmniLightRoot;
    float m_fPointLightRadius = DEFAULT_POINT_LIGHT_RADIUS;
    // Each light group of the omni-light root with its box and point lights, as set up (the lookup reads these
    // instead of the groups' extra data).
    struct LightGroup
    {
        NiNode* pkNode;
        NiVector3 kMax;
        NiVector3 kMin;
        std::vector<NiPointLight*> kLights;
    };
    std::vector<LightGroup> m_kLightGroups;
    // The names of a light group's box corners.
    NiInternedString m_kMaxPointName;
    NiInternedString m_kMinPointName;
};
