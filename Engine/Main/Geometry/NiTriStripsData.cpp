/*
 * Stores triangle strips as an array of lengths and one array with the indices of all strips end
 * to end. Single triangles, normals and the renderer's lists are all derived from these two arrays
 * by walking the strips in order. The total index count is not stored but computed from the
 * triangle and strip counts, so those counts and the lengths have to agree; loading checks this
 * before it reads the indices. The lengths may be present without the index lists, and the methods
 * that read indices allow for that.
 */
#include "NiTriStripsData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
constexpr std::uint32_t TRI_STRIPS_VERSION_LIST_PRESENCE = 0x0A000111; // 10.0.1.17: "has strip lists" byte
} // namespace

NiTriStripsData::NiTriStripsData() : m_usStrips(0), m_pusStripLengths(nullptr), m_pusStripLists(nullptr) {}

NiTriStripsData::~NiTriStripsData()
{
    // Each array is released under the same kind it was taken with in ReadFromStream.
    ReleaseArray(m_pusStripLengths, ARRAY_STRIP_LENGTHS);
    ReleaseArray(m_pusStripLists, ARRAY_INDICES);
}

void NiTriStripsData::ReplaceStrips(std::uint16_t usStrips, std::uint16_t* pusStripLengths,
                                    std::uint16_t* pusStripLists)
{
    // Passing the current pointer back keeps that array, so a caller can replace just one of the
    // two or change only the strip count. As GetStripLengthSum works from the triangle count, that
    // count has to match the new strips too.
    if (pusStripLengths != m_pusStripLengths)
    {
        ReleaseArray(m_pusStripLengths, ARRAY_STRIP_LENGTHS);
        m_pusStripLengths = pusStripLengths;
    }
    if (pusStripLists != m_pusStripLists)
    {
        ReleaseArray(m_pusStripLists, ARRAY_INDICES);
        m_pusStripLists = pusStripLists;
    }
    m_usStrips = usStrips;
}

void NiTriStripsData::GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                                         std::uint16_t& usI2) const
{
    // Without both arrays there is nothing to look up, and the caller gets the degenerate triangle
    // 0, 0, 0.
    if (!m_pusStripLengths || !m_pusStripLists)
    {
        usI0 = usI1 = usI2 = 0;
        return;
    }
    // Counts down through the strips until the triangle falls inside one; usIndex must be below
    // the total triangle count. With strip lengths 5 and 4 (3 and 2 triangles), index 4 leaves 1
    // after the first strip, and pusStrip moves on by 5. Triangle 1 of the second strip is odd, so
    // the result is list entries 7, 6 and 8.
    std::uint32_t uiTriangle = usIndex;
    const std::uint16_t* pusStrip = m_pusStripLists;
    for (std::uint16_t s = 0; s < m_usStrips; s++)
    {
        // A strip of n indices holds n - 2 triangles; the test keeps a length below 2 from
        // wrapping around in unsigned arithmetic.
        const std::uint32_t uiInStrip = m_pusStripLengths[s] >= 2 ? m_pusStripLengths[s] - 2u : 0u;
        if (uiTriangle < uiInStrip)
            break;
        uiTriangle -= uiInStrip;
        pusStrip += m_pusStripLengths[s];
    }
    // Odd triangles swap their first two indices so that every triangle keeps the strip's winding.
    if (uiTriangle & 1u)
    {
        usI0 = pusStrip[uiTriangle + 1];
        usI1 = pusStrip[uiTriangle];
    }
    else
    {
        usI0 = pusStrip[uiTriangle];
        usI1 = pusStrip[uiTriangle + 1];
    }
    usI2 = pusStrip[uiTriangle + 2];
}

void NiTriStripsData::GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths,
                                    std::uint16_t*& pusIndexList, std::uint16_t& usIndices) const
{
    usPrimitives = m_usStrips;
    pusStripLengths = m_pusStripLengths;
    pusIndexList = m_pusStripLists;
    usIndices = static_cast<std::uint16_t>(GetStripLengthSum());
}

void NiTriStripsData::ComputeNormals()
{
    // The loop below adds to the normals, so the array has to be there first.
    if (!CreateNormals(true))
        return;

    if (m_pkVertex && m_pusStripLengths && m_pusStripLists)
    {
        const std::uint16_t* pusStrip = m_pusStripLists;
        for (std::uint16_t s = 0; s < m_usStrips; s++)
        {
            const std::uint16_t usLength = m_pusStripLengths[s];
            for (std::uint32_t j = 2; j < usLength; j++)
            {
                const std::uint16_t usP0 = pusStrip[j - 2];
                // For odd j the last two indices swap. This is the order of GetTriangleIndices
                // rotated by one place, so both give the same facing.
                const std::uint16_t usP1 = (j & 1u) ? pusStrip[j] : pusStrip[j - 1];
                const std::uint16_t usP2 = (j & 1u) ? pusStrip[j - 1] : pusStrip[j];
                // Degenerate triangles (two equal indices) only stitch strips together.
                if (usP0 == usP1 || usP1 == usP2 || usP0 == usP2)
                    continue;
                if (usP0 >= m_usVertices || usP1 >= m_usVertices || usP2 >= m_usVertices)
                    continue;
                NiVector3 kNormal =
                    NiVector3::Cross(m_pkVertex[usP1] - m_pkVertex[usP0], m_pkVertex[usP2] - m_pkVertex[usP1]);
                // Face normals are brought to unit length before they are added, so a large
                // triangle weighs no more than a small one at a shared vertex.
                kNormal.UnitizeFast();
                m_pkNormal[usP0] += kNormal;
                m_pkNormal[usP1] += kNormal;
                m_pkNormal[usP2] += kNormal;
            }
            pusStrip += usLength;
        }
    }
    // The sums become unit normals here. This step and the change mark also run when there were no
    // strips to add up.
    NiVector3::UnitizeArrayFast(m_pkNormal, m_usVertices, sizeof(NiVector3));
    MarkAsChanged(NORMAL_MASK);
}

