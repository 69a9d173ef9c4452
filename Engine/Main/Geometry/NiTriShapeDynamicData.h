// NiTriShapeDynamicData: a triangle list whose numbers of vertices and triangles in use can be lowered and raised
// without reallocating; the game fills its arrays in place every frame (trails, ribbons). Drawing, normal
// computation and the renderer's index count use the active counts. Main thread.
#pragma once

#include "NiTriShapeData.h"

#include <cstdint>

class NiTriShapeDynamicData : public NiTriShapeData
{
    NiDeclareTypeRecord(NiTriShapeDynamicData, NiTriShapeData)

public:
    NiTriShapeDynamicData();
    // As NiTriShapeData's array constructor; the bound covers the first usActiveVertices positions.
    NiTriShapeDynamicData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                          NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits,
                          std::uint16_t usTriangles, std::uint16_t* pusTriList, std::uint16_t usActiveVertices,
                          std::uint16_t usActiveTriangles, bool bListNotOwned = false);
    ~NiTriShapeDynamicData() override;

    // Stored as given (no clamping); callers keep them within the arrays.
    void SetActiveVertexCount(std::uint16_t usActive) override { m_usActiveVertices = usActive; }
    std::uint16_t GetActiveVertexCount() const override { return m_usActiveVertices; }
    void SetActiveTriangleCount(std::uint16_t usActive) override { m_usActiveTriangles = usActive; }
    std::uint16_t GetActiveTriangleCount() const override { return m_usActiveTriangles; }

    void GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths, std::uint16_t*& pusIndexList,
                       std::uint16_t& usIndices) const override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint16_t m_usActiveVertices;
    std::uint16_t m_usActiveTriangles;
};
