/*
 * Builds, copies, checks and streams an in-memory image whose bytes and level tables live in
 * m_kLevels. A new image goes through BuildLevels, which lays out the chain in a local Layout,
 * allocates for its face size and then copies the tables in. Loading takes the same last steps,
 * but its Layout comes from the stream and must pass CheckLevelTables first. In both paths
 * SetTables has to follow AllocatePixels, because the tables live inside the allocated buffer.
 */
#include "NiPixelData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiTArray.h"

namespace
{
constexpr std::uint32_t VERSION_PIXEL_DATA_FACES = 0x0A030006; // 10.3.0.6

// Bytes per pixel: 32 bits give 4. Block-compressed formats give 0, and so do formats under 8
// bits, whose pixels share a byte.
std::uint32_t PixelStrideOf(const NiTexelFormat& kFormat)
{
    return kFormat.IsCompressed() ? 0 : std::uint32_t(kFormat.GetBitsPerPixel()) >> 3;
}
} // namespace

NiPixelData::NiPixelData() = default;

NiPixelData::NiPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                         std::uint32_t uiLevels, std::uint32_t uiFaces)
    : NiPixelStore(kFormat)
{
    BuildLevels(uiWidth, uiHeight, uiLevels, uiFaces);
}

// The revision is not copied, so the new object starts again at 1. The stride stays 0 when the
// source is empty or the buffer cannot be allocated.
NiPixelData::NiPixelData(const NiPixelData& kOther) : NiPixelStore(kOther)
{
    if (kOther.m_spPalette)
        m_spPalette = new NiPalette(*kOther.m_spPalette);
    if (m_kLevels.CopyFrom(kOther.m_kLevels))
        m_uiPixelStride = kOther.m_uiPixelStride;
}

NiPixelData::~NiPixelData()
{
    ReleasePixels();
}

NiPixelData* NiPixelData::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                                 std::uint32_t uiLevels, std::uint32_t uiFaces)
{
    NiPixelData* pkData = new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
    // The constructor cannot report failure, so a null buffer is the sign that BuildLevels gave
    // up.
    if (!pkData->GetPixels())
    {
        delete pkData;
        return nullptr;
    }
    return pkData;
}

std::uint32_t NiPixelData::ComputeFullChainLevels(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    if (uiWidth == 0 || uiHeight == 0)
        return 0;
    std::uint32_t uiLarger = uiWidth > uiHeight ? uiWidth : uiHeight;
    std::uint32_t uiLevels = 1;
    // Counts the halvings of the larger side down to 1: 256x64 takes 8 halvings and so has 9
    // levels. The smaller side reaches 1 earlier and BuildLevels holds it there.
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
        // Partial blocks count as whole ones: a 5x5 level takes 2x2 blocks, 32 bytes in DXT1 and
        // 64 in the other compressed kinds. A 1x1 level still takes one block.
        const std::uint64_t uiBlocks = ((uiW + 3) / 4) * ((uiH + 3) / 4);
        return uiBlocks * (kFormat.GetKind() == NiTexelFormat::TK_DXT1 ? 8 : 16);
    }
    if (kFormat.GetBitsPerPixel() < 8)
        return (uiW * uiH) >> 1;
    // The widths are 64-bit here, so 65536x65536 at 4 bytes gives 2^34 instead of wrapping, and
    // BuildLevels can reject it.
    return PixelStrideOf(kFormat) * uiW * uiH;
}

// Fills a Layout level by level, each offset being the sum of the sizes before it. An 8x2 image at
// 4 bytes a pixel with a full chain has levels of 64, 16, 8 and 4 bytes, so the offsets are 0, 64,
// 80, 88 and the closing 92, which is the face size.
bool NiPixelData::BuildLevels(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels,
                              std::uint32_t uiFaces)
{
    if (uiLevels == 0)
        uiLevels = ComputeFullChainLevels(uiWidth, uiHeight);
    // The level limit protects the fixed Layout arrays and keeps the shifts below under 32 bits,
    // where shifting would be undefined.
    if (uiWidth == 0 || uiHeight == 0 || uiLevels == 0 || uiLevels > MAX_LEVELS || uiFaces == 0 || uiFaces > MAX_FACES)
        return false;

    NiPixelLevelTable::Layout kLayout;
    kLayout.m_uiLevels = uiLevels;
    std::uint64_t uiOffset = 0;
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        // A side that shifts down to 0 is held at 1, so a long, thin image keeps valid levels
        // until its larger side reaches 1.
        kLayout.m_auiWidth[i] = (uiWidth >> i) ? (uiWidth >> i) : 1;
        kLayout.m_auiHeight[i] = (uiHeight >> i) ? (uiHeight >> i) : 1;
        kLayout.m_auiOffset[i] = static_cast<std::uint32_t>(uiOffset);
        uiOffset += ComputeLevelSize(m_kFormat, kLayout.m_auiWidth[i], kLayout.m_auiHeight[i]);
        // Checked after each addition, so the casts to 32 bits above and after the loop lose
        // nothing. Returning here leaves the level table untouched, as nothing has been allocated
        // yet.
        if (uiOffset > 0xFFFFFFFFull)
            return false;
    }
    kLayout.m_auiOffset[uiLevels] = static_cast<std::uint32_t>(uiOffset);

    if (!AllocatePixels(uiLevels, uiFaces, kLayout.FaceSize()))
        return false;
    m_uiPixelStride = PixelStrideOf(m_kFormat);
    m_kLevels.SetTables(kLayout);
    m_uiRevision = 1;
    return true;
}

