// NiTriBasedGeomData: geometry data made of triangles; the common base of the triangle list and strip data.
//
// Adds the triangle count and the triangle access operations that every triangle data class implements: the
// triangle's three vertex indices and the index lists handed to the renderer. This base holds no indices itself
// (its GetTriangleIndices and GetIndexLists leave their outputs untouched). Ownership and threads as NiGeometryData.
#pragma once

#include "NiGeometryData.h"

#include <cstdint>

class NiTriBasedGeomData : public NiGeometryData
{
    NiDeclareTypeRecord(NiTriBasedGeomData, NiGeometryData)

public:
    NiTriBasedGeomData();
    // The NiGeometryData part as there; the triangle count as given.
    NiTriBasedGeomData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                       NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits,
                       std::uint16_t usTriangles);
    ~NiTriBasedGeomData() override;

    std::uint16_t GetTriangleCount() const { return m_usTriangles; }
    void SetTriangleCount(std::uint16_t usTriangles) { m_usTriangles = usTriangles; }

    virtual void SetActiveTriangleCount(std::uint16_t usActive);
    virtual std::uint16_t GetActiveTriangleCount() const;
    // The vertex indices of triangle usIndex, which must be below the triangle count (not checked here).
    virtual void GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                                    std::uint16_t& usI2) const;
    // The renderer's view of the indices: primitive count, strip lengths (null for a plain list), the index list
    // and the number of indices.
    virtual void GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths,
                               std::uint16_t*& pusIndexList, std::uint16_t& usIndices) const;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    std::uint16_t m_usTriangles;
};
