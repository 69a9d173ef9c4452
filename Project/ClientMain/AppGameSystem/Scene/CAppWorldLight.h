// CAppWorldLight: the one directional main light (the sun) and the one ambient light that light every map, under
// one light node that scenes and character views attach to. Their settings are data items ("DID_LIGHT...",
// "DID_MAINLIGHTDIMMER", "DID_GLOBALAMBIENT") shown in the developer group "Light"; a change rebuilds the lights
// and the node's rotation and writes the character-lighting shader constants "g_GlobalAmbient",
// "g_CharGlobalAmbient", "g_fSoftSkin" and "g_fHairSkin". The global ambient fades toward the colour the current
// map's row of the map colour table asks for, one 1/255 step per interval.
//
// The scene manager creates it and destroys it with itself; the lights persist across maps (each map changes the
// items, not the lights). Owns its lights and node; the items are removed with it. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "NiColor.h"
#include "NiRefPtr.h"

#include <cstdint>

class CAppColorData;
class CAppFloatData;
class NiAmbientLight;
class NiAVObject;
class NiDirectionalLight;
class NiLight;
class NiNode;
class NiVector3;

class CAppWorldLight : public AppSingletonBase<CAppWorldLight>
{
public:
    CAppWorldLight();
    ~CAppWorldLight() override;

    static CAppWorldLight* GetInstance();

    // Both lights light the node's subtree (a node that is no NiNode is ignored).
    void ApplyToNode(NiAVObject* pkNode);
    NiDirectionalLight* GetMainLight() const { return m_spMainLight; }
    NiAmbientLight* GetAmbientLight() const { return m_spAmbientLight; }
    NiNode* GetLightNode() const { return m_spLightNode; }
    // The sun's world direction; false (the direction unchanged) without a sun.
    bool GetMainLightDirection(NiVector3& kDirection) const;

    // Settings (each setter stores the value and notifies; nothing is clamped).
    float GetAmbient() const;
    void SetAmbient(float fValue);
    float GetDiffuse() const;
    void SetDiffuse(float fValue);
    float GetDimmer() const;
    void SetDimmer(float fValue);
    float GetPitch() const;
    void SetPitch(float fValue);
    float GetYaw() const;
    void SetYaw(float fValue);
    NiColor GetGlobalAmbient() const;
    void SetGlobalAmbient(const NiColor& kColor);

    // The fade's target and interval from the map's row of the colour table; without a row the fade stops.
    void LoadMapGlobalAmbient(const char* pcMapCode);
    // One step of the fade toward the target when the interval has passed.
    void UpdateGlobalAmbient();
    bool IsMapSettingsLoaded() const { return m_bLoaded; }
    // Stops (false) the fade until the next map's row is loaded; the stage code clears it when the sea is left.
    void SetMapSettingsLoaded(bool bLoaded) { m_bLoaded = bLoaded; }

    // Rebuilds the lights, the node's rotation and the constants from the items (the observer's notification).
    void OnNotify();

private:
    CAppOwnerObserver<CAppWorldLight> m_kObserver{this};
    NiRefPtr<NiDirectionalLight> m_spMainLight;
    NiRefPtr<NiAmbientLight> m_spAmbientLight;
    NiRefPtr<NiLight> m_spSpare;
    NiRefPtr<NiNode> m_spLightNode;
    CAppFloatData* m_pkAmbient = nullptr;
    CAppFloatData* m_pkDiffuse = nullptr;
    CAppFloatData* m_pkDimmer = nullptr;
    CAppFloatData* m_pkSoftSkin = nullptr;
    CAppFloatData* m_pkHairSkin = nullptr;
    CAppFloatData* m_pkPitch = nullptr;
    CAppFloatData* m_pkYaw = nullptr;
    CAppColorData* m_pkGlobalAmbient = nullptr;
    uint32_t m_auiTarget[3] = {};
    uint32_t m_uiLastStep = 0;
    bool m_bLoaded = false;
    uint32_t m_uiInterval = 0;
};
