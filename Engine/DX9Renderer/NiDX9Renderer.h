// NiDX9Renderer: the engine's Direct3D 9 renderer.
//
// Create loads Direct3D 9 through the platform's entry-point resolver, picks the adapter's device info,
// creates the device with a fallback through the vertex-processing kinds, reads the caps, builds the default
// render-target group around the device's back buffer and depth-stencil surface and the device-state cache,
// and then the managers in a fixed order. Managers that this library does not build yet come from the
// injectable create functions of NiDX9RendererFactories (none installed: nothing is created, their users idle).
// Operations that are not built yet answer false or null.
// Creation, frames and destruction run on the main thread; failures answer null or false and leave a text in the
// last-error record (at most 255 characters) that nothing reads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <d3d9caps.h>
#include <d3d9types.h>

#include "Ni2DBuffer.h"
#include "NiRefPtr.h"
#include "NiRenderer.h"
#include "NiVector3.h"
#include "windef.h"

struct IDirect3D9;
struct IDirect3DDevice9;
class NiDX9AdapterInfo;
class NiDX9DeviceInfo;
class NiDX9DeviceStateCache;
class NiDX9Renderer;
class NiSpatialTransform;

// Create functions of the managers built elsewhere, called by Initialize in this order; each may be empty.
struct NiDX9RendererFactories
{
    std::function<void(NiDX9Renderer&)> kBindShaderCore;
    std::function<void(NiDX9Renderer&)> kCreateDefaultShader;
    std::function<void(NiDX9Renderer&)> kCreateDefaultMaterial;
    std::function<void(NiDX9Renderer&)> kCreateVertexBufferPacker;
    std::function<void(NiDX9Renderer&)> kCreateIndexBufferManager;
    std::function<void(NiDX9Renderer&)> kCreateTextureBinder;
    std::function<void(NiDX9Renderer&)> kCreateGeometryGroups;
    std::function<void(NiDX9Renderer&)> kCreateLightManager;
    std::function<void(NiDX9Renderer&)> kCreateGPUProgramCaches;
    std::function<void(NiDX9Renderer&)> kCreateErrorShader;
};

class NiDX9Renderer : public NiRenderer
{
    NiDeclareTypeRecord(NiDX9Renderer, NiRenderer)

public:
    enum CreateFlags : std::uint32_t
    {
        CREATEFLAG_NO_DEPTH_STENCIL = 0x01,
        CREATEFLAG_FULLSCREEN = 0x04,
        CREATEFLAG_STENCIL = 0x08,
        CREATEFLAG_16BIT = 0x10,
        CREATEFLAG_MULTITHREADED = 0x20,
        CREATEFLAG_FPU_PRESERVE = 0x40
    };

    enum DeviceType : std::uint32_t
    {
        DEVICE_HAL_PURE = 0,
        DEVICE_HAL_HWVP = 1,
        DEVICE_HAL_MIXVP = 2,
        DEVICE_HAL_SWVP = 3,
        DEVICE_REF_SWVP = 4,
        DEVICE_REF_HWVP = 5,
        DEVICE_REF_MIXVP = 6
    };

    enum PresentInterval : std::uint32_t
    {
        PRESENT_INTERVAL_IMMEDIATE = 0,
        PRESENT_INTERVAL_ONE = 1,
        PRESENT_INTERVAL_TWO = 2,
        PRESENT_INTERVAL_THREE = 3,
        PRESENT_INTERVAL_FOUR = 4
    };

    enum SwapEffect : std::uint32_t
    {
        SWAPEFFECT_DISCARD = 1,
        SWAPEFFECT_FLIP = 2,
        SWAPEFFECT_COPY = 3
    };

