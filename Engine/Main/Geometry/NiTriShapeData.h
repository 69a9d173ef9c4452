// NiTriShapeData: triangle-list geometry data.
//
// Holds three u16 vertex indices per triangle (handed to the renderer as they stand) and, from scene files,
// optional shared-normal groups: for each vertex the other vertices whose normals are accumulated with it, their
// index lists carved from a few storage blocks. The triangle list comes from NiEngineAlloc and is freed by the
// destructor unless the caller keeps it (list-not-owned flag of the array constructors). Main thread.
// Failure: a scene file whose counts or indices do not fit the data fails its load.
#pragma once

#include "NiTriBasedGeomData.h"

#include <cstdint>

class NiTriShapeData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord(NiTriShapeData, NiTriBasedGeomData)

public:
    struct SharedNormalGroup
    {
        std::uint16_t m_usCount = 0;
        std::uint16_t* m_pusIndices = nullptr;
    };

    NiTriShapeData();
    // The NiTriBasedGeomData part as there; the list holds 3 x usTriangles indices (from NiEngineAlloc unless
    // bListNotOwned, in which case the caller keeps and frees it).
    NiTriShapeData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                   NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits,
                   std::uint16_t usTriangles, std::uint16_t* pusTriList, bool bListNotOwned = false);
    ~NiTriShapeData() override;

    std::uint32_t GetTriListLength() const { return m_uiTriListLength; }
    std::uint16_t* GetTriList() const { return m_pusTriList; }
    // Replaces the list (the old one freed when owned and different) and sets the triangle count.
    void SetTriangles(std::uint16_t usTriangles, std::uint16_t* pusTriList);
    std::uint16_t GetSharedNormalGroupCount() const { return m_usSharedNormalsArraySize; }
    const SharedNormalGroup* GetSharedNormalGroups() const { return m_pkSharedNormals; }
    // Storage blocks holding the shared-normal index lists (read-back for tests).
    std::uint32_t GetSharedNormalBlockCount() const;

    void GetTriangleIndices(std::uint16_t usIndex, std::uint16_t& usI0, std::uint16_t& usI1,
                            std::uint16_t& usI2) const override;
    void GetIndexLists(std::uint16_t& usPrimitives, std::uint16_t*& pusStripLengths, std::uint16_t*& pusIndexList,
                       std::uint16_t& usIndices) const override;
    void ComputeNormals() override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    struct SharedNormalBlock
    {
        std::uint16_t* m_pusStart = nullptr;
        std::uint16_t* m_pusNextFree = nullptr;
        std::uint32_t m_uiCapacity = 0;
        std::uint32_t m_uiFree = 0;
        SharedNormalBlock* m_pkNext = nullptr;
    };

    // Room for usCount indices from the block chain (a new block at the front when none has room); null without
    // memory.
    std::uint16_t* CarveSharedNormals(std::uint16_t usCount);
    void FreeSharedNormals();
    void FreeTriList();

    std::uint32_t m_uiTriListLength;
    std::uint16_t* m_pusTriList;
    SharedNormalGroup* m_pkSharedNormals;
    std::uint16_t m_usSharedNormalsArraySize;
    bool m_bTriListNotOwned;
    SharedNormalBlock* m_pkSharedNormalBlocks;
};

typedef NiRefPtr<NiTriShapeData> NiTriShapeDataPtr;
