/*
 * Stores a texture's pixels as one or more faces, each holding the same chain of mipmap levels,
 * together with the tables that locate every level. Pixels and tables share a single allocation,
 * which AllocatePixels creates and ReleasePixels frees. Construction, copying and stream reading
 * all go through AllocatePixels and then fill in the tables. The last offset entry is the size of
 * one face, and the accessors, the copy and the writer rely on it. The palette is a separate
 * linked object that is attached after loading, in ResolveLinks.
 */
#include "NiPixelData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// Files from this version on store a face count; earlier ones are read as having a single face.
constexpr std::uint32_t VERSION_PIXEL_DATA_FACES = 0x0A030006; // 10.3.0.6

// Gives whole bytes per pixel: 24 bits gives 3, while compressed formats and those under 8 bits
// give 0. A stream's stored stride must equal this value.
std::uint32_t PixelStrideOf(const NiTexelFormat& kFormat)
{
    return kFormat.IsCompressed() ? 0 : std::uint32_t(kFormat.GetBitsPerPixel()) >> 3;
}
} // namespace

NiPixelData::NiPixelData() = default;

NiPixelData::NiPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                         std::uint32_t uiLevels, std::uint32_t uiFaces)
    : m_kFormat(kFormat)
{
    BuildLevels(uiWidth, uiHeight, uiLevels, uiFaces);
}

// Makes a deep copy: the palette and the pixel block are both duplicated, so neither object sees
// later edits to the other. If the allocation fails, the copy keeps the format and palette but has
// no pixels.
NiPixelData::NiPixelData(const NiPixelData& kOther) : NiObject(kOther), m_kFormat(kOther.m_kFormat)
{
    if (kOther.m_spPalette)
        m_spPalette = new NiPalette(*kOther.m_spPalette);
    if (!kOther.m_pucPixels)
        return;
    const std::uint32_t uiLevels = kOther.m_uiMipmapLevels;
    if (!AllocatePixels(uiLevels, kOther.m_uiFaces, kOther.FaceSize()))
        return;
    m_uiPixelStride = kOther.m_uiPixelStride;
    std::memcpy(m_puiWidth, kOther.m_puiWidth, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, kOther.m_puiHeight, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, kOther.m_puiOffsetInBytes, (uiLevels + 1) * sizeof(std::uint32_t));
    // The offset table must already be copied, because FaceSize() reads its last entry. Widening
    // to size_t keeps the product for several faces from wrapping at 32 bits.
    std::memcpy(m_pucPixels, kOther.m_pucPixels, std::size_t(FaceSize()) * m_uiFaces);
}

NiPixelData::~NiPixelData()
{
    ReleasePixels();
}

NiPixelData* NiPixelData::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                                 std::uint32_t uiLevels, std::uint32_t uiFaces)
{
    NiPixelData* pkData = new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    // A constructor cannot return the result of BuildLevels, so a missing pixel block is the sign
    // that it failed.
    if (!pkData->m_pucPixels)
    {
        delete pkData;
        return nullptr;
    }
    return pkData;
}

// Counts the halvings of the larger side down to 1, plus the top level: 8x4 goes 8, 4, 2, 1 and
// gives 4. A zero side gives 0.
std::uint32_t NiPixelData::ComputeFullChainLevels(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    if (uiWidth == 0 || uiHeight == 0)
        return 0;
    std::uint32_t uiLarger = uiWidth > uiHeight ? uiWidth : uiHeight;
    std::uint32_t uiLevels = 1;
    while (uiLarger > 1)
    {
        uiLarger >>= 1;
        uiLevels++;
    }
    return uiLevels;
}

std::uint64_t NiPixelData::ComputeLevelSize(const NiTexelFormat& kFormat, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    const std::uint64_t uiW = uiWidth, uiH = uiHeight;
    if (kFormat.IsCompressed())
    {
        // Compressed data comes in 4x4 blocks, and partial blocks round up: 5x5 needs 2x2 = 4
        // blocks, which is 32 bytes for TK_DXT1 and 64 for the other compressed kinds. Even a 1x1
        // level takes a whole block.
        const std::uint64_t uiBlocks = ((uiW + 3) / 4) * ((uiH + 3) / 4);
        return uiBlocks * (kFormat.GetKind() == NiTexelFormat::TK_DXT1 ? 8 : 16);
    }
    if (kFormat.GetBitsPerPixel() < 8)
        return (uiW * uiH) >> 1;
    return PixelStrideOf(kFormat) * uiW * uiH;
}

