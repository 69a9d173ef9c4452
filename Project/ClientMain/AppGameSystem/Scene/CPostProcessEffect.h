// CPostProcessEffect: the interface of a post-process screen effect as the screen effect manager drives it. The
// scene is drawn into an effect's render target; the effect then draws itself into the next target. An effect is
// created (its resources made) the first time it is enabled, keeps its resources while disabled, and is
// supported only when the renderer and the shader libraries can run it. Owned by the screen effect manager;
// main thread only. Failures are false results.
#pragma once

#include "NiRefCountedBase.h"

#include <cstdint>

class NiRenderTargetGroup;
class NiRenderedTexture;
class NiScreenElements;

class CPostProcessEffect : public NiRefCountedBase
{
public:
    // Effect ids: the glow, the outline and the colour filter; the glow's own filters have 0.
    enum : int32_t
    {
        ID_FILTER = 0,
        ID_GLOW = 1,
        ID_OUTLINE = 2,
        ID_COLOR_FILTER = 3
    };

    CPostProcessEffect(bool bEnabled, int32_t iID);
    ~CPostProcessEffect() override;

    virtual const char* GetTypeName() const { return "CPostProcessEffect"; }
    // Makes the resources at the back buffer's size; the result is kept as the created flag.
    virtual void Initialize() = 0;
    // Makes the resources at that size (0 meaning the back buffer's width or height).
    virtual bool Create(uint32_t uiWidth, uint32_t uiHeight) = 0;
    // Lets the renderer drop its device data of the effect's texture.
    virtual void Purge() = 0;
    // The target the previous stage draws into.
    virtual NiRenderTargetGroup* GetRenderTarget() = 0;
    // The texture that target writes.
    virtual NiRenderedTexture* GetTexture() = 0;
    // Draws the effect into the target.
    virtual bool Render(NiRenderTargetGroup* pkTarget) = 0;
    virtual NiScreenElements* GetScreenQuad() = 0;
    virtual bool IsEnabled() const { return m_bEnabled; }

    // Enabling an effect that is not created yet creates it first; one that cannot be created stays disabled.
    void SetEnabled(bool bEnabled);
    bool IsCreated() const { return m_bCreated; }
    bool IsSupported() const { return m_bSupported; }
    int32_t GetID() const { return m_iID; }

protected:
    bool m_bCreated;
    bool m_bSupported;
    bool m_bEnabled;
    int32_t m_iID;
};
