// NiRenderer: the engine's abstract renderer.
//
// Exactly one renderer is current at a time (GetRenderer); everything that draws, creates renderer-side data or
// frees it reaches the renderer through that pointer. The class fixes what every concrete renderer inherits:
// the frame state machine (0 outside a frame, 1 inside, 3 ended but not displayed) with the guards of its front
// operations, the renderer lock held while a render target group is in use, the precache and source-texture
// locks, the default materials and the error shader. Device work is done by the virtual Do_ operations and the
// other pure virtual operations of a concrete renderer.
//
// Front operations called in the wrong state do nothing and answer false. Engine objects tell the current
// renderer that they die through the static purge hooks, which do nothing without a renderer.
// Drawing, the frame state and the flags belong to the drawing thread; the three locks are recursive engine
// locks that any thread may take (renderer lock before precache lock, the source-texture lock alone).
#pragma once

#include "NiEngineLock.h"
#include "NiObject.h"
#include "NiTexture.h"

#include <cstdint>

class Ni2DBuffer;
class NiAccumulator;
class NiActiveProperties;
class NiColor;
class NiColorA;
class NiCamera;
class NiDepthStencilBuffer;
class NiDynamicEffect;
class NiDynamicTexture;
class NiEffectState;
class NiFragmentMaterial;
class NiGeometry;
class NiGeometryData;
class NiLines;
class NiMaterial;
class NiMaterialDescriptor;
class NiMaterialProperty;
class NiPalette;
class NiParticles;
class NiPixelData;
class NiPixelRect;
class NiRenderedCubeMap;
class NiRenderedTexture;
class NiRenderTargetGroup;
class NiScreenTexture;
class NiShader;
class NiSkinInstance;
class NiSkinPartition;
class NiSourceCubeMap;
class NiSourceTexture;
class NiTexelFormat;
class NiTriShape;
class NiTriStrips;
class NiVector3;
class NiViewFrustum;
class NiViewportRect;

class NiRenderer : public NiObject
{
    NiDeclareTypeRecord(NiRenderer, NiObject)

public:
    // Frame states (GetFrameState).
    enum FrameState : std::int32_t
    {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_WAITING_FOR_DISPLAY = 3
    };

    // Clear flags of Do_ClearBuffer and BeginUsingRenderTargetGroup.
    static constexpr std::uint32_t CLEAR_BACKBUFFER = 0x1;
    static constexpr std::uint32_t CLEAR_STENCIL = 0x2;
    static constexpr std::uint32_t CLEAR_ZBUFFER = 0x4;
    static constexpr std::uint32_t CLEAR_ALL = 0x7;

    // Capability flags of GetFlags.
    static constexpr std::uint32_t CAPS_HARDWARESKINNING = 0x02;
    static constexpr std::uint32_t CAPS_NONPOW2_CONDITIONAL_TEXT = 0x04;
    static constexpr std::uint32_t CAPS_NONPOW2_TEXT = 0x08;

    // The refusal text of BeginUsingRenderTargetGroup for a null group.
    static const char* const ms_pcNullRenderTargetText;

    // Makes the new renderer the current one.
    NiRenderer();
    // Clears the current-renderer pointer and releases the error shader and the default materials.
    ~NiRenderer() override;

    NiRenderer(const NiRenderer&) = delete;
    NiRenderer& operator=(const NiRenderer&) = delete;

    // The current renderer, or null.
    static NiRenderer* GetRenderer() { return ms_pkRenderer; }
    static void ClearCurrentRenderer() { ms_pkRenderer = nullptr; }

    // Purge hooks, called from the destructors of the objects they take; nothing without a current renderer.
    static void PurgeGeometryDataHook(NiGeometryData* pkData);
    static void PurgeMaterialHook(NiMaterialProperty* pkMaterial);
    static void PurgeEffectHook(NiDynamicEffect* pkEffect);
    static void PurgeScreenTextureHook(NiScreenTexture* pkScreenTexture);
    static void PurgeSkinPartitionHook(NiSkinPartition* pkPartition);
    static void PurgeSkinInstanceHook(NiSkinInstance* pkSkinInstance);

