// NiScreenElementsData: the growable polygon set behind screen-space quads and polygons.
//
// Every polygon is a run of vertices and triangles inside one shared vertex array and triangle list, addressed
// by a handle that stays valid for the data's lifetime. The base's vertex and triangle counts are the amounts
// in use; the arrays are allocated to the maxima here and grow on Insert. Positions and texture coordinates are
// written in place by the setters, which only mark dirty bits for the renderer; UpdateBound recomputes the bound
// on request. Main thread.
// Failure: Insert answers -1 and the setters false for bad arguments; a scene file whose counts or polygon
// records do not fit its arrays fails its load.
#pragma once

#include "NiTriShapeData.h"

#include <cstdint>

class NiVector2;

class NiScreenElementsData : public NiTriShapeData
{
    NiDeclareTypeRecord(NiScreenElementsData, NiTriShapeData)

public:
    // One polygon: its vertices and its triangles (first index = 3 x its first triangle).
    struct Polygon
    {
        std::uint16_t m_usNumVertices = 0;
        std::uint16_t m_usVOffset = 0;
        std::uint16_t m_usNumTriangles = 0;
        std::uint16_t m_usIOffset = 0;
    };
    static constexpr std::uint16_t FREE_HANDLE = 0xFFFF;

    // Used by the scene-file class registry: no arrays, every maximum 0.
    NiScreenElementsData();
    // Counts and steps that are not positive become 1. Normals start as (0, 0, -1), colours as zero.
    NiScreenElementsData(bool bWantNormals, bool bWantColors, std::uint16_t usNumTextureSets, int iMaxPQuantity = 1,
                         int iPGrowBy = 1, int iMaxVQuantity = 4, int iVGrowBy = 1, int iMaxTQuantity = 2,
                         int iTGrowBy = 1);
    ~NiScreenElementsData() override;
    NiScreenElementsData(const NiScreenElementsData&) = delete;
    NiScreenElementsData& operator=(const NiScreenElementsData&) = delete;

    // Adds a polygon of usNumVertices vertices (at least 3) and returns its handle, or -1. Without triangles
    // (usNumTriangles 0) the polygon is a fan of usNumVertices - 2 triangles; given triangles index the
    // polygon's own vertices from 0. Also -1 when the polygon would not fit the 16-bit counts.
    int Insert(std::uint16_t usNumVertices, std::uint16_t usNumTriangles = 0,
               const std::uint16_t* pusTriList = nullptr);

    bool SetVertex(int iPolygon, int iVertex, const NiVector2& kValue);
    // Only for quads: (left, top), (left, top + height), (left + width, top + height), (left + width, top).
    bool SetRectangle(int iPolygon, float fLeft, float fTop, float fWidth, float fHeight);
    bool SetTexture(int iPolygon, int iVertex, std::uint16_t usSet, const NiVector2& kValue);
    // Only for quads: (left, top), (left, bottom), (right, bottom), (right, top).
    bool SetTextureRect(int iPolygon, std::uint16_t usSet, float fLeft, float fTop, float fRight, float fBottom);
    void UpdateBound();
    bool BoundNeedsUpdate() const { return m_bBoundNeedsUpdate; }

    // Read-back of the polygon set (null for an invalid handle).
    const Polygon* GetPolygon(int iPolygon) const;
    std::uint16_t GetNumPolygons() const { return m_usPQuantity; }
    std::uint16_t GetMaxPQuantity() const { return m_usMaxPQuantity; }
    std::uint16_t GetPGrowBy() const { return m_usPGrowBy; }
    std::uint16_t GetMaxVQuantity() const { return m_usMaxVQuantity; }
    std::uint16_t GetVGrowBy() const { return m_usVGrowBy; }
    std::uint16_t GetMaxIQuantity() const { return m_usMaxIQuantity; }
    std::uint16_t GetIGrowBy() const { return m_usIGrowBy; }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    // The polygon record of a handle in use, else null.
    Polygon* PolygonOf(int iPolygon) const;
    bool ResizePolygons(std::uint16_t usMaxPQuantity);
    bool ResizeVertexArrays(std::uint16_t usMaxVQuantity);
    bool ResizeIndexArray(std::uint16_t usMaxIQuantity);
    // New maximum after growing past the old one by the excess (clamped to 16 bits).
    static std::uint16_t GrownMaximum(std::uint32_t uiMax, std::uint32_t uiExcess, std::uint32_t uiGrowBy);
    bool LoadedRecordsFit() const;

    Polygon* m_akPolygon;
    std::uint16_t* m_ausPIndexer;
    std::uint16_t m_usMaxPQuantity;
    std::uint16_t m_usPGrowBy;
    std::uint16_t m_usPQuantity;
    std::uint16_t m_usMaxVQuantity;
    std::uint16_t m_usVGrowBy;
    std::uint16_t m_usMaxIQuantity;
    std::uint16_t m_usIGrowBy;
    bool m_bBoundNeedsUpdate;
};

typedef NiRefPtr<NiScreenElementsData> NiScreenElementsDataPtr;
