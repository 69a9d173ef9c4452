/*
 * Probes one device type of an adapter and answers format choices from the result. Build reads the
 * caps, then walks the modes of the listed display formats and keeps one info for each format that
 * is usable windowed or full screen. The list keeps the order in which formats were found, and
 * ChooseFramebufferFormat takes the first fit, so the order of the catalog's format list sets the
 * preference.
 */
#include "NiDX9DeviceInfo.h"

#include <cstring>

#include <d3d9.h>

#include "NiDX9AdapterCatalog.h"
#include "NiDX9DisplayFormatInfo.h"

NiDX9DeviceInfo::NiDX9DeviceInfo(D3DDEVTYPE eDeviceType) : m_eDeviceType(eDeviceType)
{
    std::memset(&m_kCaps, 0, sizeof(m_kCaps));
}

NiDX9DeviceInfo::~NiDX9DeviceInfo()
{
    while (!m_kDisplayFormats.IsEmpty())
        delete m_kDisplayFormats.RemoveHead();
}

void NiDX9DeviceInfo::Build(IDirect3D9* pkD3D9, UINT uiAdapter, D3DFORMAT eDesktopFormat,
                            const D3DFORMAT* peDisplayFormats, std::uint32_t uiDisplayFormatCount)
{
    if (FAILED(pkD3D9->GetDeviceCaps(uiAdapter, m_eDeviceType, &m_kCaps)))
    {
        std::memset(&m_kCaps, 0, sizeof(m_kCaps));
        // Leaves the format list empty and m_bRendersWindowed false, so both choosers answer with
        // their unknown value.
        return;
    }

    for (std::uint32_t uiFormat = 0; uiFormat < uiDisplayFormatCount; ++uiFormat)
    {
        D3DFORMAT eDisplay = peDisplayFormats[uiFormat];
        UINT uiModeCount = pkD3D9->GetAdapterModeCount(uiAdapter, eDisplay);
        for (UINT uiMode = 0; uiMode < uiModeCount; ++uiMode)
        {
            D3DDISPLAYMODE kMode{};
            if (FAILED(pkD3D9->EnumAdapterModes(uiAdapter, eDisplay, uiMode, &kMode)))
                continue;
            // Full screen the display switches to the mode's own format, while a window must work
            // with the format the desktop already has; hence the different adapter formats in the
            // two checks.
            bool bFullScreen =
                SUCCEEDED(pkD3D9->CheckDeviceType(uiAdapter, m_eDeviceType, eDisplay, kMode.Format, FALSE));
            bool bWindowed =
                SUCCEEDED(pkD3D9->CheckDeviceType(uiAdapter, m_eDeviceType, eDesktopFormat, kMode.Format, TRUE));
            // Modes differing only in size or rate repeat a format, so an existing info ends the
            // work here.
            if ((!bFullScreen && !bWindowed) || GetDisplayFormatInfo(kMode.Format))
                continue;
            NiDX9DisplayFormatInfo* pkInfo = new NiDX9DisplayFormatInfo(kMode.Format, bWindowed, bFullScreen);
            pkInfo->Build(pkD3D9, uiAdapter, m_eDeviceType);
            std::uint32_t uiBefore = m_kDisplayFormats.GetCount();
            // A count that did not grow means the list did not take the info, so it is still owned
            // here.
            if (m_kDisplayFormats.AddTail(pkInfo) == uiBefore)
                delete pkInfo;
        }
    }

    // The flag stays false when the desktop format has no info, even if other formats are usable
    // windowed.
    for (NiTPointerList<NiDX9DisplayFormatInfo*>::Pos kPos = m_kDisplayFormats.GetHeadPos(); kPos;)
    {
        NiDX9DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        if (pkInfo->GetFormat() == eDesktopFormat)
        {
            m_bRendersWindowed = pkInfo->IsUsableWindowed();
            break;
        }
    }
}

const NiDX9DisplayFormatInfo* NiDX9DeviceInfo::GetDisplayFormatInfo(D3DFORMAT eDisplayFormat) const
{
    for (NiTPointerList<NiDX9DisplayFormatInfo*>::Pos kPos = m_kDisplayFormats.GetHeadPos(); kPos;)
    {
        NiDX9DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        if (pkInfo->GetFormat() == eDisplayFormat)
            return pkInfo;
    }
    return nullptr;
}

NiDX9FramebufferFormat NiDX9DeviceInfo::ChooseFramebufferFormat(bool bWindowed, std::uint32_t uiBitsPerPixel) const
{
    for (NiTPointerList<NiDX9DisplayFormatInfo*>::Pos kPos = m_kDisplayFormats.GetHeadPos(); kPos;)
    {
        NiDX9DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        bool bUsable = bWindowed ? pkInfo->IsUsableWindowed() : pkInfo->IsUsableFullScreen();
        int iBits = NiDX9AdapterCatalog::GetFormatBitsPerPixel(pkInfo->GetFormat());
        // The test for positive bits keeps a request of 0 from matching formats without a size,
        // and keeps -1 from being compared as 0xFFFFFFFF.
        if (bUsable && iBits > 0 && static_cast<std::uint32_t>(iBits) == uiBitsPerPixel)
            return D3DToFrameBufferFormat(pkInfo->GetFormat());
    }
    return FBFMT_UNKNOWN;
}

D3DFORMAT NiDX9DeviceInfo::ChooseDepthStencilFormat(D3DFORMAT eDisplayFormat, D3DFORMAT eBackBufferFormat,
                                                    std::uint32_t uiDepthBits, std::uint32_t uiStencilRequest) const
{
    const NiDX9DisplayFormatInfo* pkInfo = GetDisplayFormatInfo(eDisplayFormat);
    if (!pkInfo)
        return D3DFMT_UNKNOWN;
    // Depth requests beyond any format's bits all mean "as deep as possible".
    int iDepth = uiDepthBits > 0xFFFF ? 0xFFFF : static_cast<int>(uiDepthBits);
    int iStencil = 0;
    // Any stencil request replaces the depth wish: request 1 with 16 depth bits becomes 15 and 1,
    // with 17 bits 24 and 1; request 8 becomes 24 and 8 whatever the depth. Only request 0 uses
    // the clamped depth.
    if (uiStencilRequest == 1)
    {
        iDepth = uiDepthBits <= 16 ? 15 : 24;
        iStencil = 1;
    }
    else if (uiStencilRequest != 0)
    {
        iDepth = 24;
        iStencil = 8;
    }
    return pkInfo->SelectDepthStencilFormat(eBackBufferFormat, iDepth, iStencil);
}
