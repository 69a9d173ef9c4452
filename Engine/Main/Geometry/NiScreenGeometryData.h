// NiScreenGeometryData: the data of the older screen-space shape (NiScreenGeometry), kept for loading scene files.
//
// Besides its triangle-list data it holds a pixel-accurate flag and a list of screen element records, each with
// its own 2-D positions, colours and texture coordinates. The list may have empty places. Element records come
// from a process-wide pool (blocks of 8, 16, 32 ... records) and go back to it with their arrays freed when the
// data is destroyed; the main library gives the pool's blocks back at shut-down. The pool is locked, so data may
// be loaded on the stream's background thread; each data object is used by one thread at a time.
// Failure: a scene file whose counts do not fit the bytes left or the arrays they address fails its load.
#pragma once

#include "NiTArray.h"
#include "NiTriShapeData.h"

#include <cstdint>

class NiColorA;
class NiVector2;

class NiScreenGeometryData : public NiTriShapeData
{
    NiDeclareTypeRecord(NiScreenGeometryData, NiTriShapeData)

public:
    // One element: usVertices positions and colours, and usTextures sets of usVertices texture coordinates
    // (set after set). Absent arrays are null.
    struct ScreenElement
    {
        std::uint16_t m_usVertices = 0;
        std::uint16_t m_usTextures = 0;
        NiVector2* m_pkVertex = nullptr;
        NiColorA* m_pkColor = nullptr;
        NiVector2* m_pkTexture = nullptr;
    };

    // Files below this version store the geometry data fields only, then the triangles after the flag.
    static constexpr std::uint32_t VERSION_TRI_SHAPE_DATA = 0x0A00010F;

    NiScreenGeometryData();
    ~NiScreenGeometryData() override;
    NiScreenGeometryData(const NiScreenGeometryData&) = delete;
    NiScreenGeometryData& operator=(const NiScreenGeometryData&) = delete;

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    // Places in the element list, empty ones included.
    std::uint16_t GetElementArraySize() const { return m_kElements.GetSize(); }
    // Places that hold an element.
    std::uint16_t GetElementCount() const { return m_kElements.GetEffectiveSize(); }
    // The element at a place, null for an empty place or one outside the list.
    const ScreenElement* GetElement(std::uint16_t usIndex) const;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // Records taken from the pool and not yet returned, and records the pool holds free (read-back for tests).
    static std::uint32_t GetPoolRecordsInUse();
    static std::uint32_t GetPoolRecordsFree();
    // Frees the pool's blocks when no record is in use (library shut-down); a later use starts a new pool.
    static void ReleaseElementPool();

private:
    bool ReadLegacyTriangles(NiObjectStream& kStream);
    bool ReadElement(NiObjectStream& kStream, std::uint16_t usIndex);
    void ReleaseElements();

    bool m_bPixelAccurate;
    NiTArray<ScreenElement*> m_kElements;
};

typedef NiRefPtr<NiScreenGeometryData> NiScreenGeometryDataPtr;
