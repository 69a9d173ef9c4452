/*
 * Holds texture pixels in renderer-ready form, with per-level size and offset tables, and moves
 * them to and from an object stream. Reading collects the tables in local arrays, checks them, and
 * only then has AllocatePixels replace the buffer that the members point into. The palette arrives
 * later, in ResolveLinks, from the link id read earlier. The offset table has one entry more than
 * there are levels; that last entry is the size of a face, on which the getters, the writer and
 * the comparison rely.
 */
#include "NiPersistentSrcTextureRendererData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiPixelData.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
constexpr std::uint32_t VERSION_PLATFORM_FACE_SIZE = 0x14020006; // 20.2.0.6

NiObject* CreatePersistentSrcTextureRendererData()
{
    return new NiPersistentSrcTextureRendererData;
}

const char* TargetPlatformText(std::uint32_t uiPlatform)
{
    switch (uiPlatform)
    {
    case NiPersistentSrcTextureRendererData::NI_ANY:
        return "NI_ANY - Generic (default)";
    case NiPersistentSrcTextureRendererData::NI_XENON:
        return "NI_XENON";
    case NiPersistentSrcTextureRendererData::NI_PS3:
        return "NI_PS3";
    case NiPersistentSrcTextureRendererData::NI_DX9:
        return "NI_DX9";
    // The platform value is read from the file without a range check, so unlisted values can reach
    // this point.
    default:
        return "UNKNOWN!";
    }
}
} // namespace

NiPersistentSrcTextureRendererData::NiPersistentSrcTextureRendererData() = default;

NiPersistentSrcTextureRendererData::~NiPersistentSrcTextureRendererData()
{
    m_spPalette = nullptr;
    ReleasePixels();
}

void NiPersistentSrcTextureRendererData::RestoreBaseFactory()
{
    // The name is unregistered first so that this factory takes the place of whichever one held
    // it.
    NiObjectStream::UnregisterClassFactory("NiPersistentSrcTextureRendererData");
    NiObjectStream::RegisterClassFactory("NiPersistentSrcTextureRendererData", &CreatePersistentSrcTextureRendererData);
}

NiPalette* NiPersistentSrcTextureRendererData::GetPalette() const
{
    return m_spPalette;
}

void NiPersistentSrcTextureRendererData::SetPalette(NiPalette* pkPalette)
{
    m_spPalette = pkPalette;
}

std::uint32_t NiPersistentSrcTextureRendererData::GetWidth(std::uint32_t uiLevel) const
{
    // Without pixels the level count is 0, so this test also keeps the null table from being read.
    return uiLevel < m_uiMipmapLevels ? m_puiWidth[uiLevel] : 0;
}

std::uint32_t NiPersistentSrcTextureRendererData::GetHeight(std::uint32_t uiLevel) const
{
    return uiLevel < m_uiMipmapLevels ? m_puiHeight[uiLevel] : 0;
}

std::uint32_t NiPersistentSrcTextureRendererData::GetOffset(std::uint32_t uiLevel) const
{
    // The level equal to the count is allowed here, unlike for width and height, because the table
    // ends with the face size. Offsets 0, 64, 80, 84 describe three levels, and level 3 returns
    // 84.
    return m_puiOffsetInBytes && uiLevel <= m_uiMipmapLevels ? m_puiOffsetInBytes[uiLevel] : 0;
}

std::uint32_t NiPersistentSrcTextureRendererData::GetFaceSize() const
{
    return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0;
}

bool NiPersistentSrcTextureRendererData::AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces,
                                                        std::uint32_t uiFaceSize)
{
    // The old buffer goes first, so a failed allocation leaves the object empty, with zero levels
    // and null tables, and not with its former pixels.
    ReleasePixels();
    m_pucPixels =
        NiPixelData::AllocateBuffer(uiLevels, uiFaces, uiFaceSize, m_puiWidth, m_puiHeight, m_puiOffsetInBytes);
    if (!m_pucPixels)
        return false;
    m_uiMipmapLevels = uiLevels;
    m_uiFaces = uiFaces;
    // Clears all three tables in one go, which relies on widths, heights and offsets lying back to
    // back from m_puiWidth. Four levels make 4 * 3 + 1 = 13 values, or 52 bytes.
    std::memset(m_puiWidth, 0, (std::size_t(uiLevels) * 3 + 1) * sizeof(std::uint32_t));
    m_puiOffsetInBytes[uiLevels] = uiFaceSize;
    return true;
}

