// Water surfaces: the game-side object made from one water node of a map ("coast" or "ocean").
//
// CAppWaterSurface knows the water level and the two sine waves that move it, answers height queries, decides each
// frame whether the water can be seen, draws itself and takes the material of the water quality level.
// CAppCoastWater adds the 21 process-wide ocean data items, read from a map's [OCEAN_RENDERING] settings, and the
// observer that turns every change into "g_" shader constants and the surface's own wave records. The ocean items
// and the observer are made by the first coast surface and removed by the water manager's destructor; only the most
// recently constructed surface receives the observer's updates. Owned by the water manager; main thread.
#pragma once

#include "CAppDataItem.h"
#include "NiColor.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

class CAppMapInfo;
class CAppSceneBase;
class NiAVObject;
class NiCamera;
class NiMaterial;
class NiNode;
class NiRenderer;

class CAppWaterSurface
{
public:
    struct Wave
    {
        float m_fFrequency = 0.0f;
        float m_fAmplitude = 0.0f;
        float m_fPhaseSpeed = 0.0f;
        float m_fDirX = 0.0f;
        float m_fDirY = 0.0f;
    };
    // The eight corners of an oriented box fitted to a geometry's world vertices, then its centre.
    struct Box
    {
        NiVector3 m_akCorner[8];
        NiVector3 m_kCenter;
    };

    CAppWaterSurface(NiNode* pkNode, const char* pcName);
    virtual ~CAppWaterSurface();
    CAppWaterSurface(const CAppWaterSurface&) = delete;
    CAppWaterSurface& operator=(const CAppWaterSurface&) = delete;

    // Visibility against the current camera's six world planes (the node is app-culled when wholly outside one).
    virtual void Update(float fTime, float fDelta);
    virtual float GetHeight();
    virtual bool Render(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene);
    virtual void SetMaterial(NiMaterial* pkMaterial);
    // level + sum of amplitude * sin(frequency * (dir . p) + phase speed * t) over both waves.
    virtual float GetHeightAt(const NiVector3& kPosition, float fTime);
    virtual bool IsOcean() const { return false; }

    // The float extra data "fWaveAmp" of the first geometry down the first children, else fDefault.
    static float GetWaveAmplitude(NiAVObject* pkNode, float fDefault);
    // Writes a global shader constant by name (ignored when no loaded shader declares it).
    static void SetShaderConstant(const char* pcName, const void* pvData, uint32_t uiSize);

    void SetFogColour(const NiColor& kColor);
    const NiColor& GetFogColour() const { return m_kFogColor; }
    uint32_t GetPackedFogColour() const { return m_uiFogColor; }
    float GetLevel() const { return m_fLevel; }
    float GetMargin() const { return m_fMargin; }
    void SetMargin(float fMargin) { m_fMargin = fMargin; }
    Wave& GetWave(int iWave) { return m_akWave[iWave & 1]; }
    bool IsVisible() const { return m_bVisible; }
    NiNode* GetNode() const { return m_spNode; }
    const std::vector<Box>& GetBoxes() const { return m_kBoxes; }

protected:
    void BuildBoxes(NiAVObject* pkObject);

    NiColor m_kFogColor{0.0f, 0.0f, 0.0f};
    float m_fLevel = 0.0f;
    float m_fMargin = 33.0f;
    NiRefPtr<NiNode> m_spNode;
    std::vector<Box> m_kBoxes;
    Wave m_akWave[2];
    uint32_t m_uiFogColor = 0;
    bool m_bVisible = false;
    NiInternedString m_kName;
};

// The ocean data items, in the order the observer is attached (its subject index is the item's number).
enum CAppOceanItem : uint32_t
{
    OCEAN_TYPE,
    OCEAN_WAVEFREQ,
    OCEAN_WAVEAMP,
    OCEAN_WAVE0PHASE,
    OCEAN_WAVE1PHASE,
    OCEAN_WAVE0DIR,
    OCEAN_WAVE1DIR,
    OCEAN_BASEMAPSCALE,
    OCEAN_BUMPMAPSCALE,
    OCEAN_BASEMAPSPEED,
    OCEAN_BUMPMAPSPEED,
    OCEAN_BUMPAMOUNT,
    OCEAN_SUNLIGHTAMOUNT,
    OCEAN_REFRACTAMOUNT,
    OCEAN_PERTURBAMOUNT,
    OCEAN_REFLETDIST,
    OCEAN_BLENDINGDIST,
    OCEAN_FRESNELPOWER,
    OCEAN_FRESNELBIAS,
    OCEAN_FOGDEPTH,
    OCEAN_FOGCOLOR,
    OCEAN_ITEM_COUNT
};

// Writes the water constants and the current surface's waves, margin and fog colour from the 21 items; idle
// without a surface or while the type item is 5.
class CAppOceanObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    void SetSurface(CAppWaterSurface* pkSurface) { m_pkSurface = pkSurface; }
    CAppWaterSurface* GetSurface() const { return m_pkSurface; }

private:
    CAppWaterSurface* m_pkSurface = nullptr;
};

class CAppCoastWater : public CAppWaterSurface
{
public:
    CAppCoastWater(NiNode* pkNode, const char* pcName);
    ~CAppCoastWater() override;

    // Reads [OCEAN_RENDERING] of the map's settings file into the items (type first); false without the file.
    static bool LoadOceanSettings(const CAppMapInfo* pkMapInfo);
    // The item of that number (null before the first coast surface).
    static CAppDataItem* GetItem(uint32_t uiItem);
    static CAppOceanObserver* GetObserver() { return ms_pkObserver; }
    // The map's shader type from its settings file (5 until one sets it).
    static int32_t GetMapShaderType() { return ms_iMapShaderType; }
    // Removes the items and deletes the observer (the water manager's destructor).
    static void DestroyItems();

private:
    static void CreateItems();

    static CAppOceanObserver* ms_pkObserver;
    static int32_t ms_iMapShaderType;
};
