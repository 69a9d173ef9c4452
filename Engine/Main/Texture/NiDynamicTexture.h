// NiDynamicTexture: a texture the application rewrites often, between the renderer's LockDynamicTexture and
// UnLockDynamicTexture.
//
// The renderer creates the device side (CreateDynamicTextureRendererData) when the texture is created; the
// texture keeps its size, format preferences and whether it was asked for tiled. Main thread. Failure: Create
// answers null.
#pragma once

#include "NiTexture.h"

#include <cstdint>

class NiDynamicTexture : public NiTexture
{
    NiDeclareTypeRecord(NiDynamicTexture, NiTexture)

public:
    ~NiDynamicTexture() override;

    // A dynamic texture with the current renderer's data; null for a zero size, without a current renderer or
    // when the renderer cannot create its data. No references yet.
    static NiDynamicTexture* Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                    const FormatPrefs& kPrefs = FormatPrefs(), bool bTiled = false);

    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }
    bool IsTiled() const { return m_bTiled; }

protected:
    NiDynamicTexture() = default;

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    bool m_bTiled = false;
};
