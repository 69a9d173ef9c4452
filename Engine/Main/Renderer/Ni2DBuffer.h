// Ni2DBuffer: a rectangular surface owned by the renderer (a back buffer, a texture level, a render target).
//
// The buffer holds its size and a reference to the renderer's data object, which owns the device surface and
// tells the engine its pixel format and multisample setting. Copies go through the current renderer. Buffers are
// reference counted and shared between render target groups and textures. Main-thread use; failures are null
// or false results.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiPixelRect;
class NiTexelFormat;

class Ni2DBuffer : public NiObject
{
    NiDeclareTypeRecord(Ni2DBuffer, NiObject)

public:
    // The renderer's object for one buffer's device surface; a concrete renderer derives from it.
    class RendererData : public NiRefCountedBase
    {
    public:
        RendererData(const NiTexelFormat* pkPixelFormat = nullptr, std::uint32_t uiMultisample = 0)
            : m_pkPixelFormat(pkPixelFormat), m_uiMultisample(uiMultisample)
        {
        }
        ~RendererData() override;

        const NiTexelFormat* GetPixelFormat() const { return m_pkPixelFormat; }
        std::uint32_t GetMSAAPref() const { return m_uiMultisample; }

    protected:
        const NiTexelFormat* m_pkPixelFormat;
        std::uint32_t m_uiMultisample;
    };

    ~Ni2DBuffer() override;

    // A buffer of that size without renderer data.
    static Ni2DBuffer* Create(std::uint32_t uiWidth, std::uint32_t uiHeight);
    // A buffer holding the data; null when the data is null or has no pixel format.
    static Ni2DBuffer* Create(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData);
    // A buffer holding the data without checking it (rendered textures attach their surface later).
    static Ni2DBuffer* CreateWithData(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData);

    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }
    // Called by the renderer data when it (re)creates its surface.
    void SetSize(std::uint32_t uiWidth, std::uint32_t uiHeight)
    {
        m_uiWidth = uiWidth;
        m_uiHeight = uiHeight;
    }

    RendererData* GetRendererData() const { return m_spRendererData; }
    void SetRendererData(RendererData* pkData);
    // The pixel format of the renderer data; null without data.
    const NiTexelFormat* GetPixelFormat() const;
    // The multisample setting of the renderer data; 0 without data.
    std::uint32_t GetMSAAPref() const;

    // The renderer's FastCopy with this buffer as source; false without a renderer or when either buffer lacks
    // renderer data.
    virtual bool FastCopy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect = nullptr, std::uint32_t uiDestX = 0,
                          std::uint32_t uiDestY = 0);
    // The renderer's Copy (stretching and converting) with this buffer as source; false as for FastCopy.
    virtual bool Copy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect = nullptr,
                      const NiPixelRect* pkDestRect = nullptr, std::uint32_t uiFilter = 0);
    // True when renderer data is present; a plain buffer cannot create its own and answers false otherwise.
    virtual bool CreateRendererData(const NiTexelFormat* pkPixelFormat, std::uint32_t uiMultisample);

    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    Ni2DBuffer() = default;

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    NiRefPtr<RendererData> m_spRendererData;
};

typedef NiRefPtr<Ni2DBuffer> Ni2DBufferPtr;