bool NiPixelData::AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize)
{
    return m_kLevels.Allocate(uiLevels, uiFaces, uiFaceSize);
}

void NiPixelData::ReleasePixels()
{
    m_kLevels.Release();
}

// Expects uiLevels widths and heights but uiLevels + 1 offsets. A level may be larger than its
// format needs, but not smaller: a 4x4 level at 4 bytes a pixel passes with offsets 0 and 64 and
// fails with 0 and 60.
bool NiPixelData::CheckLevelTables(const NiTexelFormat& kFormat, std::uint32_t uiLevels, const std::uint32_t* puiWidths,
                                   const std::uint32_t* puiHeights, const std::uint32_t* puiOffsets)
{
    if (uiLevels == 0 || puiOffsets[0] != 0)
        return false;
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        if (puiWidths[i] == 0 || puiHeights[i] == 0 || puiOffsets[i + 1] < puiOffsets[i])
            return false;
        // The subtraction cannot wrap, because the test above has already refused a falling
        // offset.
        if (ComputeLevelSize(kFormat, puiWidths[i], puiHeights[i]) > puiOffsets[i + 1] - puiOffsets[i])
            return false;
    }
    return true;
}

void NiPixelData::AttachPalette(NiPalette* pkPalette)
{
    m_spPalette = pkPalette;
}

std::uint8_t* NiPixelData::LevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace)
{
    return m_kLevels.GetLevelPixels(uiLevel, uiFace);
}

const std::uint8_t* NiPixelData::LevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace) const
{
    return m_kLevels.GetLevelPixels(uiLevel, uiFace);
}

std::uint32_t NiPixelData::LevelWidth(std::uint32_t uiLevel) const
{
    return m_kLevels.GetWidth(uiLevel);
}

std::uint32_t NiPixelData::LevelHeight(std::uint32_t uiLevel) const
{
    return m_kLevels.GetHeight(uiLevel);
}

std::uint32_t NiPixelData::LevelSize(std::uint32_t uiLevel) const
{
    return m_kLevels.GetLevelSize(uiLevel);
}

std::uint32_t NiPixelData::LevelOffset(std::uint32_t uiLevel) const
{
    return m_kLevels.GetOffset(uiLevel);
}

std::uint32_t NiPixelData::FaceSize() const
{
    return m_kLevels.GetFaceSize();
}

// Reads the head, then the face count, and takes the pixel bytes last, once the tables are in
// place. The stride and tables stay in locals until the checks pass, but ReadHead has by then
// already replaced the format.
void NiPixelData::ReadFromStream(NiObjectStream& kStream)
{
    std::uint32_t uiStride = 0;
    NiPixelLevelTable::Layout kLayout;
    if (!ReadHead(kStream, uiStride, kLayout))
        return;
    const std::uint32_t uiLevels = kLayout.m_uiLevels;
    // The stride follows from the format, so a stored value that differs means the head
    // contradicts itself.
    if (uiStride != PixelStrideOf(m_kFormat))
    {
        kStream.SetMalformed();
        return;
    }
    // Files older than this version carry no face count and are read as a single face.
    std::uint32_t uiFaces = 1;
    if (kStream.GetFileVersion() >= VERSION_PIXEL_DATA_FACES)
        kStream.ReadValue(uiFaces);

    // The tables address the pixel bytes: they must describe the format's layout, and the file must hold every
    // face before anything is allocated for it.
    if (kStream.IsMalformed() || uiFaces == 0 || uiFaces > MAX_FACES ||
        !CheckLevelTables(m_kFormat, uiLevels, kLayout.m_auiWidth, kLayout.m_auiHeight, kLayout.m_auiOffset) ||
        !kStream.CheckInputHolds(std::uint64_t(kLayout.FaceSize()) * uiFaces) ||
        !AllocatePixels(uiLevels, uiFaces, kLayout.FaceSize()))
    {
        kStream.SetMalformed();
        return;
    }
    // The buffer now has the layout's level count, which SetTables requires. ReadFaces comes last
    // because it takes the face size from the tables.
    m_uiPixelStride = uiStride;
    m_kLevels.SetTables(kLayout);
    m_uiRevision = 1;
    m_kLevels.ReadFaces(kStream);
}

// Must keep the order ReadFromStream expects: head, face count, pixel bytes.
void NiPixelData::WriteToStream(NiObjectStream& kStream)
{
    WriteHead(kStream);
    kStream.WriteValue(GetFaces());
    m_kLevels.WriteFaces(kStream);
}

bool NiPixelData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // The cast is reached only after the base comparison has succeeded. The revision takes no part
    // in equality.
    return HeadEquals(*static_cast<const NiPixelData*>(pkObject));
}

// An empty object is listed with zeros, since the level getters answer 0 for a level that does not
// exist.
void NiPixelData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPixelData"));
    pkStrings->Add(NiDebugUIntLine("Width", LevelWidth(0)));
    pkStrings->Add(NiDebugUIntLine("Height", LevelHeight(0)));
    pkStrings->Add(NiDebugUIntLine("m_uiMipmapLevels", GetMipmapLevels()));
    pkStrings->Add(NiDebugUIntLine("m_uiFaces", GetFaces()));
    pkStrings->Add(NiDebugUIntLine("TotalSizeInBytes", TotalSize()));
    pkStrings->Add(NiDebugUIntLine("FaceSizeInBytes", FaceSize()));
}
