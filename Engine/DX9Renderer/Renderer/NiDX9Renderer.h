// NiDX9Renderer: the engine's Direct3D 9 renderer.
//
// Create loads Direct3D 9 through the platform's entry-point resolver, picks the adapter's device info,
// creates the device with a fallback through the vertex-processing kinds, reads the caps, builds the default
// render-target group around the device's back buffer and depth-stencil surface and the device-state cache,
// and then the managers in a fixed order through the injectable create functions of NiDX9RendererFactories.
// Drawing (shader choice, batches, skin partitions, points, lines and screen textures) is in the _Draw, _Pack and
// _Screen files.
// Creation, frames and destruction run on the main thread; failures answer null or false and leave a text in the
// last-error record (at most 255 characters) that nothing reads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include <d3d9caps.h>
#include <d3d9types.h>

#include "Ni2DBuffer.h"
#include "NiDX9RendererFactories.h"
#include "NiPixelData.h"
#include "NiRefPtr.h"
#include "NiRenderer.h"
#include "NiSkinPartition.h"
#include "NiVector3.h"
#include "windef.h"

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DPixelShader9;
struct IDirect3DVertexShader9;
class NiDX9AdapterInfo;
class NiDX9DeviceInfo;
class NiDX9DeviceStateCache;
class NiDX9DynamicTextureData;
class NiDX9GeometryGroupRegistry;
class NiDX9IndexBufferManager;
class NiDX9LightCache;
class NiDX9VertexBufferPacker;
class NiActiveProperties;
class NiBoundSphere;
class NiGeometry;
class NiGeometryGroup;
class NiDX9MeshStreamData;
class NiDX9Renderer;
class NiDX9TextureBinder;
class NiDX9TextureDataBase;
class NiD3DDefaultShader;
class NiD3DShaderInterface;
class NiGPUProgramCache;
class NiShaderDeclaration;
class NiSkinInstance;
class NiSpatialTransform;
struct IDirect3DVertexDeclaration9;
struct IDirect3DIndexBuffer9;

// What ReadDeviceCaps records of the device's shader versions, in order.
struct NiDX9ShaderVersionInfo
{
    std::uint32_t uiPixelSupported = 0;
    std::uint32_t uiPixelLowest = 0xFFFF0000u;
    std::uint32_t uiPixelCurrent = 0;
    std::uint32_t uiVertexSupported = 0;
    std::uint32_t uiVertexLowest = 0xFFFE0000u;
    std::uint32_t uiVertexCurrent = 0;
    std::uint32_t auiOther[3] = {0xFFFE0000u, 0xFFFE0000u, 0xFFFE0000u};
    std::uint32_t uiValue = 2;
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
    // Hands a text to the debug routine.
    static void DebugText(const char* pcText);
    static void SetFactories(const NiDX9RendererFactories& kFactories);
    static const NiDX9RendererFactories& GetFactories();

    // The world matrix of a transform (rows: scaled rotation columns, then the translation).
    static void TransformToD3DMatrix(D3DMATRIX& kMatrix, const NiSpatialTransform& kTransform);
    // Sets the world matrix (on the device when bPush) and the normalise state from the transform's scale.
    void SetModelTransform(const NiSpatialTransform& kTransform, bool bPush = true);
    // A rectangle in 0..1 of the target with y upwards as pixels with y downwards (truncated); the whole target
    // for null.
    static D3DRECT ToPixelRect(const NiViewportRect* pkRect, std::uint32_t uiWidth, std::uint32_t uiHeight);
    // D3DDEVTYPE and behaviour bits of a device type; false for a value outside the table.
    static bool MapDeviceType(std::uint32_t uiDeviceType, D3DDEVTYPE& eType, DWORD& uiBehavior);
    // Sets the world matrix from the transform and, for a partition of at most 4 bones, world matrix i to the
    // bone matrix that the partition's bone i names (indices at or past uiBoneMatrixCount are skipped).
    void SetSkinnedModelTransforms(const NiSkinPartition::Partition& kPartition, const D3DMATRIX* pkBoneMatrices,
                                   std::uint32_t uiBoneMatrixCount, const NiSpatialTransform& kTransform);