    // The fourteen creation parameters, in the order Create takes them.
    struct CreationParams
    {
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiFlags = 0;
        HWND hDeviceWindow = nullptr;
        HWND hFocusWindow = nullptr;
        std::uint32_t uiAdapter = 0;
        std::uint32_t uiDeviceType = DEVICE_HAL_HWVP;
        std::uint32_t uiFramebufferFormat = 0;
        std::uint32_t uiDepthStencilFormat = 0;
        std::uint32_t uiPresentInterval = PRESENT_INTERVAL_ONE;
        std::uint32_t uiSwapEffect = SWAPEFFECT_DISCARD;
        std::uint32_t uiFramebufferMode = 0;
        std::uint32_t uiBackBufferCount = 1;
        std::uint32_t uiRefreshRate = 0;
    };

    static NiDX9Renderer* Create(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                                 HWND hDeviceWindow, HWND hFocusWindow, std::uint32_t uiAdapter,
                                 std::uint32_t uiDeviceType, std::uint32_t uiFramebufferFormat,
                                 std::uint32_t uiDepthStencilFormat, std::uint32_t uiPresentInterval,
                                 std::uint32_t uiSwapEffect, std::uint32_t uiFramebufferMode,
                                 std::uint32_t uiBackBufferCount, std::uint32_t uiRefreshRate);
    static NiDX9Renderer* Create(const CreationParams& kParams);
    ~NiDX9Renderer() override;

    // The process-wide Direct3D object: 0 when it exists or was created, -1 when Direct3D cannot be loaded.
    static int CreateDirect3D9();
    static void ReleaseDirect3D9();
    static IDirect3D9* GetDirect3D() { return ms_pkD3D9; }
    // The last creation failure ("Creation failed: ..."), empty when none.
    static const char* GetLastErrorString() { return ms_acLastError; }
    // The renderer's debug texts go to this routine; the default one discards them.
    using DebugTextHook = void (*)(const char* pcText);
    static DebugTextHook SetDebugTextHook(DebugTextHook pfnHook);
    static void SetFactories(const NiDX9RendererFactories& kFactories);
    static const NiDX9RendererFactories& GetFactories();

    // D3DDEVTYPE and behaviour bits of a device type; false for a value outside the table.
    // The world matrix of a transform (rows: scaled rotation columns, then the translation).
    static void TransformToD3DMatrix(D3DMATRIX& kMatrix, const NiSpatialTransform& kTransform);
    // Sets the world matrix (on the device when bPush) and the normalise state from the transform's scale.
    void SetModelTransform(const NiSpatialTransform& kTransform, bool bPush = true);
    // A rectangle in 0..1 of the target with y upwards as pixels with y downwards (truncated); the whole target
    // for null.
    static D3DRECT ToPixelRect(const NiViewportRect* pkRect, std::uint32_t uiWidth, std::uint32_t uiHeight);
    static bool MapDeviceType(std::uint32_t uiDeviceType, D3DDEVTYPE& eType, DWORD& uiBehavior);

    // The description text: "<adapter> (HAL-<tags>)".
    const char* GetDriverInfo() const override;
    // "PURE", " MT", " HWVP", " MIXVP", " SWVP" as the behaviour flags have them.
    const char* GetVertexProcessingTags() const { return m_acTags; }
    std::uint32_t GetFlags() const override { return m_uiRendererFlags; }

