// CScreenEffect: the single-pass post-process effect: one render-target texture, one screen-covering quad that
// samples it and one shader by name. The colour filters are plain screen effects; the glow and the outline derive
// from it. Supported only when the shader registry knows the shader name. Owned by the screen effect manager (or
// by the glow, for its filters); main thread only. Failures are false results.
#pragma once

#include "CPostProcessEffect.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"

class CAppDataItem;
class NiRenderer;
class NiRenderTargetGroup;
class NiRenderedTexture;
class NiScreenElements;
class NiTexture;

class CScreenEffect : public CPostProcessEffect
{
public:
    CScreenEffect(const char* pcShaderName, bool bEnabled, int32_t iID);
    ~CScreenEffect() override;

    const char* GetTypeName() const override { return "CScreenEffect"; }
    void Initialize() override;
    bool Create(uint32_t uiWidth, uint32_t uiHeight) override;
    void Purge() override;
    NiRenderTargetGroup* GetRenderTarget() override;
    NiRenderedTexture* GetTexture() override;
    bool Render(NiRenderTargetGroup* pkTarget) override;
    NiScreenElements* GetScreenQuad() override;

    // Creates the effect over a texture made elsewhere, so that effects can draw into one another's textures.
    virtual bool CreateFromTexture(NiRenderedTexture* pkTexture);
    // Draws into that texture from now on (creates the effect over it when there is no target yet).
    virtual bool SetTexture(NiRenderedTexture* pkTexture);
    // A new texture of that size (creation when there is no target yet); the same size changes nothing.
    virtual bool Resize(uint32_t uiWidth, uint32_t uiHeight);
    // Only once created: the quad draws with the named shader from then on.
    virtual void SetShader(const char* pcShaderName);

    const NiInternedString& GetShaderName() const { return m_kShaderName; }
    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    // Points a texture slot of the quad (0 the base map, 1 the second map) at a texture.
    bool SetQuadTexture(uint32_t uiSlot, NiTexture* pkTexture);

    // Writes a global shader constant by name; a constant that no loaded shader declares is ignored.
    static void SetGlobalConstant(const char* pcName, const void* pvData, uint32_t uiSize);
    // A texture of that size in the effects' format, or null.
    static NiRenderedTexture* CreateTargetTexture(uint32_t uiWidth, uint32_t uiHeight, NiRenderer* pkRenderer);
    // Whether a target of that size shares the back buffer's depth buffer: exactly at the back buffer's size.
    static bool SharesBackBufferDepth(uint32_t uiWidth, uint32_t uiHeight, NiRenderer* pkRenderer);

protected:
    // The developer panel group of shared items, made when missing: each item with its label (a null label leaves
    // the item off the panel).
    static void AddPanelGroup(const char* pcGroup, CAppDataItem* const* ppkItems, const char* const* ppcLabels,
                              uint32_t uiCount);
    // Empties the panel group and removes the named items from the data registry.
    static void RemoveSharedItems(const char* pcGroup, const char* const* ppcNames, uint32_t uiCount);
    // The target, quad and size over the texture; on failure the effect holds none of them.
    bool CreateOver(NiRenderedTexture* pkTexture, NiRenderer* pkRenderer);
    bool CreateQuad();
    bool CreateTarget(NiRenderedTexture* pkTexture, NiRenderer* pkRenderer);

    NiRefPtr<NiRenderTargetGroup> m_spRenderTarget;
    NiRefPtr<NiRenderedTexture> m_spTexture;
    NiRefPtr<NiScreenElements> m_spQuad;
    NiInternedString m_kShaderName;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
};