void NiTriStripsData::ReadFromStream(NiObjectStream& kStream)
{
    // The base part supplies the triangle and vertex counts that the checks below rely on.
    NiTriBasedGeomData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;

    kStream.ReadValue(m_usStrips);
    // A strip count of zero ends the data: WriteToStream writes neither lengths nor the presence
    // flag in that case.
    if (m_usStrips == 0)
        return;

    // Widened to 64 bits before the size is handed to TakeArray.
    const std::uint64_t uiLengthBytes = std::uint64_t(m_usStrips) * sizeof(std::uint16_t);
    m_pusStripLengths = static_cast<std::uint16_t*>(TakeArray(kStream, uiLengthBytes, ARRAY_STRIP_LENGTHS));
    if (!m_pusStripLengths || !kStream.ReadArray(m_pusStripLengths, m_usStrips))
    {
        kStream.SetMalformed();
        return;
    }
    // Every strip holds at least two indices and together they hold exactly triangle count + 2 x strip count.
    std::uint64_t uiSum = 0;
    for (std::uint16_t s = 0; s < m_usStrips; s++)
    {
        if (m_pusStripLengths[s] < 2)
        {
            kStream.SetMalformed();
            return;
        }
        uiSum += m_pusStripLengths[s];
    }
    // Lengths 5 and 4 add up to 9, which fits 5 triangles in 2 strips: 5 + 2 x 2 = 9.
    if (uiSum != GetStripLengthSum())
    {
        kStream.SetMalformed();
        return;
    }

    // Files older than the presence byte have no flag to read, so their lists are taken to be
    // there.
    bool bHasLists = true;
    if (kStream.GetFileVersion() >= TRI_STRIPS_VERSION_LIST_PRESENCE)
        kStream.ReadBool(bHasLists);
    if (!bHasLists)
        return;

    const std::uint32_t uiIndices = GetStripLengthSum();
    m_pusStripLists = static_cast<std::uint16_t*>(
        TakeArray(kStream, std::uint64_t(uiIndices) * sizeof(std::uint16_t), ARRAY_INDICES));
    if (!m_pusStripLists || !kStream.ReadArray(m_pusStripLists, uiIndices))
    {
        kStream.SetMalformed();
        return;
    }
    // GetTriangleIndices returns the indices as they stand, so each one must name an existing
    // vertex before the load counts as good.
    for (std::uint32_t i = 0; i < uiIndices; i++)
    {
        if (m_pusStripLists[i] >= m_usVertices)
        {
            kStream.SetMalformed();
            return;
        }
    }
}

void NiTriStripsData::WriteToStream(NiObjectStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    kStream.WriteValue(m_usStrips);
    if (m_usStrips == 0)
        return;
    kStream.WriteArray(m_pusStripLengths, m_usStrips);
    // The flag lets a reader tell missing lists from present ones; ReadFromStream stops after it
    // when it is false.
    kStream.WriteBool(m_pusStripLists != nullptr);
    if (m_pusStripLists)
        kStream.WriteArray(m_pusStripLists, GetStripLengthSum());
}

bool NiTriStripsData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTriBasedGeomData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiTriStripsData>(pkObject);
    if (!pkOther || m_usStrips != pkOther->m_usStrips)
        return false;
    if (m_usStrips == 0)
        return true;
    // Both objects must have or lack each array alike, so the comparisons below never get a null
    // on one side only.
    if ((m_pusStripLengths == nullptr) != (pkOther->m_pusStripLengths == nullptr) ||
        (m_pusStripLists == nullptr) != (pkOther->m_pusStripLists == nullptr))
        return false;
    if (m_pusStripLengths &&
        std::memcmp(m_pusStripLengths, pkOther->m_pusStripLengths, m_usStrips * sizeof(std::uint16_t)) != 0)
        return false;
    return !m_pusStripLists ||
           std::memcmp(m_pusStripLists, pkOther->m_pusStripLists, GetStripLengthSum() * sizeof(std::uint16_t)) == 0;
}

void NiTriStripsData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriBasedGeomData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriStripsData"));
    pkStrings->Add(NiDebugUShortLine("m_usStrips", m_usStrips));
    pkStrings->Add(NiDebugPointerLine("m_pusStripLengths", m_pusStripLengths));
    pkStrings->Add(NiDebugPointerLine("m_pusStripLists", m_pusStripLists));
}

std::uint32_t NiTriStripsData::GetBlockAllocSize() const
{
    // Two bytes for each strip length and each index: 5 triangles in 2 strips add 2 x (2 + 9) = 22
    // bytes.
    return NiTriBasedGeomData::GetBlockAllocSize() + 2u * (m_usStrips + GetStripLengthSum());
}