    IDirect3DDevice9* GetD3DDevice() const { return m_pkDevice; }
    const D3DCAPS9& GetDeviceCaps() const { return m_kCaps; }
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_kPresent; }
    const CreationParams& GetCreationParams() const { return m_kParams; }
    DWORD GetBehaviorFlags() const { return m_uiBehaviorFlags; }
    D3DDEVTYPE GetD3DDeviceType() const { return m_eDeviceType; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    std::uint32_t GetAdapter() const { return m_kParams.uiAdapter; }
    bool IsSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    bool IsMixedVertexProcessing() const { return m_bMixedVertexProcessing; }
    NiDX9DeviceStateCache* GetDeviceState() const { return m_spDeviceState; }
    std::uint32_t GetEffectiveVertexBlendMatrices() const { return m_uiVertexBlendMatrices; }
    bool GetMipmapCubeMaps() const { return m_bMipmapCubeMaps; }
    bool GetDynamicTexturesCapable() const { return m_bDynamicTextures; }
    std::uint32_t GetProjectedTextureFlags() const { return m_uiProjectedTextureFlags; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    // Test seam until device loss and reset are built: marks the device lost or not.
    void SetDeviceLost(bool bLost) { m_bDeviceLost = bLost; }
    // The buffers an ended group left to present (each once), and the group shown on screen, if any.
    std::uint32_t GetPendingPresentCount() const { return static_cast<std::uint32_t>(m_kPresentList.size()); }
    NiRenderTargetGroup* GetOnscreenRenderTargetGroup() const { return m_pkOnscreenGroup; }
    const D3DVIEWPORT9& GetViewport() const { return m_kViewport; }

    // Render-target groups and buffers.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkCurrentGroup; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() override;
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxRenderTargets; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }

    // Clear values: the background colour packs with clamped channels.
    void SetDepthClear(float fZClear) override { m_fDepthClear = fZClear; }
    float GetDepthClear() const override { return m_fDepthClear; }
    void SetBackgroundColor(const NiColorA& kColor) override;
    void SetBackgroundColor(const NiColor& kColor) override;
    void GetBackgroundColor(NiColorA& kColor) const override;
    std::uint32_t GetPackedBackgroundColor() const { return m_uiBackground; }
    void SetStencilClear(std::uint32_t uiClear) override { m_uiStencilClear = uiClear; }
    std::uint32_t GetStencilClear() const override { return m_uiStencilClear; }

    bool GetCullModeSwap() const override;
    bool SetCullModeSwap(bool bSwap) override;
    float GetFogLimit() const override;
    void SetFogLimit(float fLimit) override;
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;

    // Not built yet: these answer false, null or nothing.
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer) override;
    const NiTexelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const override;
    const NiTexelFormat* FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat,
                                                       std::uint32_t uiDepthBPP,
                                                       std::uint32_t uiStencilBPP) const override;
    using NiRenderer::FindClosestDepthStencilFormat;
    void UseLegacyPipelineAsDefaultMaterial() override;
    bool PrecacheTexture(NiTexture* pkTexture, std::uint32_t uiArg1, std::uint32_t uiArg2) override;
    bool SetMipmapSkipLevel(std::uint32_t uiSkip) override;
    std::uint32_t GetMipmapSkipLevel() const override;
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeEffect(NiDynamicEffect* pkEffect) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition) override;
    void PurgeSkinInstance(NiSkinInstance* pkSkinInstance) override;
    bool PurgeTexture(NiTexture* pkTexture) override;
    bool PurgeAllTextures(bool bPurgeLocked) override;
    NiPixelData* TakeScreenShot(const NiPixelRect* pkScreenRect, const NiRenderTargetGroup* pkTarget) override;
    bool FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect, std::uint32_t uiDestX,
                  std::uint32_t uiDestY) override;
    bool Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect, const NiPixelRect* pkDestRect,
              std::uint32_t uiFilter) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override;
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void CreatePaletteRendererData(NiPalette* pkPalette) override;
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkDSBuffer, const NiTexelFormat* pkFormat,
                                        std::uint32_t uiMultisample) override;
    void* LockDynamicTexture(NiDynamicTexture* pkTexture, std::int32_t& iPitch) override;
    bool UnLockDynamicTexture(NiDynamicTexture* pkTexture) override;
    NiShader* CreateShaderInstanceDescriptor(const NiMaterialDescriptor* pkDescriptor) override;
    void SetGPUProgramCaches(NiFragmentMaterial* pkMaterial, bool bOption1, bool bOption2, bool bOption3, bool bOption4,
                             const char* pcWorkingDirectory) override;
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_DisplayFrame() override;
    void Do_ClearBuffer(const NiViewportRect* pkRect, std::uint32_t uiClearFlags) override;
    void Do_SetCameraData(const NiVector3& kWorldLoc, const NiVector3& kWorldDir, const NiVector3& kWorldUp,
                          const NiVector3& kWorldRight, const NiViewFrustum& kFrustum,
                          const NiViewportRect& kPort) override;
    void Do_SetScreenSpaceCameraData(const NiViewportRect* pkPort) override;
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags) override;
    bool Do_EndUsingRenderTargetGroup() override;
    void Do_RenderShape(NiTriShape* pkShape) override;
    void Do_RenderTristrips(NiTriStrips* pkStrips) override;
    void Do_RenderPoints(NiParticles* pkParticles) override;
    void Do_RenderLines(NiLines* pkLines) override;
    void Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture) override;