    // Texture-format slots of the four format tables, and the tables.
    static constexpr std::uint32_t TEXTURE_FORMAT_SLOTS = 22;
    static constexpr std::uint32_t TEXTURE_FORMAT_NONE = 22;
    enum FormatTable : std::uint32_t
    {
        TEXUSE_TEXTURE = 0,
        TEXUSE_RENDERED_TEXTURE = 1,
        TEXUSE_CUBE = 2,
        TEXUSE_RENDERED_CUBE = 3,
        TEXUSE_COUNT = 4
    };
    // The Direct3D format of a slot (D3DFMT_UNKNOWN for the palettized slots 6 and 7 and past the end).
    static D3DFORMAT GetSlotFormat(std::uint32_t uiSlot);
    // The slot of a Direct3D format, TEXTURE_FORMAT_NONE for a format no slot stands for.
    static std::uint32_t GetFormatSlot(D3DFORMAT eFormat);
    // The table's format in a slot, null when the device cannot use it.
    const NiTexelFormat* GetTextureFormat(FormatTable eTable, std::uint32_t uiSlot) const;
    const NiTexelFormat* GetDefaultTextureFormat(FormatTable eTable) const { return m_apkDefaultFormats[eTable]; }
    // Copies the table's 22 slots (null where the device lacks the format) into apkSlots.
    void GetFormatTable(FormatTable eTable, const NiTexelFormat* apkSlots[TEXTURE_FORMAT_SLOTS]) const;
    NiPixelData* GetDefaultTextureData(FormatTable eTable) const;
    std::uint32_t GetDefaultTextureSlot() const { return m_uiDefaultTextureSlot; }
    NiSourceTexture* GetTwoByOneTexture() const;
    // The slot for a layout and alpha format in a table, TEXTURE_FORMAT_NONE when none fits. Answered from a table
    // that BuildTextureDefaults fills for every layout and alpha format.
    std::uint32_t SelectTextureFormat(std::int32_t iLayout, std::int32_t iAlpha, FormatTable eTable) const;
    // Rebuilds the format tables, their default pixel data and the 2x1 texture; false without a default format.
    bool BuildTextureDefaults();

    // Texture filter modes 0..5 as (minification, magnification, mip) filters and address modes 0..3 as (U, V).
    static std::uint32_t GetTextureFilter(std::uint32_t uiMode, std::uint32_t uiWhich);
    static std::uint32_t GetTextureAddress(std::uint32_t uiMode, std::uint32_t uiWhich);
    // Bits per pixel of a Direct3D format below 118 (0 for others and unlisted ones).
    static std::uint32_t GetFormatBitDepth(std::uint32_t uiFormat);
    const NiDX9ShaderVersionInfo& GetShaderVersionInfo() const { return m_kShaderVersions; }

    // The renderer lock, then the geometry lock; released in the reverse order.
    void LockRendererAndGeometry();
    void UnlockRendererAndGeometry();

    // Called by texture data that goes away (possibly from the texture's destructor, hence the base class): the
    // texture's data pointer becomes null and it leaves the map.
    void ForgetRenderedTexture(NiTexture* pkTexture);
    void ForgetRenderedCubeMap(NiTexture* pkCubeMap);
    void ForgetDynamicTexture(NiTexture* pkTexture);
    // Entries of the three maps (rendered textures, rendered cube maps, dynamic textures).
    std::uint32_t GetRenderedTextureCount() const { return std::uint32_t(m_kRenderedTextures.size()); }
    std::uint32_t GetRenderedCubeMapCount() const { return std::uint32_t(m_kRenderedCubeMaps.size()); }
    std::uint32_t GetDynamicTextureCount() const { return std::uint32_t(m_kDynamicTextures.size()); }

    // A shader program gives up its device object: the cache's shader becomes none and the object is released.
    void ReleaseVertexShaderObject(IDirect3DVertexShader9*& rpkShader);
    void ReleasePixelShaderObject(IDirect3DPixelShader9*& rpkShader);

    // Mesh storage (null until created): the packer, the index-buffer manager, the group registry and its groups
    // for static (kind 1) and dynamic (kind 2) data. The renderer owns what it is given.
    NiDX9VertexBufferPacker* GetVertexBufferPacker() const;
    void SetVertexBufferPacker(NiDX9VertexBufferPacker* pkPacker);
    NiDX9IndexBufferManager* GetIndexBufferManager() const;
    void SetIndexBufferManager(NiDX9IndexBufferManager* pkManager);
    NiDX9GeometryGroupRegistry* GetGeometryGroupRegistry() const { return m_pkGroupRegistry; }
    NiGeometryGroup* GetStaticGeometryGroup() const { return m_pkStaticGroup; }
    NiGeometryGroup* GetDynamicGeometryGroup() const { return m_pkDynamicGroup; }
    void SetGeometryGroups(NiDX9GeometryGroupRegistry* pkRegistry, NiGeometryGroup* pkStatic,
                           NiGeometryGroup* pkDynamic);