// Lays out the chain for m_kFormat, so the format must be set first. Zero levels asks for the full
// chain. For 8x4 at 32 bits the level sizes are 128, 32, 8 and 4, giving offsets 0, 128, 160 and
// 168 and a face size of 172.
bool NiPixelData::BuildLevels(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels,
                              std::uint32_t uiFaces)
{
    if (uiLevels == 0)
        uiLevels = ComputeFullChainLevels(uiWidth, uiHeight);
    if (uiWidth == 0 || uiHeight == 0 || uiLevels == 0 || uiLevels > MAX_LEVELS || uiFaces == 0 || uiFaces > MAX_FACES)
        return false;

    // The layout is worked out in local tables first, so a rejected size returns before the
    // current pixels are released.
    std::uint32_t auiWidth[MAX_LEVELS], auiHeight[MAX_LEVELS], auiOffset[MAX_LEVELS + 1];
    std::uint64_t uiOffset = 0;
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        // The shorter side reaches zero before the longer one does, so it is held at 1: 8x2
        // continues as 4x1, 2x1, 1x1.
        auiWidth[i] = (uiWidth >> i) ? (uiWidth >> i) : 1;
        auiHeight[i] = (uiHeight >> i) ? (uiHeight >> i) : 1;
        auiOffset[i] = static_cast<std::uint32_t>(uiOffset);
        uiOffset += ComputeLevelSize(m_kFormat, auiWidth[i], auiHeight[i]);
        // Offsets are stored in 32 bits. Testing the 64-bit sum after each level keeps the
        // narrowing casts lossless.
        if (uiOffset > 0xFFFFFFFFull)
            return false;
    }
    auiOffset[uiLevels] = static_cast<std::uint32_t>(uiOffset);

    if (!AllocatePixels(uiLevels, uiFaces, auiOffset[uiLevels]))
        return false;
    m_uiPixelStride = PixelStrideOf(m_kFormat);
    std::memcpy(m_puiWidth, auiWidth, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, auiHeight, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, auiOffset, (uiLevels + 1) * sizeof(std::uint32_t));
    m_uiRevision = 1;
    return true;
}

// Makes one block holding the pixels, then uiLevels widths, uiLevels heights and uiLevels + 1
// offsets. The returned address owns everything; the three table pointers point inside it and must
// not be freed on their own. On failure they are null.
std::uint8_t* NiPixelData::AllocateBuffer(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize,
                                          std::uint32_t*& puiWidths, std::uint32_t*& puiHeights,
                                          std::uint32_t*& puiOffsets)
{
    puiWidths = puiHeights = puiOffsets = nullptr;
    // Rounding up to a multiple of 4 keeps the 32-bit tables behind the pixels aligned. With a
    // face size of 10 and 6 faces, 72 bytes are reserved and the widths start at byte 72, although
    // the faces themselves sit 10 bytes apart.
    const std::uint64_t uiFaceBytes = (std::uint64_t(uiFaceSize) + 3) & ~std::uint64_t(3);
    const std::uint64_t uiPixelBytes = uiFaceBytes * uiFaces;
    const std::uint64_t uiTotal = uiPixelBytes + (std::uint64_t(uiLevels) * 3 + 1) * sizeof(std::uint32_t);
    if (uiTotal > SIZE_MAX)
        return nullptr;
    std::uint8_t* pucBlock = static_cast<std::uint8_t*>(NiEngineAlloc(static_cast<std::size_t>(uiTotal)));
    if (!pucBlock)
        return nullptr;
    puiWidths = reinterpret_cast<std::uint32_t*>(pucBlock + uiPixelBytes);
    puiHeights = puiWidths + uiLevels;
    puiOffsets = puiHeights + uiLevels;
    return pucBlock;
}

// Releases the old block before requesting the new one, so a failure leaves the object without
// pixels, levels or faces. On success the caller still has to fill the tables, the stride and the
// pixel bytes.
bool NiPixelData::AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize)
{
    ReleasePixels();
    m_pucPixels = AllocateBuffer(uiLevels, uiFaces, uiFaceSize, m_puiWidth, m_puiHeight, m_puiOffsetInBytes);
    if (!m_pucPixels)
        return false;
    m_uiMipmapLevels = uiLevels;
    m_uiFaces = uiFaces;
    // Until the caller fills the tables, the layout is one empty level per face of the given size.
    std::memset(m_puiWidth, 0, (std::size_t(uiLevels) * 3 + 1) * sizeof(std::uint32_t));
    // Setting the end entry now makes FaceSize() correct before the real offsets are copied in.
    m_puiOffsetInBytes[uiLevels] = uiFaceSize;
    return true;
}

