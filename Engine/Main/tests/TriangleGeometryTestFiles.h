// Scene-file bodies of triangle geometry for any file version, written from existing objects the way writers of
// that version laid them out (the engine's own writer produces only the current layout):
//   TriShapeDataBody / TriStripsDataBody   the data classes, presence bytes of the lists from 10.0.1.17 on
//   TriShapeBody                           an NiTriShape (files from 5.0.0.19 on) naming its data and controller
//   LoadOnlyObject                         loads a file of a version that holds one such body
// Used by the triangle-shape, strip and time-controller tests to load old files.
#pragma once

#include "NiColorA.h"
#include "NiObjectNETTestFiles.h"
#include "NiTriShapeData.h"
#include "NiTriStripsData.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

namespace TriangleGeometryFiles
{
constexpr std::uint32_t LIST_PRESENCE_VERSION = 0x0A000111; // 10.0.1.17: "has list" bytes

inline void WriteVectors(SceneBytes& kBody, const NiVector3* pkVectors, std::uint32_t uiCount)
{
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        kBody.F32(pkVectors[i].x);
        kBody.F32(pkVectors[i].y);
        kBody.F32(pkVectors[i].z);
    }
}

// The NiObject, NiGeometryData and NiTriBasedGeomData parts. Files before 10.0.0.2 have no binormal-tangent bits,
// so the data must have none for them.
inline void WriteTriBasedDataPart(SceneBytes& kBody, std::uint32_t v, const NiTriBasedGeomData& kData)
{
    const std::uint16_t usVertices = kData.GetVertexCount();
    const std::uint16_t usSets = kData.GetTextures() ? kData.GetTextureSets() : 0;
    const std::uint16_t usDataFlags = static_cast<std::uint16_t>(usSets | kData.GetNormalBinormalTangentMethod());
    EXPECT_TRUE(v >= 0x0A000002 || kData.GetNormalBinormalTangentMethod() == 0);

    WriteObjectPart(kBody, v);
    if (v >= 0x0A010072)
        kBody.U32(0);
    kBody.U16(usVertices);
    if (v >= 0x0A000110)
    {
        kBody.U8(kData.GetKeepFlags());
        kBody.U8(kData.GetCompressFlags());
    }
    kBody.U8(kData.GetVertices() ? 1 : 0);
    if (kData.GetVertices())
        WriteVectors(kBody, kData.GetVertices(), usVertices);
    if (v >= 0x0A000002)
        kBody.U16(usDataFlags);
    kBody.U8(kData.GetNormals() ? 1 : 0);
    if (kData.GetNormals())
        WriteVectors(kBody, kData.GetNormals(), usVertices * kData.GetNormalBlockVectors());
    WriteVectors(kBody, &kData.GetBound().m_kCenter, 1);
    kBody.F32(kData.GetBound().m_fRadius);
    kBody.U8(kData.GetColors() ? 1 : 0);
    for (std::uint32_t i = 0; kData.GetColors() && i < usVertices; i++)
    {
        const NiColorA& kColor = kData.GetColors()[i];
        for (float f : {kColor.r, kColor.g, kColor.b, kColor.a})
            kBody.F32(f);
    }
    if (v < 0x0A000002)
        kBody.U16(usDataFlags);
    for (std::uint32_t i = 0; kData.GetTextures() && i < std::uint32_t(usVertices) * usSets; i++)
    {
        kBody.F32(kData.GetTextures()[i].u);
        kBody.F32(kData.GetTextures()[i].v);
    }
    if (v >= 0x0500000A)
        kBody.U16(kData.GetDirtyFlags());
    if (v >= 0x0A030007)
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U16(kData.GetTriangleCount());
}

inline std::vector<std::uint8_t> TriShapeDataBody(std::uint32_t v, const NiTriShapeData& kData)
{
    SceneBytes kBody = SceneBody(v);
    WriteTriBasedDataPart(kBody, v, kData);
    kBody.U32(kData.GetTriListLength());
    if (v >= LIST_PRESENCE_VERSION)
        kBody.U8(kData.GetTriList() ? 1 : 0);
    for (std::uint32_t i = 0; kData.GetTriList() && i < kData.GetTriListLength(); i++)
        kBody.U16(kData.GetTriList()[i]);
    kBody.U16(kData.GetSharedNormalGroupCount());
    for (std::uint16_t i = 0; i < kData.GetSharedNormalGroupCount(); i++)
    {
        const NiTriShapeData::SharedNormalGroup& kGroup = kData.GetSharedNormalGroups()[i];
        kBody.U16(kGroup.m_usCount);
        for (std::uint16_t j = 0; j < kGroup.m_usCount; j++)
            kBody.U16(kGroup.m_pusIndices[j]);
    }
    return kBody.m_kBytes;
}

inline std::vector<std::uint8_t> TriStripsDataBody(std::uint32_t v, const NiTriStripsData& kData)
{
    SceneBytes kBody = SceneBody(v);
    WriteTriBasedDataPart(kBody, v, kData);
    kBody.U16(kData.GetStripCount());
    if (kData.GetStripCount() == 0)
        return kBody.m_kBytes;
    std::uint32_t uiIndices = 0;
    for (std::uint16_t s = 0; s < kData.GetStripCount(); s++)
    {
        kBody.U16(kData.GetStripLengths()[s]);
        uiIndices += kData.GetStripLengths()[s];
    }
    if (v >= LIST_PRESENCE_VERSION)
        kBody.U8(kData.GetStripLists() ? 1 : 0);
    for (std::uint32_t i = 0; kData.GetStripLists() && i < uiIndices; i++)
        kBody.U16(kData.GetStripLists()[i]);
    return kBody.m_kBytes;
}

// An NiTriShape body (5.0.0.19 on): name, no extra data, the controller link, identity transform, no
// properties or collision object, the data link, no skin, no shader or materials.
inline std::vector<std::uint8_t> TriShapeBody(std::uint32_t v, std::uint32_t uiController, std::uint32_t uiData)
{
    SceneBytes kBody = SceneBody(v);
    WriteObjectPart(kBody, v);
    if (v >= 0x14010001)
        kBody.U32(0);
    else
        kBody.Text("Shape");
    kBody.U32(v >= 0x0500000B ? 0 : NiObjectStream::NULL_LINK_ID);
    kBody.U32(uiController);
    kBody.U16(0);
    for (int i = 0; i < 12; i++)
        kBody.F32(i >= 3 && (i - 3) % 4 == 0 ? 1.0f : 0.0f);
    kBody.F32(1.0f);
    kBody.U32(0);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(uiData);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    if (v >= 0x14020005)
    {
        kBody.U32(0);
        kBody.U32(0xFFFFFFFFu);
    }
    else if (v >= 0x05000015)
    {
        kBody.U8(0);
    }
    if (v >= 0x14020007)
        kBody.U8(0);
    return kBody.m_kBytes;
}
// The object a file of version v holding only this body of the class loads as; null (with the stream's message
// reported) when the load fails or the object is of another class.
template <class T>
NiRefPtr<T> LoadOnlyObject(std::uint32_t v, const char* pcClass, const std::vector<std::uint8_t>& kBody)
{
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject = LoadSceneBytes(kStream, BuildSceneFile(v, {{pcClass, kBody}}, {}, {0}));
    EXPECT_NE(spObject, nullptr) << kStream.GetMessage();
    return NiCastTo<T>(spObject.Get());
}
} // namespace TriangleGeometryFiles
