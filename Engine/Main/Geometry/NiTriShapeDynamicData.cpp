/*
 * Keeps an active vertex count and an active triangle count on top of a full triangle list, so
 * that a leading part of the arrays can be used without resizing them. The array constructor
 * narrows the bound to the active vertices, and GetIndexLists hands out the base's list with the
 * active triangle count. Loading and saving put both counts after the base data in the same order,
 * and comparison includes them.
 */
#include "NiTriShapeDynamicData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiTriShapeDynamicData::NiTriShapeDynamicData() : m_usActiveVertices(0), m_usActiveTriangles(0) {}

NiTriShapeDynamicData::NiTriShapeDynamicData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal,
                                             NiColorA* pkColor, NiVector2* pkTexture, std::uint8_t ucNumTextureSets,
                                             std::uint16_t usNBTBits, std::uint16_t usTriangles,
                                             std::uint16_t* pusTriList, std::uint16_t usActiveVertices,
                                             std::uint16_t usActiveTriangles, bool bListNotOwned)
    : NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets, usNBTBits, usTriangles,
                     pusTriList, bListNotOwned),
      m_usActiveVertices(usActiveVertices), m_usActiveTriangles(usActiveTriangles)
{
    // The base computed the bound over every vertex; only the active ones count.
    const std::uint16_t usBound = usActiveVertices < usVertices ? usActiveVertices : usVertices;
    // With 100 vertices and 40 active the bound covers the first 40 points; with 120 active it
    // stops at 100. Without positions or active vertices the base's bound stays.
    if (m_pkVertex && usBound > 0)
        m_kBound.ComputeFromPoints(usBound, m_pkVertex);
}

NiTriShapeDynamicData::~NiTriShapeDynamicData() = default;

void NiTriShapeDynamicData::GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths,
                                          std::uint16_t*& pusIndexList, std::uint16_t& usIndices) const
{
    usPrimitives = m_usActiveTriangles;
    pusStripLengths = nullptr;
    pusIndexList = m_pusTriList;
    // Three indices per active triangle, taken from the front of the list: 12 active triangles
    // give 36 indices.
    usIndices = static_cast<std::uint16_t>(3u * m_usActiveTriangles);
}

void NiTriShapeDynamicData::ReadFromStream(NiObjectStream& kStream)
{
    // The base goes first because the range check below compares against the vertex and triangle
    // counts it loads.
    NiTriShapeData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;
    kStream.ReadValue(m_usActiveVertices);
    kStream.ReadValue(m_usActiveTriangles);
    // The active parts must lie within the arrays the file gave.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles)
        kStream.SetMalformed();
}

void NiTriShapeDynamicData::WriteToStream(NiObjectStream& kStream)
{
    NiTriShapeData::WriteToStream(kStream);
    kStream.WriteValue(m_usActiveVertices);
    kStream.WriteValue(m_usActiveTriangles);
}

bool NiTriShapeDynamicData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTriShapeData::EqualsObject(pkObject))
        return false;
    // The cast gives null for an object of another type, which then counts as different.
    const auto* pkOther = NiCastTo<NiTriShapeDynamicData>(pkObject);
    return pkOther && m_usActiveVertices == pkOther->m_usActiveVertices &&
           m_usActiveTriangles == pkOther->m_usActiveTriangles;
}

void NiTriShapeDynamicData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriShapeData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriShapeDynamicData"));
    pkStrings->Add(NiDebugUShortLine("m_usActiveVertices", m_usActiveVertices));
    pkStrings->Add(NiDebugUShortLine("m_usActiveTriangles", m_usActiveTriangles));
}