void NiPixelData::ReleasePixels()
{
    NiEngineFree(m_pucPixels);
    m_pucPixels = nullptr;
    // The tables live inside the freed block, so their pointers are cleared with it. The zero
    // level count then makes the level accessors return 0 or null.
    m_puiWidth = m_puiHeight = m_puiOffsetInBytes = nullptr;
    m_uiMipmapLevels = 0;
    m_uiFaces = 0;
}

// Accepts a table set only if offsets start at 0, never decrease, and leave each level at least
// the room its format needs. Spare bytes between levels are allowed.
bool NiPixelData::CheckLevelTables(const NiTexelFormat& kFormat, std::uint32_t uiLevels, const std::uint32_t* puiWidths,
                                   const std::uint32_t* puiHeights, const std::uint32_t* puiOffsets)
{
    if (uiLevels == 0 || puiOffsets[0] != 0)
        return false;
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        // The order test comes before the subtraction below, which would wrap to a huge unsigned
        // size if the offsets decreased.
        if (puiWidths[i] == 0 || puiHeights[i] == 0 || puiOffsets[i + 1] < puiOffsets[i])
            return false;
        if (ComputeLevelSize(kFormat, puiWidths[i], puiHeights[i]) > puiOffsets[i + 1] - puiOffsets[i])
            return false;
    }
    return true;
}

NiPalette* NiPixelData::GetPalette() const
{
    return m_spPalette;
}

void NiPixelData::AttachPalette(NiPalette* pkPalette)
{
    m_spPalette = pkPalette;
}

std::uint8_t* NiPixelData::LevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace)
{
    if (!m_pucPixels || uiLevel >= m_uiMipmapLevels || uiFace >= m_uiFaces)
        return nullptr;
    // Faces follow one another at FaceSize() intervals, and each uses the same level offsets. With
    // a face size of 172, level 1 at offset 128 of face 2 starts at 2 * 172 + 128 = 472.
    return m_pucPixels + std::size_t(uiFace) * FaceSize() + m_puiOffsetInBytes[uiLevel];
}

const std::uint8_t* NiPixelData::LevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace) const
{
    return const_cast<NiPixelData*>(this)->LevelPixels(uiLevel, uiFace);
}

std::uint32_t NiPixelData::LevelWidth(std::uint32_t uiLevel) const
{
    return uiLevel < m_uiMipmapLevels ? m_puiWidth[uiLevel] : 0;
}

std::uint32_t NiPixelData::LevelHeight(std::uint32_t uiLevel) const
{
    return uiLevel < m_uiMipmapLevels ? m_puiHeight[uiLevel] : 0;
}

std::uint32_t NiPixelData::LevelSize(std::uint32_t uiLevel) const
{
    // The extra end entry lets the last level be measured like the others, without a special case.
    return uiLevel < m_uiMipmapLevels ? m_puiOffsetInBytes[uiLevel + 1] - m_puiOffsetInBytes[uiLevel] : 0;
}

std::uint32_t NiPixelData::LevelOffset(std::uint32_t uiLevel) const
{
    // A uiLevel equal to the level count is valid here and yields the face size. The pointer test
    // is needed because an empty object has a count of 0, which level 0 would pass.
    return m_puiOffsetInBytes && uiLevel <= m_uiMipmapLevels ? m_puiOffsetInBytes[uiLevel] : 0;
}

std::uint32_t NiPixelData::FaceSize() const
{
    return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiMipmapLevels] : 0;
}

