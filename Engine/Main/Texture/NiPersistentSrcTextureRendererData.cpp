/*
 * Stores texture pixels prepared for a particular platform, together with their palette, and moves
 * them to and from object streams. Sizes, offsets and pixel bytes live in the level table
 * m_kLevels, to which the accessors forward. Loading reads the head and the remaining counts into
 * locals, checks them, allocates, and only then fills the tables and pixels. Saving writes the
 * fields in the order that loading expects, so the two functions must change together.
 */
#include "NiPersistentSrcTextureRendererData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiTArray.h"

namespace
{
// Each byte holds one part of the version, the highest first (0x14 is 20), so a plain integer
// comparison orders versions correctly.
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
    // Loading stores the platform number without a range check, so values outside the list can
    // arrive here.
    default:
        return "UNKNOWN!";
    }
}
} // namespace

NiPersistentSrcTextureRendererData::NiPersistentSrcTextureRendererData() = default;

NiPersistentSrcTextureRendererData::~NiPersistentSrcTextureRendererData()
{
    // Drops only this object's reference; the palette lives on if other owners hold it.
    m_spPalette = nullptr;
    ReleasePixels();
}

void NiPersistentSrcTextureRendererData::RestoreBaseFactory()
{
    // The name's present factory is removed first, so that afterwards the name leads to the
    // creator in this file.
    NiObjectStream::UnregisterClassFactory("NiPersistentSrcTextureRendererData");
    NiObjectStream::RegisterClassFactory("NiPersistentSrcTextureRendererData", &CreatePersistentSrcTextureRendererData);
}

void NiPersistentSrcTextureRendererData::SetPalette(NiPalette* pkPalette)
{
    m_spPalette = pkPalette;
}

std::uint32_t NiPersistentSrcTextureRendererData::GetWidth(std::uint32_t uiLevel) const
{
    return m_kLevels.GetWidth(uiLevel);
}

std::uint32_t NiPersistentSrcTextureRendererData::GetHeight(std::uint32_t uiLevel) const
{
    return m_kLevels.GetHeight(uiLevel);
}

std::uint32_t NiPersistentSrcTextureRendererData::GetOffset(std::uint32_t uiLevel) const
{
    return m_kLevels.GetOffset(uiLevel);
}

std::uint32_t NiPersistentSrcTextureRendererData::GetFaceSize() const
{
    return m_kLevels.GetFaceSize();
}

bool NiPersistentSrcTextureRendererData::AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces,
                                                        std::uint32_t uiFaceSize)
{
    return m_kLevels.Allocate(uiLevels, uiFaces, uiFaceSize);
}

void NiPersistentSrcTextureRendererData::ReleasePixels()
{
    m_kLevels.Release();
}

void NiPersistentSrcTextureRendererData::ReadFromStream(NiObjectStream& kStream)
{
    std::uint32_t uiStride = 0;
    NiPixelLevelTable::Layout kLayout;
    if (!ReadHead(kStream, uiStride, kLayout))
        return;
    const std::uint32_t uiLevels = kLayout.m_uiLevels;
    const std::uint32_t uiFaceSize = kLayout.FaceSize();
    // Files older than the version above do not hold this value, so it starts as the face size
    // computed from the layout.
    std::uint32_t uiPlatformFaceSize = uiFaceSize;
    if (kStream.GetFileVersion() >= VERSION_PLATFORM_FACE_SIZE)
        kStream.ReadValue(uiPlatformFaceSize);
    std::uint32_t uiFaces = 0, uiPlatform = 0;
    // Nothing is tested between these reads; a failure in them is caught by the IsMalformed test
    // below, before the values are used.
    kStream.ReadValue(uiFaces);
    kStream.ReadValue(uiPlatform);

    // Renderer-ready data may be laid out for another platform, so the levels are checked only for order and
    // against the face size; the bytes must be in the file before anything is allocated for them.
    if (kStream.IsMalformed() || !kLayout.OffsetsRise() || uiFaces == 0 || uiFaces > NiPixelLevelTable::MAX_FACES ||
        !kStream.CheckInputHolds(std::uint64_t(uiFaceSize) * uiFaces) || !AllocatePixels(uiLevels, uiFaces, uiFaceSize))
    {
        // The order of the tests matters: the face count is bounded before it is multiplied, and
        // allocation comes last. The product is formed in 64 bits because two faces of 2147483648
        // bytes make 4294967296, which would wrap to 0 in 32 bits.
        kStream.SetMalformed();
        return;
    }
    // The members below are set only after every check has passed and the pixel storage exists.
    m_uiPixelStride = uiStride;
    m_uiPlatformFaceSize = uiPlatformFaceSize;
    m_uiTargetPlatform = uiPlatform;
    // The tables go in after the allocation and before the pixel bytes are read.
    m_kLevels.SetTables(kLayout);
    m_kLevels.ReadFaces(kStream);
}

void NiPersistentSrcTextureRendererData::WriteToStream(NiObjectStream& kStream)
{
    WriteHead(kStream);
    // Written without a version test, so the output matches what loading expects from
    // VERSION_PLATFORM_FACE_SIZE onwards.
    kStream.WriteValue(m_uiPlatformFaceSize);
    kStream.WriteValue(GetFaces());
    kStream.WriteValue(m_uiTargetPlatform);
    m_kLevels.WriteFaces(kStream);
}

bool NiPersistentSrcTextureRendererData::EqualsObject(const NiObject* pkObject) const
{
    // The kind test must precede the cast below, which does no checking of its own.
    if (!NiObject::EqualsObject(pkObject) || !NiIsKindOf(ms_kTypeRecord, pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPersistentSrcTextureRendererData*>(pkObject);
    return HeadEquals(*pkOther) && m_uiPlatformFaceSize == pkOther->m_uiPlatformFaceSize &&
           m_uiTargetPlatform == pkOther->m_uiTargetPlatform;
}

void NiPersistentSrcTextureRendererData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPersistentSrcTextureRendererData"));
    // Width and height are those of level 0.
    pkStrings->Add(NiDebugUIntLine("Width", GetWidth(0)));
    pkStrings->Add(NiDebugUIntLine("Height", GetHeight(0)));
    pkStrings->Add(NiDebugUIntLine("MipmapLevels", GetMipmapLevels()));
    pkStrings->Add(NiDebugUIntLine("Faces", GetFaces()));
    pkStrings->Add(NiDebugUIntLine("TotalSizeInBytes", GetFaceSize() * GetFaces()));
    pkStrings->Add(NiDebugUIntLine("FaceSizeInBytes", GetFaceSize()));
    pkStrings->Add(NiDebugTextLine("TargetPlatform", TargetPlatformText(m_uiTargetPlatform)));
}