    // The texture binder, installed by its create function (null until then); the renderer holds a reference.
    NiDX9TextureBinder* GetTextureBinder() const;
    void SetTextureBinder(NiDX9TextureBinder* pkBinder);

    // The light manager, installed by its create function (null until then); the renderer holds a reference.
    NiDX9LightCache* GetLightManager() const { return m_spLightManager; }
    void SetLightManager(NiDX9LightCache* pkManager);

    // The default shader and the fixed-function default material, installed by their create functions.
    NiShader* GetDefaultShader() const;
    void SetDefaultShader(NiShader* pkShader);
    // The default shader when it is an NiD3DDefaultShader (null otherwise), worked out when it is set: frame begin
    // resets its effect cache without a type test.
    NiD3DDefaultShader* GetD3DDefaultShader() const { return m_pkD3DDefaultShader; }
    NiMaterial* GetFixedFunctionMaterial() const;
    void SetFixedFunctionMaterial(NiMaterial* pkMaterial);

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

    // Device loss and reset (NiDX9Renderer_Reset.cpp), main thread. Frame begin calls LostDeviceRestore: true when
    // the device can draw this frame; a lost device tells the lost-device functions once per loss, a resettable
    // one is reset with every device object rebuilt. Recreate changes the display mode: 2 the new parameters are
    // in effect, 1 they failed and the old ones were restored, 0 failure. Windowed takes the window's client area.
    using ResetNotifyFunction = bool (*)(bool bBeforeReset, void* pvData);
    using LostDeviceNotifyFunction = bool (*)(void* pvData);
    bool LostDeviceRestore();
    std::uint32_t Recreate(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bWindowed, HWND hWindow = nullptr);
    // Each answers the index of the new entry; the functions run in registration order.
    std::uint32_t RegisterResetCallback(ResetNotifyFunction pfnFunction, void* pvData);
    std::uint32_t RegisterLostDeviceCallback(LostDeviceNotifyFunction pfnFunction, void* pvData);
    // Debug read-back: whether the function is registered with that data.
    bool IsResetCallbackRegistered(ResetNotifyFunction pfnFunction, void* pvData) const;
    bool IsLostDeviceCallbackRegistered(LostDeviceNotifyFunction pfnFunction, void* pvData) const;
    // Shaders told about resets, the latest first. Adding one already listed changes nothing; removing one also
    // unbinds it from the renderer.
    void AddResetAwareObject(NiD3DShaderInterface* pkShader);
    void RemoveResetAwareObject(NiD3DShaderInterface* pkShader);
    std::uint32_t GetResetAwareObjectCount() const { return std::uint32_t(m_kResetAware.size()); }
    // Successful device resets so far.
    std::uint32_t GetResetCount() const { return m_uiResetCount; }
    // The buffers an ended group left to present (each once), and the group shown on screen, if any.
    std::uint32_t GetPendingPresentCount() const { return m_uiPresentCount; }
    NiRenderTargetGroup* GetOnscreenRenderTargetGroup() const { return m_pkOnscreenGroup; }
    const D3DVIEWPORT9& GetViewport() const { return m_kViewport; }
    const D3DMATRIX& GetWorldMatrix() const { return m_kWorld; }
    const D3DMATRIX& GetViewMatrix() const { return m_kView; }
    const D3DMATRIX& GetProjectionMatrix() const { return m_kProjection; }
    // The camera-to-world matrix of the current camera (its row 3 is the camera position).
    const D3DMATRIX& GetInverseViewMatrix() const { return m_kInvView; }
    // The camera's right and up vectors in the space of the last model transform (points face the camera).
    const NiVector3& GetModelRight() const { return m_kModelRight; }
    const NiVector3& GetModelUp() const { return m_kModelUp; }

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
    void Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects) override;
    void Do_EndBatch() override;
    void Do_BatchRenderShape(NiTriShape* pkShape) override;
    void Do_BatchRenderStrips(NiTriStrips* pkStrips) override;

    // The Direct3D shader of a geometry: its active shader, else what the renderer's current default material
    // makes for it (the geometry's own material stays active); null when neither gives one.
    NiShader* FindGeometryShader(NiGeometry* pkGeometry);
    // Whether a skinned geometry draws partition by partition (the choice sticks once the data has stream data).
    bool UsesPartitionPath(NiGeometry* pkGeometry, NiShader* pkShader);
    // One object through its shader's passes; the shader's result (non-zero: not drawn). Without a geometry the
    // default shader draws the given stream data.
    std::uint32_t DrawPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound,
                                NiDX9MeshStreamData* pkStreams);
    std::uint32_t DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                       const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound);
    // The skin's bone matrices for the world transform: rows x 4 floats per bone (3 rows: the upper 3x4 with the
    // translation in the last column; 4 rows: Direct3D row form, or transposed the 3-row form plus 0 0 0 1).
    // Computed once per frame and layout; null without a skin or skin data. With bSeparateRoot the root transform
    // is kept apart (GetBoneRootMatrix) and the bones are relative to it.
    const float* CalculateBoneMatrices(NiSkinInstance* pkSkin, const NiSpatialTransform& kWorld, bool bTransposed,
                                       std::uint32_t uiRows, bool bSeparateRoot);
    static const D3DMATRIX* GetBoneRootMatrix(const NiSkinInstance* pkSkin);
    // The skin's last computed bone matrices (rows x 4 floats per bone) with their bone and row counts; null (and
    // zero counts) before any computation.
    static const float* GetBonePalette(const NiSkinInstance* pkSkin, std::uint32_t& uiBones, std::uint32_t& uiRows);
    // Packs a mesh (or one skin partition) for a declaration (null: the fixed-function layout); bForce repacks
    // unchanged static data. False when packing fails.
    bool PackShapeData(NiGeometryData* pkData, const NiSkinInstance* pkSkin, NiShaderDeclaration* pkDeclaration,
                       bool bForce);
    bool PackPartitionData(NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                           const NiSkinPartition::Partition* pkPartition, NiShaderDeclaration* pkDeclaration,
                           bool bForce);
    // Reserves vertex-buffer space for a triangle-based geometry now and queues the packing for the next flush
    // (frame begin), so that objects sharing a buffer are written under one lock. Loader threads may call it: it
    // takes the renderer lock, then the geometry lock. The two values are kept with the queued entries.
    bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                          std::uint32_t uiBonesPerVertex) override;
    // Packs every queued entry (one lock per vertex buffer) and releases the arrays static data does not keep.
    void FlushPrecacheQueue();
    // Read-back: entries waiting in the queue, and the vertex-buffer locks flushes have taken.
    std::uint32_t GetPrecacheEntryCount() const;
    std::uint32_t GetPrecacheLockCount() const;
    // The world bound of the object being drawn.
    const NiBoundSphere& GetCurrentObjectBound() const;
    // The property state screen textures draw with (null before the first one).
    NiActiveProperties* GetScreenTexturePropertyState() const;

