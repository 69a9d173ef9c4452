/*
 * Records which depth-stencil formats go with which back buffers for one display format on one
 * device. Build tries each framebuffer code as a back buffer and, if it can be a render target,
 * checks the fixed list of depth candidates against it, filling a windowed and a full-screen entry
 * per fitting candidate. The tables are kept in a map by back-buffer format, and the selection and
 * multisample queries read only from there. A candidate's position in the list is also its slot in
 * both entry arrays.
 */
#include "NiDX9DisplayFormatInfo.h"

#include <cstdlib>
#include <cstring>

#include <d3d9.h>

#include "NiDX9FramebufferFormat.h"

namespace
{
struct DepthStencilCandidate
{
    D3DFORMAT eFormat;
    // The bits that selection measures against, not the storage size: D3DFMT_D24X8 counts as 24
    // here, though it takes 32 bits per pixel.
    int iDepthBits;
    int iStencilBits;
};

// The order matters: on equal distances SelectDepthStencilFormat takes the later row, so
// D3DFMT_D16 at the end wins over D3DFMT_D16_LOCKABLE at the start.
constexpr DepthStencilCandidate kakDepthStencilCandidates[NiDX9DisplayFormatInfo::DEPTH_CANDIDATE_COUNT] = {
    {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D32, 32, 0},   {D3DFMT_D15S1, 15, 1},
    {D3DFMT_D24S8, 24, 8},        {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4},
    {D3DFMT_D32F_LOCKABLE, 0, 0}, {D3DFMT_D24FS8, 0, 0}, {D3DFMT_D16, 16, 0},
};

// Must not exceed the 16 bits of the masks, which hold one bit per type.
constexpr UINT kuiMaxMultiSamples = 16;

// Bit n-1 set for each n-sample type (1 to 16) that the surface format supports in the given mode.
std::uint16_t ProbeMultiSampleMask(IDirect3D9* pkD3D9, UINT uiAdapter, D3DDEVTYPE eDeviceType, D3DFORMAT eFormat,
                                   BOOL bWindowed)
{
    // Success for types 1, 2 and 4, for example, sets bits 0, 1 and 3 and gives 0x000B.
    std::uint16_t usMask = 0;
    for (UINT n = 1; n <= kuiMaxMultiSamples; ++n)
    {
        DWORD uiQuality = 0;
        if (SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDeviceType, eFormat, bWindowed,
                                                         static_cast<D3DMULTISAMPLE_TYPE>(n), &uiQuality)))
            usMask = static_cast<std::uint16_t>(usMask | (1u << (n - 1)));
    }
    return usMask;
}

// Fills one entry for a fitting depth candidate: usable as the mode is, and the multisample types of the colour
// mask that the depth format supports too.
void ProbeDepthEntry(IDirect3D9* pkD3D9, UINT uiAdapter, D3DDEVTYPE eDeviceType, D3DFORMAT eDepth, BOOL bWindowed,
                     bool bUsable, std::uint16_t usColourMask, NiDX9DisplayFormatInfo::DepthStencilEntry& kEntry)
{
    // The entry must arrive zeroed: the mask below is only added to, and the quality levels are
    // written only if type 1 succeeds.
    kEntry.ucUsable = bUsable ? 1 : 0;
    for (UINT n = 1; n <= kuiMaxMultiSamples; ++n)
    {
        // Colour and depth surfaces must share a multisample type, so types missing from the
        // colour mask are not queried. A mode that is not usable brings a mask of 0 and gets no
        // types.
        if (!(usColourMask & (1u << (n - 1))))
            continue;
        DWORD uiQuality = 0;
        if (FAILED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDeviceType, eDepth, bWindowed,
                                                      static_cast<D3DMULTISAMPLE_TYPE>(n), &uiQuality)))
            continue;
        kEntry.usMultiSampleMask = static_cast<std::uint16_t>(kEntry.usMultiSampleMask | (1u << (n - 1)));
        // Type 1 is D3DMULTISAMPLE_NONMASKABLE, the type whose quality levels callers choose from.
        // The count is capped at 255 to fit the byte.
        if (n == 1)
            kEntry.ucQualityLevels = static_cast<std::uint8_t>(uiQuality > 0xFF ? 0xFF : uiQuality);
    }
}
} // namespace

NiDX9DisplayFormatInfo::NiDX9DisplayFormatInfo(D3DFORMAT eFormat, bool bUsableWindowed, bool bUsableFullScreen)
    : m_eFormat(eFormat), m_bUsableWindowed(bUsableWindowed), m_bUsableFullScreen(bUsableFullScreen)
{
}