void NiPersistentSrcTextureRendererData::ReleasePixels()
{
    // The tables are not freed separately: they belong to the pixel buffer's block, so their
    // pointers must be dropped together with it. Zeroing the counts makes the getters return 0
    // afterwards.
    NiEngineFree(m_pucPixels);
    m_pucPixels = nullptr;
    m_puiWidth = m_puiHeight = m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}

void NiPersistentSrcTextureRendererData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    m_kFormat.ReadFields(kStream);
    // The palette's link id. ResolveLinks must take linked objects in the same order as the ids
    // are read here.
    kStream.ReadLinkId();

    std::uint32_t uiLevels = 0, uiStride = 0;
    kStream.ReadValue(uiLevels);
    kStream.ReadValue(uiStride);
    // This check has to precede the loop, since the level count from the file indexes fixed-size
    // local arrays. Zero levels are refused as well.
    if (uiLevels == 0 || uiLevels > NiPixelData::MAX_LEVELS)
    {
        kStream.SetMalformed();
        return;
    }
    std::uint32_t auiWidth[NiPixelData::MAX_LEVELS], auiHeight[NiPixelData::MAX_LEVELS];
    std::uint32_t auiOffset[NiPixelData::MAX_LEVELS + 1];
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        kStream.ReadValue(auiWidth[i]);
        kStream.ReadValue(auiHeight[i]);
        kStream.ReadValue(auiOffset[i]);
    }
    kStream.ReadValue(auiOffset[uiLevels]);
    const std::uint32_t uiFaceSize = auiOffset[uiLevels];
    // Files older than the version below carry no separate platform face size, so the ordinary
    // face size stands in for it.
    std::uint32_t uiPlatformFaceSize = uiFaceSize;
    if (kStream.GetFileVersion() >= VERSION_PLATFORM_FACE_SIZE)
        kStream.ReadValue(uiPlatformFaceSize);
    std::uint32_t uiFaces = 0, uiPlatform = 0;
    kStream.ReadValue(uiFaces);
    kStream.ReadValue(uiPlatform);

    // Renderer-ready data may be laid out for another platform, so the levels are checked only for order and
    // against the face size; the bytes must be in the file before anything is allocated for them.
    bool bTablesHold = auiOffset[0] == 0;
    for (std::uint32_t i = 0; i < uiLevels && bTablesHold; i++)
        bTablesHold = auiOffset[i + 1] >= auiOffset[i];
    // The order of these tests matters: the counts are checked before they size anything, and
    // AllocatePixels runs last because it discards the present pixels. The product is formed in 64
    // bits; a face size of 0x80000000 times two faces would wrap to 0 in 32 bits and pass as an
    // empty read.
    if (kStream.IsMalformed() || !bTablesHold || uiFaces == 0 || uiFaces > NiPixelData::MAX_FACES ||
        !kStream.CheckInputHolds(std::uint64_t(uiFaceSize) * uiFaces) || !AllocatePixels(uiLevels, uiFaces, uiFaceSize))
    {
        kStream.SetMalformed();
        return;
    }
    m_uiPixelStride = uiStride;
    m_uiPlatformFaceSize = uiPlatformFaceSize;
    m_uiTargetPlatform = uiPlatform;
    // Copied only now because AllocatePixels points the members at new tables and clears them.
    std::memcpy(m_puiWidth, auiWidth, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, auiHeight, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, auiOffset, (uiLevels + 1) * sizeof(std::uint32_t));
    // Faces lie one after another, each uiFaceSize bytes long: with 84 bytes per face, face 2
    // starts at byte 168.
    for (std::uint32_t f = 0; f < uiFaces; f++)
        kStream.ReadArray(m_pucPixels + std::size_t(f) * uiFaceSize, uiFaceSize);
}

