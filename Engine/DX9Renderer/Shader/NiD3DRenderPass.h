// NiD3DRenderPass: one pass of a shader: optional vertex and pixel programs with their file names, entry points
// and targets, a constant map for each program, the pass's render-state set and its texture stages by index.
//
// The draw path asks a pass to apply its states and stages, then to bind its programs and constants, draws,
// and asks it to restore the render states it saved. Passes are counted with a plain count (render thread only;
// held through NiRefPtr) and come from a process-wide pool (unpooled passes are made while there is none); the
// last Release returns a pooled pass to the pool, empty. Everything reaches the device through the device-state
// cache the shader core is bound to.
#pragma once

#include <cstdint>

#include "NiD3DPixelShader.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DTexStage.h"
#include "NiD3DVertexShader.h"
#include "NiGeometryData.h"
#include "NiSkinPartition.h"
#include "NiTArray.h"

struct IDirect3DDevice9;
class NiActiveProperties;
class NiBoundSphere;
class NiD3DRenderStateSet;
class NiDX9DeviceStateCache;
class NiDX9Renderer;
class NiEffectState;
class NiGeometry;
class NiSkinInstance;
class NiSpatialTransform;
template <class T> class NiD3DPool;

class NiD3DRenderPass
{
public:
    NiD3DRenderPass();
    virtual ~NiD3DRenderPass();
    NiD3DRenderPass(const NiD3DRenderPass&) = delete;
    NiD3DRenderPass& operator=(const NiD3DRenderPass&) = delete;

    void AddRef() { ++m_uiRefCount; }
    void Release();
    std::uint32_t GetRefCount() const { return m_uiRefCount; }

    // String fields: copied; null or empty leaves the field null.
    void SetPixelProgramFile(const char* pcText);
    void SetPixelEntryPoint(const char* pcText);
    void SetPixelTarget(const char* pcText);
    void SetVertexProgramFile(const char* pcText);
    void SetVertexEntryPoint(const char* pcText);
    void SetVertexTarget(const char* pcText);
    const char* GetPixelProgramFile() const { return m_apcStrings[PIXEL_FILE]; }
    const char* GetPixelEntryPoint() const { return m_apcStrings[PIXEL_ENTRY]; }
    const char* GetPixelTarget() const { return m_apcStrings[PIXEL_TARGET]; }
    const char* GetVertexProgramFile() const { return m_apcStrings[VERTEX_FILE]; }
    const char* GetVertexEntryPoint() const { return m_apcStrings[VERTEX_ENTRY]; }
    const char* GetVertexTarget() const { return m_apcStrings[VERTEX_TARGET]; }

    NiD3DPixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetPixelShader(NiD3DPixelShader* pkShader) { m_spPixelShader = pkShader; }
    NiD3DVertexShader* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(NiD3DVertexShader* pkShader) { m_spVertexShader = pkShader; }
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }
    NiD3DRenderStateSet* GetRenderStateSet() const { return m_pkRenderStates; }
    // Takes ownership; the set held before goes back to its pool.
    void SetRenderStateSet(NiD3DRenderStateSet* pkSet);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVertexProcessing = bSoftware; }

    // 1 (nothing changes) when the index is not below the maximum samplers; else stores the stage (null
    // empties the slot) and answers 0.
    std::uint32_t SetStage(std::uint32_t uiIndex, NiD3DTexStage* pkStage);
    NiD3DTexStage* GetStage(std::uint32_t uiIndex) const;
    std::uint32_t GetStageArraySize() const { return m_kStages.GetSize(); }
    std::uint32_t GetCurrentStage() const { return m_uiCurrentStage; }
    std::uint32_t GetStageCount() const { return m_uiStageCount; }
    std::uint32_t GetTexturedStageCount() const { return m_uiTexturedStageCount; }
    // Whether that many more stages and textures fit the device's limits.
    bool HasRoomFor(std::uint32_t uiExtraStages, std::uint32_t uiExtraTextures) const;

    // Binds the programs (or the fixed pipeline's vertex layout) and sets the maps' constants. Returns 0.
    virtual std::uint32_t BindProgramsAndConstants(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                   const NiSkinPartition::Partition* pkPartition,
                                                   NiGeometryData::RendererData* pkRendererData,
                                                   const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                   const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound,
                                                   std::uint32_t uiPass);
    // Vertex processing, render states, the stages up to the first empty slot, and every later stage switched
    // off. The result of the last stage applied (false when none).
    virtual bool ApplyStatesAndStages();
    // Puts back the render states the pass's set saved. Returns 0.
    virtual std::uint32_t RestoreSavedStates(std::uint32_t uiPass);

    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static NiDX9DeviceStateCache* GetDeviceStateCache() { return ms_pkDeviceState; }

    static void CreatePassPool();
    static void DestroyPassPool();
    // An empty pass, counted like a new engine object: the first holder's AddRef makes the one reference.
    static NiD3DRenderPass* AcquirePass();

    bool IsPooled() const { return m_bPooled; }
    bool m_bOnFreeList = false;

private:
    enum StringField
    {
        PIXEL_FILE,
        PIXEL_ENTRY,
        PIXEL_TARGET,
        VERTEX_FILE,
        VERTEX_ENTRY,
        VERTEX_TARGET,
        STRING_COUNT
    };
    void SetStringField(StringField eField, const char* pcText);
    void Reset();

    std::uint32_t m_uiCurrentStage = 0;
    std::uint32_t m_uiStageCount = 0;
    std::uint32_t m_uiTexturedStageCount = 0;
    NiTArray<NiD3DTexStagePtr> m_kStages;
    NiD3DRenderStateSet* m_pkRenderStates = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DPixelShaderPtr m_spPixelShader;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    NiD3DVertexShaderPtr m_spVertexShader;
    char* m_apcStrings[STRING_COUNT] = {};
    std::uint32_t m_auiStringSizes[STRING_COUNT] = {};
    bool m_bSoftwareVertexProcessing = false;
    template <class> friend class NiD3DPool; // marks the objects it hands out as pooled
    bool m_bPooled = false;
    std::uint32_t m_uiRefCount = 0;

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static NiDX9DeviceStateCache* ms_pkDeviceState;
    static NiD3DPool<NiD3DRenderPass>* ms_pkPool;
};

typedef NiRefPtr<NiD3DRenderPass> NiD3DRenderPassPtr;
