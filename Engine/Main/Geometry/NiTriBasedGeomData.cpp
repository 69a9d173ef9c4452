/*
 * Keeps the triangle count beside the vertex data and carries it through streaming, equality and
 * the viewer strings. The index operations are empty defaults, so a derived class that holds
 * indices supplies its own.
 */
#include "NiTriBasedGeomData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiTriBasedGeomData::NiTriBasedGeomData() : m_usTriangles(0) {}

NiTriBasedGeomData::NiTriBasedGeomData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal,
                                       NiColorA* pkColor, NiVector2* pkTexture, std::uint8_t ucNumTextureSets,
                                       std::uint16_t usNBTBits, std::uint16_t usTriangles)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucNumTextureSets, usNBTBits),
      m_usTriangles(usTriangles)
{
}

NiTriBasedGeomData::~NiTriBasedGeomData() = default;

// Ignores the request: no separate active count is kept, so GetActiveTriangleCount goes on
// returning the full m_usTriangles.
void NiTriBasedGeomData::SetActiveTriangleCount(std::uint16_t) {}

std::uint16_t NiTriBasedGeomData::GetActiveTriangleCount() const
{
    return m_usTriangles;
}

void NiTriBasedGeomData::GetTriangleIndices(std::uint16_t, std::uint16_t&, std::uint16_t&, std::uint16_t&) const {}

void NiTriBasedGeomData::GetIndexLists(std::uint16_t&, std::uint16_t*&, std::uint16_t*&, std::uint16_t&) const {}

void NiTriBasedGeomData::ReadFromStream(NiObjectStream& kStream)
{
    // The base part comes first and the 16-bit count second, as in WriteToStream; changing one
    // side alone would misread everything after it.
    NiGeometryData::ReadFromStream(kStream);
    kStream.ReadValue(m_usTriangles);
}

void NiTriBasedGeomData::WriteToStream(NiObjectStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    kStream.WriteValue(m_usTriangles);
}

bool NiTriBasedGeomData::EqualsObject(const NiObject* pkObject) const
{
    // The static_cast is reached only when the base comparison has succeeded, because && stops at
    // the first false.
    return NiGeometryData::EqualsObject(pkObject) &&
           m_usTriangles == static_cast<const NiTriBasedGeomData*>(pkObject)->m_usTriangles;
}

void NiTriBasedGeomData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometryData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTriBasedGeomData"));
    pkStrings->Add(NiDebugUShortLine("m_usTriangles", m_usTriangles));
}
