// CAppFogManager: the world's fog: a range fog property on the scene root, a second one on the sky, and a height
// fog the shaders compute. Its settings are data items ("DID_FOG...", "DID_SKYFOG...", "DID_HEIGHTFOG..."), so the
// map's settings file, the developer panel and timed effects change them alike; every change is pushed at once into
// both fog properties and into the global shader constants "g_vRangeFog" and "g_vHeightFog". On top run a
// transition toward the fog of the area the player entered (one step per interval) and a fade that closes the fog
// in or lifts it for a while (one step per frame).
//
// The framework creates it at start-up; each new scene gets new fog properties through ApplyToScene (the old
// ones live on while the old scene graph holds them). The items are made only when the data registries exist.
// Main thread only; nothing is reported.
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "NiColor.h"
#include "NiRefPtr.h"

#include <cstdint>

class CAppBoolData;
class CAppColorData;
class CAppFloatData;
class NiAVObject;
class NiNode;
class NiRangeFogProperty;

class CAppFogManager : public AppSingletonBase<CAppFogManager>
{
public:
    CAppFogManager();
    ~CAppFogManager() override;

    static CAppFogManager* GetInstance();

    // Settings: each setter writes its item and notifies.
    void SetFogEnable(bool bOn);
    bool GetFogEnable() const;
    // Written only once a scene has fog (before that nothing changes).
    void SetFogDepth(float fDepth);
    float GetFogDepth() const;
    // Far and near are also the values a fade restores.
    void SetFogFar(float fFar);
    float GetFogFar() const;
    void SetFogNear(float fNear);
    float GetFogNear() const;
    void SetFogColor(const NiColor& kColor);
    void GetFogColor(NiColor& kColor) const;
    void SetSkyFogFar(float fFar);
    float GetSkyFogFar() const;
    void SetSkyFogNear(float fNear);
    float GetSkyFogNear() const;
    void SetSkyFogColor(const NiColor& kColor);
    void GetSkyFogColor(NiColor& kColor) const;
    void SetHeightFogFar(float fFar);
    float GetHeightFogFar() const;
    void SetHeightFogNear(float fNear);
    float GetHeightFogNear() const;

    // Fog for a freshly built scene: a new range fog on the root (and the extra nodes), and on the sky either a
    // sky range fog (a sky marked "fog_true", or bSkyFog) or a fog that is off. The root must not be null.
    void ApplyToScene(NiNode* pkSceneRoot, NiAVObject* pkSky = nullptr, NiAVObject* pkExtra1 = nullptr,
                      NiAVObject* pkExtra2 = nullptr, bool bSkyFog = false);
    NiRangeFogProperty* GetRangeFog() const { return m_spRangeFog; }
    NiRangeFogProperty* GetSkyFog() const { return m_spSkyFog; }

    // One transition step when one is due.
    void Update(float fAccumTime, float fDeltaTime);
    // Starts the transition toward the area's environment record, or stops it when the area has none.
    void StartTransition(const char* pcAreaCode);
    void SetTransitionActive(bool bActive) { m_bTransition = bActive; }
    bool IsTransitionActive() const { return m_bTransition; }

    // A fade that closes the fog in toward the minimum far and near (darkening or, with bBrighten, lightening the
    // colour) until fDuration has passed, then restores far, near and white.
    void StartFade(bool bActive, float fMinFar, float fMinNear, bool bBrighten, float fDuration);
    void UpdateFade(float fAccumTime, float fDeltaTime);
    // Fog the server started (a fade): head displays are hidden while it runs.
    bool IsServerFogActive() const { return m_bFadeActive; }
    void SetServerFogActive(bool bActive) { m_bFadeActive = bActive; }

    // Pushes the items into the fog properties and the shader constants (the observer's notification).
    void OnNotify();

    // Two float items of the sea scene that a fade also drives (null when none).
    CAppFloatData* m_pkExtraA = nullptr;
    CAppFloatData* m_pkExtraB = nullptr;

private:
    NiRefPtr<NiRangeFogProperty> m_spRangeFog;
    NiRefPtr<NiRangeFogProperty> m_spSkyFog;
    CAppFloatData* m_pkDepth = nullptr;
    CAppFloatData* m_pkFar = nullptr;
    CAppFloatData* m_pkNear = nullptr;
    CAppColorData* m_pkColor = nullptr;
    CAppFloatData* m_pkSkyFar = nullptr;
    CAppFloatData* m_pkSkyNear = nullptr;
    CAppColorData* m_pkSkyColor = nullptr;
    CAppBoolData* m_pkEnable = nullptr;
    CAppFloatData* m_pkHeightFar = nullptr;
    CAppFloatData* m_pkHeightNear = nullptr;
    CAppOwnerObserver<CAppFogManager> m_kObserver{this};

    bool m_bFadeActive = false;
    bool m_bBrighten = false;
    float m_fRestoreFar = 0.0f;
    float m_fRestoreNear = 0.0f;
    NiColor m_kRestoreColor{1.0f, 1.0f, 1.0f};
    float m_fMinFar = 0.0f;
    float m_fMinNear = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fFadeDuration = 0.0f;
    float m_fSavedA = 0.0f;
    float m_fSavedB = 0.0f;

    float m_afTargetColor[3] = {};
    float m_fTargetFar = 0.0f;
    float m_fTargetNear = 0.0f;
    float m_afTargetSkyColor[3] = {};
    float m_fTargetSkyFar = 0.0f;
    float m_fTargetSkyNear = 0.0f;
    float m_fTargetHeightFar = 0.0f;
    float m_fTargetHeightNear = 0.0f;
    uint32_t m_uiInterval = 0;
    uint32_t m_uiLastStep = 0;
    bool m_bTransition = false;
};
