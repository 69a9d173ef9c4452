/*
 * Keeps an image's pixel bytes and its width, height and offset tables in one buffer, and moves
 * them to and from a stream. Allocate sizes the buffer and points the three tables into its tail;
 * SetTables or CopyFrom then fills them. The closing offset doubles as the face size, so finding a
 * face, streaming and comparing all depend on that entry. Release returns the object to the empty
 * state that the getters test for.
 */
#include "NiPixelLevelTable.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"

#include <cstring>

bool NiPixelLevelTable::Layout::Read(NiObjectStream& kStream, std::uint32_t uiLevels)
{
    // Checked before the loop because the arrays have fixed sizes. The closing offset goes to
    // index uiLevels, which fits even at MAX_LEVELS since the offset array has one extra entry.
    if (uiLevels == 0 || uiLevels > MAX_LEVELS)
        return false;
    m_uiLevels = uiLevels;
    for (std::uint32_t i = 0; i < uiLevels; i++)
    {
        kStream.ReadValue(m_auiWidth[i]);
        kStream.ReadValue(m_auiHeight[i]);
        kStream.ReadValue(m_auiOffset[i]);
    }
    kStream.ReadValue(m_auiOffset[uiLevels]);
    return true;
}

// Compares neighbouring offsets, so that a level's size, the next offset minus its own, cannot
// wrap. Offsets 0, 64, 80 pass and 0, 80, 64 fail; equal neighbours pass as an empty level.
bool NiPixelLevelTable::Layout::OffsetsRise() const
{
    if (m_auiOffset[0] != 0)
        return false;
    for (std::uint32_t i = 0; i < m_uiLevels; i++)
    {
        if (m_auiOffset[i + 1] < m_auiOffset[i])
            return false;
    }
    return true;
}

NiPixelLevelTable::~NiPixelLevelTable()
{
    Release();
}

// The old image is dropped first, so a failure leaves the table empty rather than unchanged. With
// 2 levels, 6 faces and a face size of 10, a face is rounded to 12 bytes, the pixels take 72 and
// the 7 table entries 28, 100 bytes in all.
bool NiPixelLevelTable::Allocate(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize)
{
    Release();
    const std::uint64_t uiFaceBytes = (std::uint64_t(uiFaceSize) + 3) & ~std::uint64_t(3);
    const std::uint64_t uiPixelBytes = uiFaceBytes * uiFaces;
    const std::uint64_t uiTotal = uiPixelBytes + (std::uint64_t(uiLevels) * 3 + 1) * sizeof(std::uint32_t);
    // Matters where size_t is 32 bits: the cast below would otherwise cut the total and allocate
    // too little.
    if (uiTotal > SIZE_MAX)
        return false;
    m_pucPixels = static_cast<std::uint8_t*>(NiEngineAlloc(static_cast<std::size_t>(uiTotal)));
    if (!m_pucPixels)
        return false;
    // The rounding above makes this offset a multiple of 4, which keeps the 32-bit tables aligned
    // within the buffer.
    m_puiWidth = reinterpret_cast<std::uint32_t*>(m_pucPixels + uiPixelBytes);
    m_puiHeight = m_puiWidth + uiLevels;
    m_puiOffsetInBytes = m_puiHeight + uiLevels;
    m_uiLevels = uiLevels;
    m_uiFaces = uiFaces;
    std::memset(m_puiWidth, 0, (std::size_t(uiLevels) * 3 + 1) * sizeof(std::uint32_t));
    // Stores the unrounded size, which is also the distance between faces; the rounding only
    // leaves spare bytes between the last face and the tables.
    m_puiOffsetInBytes[uiLevels] = uiFaceSize;
    return true;
}

void NiPixelLevelTable::Release()
{
    NiEngineFree(m_pucPixels);
    m_pucPixels = nullptr;
    m_puiWidth = m_puiHeight = m_puiOffsetInBytes = nullptr;
    m_uiLevels = 0;
    m_uiFaces = 0;
}

// Does nothing when the table is empty or the level counts differ. The copy also overwrites the
// closing offset, so the layout's face size must be the one passed to Allocate.
void NiPixelLevelTable::SetTables(const Layout& kLayout)
{
    if (!m_pucPixels || kLayout.m_uiLevels != m_uiLevels)
        return;
    std::memcpy(m_puiWidth, kLayout.m_auiWidth, m_uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, kLayout.m_auiHeight, m_uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, kLayout.m_auiOffset, (m_uiLevels + 1) * sizeof(std::uint32_t));
}