// Reads the fields in the order WriteToStream writes them. Values go into local tables and are
// checked before any allocation; a failed check or allocation marks the stream malformed.
void NiPixelData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    m_kFormat.ReadFields(kStream);
    // Takes the palette's link in its place in the field order; the pointer itself is set in
    // ResolveLinks.
    kStream.ReadLinkId();

    std::uint32_t uiLevels = 0, uiStride = 0;
    kStream.ReadValue(uiLevels);
    kStream.ReadValue(uiStride);
    // The level count must be limited before the loop below, which fills arrays of fixed size
    // MAX_LEVELS.
    if (uiLevels == 0 || uiLevels > MAX_LEVELS || uiStride != PixelStrideOf(m_kFormat))
    {
        kStream.SetMalformed();
        return;
    }
    std::uint32_t auiWidth[MAX_LEVELS], auiHeight[MAX_LEVELS], auiOffset[MAX_LEVELS + 1];
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        kStream.ReadValue(auiWidth[i]);
        kStream.ReadValue(auiHeight[i]);
        kStream.ReadValue(auiOffset[i]);
    }
    kStream.ReadValue(auiOffset[uiLevels]);
    std::uint32_t uiFaces = 1;
    if (kStream.GetFileVersion() >= VERSION_PIXEL_DATA_FACES)
        kStream.ReadValue(uiFaces);

    // The tables address the pixel bytes: they must describe the format's layout, and the file must hold every
    // face before anything is allocated for it.
    if (kStream.IsMalformed() || uiFaces == 0 || uiFaces > MAX_FACES ||
        !CheckLevelTables(m_kFormat, uiLevels, auiWidth, auiHeight, auiOffset) ||
        !kStream.CheckInputHolds(std::uint64_t(auiOffset[uiLevels]) * uiFaces))
    {
        kStream.SetMalformed();
        return;
    }
    if (!AllocatePixels(uiLevels, uiFaces, auiOffset[uiLevels]))
    {
        kStream.SetMalformed();
        return;
    }
    m_uiPixelStride = uiStride;
    std::memcpy(m_puiWidth, auiWidth, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, auiHeight, uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, auiOffset, (uiLevels + 1) * sizeof(std::uint32_t));
    m_uiRevision = 1;
    const std::uint64_t uiBytes = std::uint64_t(auiOffset[uiLevels]) * uiFaces;
    // Read in pieces below 4 GiB so that six large faces still go through the 32-bit array read.
    std::uint8_t* pucDest = m_pucPixels;
    // The uiBytes test skips the reads altogether when the face size is 0.
    for (std::uint32_t f = 0; f < uiFaces && uiBytes; f++, pucDest += auiOffset[uiLevels])
        kStream.ReadArray(pucDest, auiOffset[uiLevels]);
}

void NiPixelData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spPalette = kStream.GetNextLinkedObjectAs<NiPalette>();
}

bool NiPixelData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    // The palette is registered too, so that the link written in WriteToStream refers to an object
    // in the stream.
    if (m_spPalette)
        m_spPalette->RegisterWithStream(kStream);
    return true;
}

void NiPixelData::WriteToStream(NiObjectStream& kStream)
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
    // The face size takes the place of the final offset, which the reader stores as
    // auiOffset[uiLevels].
    kStream.WriteValue(FaceSize());
    kStream.WriteValue(m_uiFaces);
    for (std::uint32_t f = 0; f < m_uiFaces; f++)
        kStream.WriteArray(m_pucPixels + std::size_t(f) * FaceSize(), FaceSize());
}

bool NiPixelData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const NiPixelData* pkOther = static_cast<const NiPixelData*>(pkObject);
    if (m_kFormat != pkOther->m_kFormat)
        return false;
    if (m_spPalette && !m_spPalette->EqualsObject(pkOther->m_spPalette))
        return false;
    // Equal level counts must be established first, since the loop below indexes both objects'
    // tables with one count.
    if (m_uiMipmapLevels != pkOther->m_uiMipmapLevels || m_uiPixelStride != pkOther->m_uiPixelStride)
        return false;
    for (std::uint32_t i = 0; i < m_uiMipmapLevels; i++)
    {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != pkOther->m_puiOffsetInBytes[i])
            return false;
    }
    if (FaceSize() != pkOther->FaceSize() || m_uiFaces != pkOther->m_uiFaces)
        return false;
    return FaceSize() == 0 || std::memcmp(m_pucPixels, pkOther->m_pucPixels, FaceSize()) == 0;
}

void NiPixelData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPixelData"));
    // Level 0 is the full-size image; without pixels these accessors give 0, so an empty object
    // can be printed too.
    pkStrings->Add(NiDebugUIntLine("Width", LevelWidth(0)));
    pkStrings->Add(NiDebugUIntLine("Height", LevelHeight(0)));
    pkStrings->Add(NiDebugUIntLine("m_uiMipmapLevels", m_uiMipmapLevels));
    pkStrings->Add(NiDebugUIntLine("m_uiFaces", m_uiFaces));
    pkStrings->Add(NiDebugUIntLine("TotalSizeInBytes", FaceSize() * m_uiFaces));
    pkStrings->Add(NiDebugUIntLine("FaceSizeInBytes", FaceSize()));
}
