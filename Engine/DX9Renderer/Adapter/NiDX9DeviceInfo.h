// NiDX9DeviceInfo: what one device type (HAL or reference) of an adapter can do: its caps and, per display
// format, which back buffers and depth-stencil formats it supports; chooses framebuffer and depth-stencil
// formats for renderer creation.
//
// Owned by its NiDX9AdapterInfo, which owns the display-format infos through it; built once with the adapter
// catalog and read-only afterwards. A device type whose caps could not be read has all-zero caps (device type 0)
// and no display formats. Choices answer 0 when nothing fits.
#pragma once

#include <cstdint>

#include <d3d9caps.h>

#include "NiDX9FramebufferFormat.h"
#include "NiHeapObject.h"
#include "NiTPointerList.h"

struct IDirect3D9;
class NiDX9DisplayFormatInfo;

class NiDX9DeviceInfo : public NiHeapObject
{
public:
    explicit NiDX9DeviceInfo(D3DDEVTYPE eDeviceType);
    ~NiDX9DeviceInfo();

    NiDX9DeviceInfo(const NiDX9DeviceInfo&) = delete;
    NiDX9DeviceInfo& operator=(const NiDX9DeviceInfo&) = delete;

    // Reads the caps and probes every mode of the listed display formats: a display format gets an info when
    // some mode of it is usable full screen (on itself) or windowed (on the desktop format).
    void Build(IDirect3D9* pkD3D9, UINT uiAdapter, D3DFORMAT eDesktopFormat, const D3DFORMAT* peDisplayFormats,
               std::uint32_t uiDisplayFormatCount);

    D3DDEVTYPE GetDeviceType() const { return m_eDeviceType; }
    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    // True when the caps were read (the caps' own device type is not 0).
    bool HasCaps() const { return m_kCaps.DeviceType != 0; }

    // Display-format infos in creation order.
    const NiTPointerList<NiDX9DisplayFormatInfo*>& GetDisplayFormats() const { return m_kDisplayFormats; }
    const NiDX9DisplayFormatInfo* GetDisplayFormatInfo(D3DFORMAT eDisplayFormat) const;

    // Whether the device can render in a window on the desktop's format.
    bool CanRenderWindowed() const { return m_bRendersWindowed; }

    // The first display format usable in the asked mode whose bits per pixel match; the back buffer uses the
    // display format itself. FBFMT_UNKNOWN when none.
    NiDX9FramebufferFormat ChooseFramebufferFormat(bool bWindowed, std::uint32_t uiBitsPerPixel) const;

    // Stencil request 0 asks for (depth bits, no stencil); 1 asks for one stencil bit with 15 depth bits up to a
    // 16-bit depth request, else 24; any other request asks for 24 depth and 8 stencil bits.
    D3DFORMAT ChooseDepthStencilFormat(D3DFORMAT eDisplayFormat, D3DFORMAT eBackBufferFormat, std::uint32_t uiDepthBits,
                                       std::uint32_t uiStencilRequest) const;

private:
    D3DDEVTYPE m_eDeviceType;
    D3DCAPS9 m_kCaps;
    NiTPointerList<NiDX9DisplayFormatInfo*> m_kDisplayFormats;
    bool m_bRendersWindowed = false;
};