bool NiPixelLevelTable::CopyFrom(const NiPixelLevelTable& kOther)
{
    if (!kOther.m_pucPixels)
    {
        Release();
        return false;
    }
    if (!Allocate(kOther.m_uiLevels, kOther.m_uiFaces, kOther.GetFaceSize()))
        return false;
    std::memcpy(m_puiWidth, kOther.m_puiWidth, m_uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiHeight, kOther.m_puiHeight, m_uiLevels * sizeof(std::uint32_t));
    std::memcpy(m_puiOffsetInBytes, kOther.m_puiOffsetInBytes, (m_uiLevels + 1) * sizeof(std::uint32_t));
    // Runs after the offsets are copied and takes all faces at once, as they lie end to end.
    std::memcpy(m_pucPixels, kOther.m_pucPixels, std::size_t(GetFaceSize()) * m_uiFaces);
    return true;
}

std::uint32_t NiPixelLevelTable::GetLevelSize(std::uint32_t uiLevel) const
{
    // Reading entry uiLevel + 1 is valid for the last level too, because the closing offset
    // follows it.
    return uiLevel < m_uiLevels ? m_puiOffsetInBytes[uiLevel + 1] - m_puiOffsetInBytes[uiLevel] : 0;
}

std::uint32_t NiPixelLevelTable::GetOffset(std::uint32_t uiLevel) const
{
    return m_puiOffsetInBytes && uiLevel <= m_uiLevels ? m_puiOffsetInBytes[uiLevel] : 0;
}

std::uint8_t* NiPixelLevelTable::GetLevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace) const
{
    if (!m_pucPixels || uiLevel >= m_uiLevels || uiFace >= m_uiFaces)
        return nullptr;
    // With a face size of 92, the level at offset 64 of face 2 starts at byte 2 * 92 + 64 = 248.
    // The size_t cast keeps the face product from wrapping at 32 bits where size_t is wider.
    return m_pucPixels + std::size_t(uiFace) * GetFaceSize() + m_puiOffsetInBytes[uiLevel];
}

// Writes the interleaved order that Layout::Read expects. The level count is not written here;
// NiPixelStore::WriteHead puts it earlier in the stream.
void NiPixelLevelTable::WriteTables(NiObjectStream& kStream) const
{
    for (std::uint32_t i = 0; i < m_uiLevels; i++)
    {
        kStream.WriteValue(m_puiWidth[i]);
        kStream.WriteValue(m_puiHeight[i]);
        kStream.WriteValue(m_puiOffsetInBytes[i]);
    }
    kStream.WriteValue(GetFaceSize());
}

void NiPixelLevelTable::ReadFaces(NiObjectStream& kStream)
{
    // One read per face keeps each below 4 GiB, so that six large faces still go through the 32-bit array read.
    const std::uint32_t uiFaceSize = GetFaceSize();
    for (std::uint32_t f = 0; f < m_uiFaces && uiFaceSize > 0; f++)
        kStream.ReadArray(m_pucPixels + std::size_t(f) * uiFaceSize, uiFaceSize);
}

void NiPixelLevelTable::WriteFaces(NiObjectStream& kStream) const
{
    const std::uint32_t uiFaceSize = GetFaceSize();
    for (std::uint32_t f = 0; f < m_uiFaces; f++)
        kStream.WriteArray(m_pucPixels + std::size_t(f) * uiFaceSize, uiFaceSize);
}

bool NiPixelLevelTable::Equals(const NiPixelLevelTable& kOther) const
{
    // Equal counts must be established first, since the loop indexes both objects' tables with
    // this one's level count.
    if (m_uiLevels != kOther.m_uiLevels || m_uiFaces != kOther.m_uiFaces || GetFaceSize() != kOther.GetFaceSize())
        return false;
    for (std::uint32_t i = 0; i < m_uiLevels; i++)
    {
        if (m_puiWidth[i] != kOther.m_puiWidth[i] || m_puiHeight[i] != kOther.m_puiHeight[i] ||
            m_puiOffsetInBytes[i] != kOther.m_puiOffsetInBytes[i])
            return false;
    }
    // Two empty tables are equal, and the size test keeps memcmp away from their null pointers.
    return GetFaceSize() == 0 || std::memcmp(m_pucPixels, kOther.m_pucPixels, GetFaceSize()) == 0;
}