NiDX9DisplayFormatInfo::~NiDX9DisplayFormatInfo()
{
    // The map holds plain pointers, so each table is deleted here before the entries are dropped.
    for (NiTMap<D3DFORMAT, DepthTable*>::Pos kPos = m_kDepthTables.GetFirstPos(); kPos;)
    {
        D3DFORMAT eKey;
        DepthTable* pkTable = nullptr;
        m_kDepthTables.GetNext(kPos, eKey, pkTable);
        delete pkTable;
    }
    m_kDepthTables.RemoveAll();
}

void NiDX9DisplayFormatInfo::Build(IDirect3D9* pkD3D9, UINT uiAdapter, D3DDEVTYPE eDeviceType)
{
    for (std::uint32_t uiCode = FBFMT_R8G8B8; uiCode < FBFMT_NUM; ++uiCode)
    {
        D3DFORMAT eBack = FrameBufferFormatToD3D(uiCode);
        if (FAILED(pkD3D9->CheckDeviceFormat(uiAdapter, eDeviceType, m_eFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                             eBack)))
            continue;

        std::uint16_t usWindowedMask =
            m_bUsableWindowed ? ProbeMultiSampleMask(pkD3D9, uiAdapter, eDeviceType, m_eFormat, TRUE) : 0;
        std::uint16_t usFullScreenMask =
            m_bUsableFullScreen ? ProbeMultiSampleMask(pkD3D9, uiAdapter, eDeviceType, m_eFormat, FALSE) : 0;

        DepthTable* pkTable = new DepthTable;
        // Slots of candidates that fail the checks below are never written, so the zeroes are what
        // marks them as unusable and without multisampling.
        std::memset(pkTable->akWindowed, 0, sizeof(pkTable->akWindowed));
        std::memset(pkTable->akFullScreen, 0, sizeof(pkTable->akFullScreen));
        bool bAnyFits = false;
        for (std::uint32_t uiSlot = 0; uiSlot < DEPTH_CANDIDATE_COUNT; ++uiSlot)
        {
            D3DFORMAT eDepth = kakDepthStencilCandidates[uiSlot].eFormat;
            // Two separate conditions: the depth format must exist for this display format, and it
            // must also work together with this back buffer.
            if (FAILED(pkD3D9->CheckDeviceFormat(uiAdapter, eDeviceType, m_eFormat, D3DUSAGE_DEPTHSTENCIL,
                                                 D3DRTYPE_SURFACE, eDepth)) ||
                FAILED(pkD3D9->CheckDepthStencilMatch(uiAdapter, eDeviceType, m_eFormat, eBack, eDepth)))
                continue;
            bAnyFits = true;
            ProbeDepthEntry(pkD3D9, uiAdapter, eDeviceType, eDepth, TRUE, m_bUsableWindowed, usWindowedMask,
                            pkTable->akWindowed[uiSlot]);
            ProbeDepthEntry(pkD3D9, uiAdapter, eDeviceType, eDepth, FALSE, m_bUsableFullScreen, usFullScreenMask,
                            pkTable->akFullScreen[uiSlot]);
        }

        DepthTable* pkOld = nullptr;
        // The map takes ownership only of a table with at least one fitting candidate and a new
        // key. If two codes gave the same Direct3D format, the first table would stay; overwriting
        // it would leak it.
        if (bAnyFits && !m_kDepthTables.GetAt(eBack, pkOld))
            m_kDepthTables.SetAt(eBack, pkTable);
        else
            delete pkTable;
    }
}

// Null means that the back buffer failed as a render target or that no depth candidate fits it.
// The table stays owned by this object.
const NiDX9DisplayFormatInfo::DepthTable* NiDX9DisplayFormatInfo::GetDepthTable(D3DFORMAT eBackBufferFormat) const
{
    DepthTable* pkTable = nullptr;
    return m_kDepthTables.GetAt(eBackBufferFormat, pkTable) ? pkTable : nullptr;
}