protected:
    struct EngineFree
    {
        void operator()(NiTexelFormat* pkFormat) const;
    };
    using FormatTableSlots = std::array<std::unique_ptr<NiTexelFormat>, TEXTURE_FORMAT_SLOTS>;

    NiDX9Renderer();
    bool Initialize(const CreationParams& kParams);
    // Presentation parameters for the device info; false (with the last-error text) when no format or mode fits.
    bool FillPresentParameters(const NiDX9DeviceInfo& kDeviceInfo);
    bool ReadDeviceCaps();
    // Clears the current group (the default group when none is current); flags as NiRenderer's.
    void ClearRenderTargets(const NiViewportRect* pkRect, std::uint32_t uiClearFlags);
    // Clears that group (nonzero flags, device not lost): the viewport and the rectangle over its buffer 0.
    void ClearGroup(const NiRenderTargetGroup* pkGroup, const NiViewportRect* pkRect, std::uint32_t uiClearFlags);
    // The size of the current group's buffer 0 (the default group's when none is current).
    void GetTargetSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const;
    void SetDeviceViewport(const NiViewportRect& kPort);
    void SetDeviceViewport(const NiViewportRect& kPort, std::uint32_t uiWidth, std::uint32_t uiHeight);
    // The camera's device calls. Each skips the call when the device is known to hold the value already (the
    // screen-space camera set up again every frame), and records what the device took otherwise. A device reset
    // and a new colour target 0 (which resets the device's viewport) make them call again.
    void ApplyCameraTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX& kMatrix);
    void ApplyViewport();
    void ForgetAppliedCamera();
    // After a failed bind: begins the default group once; false when that fails too.
    bool FallBackToDefaultGroup(NiRenderTargetGroup* pkFailed, std::uint32_t uiClearFlags, const char* pcReason);
    // Lists a buffer to present at this frame's display, once however many groups end with it.
    void ListForPresent(Ni2DBuffer::RendererData* pkData);
    void ListNewForPresent(Ni2DBuffer::RendererData* pkData);
    // LostDeviceRestore for a cooperative level other than D3D_OK.
    bool HandleCooperativeLevel(HRESULT hr);
    void BuildTags();
    void FillFormatTable(FormatTable eTable, D3DRESOURCETYPE eType, DWORD uiUsage);
    // Walks the selection lists for one layout and alpha format in a table.
    std::uint32_t WalkSelection(std::int32_t iLayout, std::int32_t iAlpha, FormatTable eTable) const;
    void ReleaseTextureDefaults();
    static void SetLastError(const char* pcText);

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
    // The buffers to present: the first m_uiPresentCount entries are this frame's. The entries after them were
    // presented in an earlier frame and stay referenced until a display finds them no longer listed, so that a
    // buffer presented every frame (the back buffer) is listed again without touching its reference count.
    std::vector<NiRefPtr<Ni2DBuffer::RendererData>> m_kPresentList;
    std::uint32_t m_uiPresentCount = 0;
    D3DVIEWPORT9 m_kViewport{0, 0, 1, 1, 0.0f, 1.0f};
    D3DMATRIX m_kWorld{};
    D3DMATRIX m_kView{};
    D3DMATRIX m_kInvView{};
    D3DMATRIX m_kProjection{};
    // What the device holds from the camera calls above, where known.
    struct AppliedMatrix
    {
        D3DMATRIX kMatrix{};
        bool bKnown = false;
    };
    AppliedMatrix m_kAppliedView;
    AppliedMatrix m_kAppliedProjection;
    D3DVIEWPORT9 m_kAppliedViewport{};
    bool m_bAppliedViewportKnown = false;
    std::uint32_t m_uiAppliedViewportBinds = 0;
    // The renderer's camera members and the device's matrices are the screen-space camera of a target this size:
    // set by that camera, dropped by any other camera and with the applied values.
    bool m_bScreenSpaceCameraHeld = false;
    std::uint32_t m_uiScreenSpaceWidth = 0;
    std::uint32_t m_uiScreenSpaceHeight = 0;
    NiVector3 m_kWorldRight;
    NiVector3 m_kWorldUp;
    NiVector3 m_kModelRight;
    NiVector3 m_kModelUp;
    float m_fNearDepth = 0.1f;
    float m_fDepthRange = 100.0f;
    NiRefPtr<NiDX9DeviceStateCache> m_spDeviceState;
    NiDX9ShaderVersionInfo m_kShaderVersions;

    FormatTableSlots m_aakFormats[TEXUSE_COUNT];
    // Selected slot by table, layout (0..14) and alpha format (0..3).
    std::uint8_t m_aaaucSelection[TEXUSE_COUNT][15][4] = {};
    const NiTexelFormat* m_apkDefaultFormats[TEXUSE_COUNT] = {};
    NiRefPtr<NiPixelData> m_aspDefaultData[TEXUSE_COUNT];
    std::uint32_t m_uiDefaultTextureSlot = TEXTURE_FORMAT_NONE;
    NiRefPtr<NiSourceTexture> m_spTwoByOne;
    std::unordered_map<NiTexture*, NiDX9TextureDataBase*> m_kRenderedTextures;
    std::unordered_map<NiTexture*, NiDX9TextureDataBase*> m_kRenderedCubeMaps;
    std::unordered_map<NiTexture*, NiDX9DynamicTextureData*> m_kDynamicTextures;
    // Depth-stencil pixel formats by Direct3D depth format; written on the main thread.
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<NiTexelFormat, EngineFree>> m_kDepthFormats;
    NiRefPtr<NiShader> m_spDefaultShader;
    NiD3DDefaultShader* m_pkD3DDefaultShader = nullptr; // m_spDefaultShader as its class, when it is one
    NiRefPtr<NiMaterial> m_spFixedFunctionMaterial;
    NiRefPtr<NiDX9VertexBufferPacker> m_spPacker;
    NiRefPtr<NiDX9IndexBufferManager> m_spIndexManager;
    NiRefPtr<NiDX9TextureBinder> m_spTextureBinder;
    NiRefPtr<NiDX9LightCache> m_spLightManager;
    NiDX9GeometryGroupRegistry* m_pkGroupRegistry = nullptr;
    NiGeometryGroup* m_pkStaticGroup = nullptr;
    NiGeometryGroup* m_pkDynamicGroup = nullptr;

    // Drawing state (NiDX9Renderer_Draw.cpp, NiDX9Renderer_Screen.cpp).
    struct DrawState;
    struct DrawStateDeleter
    {
        void operator()(DrawState* pkState) const;
    };
    DrawState& Draw();
    std::unique_ptr<DrawState, DrawStateDeleter> m_spDraw;
    // Builds the vertices and indices of a screen texture; false when there is nothing to draw.
    bool BuildScreenTexture(NiScreenTexture* pkScreenTexture, NiDX9MeshStreamData* pkStreams);
    // The draw calls of one pass for the stream data (strips, lists or unindexed).
    void DrawStreams(const NiDX9MeshStreamData& kStreams, std::uint32_t uiPrimitiveType, std::uint32_t uiVertexCount);
    void ReleaseDrawState();

    // Device reset (NiDX9Renderer_Reset.cpp): releases and rebuilds every device object around the device's Reset.
    bool ResetDeviceObjects();
    // Tells every reset-aware shader that the renderer goes away and empties the list.
    void ReleaseResetAwareObjects();
    std::vector<ResetNotifyFunction> m_kResetFunctions;
    std::vector<void*> m_kResetData;
    std::vector<LostDeviceNotifyFunction> m_kLostFunctions;
    std::vector<void*> m_kLostData;
    std::list<NiD3DShaderInterface*> m_kResetAware;
    std::uint32_t m_uiResetCount = 0;
    // While set, texture data that goes away leaves its texture in the renderer-data maps with an empty value.
    bool m_bResetting = false;

    // Precache queue (NiDX9Renderer_Precache.cpp).
    struct PrecacheQueue;
    struct PrecacheQueueDeleter
    {
        void operator()(PrecacheQueue* pkQueue) const;
    };
    std::unique_ptr<PrecacheQueue, PrecacheQueueDeleter> m_spPrecache;
    // Entries in the queue, kept beside it (under the same locks) so that frame begin finds an empty queue
    // without taking the locks.
    std::atomic<std::uint32_t> m_uiPrecacheQueued{0};
    // The flush's work once the queue holds entries.
    void FlushQueuedPrecache();
    // Takes every queued entry of the stream data out of the queue (under the renderer and geometry locks).
    void RemovePrecacheEntries(const NiGeometryData::RendererData* pkStreams);
    void AddToBatch(NiGeometry* pkGeometry);
    // The passes of the shader over expanded points or lines (stream 0 and the index buffer); bTransforms sets the
    // world transform on each pass.
    void DrawExpanded(NiShader* pkShader, NiDX9MeshStreamData& kStreams, IDirect3DIndexBuffer9* pkIndices,
                      std::uint32_t uiPrimitiveType, std::uint32_t uiPrimitives, bool bTransforms,
                      NiGeometry* pkGeometry);

    static IDirect3D9* ms_pkD3D9;
    static std::uint32_t ms_uiMipmapSkipLevel;
    static std::uint32_t ms_aauiTextureFilter[6][3];
    static std::uint32_t ms_aauiTextureAddress[4][2];
    static char ms_acLastError[256];
    static DebugTextHook ms_pfnDebugText;

    // The frame hooks of the installed factories, resolved when they are installed so that a frame reaches each
    // one without a table lookup: a hook holding a plain function is called straight, any other through its
    // std::function (pointing into the installed table), an empty one not at all.
    struct FrameHook
    {
        void (*pfnPlain)(NiDX9Renderer&) = nullptr;
        const std::function<void(NiDX9Renderer&)>* pkFunction = nullptr;

        void operator()(NiDX9Renderer& kRenderer) const
        {
            if (pfnPlain)
                pfnPlain(kRenderer);
            else if (pkFunction)
                (*pkFunction)(kRenderer);
        }
    };
    struct FrameHooks
    {
        FrameHook kFlushPrecacheQueue;
        FrameHook kBeginDefaultShaderFrame;
        FrameHook kTurnLightsOff;
        FrameHook kEndPackerFrame;
    };
    static FrameHooks ms_kFrameHooks;
};
