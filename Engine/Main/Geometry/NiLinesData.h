// NiLinesData: vertex data of line geometry; each vertex says whether it joins the next one.
// The connection flags are one byte per vertex from NiEngineAlloc, owned by the data. Main thread.
// Failure: a file whose flags the input cannot hold fails its load.
#pragma once

#include "NiGeometryData.h"

#include <cstdint>

class NiLinesData : public NiGeometryData
{
    NiDeclareTypeRecord(NiLinesData, NiGeometryData)

public:
    NiLinesData();
    // Adopts the arrays (NiEngineAlloc). Without flags, vertex i joins i + 1 for even i (segments 0-1, 2-3, ...;
    // an odd vertex count leaves the last vertex alone).
    NiLinesData(std::uint16_t usVertices, NiVector3* pkVertex, NiColorA* pkColor, NiVector2* pkTexture,
                std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits, std::uint8_t* pucFlags);
    ~NiLinesData() override;

    // Non-zero at i when vertex i is joined to vertex i + 1; vertex count entries (null without vertices).
    std::uint8_t* GetFlags() const { return m_pkFlags; }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    // Lines carry no normals to compute.
    void ComputeNormals() override {}

private:
    std::uint8_t* m_pkFlags;
};

typedef NiRefPtr<NiLinesData> NiLinesDataPtr;