// Walks the candidates in order and keeps the closest so far; the outcome depends on that order,
// since a candidate must be no worse in depth and in stencil at once. If all are usable, a request
// for 24 and 0 takes D3DFMT_D16_LOCKABLE (8 off), then D3DFMT_D32 (also 8 off), then D3DFMT_D24X8
// (exact). D3DFMT_D24S8 is passed over because its stencil is 8 off.
D3DFORMAT NiDX9DisplayFormatInfo::SelectDepthStencilFormat(D3DFORMAT eBackBufferFormat, int iDepthBits,
                                                           int iStencilBits) const
{
    const DepthTable* pkTable = GetDepthTable(eBackBufferFormat);
    if (!pkTable)
        return D3DFMT_UNKNOWN;
    // Distances in 64 bits: the starting "best" is the largest 32-bit value, and the wanted bits come from
    // the caller.
    long long llBestDepth = 0x7FFFFFFF;
    // Starting this far away lets the first usable candidate win against any ordinary request, so
    // a poor fit is still preferred to D3DFMT_UNKNOWN.
    long long llBestStencil = 0x7FFFFFFF;
    D3DFORMAT eBest = D3DFMT_UNKNOWN;
    for (std::uint32_t uiSlot = 0; uiSlot < DEPTH_CANDIDATE_COUNT; ++uiSlot)
    {
        if (!pkTable->akFullScreen[uiSlot].ucUsable)
            continue;
        const DepthStencilCandidate& kCandidate = kakDepthStencilCandidates[uiSlot];
        if (std::llabs(llBestDepth - iDepthBits) >=
                std::llabs(static_cast<long long>(kCandidate.iDepthBits) - iDepthBits) &&
            std::llabs(llBestStencil - iStencilBits) >=
                std::llabs(static_cast<long long>(kCandidate.iStencilBits) - iStencilBits))
        {
            llBestDepth = kCandidate.iDepthBits;
            llBestStencil = kCandidate.iStencilBits;
            eBest = kCandidate.eFormat;
        }
    }
    return eBest;
}

// Covers the case where the back buffer has the display format itself.
D3DFORMAT NiDX9DisplayFormatInfo::SelectDepthStencilFormat(int iDepthBits, int iStencilBits) const
{
    return SelectDepthStencilFormat(m_eFormat, iDepthBits, iStencilBits);
}

// A result that is not null shows only that the back buffer has a table and the depth format is a
// candidate. Whether the pair fits is told by ucUsable, as a failed candidate has a zeroed entry.
const NiDX9DisplayFormatInfo::DepthStencilEntry* NiDX9DisplayFormatInfo::FindEntry(bool bWindowed,
                                                                                   D3DFORMAT eBackBufferFormat,
                                                                                   D3DFORMAT eDepthFormat) const
{
    const DepthTable* pkTable = GetDepthTable(eBackBufferFormat);
    int iSlot = GetDepthStencilSlot(eDepthFormat);
    if (!pkTable || iSlot < 0)
        return nullptr;
    return bWindowed ? &pkTable->akWindowed[iSlot] : &pkTable->akFullScreen[iSlot];
}

std::uint32_t NiDX9DisplayFormatInfo::GetQualityLevels(bool bWindowed, D3DFORMAT eBackBufferFormat,
                                                       D3DFORMAT eDepthFormat) const
{
    const DepthStencilEntry* pkEntry = FindEntry(bWindowed, eBackBufferFormat, eDepthFormat);
    // 0 also results when the pair has an entry but type 1 was not supported for it.
    return pkEntry ? pkEntry->ucQualityLevels : 0;
}

bool NiDX9DisplayFormatInfo::IsMultiSampleSupported(bool bWindowed, D3DMULTISAMPLE_TYPE eType,
                                                    D3DFORMAT eBackBufferFormat, D3DFORMAT eDepthFormat) const
{
    const DepthStencilEntry* pkEntry = FindEntry(bWindowed, eBackBufferFormat, eDepthFormat);
    if (!pkEntry)
        return false;
    // Has to precede the mask test: this type is 0, has no bit, and would make the shift count
    // below wrap around.
    if (eType == D3DMULTISAMPLE_NONE)
        return true;
    // Types beyond 16 samples have no bit and are not supported.
    if (static_cast<UINT>(eType) > kuiMaxMultiSamples)
        return false;
    // With a mask of 0x000B, type 4 tests bit 3 and is supported, while type 3 tests bit 2 and is
    // not.
    return (pkEntry->usMultiSampleMask & (1u << (static_cast<UINT>(eType) - 1))) != 0;
}

// The result indexes both entry arrays of a DepthTable; -1 must be ruled out first, as FindEntry
// does.
int NiDX9DisplayFormatInfo::GetDepthStencilSlot(D3DFORMAT eFormat)
{
    for (std::uint32_t uiSlot = 0; uiSlot < DEPTH_CANDIDATE_COUNT; ++uiSlot)
    {
        if (kakDepthStencilCandidates[uiSlot].eFormat == eFormat)
            return static_cast<int>(uiSlot);
    }
    return -1;
}

D3DFORMAT NiDX9DisplayFormatInfo::GetDepthStencilCandidate(std::uint32_t uiSlot)
{
    return uiSlot < DEPTH_CANDIDATE_COUNT ? kakDepthStencilCandidates[uiSlot].eFormat : D3DFMT_UNKNOWN;
}