    // Frame state machine: 0 -> BeginFrame -> 1 -> EndFrame -> 3 -> DisplayFrame -> 0. Each answers false and
    // changes nothing in another state or when its Do_ operation fails.
    bool BeginFrame()
    {
        if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME || !Do_BeginFrame())
            return false;
        m_eFrameState = FRAMESTATE_INSIDE_FRAME;
        return true;
    }
    bool EndFrame()
    {
        if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || !Do_EndFrame())
            return false;
        m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
        return true;
    }
    bool DisplayFrame()
    {
        if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY || !Do_DisplayFrame())
            return false;
        ++m_uiFrameID;
        m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
        return true;
    }

    // Inside a frame and with no group in use: takes the renderer lock (OnRendererLocked on its first taking)
    // and calls Do_BeginUsingRenderTargetGroup; on failure the lock is given back. A null group is refused with
    // ms_pcNullRenderTargetText and takes no lock.
    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags);
    bool BeginUsingDefaultRenderTargetGroup(std::uint32_t uiClearFlags);
    // Inside a frame with a group in use: Do_EndUsingRenderTargetGroup, then the lock is given back. When Do_
    // fails the lock stays taken and the group stays in use, so the caller may retry.
    bool EndUsingRenderTargetGroup();

    // Batches and immediate drawing; each only while drawing is allowed (in a frame with a group in use).
    void BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects);
    void EndBatch();
    void BatchRenderShape(NiTriShape* pkShape);
    void BatchRenderStrips(NiTriStrips* pkStrips);
    void RenderShape(NiTriShape* pkShape);
    void RenderTristrips(NiTriStrips* pkStrips);
    void RenderPoints(NiParticles* pkParticles);
    void RenderLines(NiLines* pkLines);
    void RenderScreenTexture(NiScreenTexture* pkScreenTexture);
    // Hands the camera to the device: world location, the three columns of the world rotation as direction, up
    // and right, the frustum and the viewport.
    void SetCameraData(const NiCamera* pkCamera);
    // Sets an orthographic screen-space camera (null viewport = whole target) for 2D drawing.
    void SetScreenSpaceCameraData(const NiViewportRect* pkPort = nullptr);

    // The render-list processor: when set, the drawing entry points hand visible geometry to this accumulator
    // instead of drawing it at once. Null (the default) draws at once; the renderer holds a reference.
    NiAccumulator* GetSorter() const;
    void SetSorter(NiAccumulator* pkSorter);

    // Pixel (x, y) of buffer 0 of the group (the default group when null) as u = x / width, v = 1 - y / height.
    // False when the group or its buffer 0 is missing or has a zero width or height.
    bool MapPixelToViewport(std::uint32_t uiX, std::uint32_t uiY, float& fU, float& fV,
                            const NiRenderTargetGroup* pkTarget = nullptr) const;

    // State read-back for the geometry classes and tests.
    std::int32_t GetFrameState() const { return m_eFrameState; }
    std::uint32_t GetFrameID() const { return m_uiFrameID; }
    bool IsRenderTargetGroupInUse() const { return m_bRenderTargetGroupActive; }
    bool IsBatchOpen() const { return m_bBatchRendering; }
    bool IsDrawingAllowed() const { return m_eFrameState == FRAMESTATE_INSIDE_FRAME && m_bRenderTargetGroupActive; }

    // The property and effect state of the next draw; the geometry's DrawNow stores its own (no reference).
    NiActiveProperties* GetPropertyState() const { return m_pkCurrProp; }
    NiEffectState* GetEffectState() const { return m_pkCurrEffects; }
    void SetPropertyState(NiActiveProperties* pkProperties) { m_pkCurrProp = pkProperties; }
    void SetEffectState(NiEffectState* pkEffects) { m_pkCurrEffects = pkEffects; }

    // Default materials: the one created for geometry without a material, and the one in use (which
    // UseLegacyPipelineAsDefaultMaterial replaces). SetDefaultMaterial sets both; SetCurrentDefaultMaterial only
    // the second. A concrete renderer installs its materials at initialisation.
    NiMaterial* GetDefaultMaterial() const { return m_spInitialDefaultMaterial; }
    NiMaterial* GetCurrentDefaultMaterial() const { return m_spCurrentDefaultMaterial; }
    void SetDefaultMaterial(NiMaterial* pkMaterial);
    void SetCurrentDefaultMaterial(NiMaterial* pkMaterial);

    // The three recursive locks (renderer lock before precache lock; the source-texture lock alone). The renderer
    // lock calls OnRendererLocked when its owner first takes it and OnRendererUnlocked before the last release.
    void LockRenderer()
    {
        m_kRendererLock.Lock();
        if (m_kRendererLock.GetLockDepth() == 1)
            OnRendererLocked();
    }
    void UnlockRenderer()
    {
        if (m_kRendererLock.GetLockDepth() == 1)
            OnRendererUnlocked();
        m_kRendererLock.Unlock();
    }
    void LockPrecache() { m_kPrecacheLock.Lock(); }
    void UnlockPrecache() { m_kPrecacheLock.Unlock(); }
    void LockSourceDataCreate() { m_kSourceDataLock.Lock(); }
    void UnlockSourceDataCreate() { m_kSourceDataLock.Unlock(); }
    const NiEngineLock& GetRendererLock() const { return m_kRendererLock; }
    const NiEngineLock& GetPrecacheLock() const { return m_kPrecacheLock; }
    const NiEngineLock& GetSourceDataLock() const { return m_kSourceDataLock; }

    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    virtual const char* GetDriverInfo() const = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual void SetDepthClear(float fZClear) = 0;
    virtual float GetDepthClear() const = 0;
    virtual void SetBackgroundColor(const NiColorA& kColor) = 0;
    virtual void SetBackgroundColor(const NiColor& kColor) = 0;
    virtual void GetBackgroundColor(NiColorA& kColor) const = 0;
    virtual void SetStencilClear(std::uint32_t uiClear) = 0;
    virtual std::uint32_t GetStencilClear() const = 0;
    virtual bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget) = 0;
    virtual bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer) = 0;
    virtual NiRenderTargetGroup* GetDefaultRenderTargetGroup() const = 0;
    virtual NiRenderTargetGroup* GetCurrentRenderTargetGroup() const = 0;
    virtual NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const = 0;
    virtual Ni2DBuffer* GetDefaultBackBuffer() = 0;
    // The renderer's best texture format for the preferred layout and alpha kind.
    virtual const NiTexelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const = 0;
    virtual const NiTexelFormat* FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat,
                                                               std::uint32_t uiDepthBPP,
                                                               std::uint32_t uiStencilBPP) const = 0;
    // Base: the three-argument form with 32 depth bits and 8 stencil bits.
    virtual const NiTexelFormat* FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat) const;
    virtual std::uint32_t GetMaxBuffersPerRenderTargetGroup() const = 0;
    virtual bool GetIndependentBufferBitDepths() const = 0;
    virtual void UseLegacyPipelineAsDefaultMaterial() = 0;
    virtual bool PrecacheTexture(NiTexture* pkTexture, std::uint32_t uiArg1, std::uint32_t uiArg2) = 0;
    virtual bool SetMipmapSkipLevel(std::uint32_t uiSkip) = 0;
    virtual std::uint32_t GetMipmapSkipLevel() const = 0;
    // Base: false.
    virtual bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                                  std::uint32_t uiBonesPerVertex);
    virtual void PurgeGeometryData(NiGeometryData* pkData) = 0;
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial) = 0;
    virtual void PurgeEffect(NiDynamicEffect* pkEffect) = 0;
    virtual void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) = 0;
    virtual void PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) = 0;
    virtual void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) = 0;
    virtual bool PurgeTexture(NiTexture* pkTexture) = 0;
    virtual bool PurgeAllTextures(bool bPurgeLocked) = 0;
    // A new copy of a rectangle of buffer 0 of the group (default group when null), or null.
    virtual NiPixelData* TakeScreenShot(const NiPixelRect* pkScreenRect, const NiRenderTargetGroup* pkTarget) = 0;
    virtual bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                          std::uint32_t uiDestX, std::uint32_t uiDestY) = 0;
    virtual bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                      const NiPixelRect* pkDestRect, std::uint32_t uiFilter) = 0;
    virtual bool GetCullModeSwap() const = 0;
    virtual bool SetCullModeSwap(bool bSwap) = 0;
    virtual float GetFogLimit() const = 0;
    virtual void SetFogLimit(float fLimit) = 0;
    // Base: the error shader; SetErrorShader ignores null.
    virtual NiShader* GetErrorShader() const;
    virtual void SetErrorShader(NiShader* pkShader);
    // Base: true.
    virtual bool QueryRendererOption(std::uint32_t uiOption);
    virtual bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) = 0;
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) = 0;
    virtual bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) = 0;
    virtual bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) = 0;
    virtual bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) = 0;
    virtual void CreatePaletteRendererData(NiPalette* pkPalette) = 0;
    virtual bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkDSBuffer, const NiTexelFormat* pkFormat,
                                                std::uint32_t uiMultisample) = 0;
    virtual void* LockDynamicTexture(NiDynamicTexture* pkTexture, std::int32_t& iPitch) = 0;
    virtual bool UnLockDynamicTexture(NiDynamicTexture* pkTexture) = 0;
    // A new shader for a material descriptor, carrying that descriptor in its instance descriptor.
    virtual NiShader* CreateShaderInstanceDescriptor(const NiMaterialDescriptor* pkDescriptor) = 0;
    virtual void SetGPUProgramCaches(NiFragmentMaterial* pkMaterial, bool bOption1, bool bOption2, bool bOption3,
                                     bool bOption4, const char* pcWorkingDirectory) = 0;
    // Base: SetGPUProgramCaches with the material library's program-cache options and cache directory.
    virtual void PrepareFragmentMaterial(NiFragmentMaterial* pkMaterial);
    // Around the renderer lock of a render target group pass; base: nothing.
    virtual void OnRendererLocked();
    virtual void OnRendererUnlocked();
    virtual bool Do_BeginFrame() = 0;
    virtual bool Do_EndFrame() = 0;
    virtual bool Do_DisplayFrame() = 0;
    virtual void Do_ClearBuffer(const NiViewportRect* pkRect, std::uint32_t uiClearFlags) = 0;
    virtual void Do_SetCameraData(const NiVector3& kWorldLoc, const NiVector3& kWorldDir, const NiVector3& kWorldUp,
                                  const NiVector3& kWorldRight, const NiViewFrustum& kFrustum,
                                  const NiViewportRect& kPort) = 0;
    virtual void Do_SetScreenSpaceCameraData(const NiViewportRect* pkPort) = 0;
    virtual bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags) = 0;
    virtual bool Do_EndUsingRenderTargetGroup() = 0;
    // Base: stores both as the current property and effect state.
    virtual void Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects);
    // Base: nothing.
    virtual void Do_EndBatch();
    // Base: takes the object's property and effect state as current ones and, while drawing is allowed, draws
    // it at once through Do_RenderShape / Do_RenderTristrips.
    virtual void Do_BatchRenderShape(NiTriShape* pkShape);
    virtual void Do_BatchRenderStrips(NiTriStrips* pkStrips);
    virtual void Do_RenderShape(NiTriShape* pkShape) = 0;
    virtual void Do_RenderTristrips(NiTriStrips* pkStrips) = 0;
    virtual void Do_RenderPoints(NiParticles* pkParticles) = 0;
    virtual void Do_RenderLines(NiLines* pkLines) = 0;
    virtual void Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture) = 0;

private:
    bool BeginUsingCheckedGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags);

    static NiRenderer* ms_pkRenderer;

    NiRefPtr<NiAccumulator> m_spAccum;
    NiActiveProperties* m_pkCurrProp = nullptr;
    NiEffectState* m_pkCurrEffects = nullptr;
    NiRefPtr<NiMaterial> m_spInitialDefaultMaterial;
    NiRefPtr<NiMaterial> m_spCurrentDefaultMaterial;
    NiRefPtr<NiShader> m_spErrorShader;
    NiEngineLock m_kRendererLock;
    NiEngineLock m_kPrecacheLock;
    NiEngineLock m_kSourceDataLock;
    std::int32_t m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    std::uint32_t m_uiFrameID = 0;
    bool m_bRenderTargetGroupActive = false;
    bool m_bBatchRendering = false;
};