void NiPersistentSrcTextureRendererData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spPalette = kStream.GetNextLinkedObjectAs<NiPalette>();
}

bool NiPersistentSrcTextureRendererData::RegisterWithStream(NiObjectStream& kStream)
{
    // A false result from the base ends the registration here, so the palette is not visited
    // through this object again.
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spPalette)
        m_spPalette->RegisterWithStream(kStream);
    return true;
}

// The field order must match ReadFromStream exactly, including the closing offset entry, which is
// written as the face size after the per-level triples.
void NiPersistentSrcTextureRendererData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    m_kFormat.WriteFields(kStream);
    kStream.WriteLinkId(m_spPalette);
    kStream.WriteValue(m_uiMipmapLevels);
    kStream.WriteValue(m_uiPixelStride);
    for (std::uint32_t i = 0; i < m_uiMipmapLevels; i++)
    {
        kStream.WriteValue(m_puiWidth[i]);
        kStream.WriteValue(m_puiHeight[i]);
        kStream.WriteValue(m_puiOffsetInBytes[i]);
    }
    kStream.WriteValue(GetFaceSize());
    kStream.WriteValue(m_uiPlatformFaceSize);
    kStream.WriteValue(m_uiFaces);
    kStream.WriteValue(m_uiTargetPlatform);
    for (std::uint32_t f = 0; f < m_uiFaces; f++)
        kStream.WriteArray(m_pucPixels + std::size_t(f) * GetFaceSize(), GetFaceSize());
}

bool NiPersistentSrcTextureRendererData::EqualsObject(const NiObject* pkObject) const
{
    // The base test rejects null and other type names; together with the kind check it makes the
    // cast below valid.
    if (!NiObject::EqualsObject(pkObject) || !NiIsKindOf(ms_kTypeRecord, pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPersistentSrcTextureRendererData*>(pkObject);
    if (m_kFormat != pkOther->m_kFormat)
        return false;
    if (m_spPalette && !m_spPalette->EqualsObject(pkOther->m_spPalette))
        return false;
    if (m_uiMipmapLevels != pkOther->m_uiMipmapLevels || m_uiPixelStride != pkOther->m_uiPixelStride)
        return false;
    // Level counts are already known to be equal, so one index is in range for both objects'
    // tables.
    for (std::uint32_t i = 0; i < m_uiMipmapLevels; i++)
    {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != pkOther->m_puiOffsetInBytes[i])
            return false;
    }
    if (GetFaceSize() != pkOther->GetFaceSize() || m_uiPlatformFaceSize != pkOther->m_uiPlatformFaceSize ||
        m_uiFaces != pkOther->m_uiFaces || m_uiTargetPlatform != pkOther->m_uiTargetPlatform)
        return false;
    // Equal face sizes were established above, so both buffers hold the compared length. A size of
    // 0 is answered first, because the buffers may then be null.
    return GetFaceSize() == 0 || std::memcmp(m_pucPixels, pkOther->m_pucPixels, GetFaceSize()) == 0;
}

void NiPersistentSrcTextureRendererData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPersistentSrcTextureRendererData"));
    // Level 0 stands for the whole texture; an object without pixels prints 0 for both sizes.
    pkStrings->Add(NiDebugUIntLine("Width", GetWidth(0)));
    pkStrings->Add(NiDebugUIntLine("Height", GetHeight(0)));
    pkStrings->Add(NiDebugUIntLine("MipmapLevels", m_uiMipmapLevels));
    pkStrings->Add(NiDebugUIntLine("Faces", m_uiFaces));
    pkStrings->Add(NiDebugUIntLine("TotalSizeInBytes", GetFaceSize() * m_uiFaces));
    pkStrings->Add(NiDebugUIntLine("FaceSizeInBytes", GetFaceSize()));
    pkStrings->Add(NiDebugTextLine("TargetPlatform", TargetPlatformText(m_uiTargetPlatform)));
}
