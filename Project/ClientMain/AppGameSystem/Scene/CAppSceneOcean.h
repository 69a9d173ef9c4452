// CAppSceneOcean: the scene of the sea (map type 3). Its day-night light follows the server's day time instead of
// a random phase (it draws nothing until that light is bound); it keeps the map's ports (children of the map's
// port group) and tracks the port near the player; it switches the map's materials to height-fog variants when
// fog is switched on; and it reads the sixteen effect and sound names of the ship guns. It has its own update,
// draw order and refraction pass. Owned by the scene manager; main thread.
#pragma once

#include "CAppDataItem.h"
#include "CAppSceneBase.h"
#include "NiTStringMap.h"

#include <memory>
#include <string>

class CAppSceneOcean;

// Tells the sea scene where the avatar is ("DID_AVATAR_POSITION").
class CAppAvatarPositionObserver : public CAppDataObserver
{
public:
    explicit CAppAvatarPositionObserver(CAppSceneOcean* pkScene) : m_pkScene(pkScene) {}
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

private:
    CAppSceneOcean* m_pkScene;
};

// Switches the current sea scene's height fog with "DID_FOGENABLE"; nothing on land.
class CAppFogEnableObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};

class CAppSceneOcean : public CAppSceneBase
{
    NiDeclareTypeRecord(CAppSceneOcean, CAppSceneBase)

public:
    static constexpr float NEAR_PORT_DISTANCE = 10000.0f;
    static constexpr uint32_t SHIP_GUN_NAME_COUNT = 16;
    static constexpr uint32_t SHIP_GUN_NAME_SIZE = 260;

    CAppSceneOcean();
    ~CAppSceneOcean() override;

    // The base update, then the fog's transition step and the world light's global-ambient fade.
    void Update(float fTime, float fDelta) override;
    void RenderScene(NiCamera* pkCamera) override;
    // Below the water: background, ground and objects clipped at a fixed height of 300, ships and actors at the
    // water height, then the refractable effects.
    void RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, float fWaterHeight, IDirect3DDevice9* pkDevice,
                          const D3DXMATRIX* pkClipMatrix) override;
    NiAVObject* GetRootGroupNode() override;
    void SetupLights(const CAppMapInfo* pkMapInfo) override;
    // The current camera's ray on the "pickobject" node below the scene root; false without a hit.
    bool PickGroundUnderCursor(NiVector3& kPosition) override;
    // The base settings, then the map's ocean settings through the water surface; false without water.
    bool LoadSettings(const CAppMapInfo* pkMapInfo) override;
    // The height-fog rule: objects named "low", "foam" or "water" or with the user property "NoHeightFog" take the
    // base rule (a node's children are judged again); textured geometry gets the "_HeightFog" variant of its unlit
    // material, or of the base rule's choice when it has none.
    void AssignShaders(NiAVObject* pkNode) override;
    // On: EnableHeightFog, off: DisableHeightFog, on the scene root.
    void SetHeightFog(bool bOn) override;
    // Switch the listed materials of textured geometry to their height-fog variants and back, skipping the
    // excluded subtrees.
    void EnableHeightFog(NiAVObject* pkNode);
    void DisableHeightFog(NiAVObject* pkNode);

    // The server's day time (0 = unknown): binds the day-night light and starts it at its phase.
    bool InitDayNightLight(uint32_t uiDayTime);
    bool SetDayNightTime(uint32_t uiDayTime);
    bool IsDayNightBound() const { return m_pkDayNightController != nullptr; }
    bool IsDayNightPending(uint32_t uiDayTime) const { return uiDayTime == 0 || m_bDayNightPending; }
    // What the server's day-time message keeps: its day-time byte and, as the time base, the time it came.
    static void SetDayTimeBase(uint8_t ucDayTime, float fTime);
    // The phase of a day time: t + 135, wrapped past 180.
    static float PhaseOfDayTime(uint32_t uiDayTime);

    // Ports of the map: "<resource name>_portgroup" (every "map_" removed) children named "..._port" (key without
    // "_port") and "..._arrow" (key without "_arrow").
    void BuildPortGroups(const CAppMapInfo* pkMapInfo);
    bool FindPickObject();
    void UpdateNearPort(const NiVector3& kPosition);
    NiAVObject* GetNearPort() const { return m_pkNearPort; }
    void SetNearPort(NiAVObject* pkPort) { m_pkNearPort = pkPort; }
    std::string GetNearPortName() const { return m_kNearPortKey; }
    NiAVObject* GetPickObject() const { return m_pkPickObject; }
    NiAVObject* FindPort(const char* pcKey) const;
    NiAVObject* FindArrow(const char* pcKey) const;
    uint32_t GetPortCount() const { return m_kPorts.GetCount(); }
    uint32_t GetArrowCount() const { return m_kArrows.GetCount(); }
    void RenderRefractableEffects(NiRenderer* pkRenderer, NiCamera* pkCamera, float fDistance);

    // The server's day time (the sea state's byte): binds the day-night light at that phase while it is not bound
    // (the sea is drawn from then on), afterwards restarts it at that phase only while the phase is pending. False
    // when nothing changed.
    bool ApplyDayTime(uint32_t uiDayTime);

    // The ship gun names read from [SHIPGUN_EFFECT] ("STRING_DEFAULT" when missing); empty past 15.
    static const char* GetShipGunName(uint32_t uiIndex);

private:
    NiAVObject* m_pkPickObject = nullptr;
    NiTStringMap<NiAVObject*> m_kPorts{37};
    NiTStringMap<NiAVObject*> m_kArrows{37};
    NiAVObject* m_pkNearPort = nullptr;
    std::string m_kNearPortKey;
    std::unique_ptr<CAppAvatarPositionObserver> m_pkPositionObserver;
    std::unique_ptr<CAppFogEnableObserver> m_pkFogObserver;
    bool m_bDayNightPending = false;
};