protected:
    NiDX9Renderer();
    bool Initialize(const CreationParams& kParams);
    // Presentation parameters for the device info; false (with the last-error text) when no format or mode fits.
    bool FillPresentParameters(const NiDX9DeviceInfo& kDeviceInfo);
    bool ReadDeviceCaps();
    // Clears the current group (the default group when none is current); flags as NiRenderer's.
    void ClearRenderTargets(const NiViewportRect* pkRect, std::uint32_t uiClearFlags);
    // The size of the current group's buffer 0 (the default group's when none is current).
    void GetTargetSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const;
    void SetDeviceViewport(const NiViewportRect& kPort);
    // After a failed bind: begins the default group once; false when that fails too.
    bool FallBackToDefaultGroup(NiRenderTargetGroup* pkFailed, std::uint32_t uiClearFlags, const char* pcReason);
    void BuildTags();
    static void SetLastError(const char* pcText);
    static void DebugText(const char* pcText);

    CreationParams m_kParams;
    IDirect3DDevice9* m_pkDevice = nullptr;
    D3DCAPS9 m_kCaps{};
    D3DPRESENT_PARAMETERS m_kPresent{};
    char m_acDescription[512] = {};
    D3DDEVTYPE m_eDeviceType = D3DDEVTYPE_HAL;
    DWORD m_uiBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    bool m_bSoftwareVertexProcessing = false;
    bool m_bMixedVertexProcessing = false;
    const NiDX9AdapterInfo* m_pkAdapterInfo = nullptr;
    const NiDX9DeviceInfo* m_pkDeviceInfo = nullptr;
    std::uint32_t m_uiBackground = 0xFF808080;
    float m_fDepthClear = 1.0f;
    std::uint32_t m_uiStencilClear = 0;
    std::uint32_t m_uiRendererFlags = 0;
    char m_acTags[32] = {};
    std::uint32_t m_uiVertexBlendMatrices = 0;
    std::uint32_t m_uiMaxStreams = 0;
    bool m_bMipmapCubeMaps = false;
    bool m_bDynamicTextures = false;
    bool m_bDeviceLost = false;
    std::uint32_t m_uiMaxRenderTargets = 1;
    bool m_bIndependentBitDepths = false;
    bool m_bPostPixelShaderBlending = false;
    std::uint32_t m_uiProjectedTextureFlags = 2;
    NiRefPtr<NiRenderTargetGroup> m_spDefaultGroup;
    NiRenderTargetGroup* m_pkCurrentGroup = nullptr;
    NiRenderTargetGroup* m_pkOnscreenGroup = nullptr;
    std::vector<NiRefPtr<Ni2DBuffer::RendererData>> m_kPresentList;
    D3DVIEWPORT9 m_kViewport{0, 0, 1, 1, 0.0f, 1.0f};
    D3DMATRIX m_kView{};
    D3DMATRIX m_kInvView{};
    D3DMATRIX m_kProjection{};
    NiVector3 m_kWorldRight;
    NiVector3 m_kWorldUp;
    float m_fNearDepth = 0.1f;
    float m_fDepthRange = 100.0f;
    NiRefPtr<NiDX9DeviceStateCache> m_spDeviceState;

    static IDirect3D9* ms_pkD3D9;
    static char ms_acLastError[256];
    static DebugTextHook ms_pfnDebugText;
};
