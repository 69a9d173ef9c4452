// NiDX9TextureDataBase: the common base of the renderer data the Direct3D 9 renderer attaches to engine textures.
//
// It keeps the texture it belongs to, the renderer, the Direct3D texture (one COM reference) with its level count
// and the engine pixel format of the device texture. The kinds answer for themselves through the As operations
// (null here); only source data update and have a palette. The texture owns the data (NiTexture::SetRendererData);
// destroying the data removes its Direct3D texture from the device-state cache's stages and releases it. Main thread,
// except for source data, which the loader threads create under the renderer's texture lock.
#pragma once

#include <cstdint>

#include "NiTexelFormat.h"
#include "NiTexture.h"

struct IDirect3DBaseTexture9;
class NiDX9DynamicTextureData;
class NiDX9RenderedTextureData;
class NiDX9Renderer;
class NiDX9SourceTextureData;
class NiPalette;

class NiDX9TextureDataBase : public NiTexture::RendererData
{
public:
    // Takes over one reference to pkD3DTexture (may be null).
    NiDX9TextureDataBase(NiTexture* pkTexture, NiDX9Renderer* pkRenderer, IDirect3DBaseTexture9* pkD3DTexture,
                         std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels);
    ~NiDX9TextureDataBase() override;

    NiTexture* GetTexture() const { return m_pkTexture; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    const NiTexelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    void SetPixelFormat(const NiTexelFormat& kFormat) { m_kPixelFormat = kFormat; }

    virtual std::uint32_t GetLevelCount() const { return m_uiLevels; }
    virtual IDirect3DBaseTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    virtual NiDX9RenderedTextureData* AsRenderedTextureData() { return nullptr; }
    virtual NiDX9SourceTextureData* AsSourceTextureData() { return nullptr; }
    virtual NiDX9DynamicTextureData* AsDynamicTextureData() { return nullptr; }
    // Takes the level count, size and pixel format from a Direct3D texture (2D, cube or volume); false for a
    // palettized format or a description that cannot be read. Another resource type leaves the data as it is.
    // The texture itself is not kept here (the source form keeps it).
    virtual bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture);
    virtual void Update() {}
    virtual NiPalette* GetPalette() const { return nullptr; }

protected:
    NiTexture* m_pkTexture;
    NiDX9Renderer* m_pkRenderer;
    IDirect3DBaseTexture9* m_pkD3DTexture;
    std::uint32_t m_uiLevels;
    NiTexelFormat m_kPixelFormat;
};
