// Helpers shared by the geometry-data, skinning and skin-partition tests:
//   GeometryTestTriData   a triangle data with a plain index list (the list classes of the engine build on
//                         NiTriBasedGeomData the same way), streamed only through its base
//   NewVectors / NewColors / NewCoords   engine-heap arrays for the data constructors
//   FindBytes             whether a saved file contains a body written by hand
#pragma once

#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiTriBasedGeomData.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

inline NiVector3* NewVectors(std::initializer_list<NiVector3> kValues)
{
    auto* pkArray = static_cast<NiVector3*>(NiEngineAlloc(kValues.size() * sizeof(NiVector3)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

inline NiColorA* NewColors(std::initializer_list<NiColorA> kValues)
{
    auto* pkArray = static_cast<NiColorA*>(NiEngineAlloc(kValues.size() * sizeof(NiColorA)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

inline NiVector2* NewCoords(std::initializer_list<NiVector2> kValues)
{
    auto* pkArray = static_cast<NiVector2*>(NiEngineAlloc(kValues.size() * sizeof(NiVector2)));
    std::copy(kValues.begin(), kValues.end(), pkArray);
    return pkArray;
}

class GeometryTestTriData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord(GeometryTestTriData, NiTriBasedGeomData)

public:
    static NiObject* Create() { return new GeometryTestTriData; }
    GeometryTestTriData() = default;
    GeometryTestTriData(const std::vector<NiVector3>& kPositions, const std::vector<std::uint16_t>& kIndices)
        : m_kIndices(kIndices)
    {
        auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(kPositions.size() * sizeof(NiVector3)));
        std::copy(kPositions.begin(), kPositions.end(), pkVertex);
        ReplaceArrays(static_cast<std::uint16_t>(kPositions.size()), pkVertex, nullptr, nullptr, nullptr, 0, 0);
        m_usTriangles = static_cast<std::uint16_t>(kIndices.size() / 3);
    }

    void GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2) const override
    {
        usI0 = m_kIndices[usIndex * 3u];
        usI1 = m_kIndices[usIndex * 3u + 1];
        usI2 = m_kIndices[usIndex * 3u + 2];
    }

    std::vector<std::uint16_t> m_kIndices;
};

inline bool FindBytes(const std::vector<std::uint8_t>& kHaystack, const std::vector<std::uint8_t>& kNeedle)
{
    return std::search(kHaystack.begin(), kHaystack.end(), kNeedle.begin(), kNeedle.end()) != kHaystack.end();
}
