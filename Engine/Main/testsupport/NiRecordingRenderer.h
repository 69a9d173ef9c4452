// NiRecordingRenderer: a renderer for tests that records every call it receives and answers what the test tells.
//
// Each virtual operation that a concrete renderer supplies (and the overridable hooks OnRendererLocked,
// OnRendererUnlocked and the base batch operations) appends one entry to the log: the operation's name and its
// arguments as texts (pointers as FormatPointer gives them, numbers in decimal, floats with %g). Answers:
//   - bool operations answer true unless SetAnswer(name, false) says otherwise;
//   - u32 operations answer 0 unless SetAnswer(name, value) (GetMaxBuffersPerRenderTargetGroup answers 4);
//   - setters store their value and the matching getters answer it (depth, stencil, background colour, mipmap
//     skip level, cull-mode swap, fog limit);
//   - object answers are set with the typed setters below (default group, default depth buffer, formats, ...).
// It draws nothing and owns no device. Being an NiRenderer, constructing one makes it the current renderer.
// Test thread only.
#pragma once

#include "NiColorA.h"
#include "NiRecordingDeviceCaps.h"
#include "NiRenderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiRecordingRenderer : public NiRenderer
{
public:
    struct Call
    {
        std::string m_kName;
        std::vector<std::string> m_kArgs;
    };

    NiRecordingRenderer();
    ~NiRecordingRenderer() override;

    // The log, oldest call first.
    const std::vector<Call>& GetCalls() const { return m_kCalls; }
    // The log as lines "Name(arg, arg)".
    std::vector<std::string> GetLog() const;
    // Calls of that name, in order.
    std::vector<Call> GetCalls(const char* pcName) const;
    std::uint32_t CountCalls(const char* pcName) const;
    void ClearLog() { m_kCalls.clear(); }

    // Answers of the operations with that name.
    void SetAnswer(const char* pcName, bool bAnswer);
    void SetAnswer(const char* pcName, std::uint32_t uiAnswer);

    // Object answers; the renderer holds a reference to groups and buffers it answers with.
    void SetDefaultRenderTargetGroup(NiRenderTargetGroup* pkGroup);
    void SetCurrentRenderTargetGroup(NiRenderTargetGroup* pkGroup);
    void SetDefaultDepthStencilBuffer(NiDepthStencilBuffer* pkBuffer);
    void SetDefaultBackBuffer(Ni2DBuffer* pkBuffer);
    void SetPixelFormatAnswer(const NiTexelFormat* pkFormat) { m_pkPixelFormat = pkFormat; }
    void SetDepthStencilFormatAnswer(const NiTexelFormat* pkFormat) { m_pkDepthStencilFormat = pkFormat; }
    void SetDriverInfo(const char* pcInfo) { m_kDriverInfo = pcInfo ? pcInfo : ""; }
    // The renderer data CreateDepthStencilRendererData attaches on success (none by default: the buffer stays
    // without data while the call answers true or false as set).
    void SetDepthStencilDataAnswer(const NiTexelFormat* pkFormat) { m_pkDepthStencilDataFormat = pkFormat; }

    // The device capabilities this renderer's device would report; tests set them.
    NiRecordingDeviceCaps& GetDeviceCaps() { return m_kDeviceCaps; }
    const NiRecordingDeviceCaps& GetDeviceCaps() const { return m_kDeviceCaps; }

    // The text a pointer argument has in the log: "null" or the address in hex.
    static std::string FormatPointer(const void* pvPointer);

    const char* GetDriverInfo() const override;
    std::uint32_t GetFlags() const override;
    void SetDepthClear(float fZClear) override;
    float GetDepthClear() const override;
    void SetBackgroundColor(const NiColorA& kColor) override;
    void SetBackgroundColor(const NiColor& kColor) override;
    void GetBackgroundColor(NiColorA& kColor) const override;
    void SetStencilClear(std::uint32_t uiClear) override;
    std::uint32_t GetStencilClear() const override;
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer) override;
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override;
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override;
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() override;
    const NiTexelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const override;
    const NiTexelFormat* FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat,
                                                       std::uint32_t uiDepthBPP,
                                                       std::uint32_t uiStencilBPP) const override;
    using NiRenderer::FindClosestDepthStencilFormat;
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override;
    bool GetIndependentBufferBitDepths() const override;
    void UseLegacyPipelineAsDefaultMaterial() override;
    bool PrecacheTexture(NiTexture* pkTexture, std::uint32_t uiArg1, std::uint32_t uiArg2) override;
    bool SetMipmapSkipLevel(std::uint32_t uiSkip) override;
    std::uint32_t GetMipmapSkipLevel() const override;
    bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                          std::uint32_t uiBonesPerVertex) override;
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;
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
    bool GetCullModeSwap() const override;
    bool SetCullModeSwap(bool bSwap) override;
    float GetFogLimit() const override;
    void SetFogLimit(float fLimit) override;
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
    void OnRendererLocked() override;
    void OnRendererUnlocked() override;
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
    void Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects) override;
    void Do_EndBatch() override;
    void Do_BatchRenderShape(NiTriShape* pkShape) override;
    void Do_BatchRenderStrips(NiTriStrips* pkStrips) override;
    void Do_RenderShape(NiTriShape* pkShape) override;
    void Do_RenderTristrips(NiTriStrips* pkStrips) override;
    void Do_RenderPoints(NiParticles* pkParticles) override;
    void Do_RenderLines(NiLines* pkLines) override;
    void Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture) override;

private:
    void Record(const char* pcName, std::vector<std::string> kArgs = {}) const;
    bool BoolAnswer(const char* pcName) const;
    std::uint32_t UIntAnswer(const char* pcName, std::uint32_t uiDefault = 0) const;

    mutable std::vector<Call> m_kCalls;
    std::map<std::string, bool> m_kBoolAnswers;
    std::map<std::string, std::uint32_t> m_kUIntAnswers;

    NiRefPtr<NiRenderTargetGroup> m_spDefaultGroup;
    NiRefPtr<NiRenderTargetGroup> m_spCurrentGroup;
    NiRefPtr<NiDepthStencilBuffer> m_spDefaultDepthStencil;
    NiRefPtr<Ni2DBuffer> m_spDefaultBackBuffer;
    const NiTexelFormat* m_pkPixelFormat = nullptr;
    const NiTexelFormat* m_pkDepthStencilFormat = nullptr;
    const NiTexelFormat* m_pkDepthStencilDataFormat = nullptr;
    std::string m_kDriverInfo = "Recording (HAL-none)";

    float m_fDepthClear = 1.0f;
    NiColorA m_kBackground;
    std::uint32_t m_uiStencilClear = 0;
    std::uint32_t m_uiMipmapSkip = 0;
    bool m_bCullModeSwap = false;
    float m_fFogLimit = 0.00001f;
    NiRecordingDeviceCaps m_kDeviceCaps;
};
