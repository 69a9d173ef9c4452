// NiTriStripsData: geometry data drawn as triangle strips.
//
// The strip lengths and the indices of all strips one after the other (their total is triangle count + 2 x strip
// count), handed to the renderer as they stand. Triangle t of a strip keeps the winding of the strip's first
// triangle (odd triangles swap their first two indices). With an object group both arrays are carved from the
// group's block; otherwise they come from NiEngineAlloc. Main thread.
// Failure: a scene file whose strip lengths, counts or indices do not fit the data fails its load.
#pragma once

#include "NiTriBasedGeomData.h"

#include <cstdint>

class NiTriStripsData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord(NiTriStripsData, NiTriBasedGeomData)

public:
    NiTriStripsData();
    ~NiTriStripsData() override;

    std::uint16_t GetStripCount() const { return m_usStrips; }
    std::uint16_t* GetStripLengths() const { return m_pusStripLengths; }
    std::uint16_t* GetStripLists() const { return m_pusStripLists; }
    // Indices of all strips (triangle count + 2 x strip count).
    std::uint32_t GetStripLengthSum() const { return std::uint32_t(m_usTriangles) + 2u * m_usStrips; }
    // Each given array that differs from the current one replaces it (the old one given back or freed); the
    // triangle count is not changed. Arrays from NiEngineAlloc.
    void ReplaceStrips(std::uint16_t usStrips, std::uint16_t* pusStripLengths, std::uint16_t* pusStripLists);

    void GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2) const override;
    void GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths, std::uint16_t*& pusIndexList,
                       std::uint16_t& usIndices) const override;
    void ComputeNormals() override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    std::uint32_t GetBlockAllocSize() const override;

private:
    std::uint16_t m_usStrips;
    std::uint16_t* m_pusStripLengths;
    std::uint16_t* m_pusStripLists;
};

typedef NiRefPtr<NiTriStripsData> NiTriStripsDataPtr;
