// CGlowScreenEffect: bright parts of the scene bleed light. The scene drawn into the glow's full-screen texture
// (T0) is shrunk into a small square buffer (T1), blurred a number of times with a Gaussian kernel (through T2)
// and composited over the scene by "FxGlowScreenEffect". Effect id 1.
//
// Its settings are six data items shared by every glow effect of the process, created by the first supported
// glow together with one observer that applies them to the current glow; the screen effect manager removes them
// (DestroySharedItems). Supported only with pixel shaders 2.0 and vertex shaders 1.1. Main thread only; failures
// are false results.
#pragma once

#include "CScreenEffect.h"

#include <array>
#include <vector>

class CAppDataItem;

class CGlowScreenEffect : public CScreenEffect
{
public:
    static constexpr uint32_t TAP_COUNT = 13;
    static constexpr uint32_t CONSTANT_SLOTS = 16;

    CGlowScreenEffect(const char* pcShaderName, bool bEnabled);
    ~CGlowScreenEffect() override;

    const char* GetTypeName() const override { return "CGlowScreenEffect"; }
    bool Create(uint32_t uiWidth, uint32_t uiHeight) override;
    bool Render(NiRenderTargetGroup* pkTarget) override;
    bool Resize(uint32_t uiWidth, uint32_t uiHeight) override;
    // Stores how many blur passes run (0-2: two, 3: three, others: five).
    virtual bool SetBlurMode(int32_t iMode);

    // The size of the small buffers; false before creation.
    bool ResizeBuffers(uint32_t uiWidth, uint32_t uiHeight);
    // "g_fDownScaleOffsets" from the buffer size.
    void SetDownscaleOffsets();
    // "g_fSampleWeights" and "g_fSampleOffsets": the 13-tap kernel of deviation fSigma over the buffer size.
    void SetSampleWeights(float fSigma);
    // Applies the six items to this glow.
    void OnNotify();

    int32_t GetBlurMode() const { return m_iBlurMode; }
    uint32_t GetBufferWidth() const { return m_uiBufferWidth; }
    uint32_t GetBufferHeight() const { return m_uiBufferHeight; }
    // The filters: 0 downscale, 1 glow blur, 2 blur A (over T1), 3 blur B (over T2).
    CScreenEffect* GetFilter(uint32_t uiIndex) const;

    // The kernel SetSampleWeights writes: weights (largest first, summing to 1) and offsets (v, u) in the same
    // order.
    struct Kernel
    {
        std::array<float, TAP_COUNT> afWeight;
        std::array<std::array<float, 2>, TAP_COUNT> aafOffset;
    };
    static Kernel MakeKernel(float fSigma, uint32_t uiWidth, uint32_t uiHeight);

    // Debug read-back of the last Render's blur passes: the filter drawn (GetFilter index), the filter whose
    // target it drew into, and "g_ScreenSift" during the pass.
    struct PassRecord
    {
        uint32_t uiFrom;
        uint32_t uiInto;
        float afShift[2];
    };
    const std::vector<PassRecord>& GetLastPasses() const { return m_kLastPasses; }

    // The shared items, by value; each does nothing (or answers its default) when the item does not exist.
    static void SetGlowOn(bool bOn);
    static float GetGlowness();
    static float GetBlendFactor();
    static int32_t GetDownScaling();
    static int32_t GetNumBlurring();
    static void SetGlowness(float) {}
    static void SetBlendFactor(float) {}
    static void SetDownScaling(int32_t) {}
    static void SetNumBlurring(int32_t) {}
    // Removes the six items from the data registry and deletes the observer.
    static void DestroySharedItems();
    // Whether the renderer can run the glow (pixel shaders 2.0 and vertex shaders 1.1).
    static bool IsHardwareSupported();

private:
    void CreateSharedItems();
    void DeleteFilters();
    // One blur step: the filter's quad into the target of another effect.
    bool Pass(CScreenEffect* pkFrom, CScreenEffect* pkInto);
    void SetScreenShift(float fX, float fY);
    uint32_t FilterIndex(const CScreenEffect* pkFilter) const;

    NiRefPtr<CScreenEffect> m_spDownScale;
    NiRefPtr<CScreenEffect> m_spGlowBlur;
    NiRefPtr<CScreenEffect> m_spBlurA;
    NiRefPtr<CScreenEffect> m_spBlurB;
    int32_t m_iBlurMode;
    uint32_t m_uiBufferWidth;
    uint32_t m_uiBufferHeight;
    float m_afShift[2];
    std::vector<PassRecord> m_kLastPasses;
};
