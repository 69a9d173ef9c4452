// Shader declarations on the recording device: the Direct3D elements they build, the packing table and the
// packing of streams from meshes, skin partitions, additional data and the CPU skin.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <d3d9.h>

#include "NiAdditionalGeometryData.h"
#include "NiColorA.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"

namespace
{
// Builds an array on the engine's heap for objects that take arrays over. NiEngineAlloc returns
// raw memory, so each element is constructed in place, and nothing here frees it: the pointer is
// handed on by the caller.
template <class T> T* EngineArray(std::initializer_list<T> kValues)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(sizeof(T) * kValues.size()));
    std::uint32_t ui = 0;
    for (const T& kValue : kValues)
        new (&pkArray[ui++]) T(kValue);
    return pkArray;
}

// Reads a value at a byte offset. Packed vertices need not be aligned for T, so the bytes are
// copied out instead of read through a cast pointer. The offset is not checked against the vector.
template <class T> T At(const std::vector<std::uint8_t>& kBytes, std::size_t stOffset)
{
    T kValue{};
    std::memcpy(&kValue, kBytes.data() + stOffset, sizeof(T));
    return kValue;
}

class NiD3DShaderDeclarationTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        // The limit has to be in place before the renderer is created from these caps. The refusal
        // of a five-stream declaration further down depends on it.
        HalCaps().MaxStreams = 4;
        ASSERT_NE(Create(Windowed()), nullptr);
    }

    // Returns null when the counts are refused. Otherwise the caller should put the result in a
    // NiRefPtr at once, as the tests do.
    NiD3DShaderDeclaration* Make(std::uint32_t uiEntries, std::uint32_t uiStreams)
    {
        return NiD3DShaderDeclaration::CreateDeclaration(m_spRenderer, uiEntries, uiStreams);
    }

    // Three vertices with positions and normals and, as asked, colours and two texture sets.
    static NiTriShapeData* MakeData(bool bColors, bool bTextures)
    {
        // The nine position values are all different, so one float read back tells both the vertex
        // and the component it came from.
        NiVector3* pkVertices = EngineArray<NiVector3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        NiVector3* pkNormals = EngineArray<NiVector3>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
        // The third colour leaves the range 0 to 1 on both sides, to bring out the clamping when
        // it is packed into bytes.
        NiColorA* pkColors =
            bColors ? EngineArray<NiColorA>({{1, 0, 0, 1}, {0, 0.5f, 0, 1}, {2, -1, 0.25f, 0}}) : nullptr;
        // The sets lie one after the other, three pairs each, so set 1 starts at the fourth pair
        // and its values for the three vertices are 5 6, 7 8 and 9 10.
        NiVector2* pkTextures =
            bTextures ? EngineArray<NiVector2>({{0, 0}, {1, 0}, {0, 1}, {5, 6}, {7, 8}, {9, 10}}) : nullptr;
        return new NiTriShapeData(3, pkVertices, pkNormals, pkColors, pkTextures, bTextures ? 2 : 0, 0, 1,
                                  EngineArray<std::uint16_t>({0, 1, 2}));
    }
};

TEST_F(NiD3DShaderDeclarationTest, BuildsElementsStreamByStreamWithTheEndElement)
{
    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(3, 2);
    ASSERT_NE(spDecl, nullptr);
    IDirect3DVertexDeclaration9* pkD3D = nullptr;
    std::uint32_t uiStreams = 0;
    EXPECT_FALSE(spDecl->GetD3DDeclaration(pkD3D, uiStreams)); // nothing in use: nothing built
    EXPECT_EQ(spDecl->BuildD3DDeclaration(), nullptr);
    EXPECT_EQ(m_spRecording->CountCalls("CreateVertexDeclaration"), 0u);

    // The first argument is the entry and the last one the stream. Entries of one stream are laid
    // out in entry order, and the number given second does not appear in the Direct3D elements.
    EXPECT_TRUE(spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0));
    EXPECT_TRUE(spDecl->SetEntryForInput(1, 3, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 0));
    EXPECT_TRUE(spDecl->SetEntryForInput(2, 7, NiD3DShaderDeclaration::INPUT_TEXCOORD0 + 2, D3DDECLTYPE_FLOAT2, 0));
    // Blend weights are three floats whatever is asked.
    EXPECT_TRUE(spDecl->SetEntryForInput(0, 1, NiD3DShaderDeclaration::INPUT_BLENDWEIGHT, D3DDECLTYPE_FLOAT1, 1));
    EXPECT_TRUE(spDecl->SetEntryForInput(1, 2, NiD3DShaderDeclaration::INPUT_TANGENT, D3DDECLTYPE_FLOAT4, 1));
    // GetEntry takes the stream first and the entry second, the other way round from the setters.
    // This reads entry 0 of stream 1, the blend weight that was asked for as one float.
    EXPECT_EQ(spDecl->GetEntry(1, 0)->uiType, std::uint32_t(D3DDECLTYPE_FLOAT3));

    ASSERT_TRUE(spDecl->GetD3DDeclaration(pkD3D, uiStreams));
    EXPECT_EQ(uiStreams, 2u);
    const std::vector<D3DVERTEXELEMENT9>& kElements = spDecl->GetElements();
    // Offsets are running sums within a stream: the FLOAT3 ends at 12, the four-byte colour at 16
    // and the FLOAT2 at 24, which is also the stride. Stream 1 starts again at 0 and ends at 12 +
    // 16 = 28. The last row is Direct3D's end marker.
    const D3DVERTEXELEMENT9 akExpected[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 2},
        {1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {1, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TANGENT, 0},
        {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0},
    };
    ASSERT_EQ(kElements.size(), std::size(akExpected));
    for (std::size_t st = 0; st < kElements.size(); ++st)
        EXPECT_EQ(std::memcmp(&kElements[st], &akExpected[st], sizeof(D3DVERTEXELEMENT9)), 0) << st;
    EXPECT_EQ(spDecl->GetStreamStride(0), 24u);
    EXPECT_EQ(spDecl->GetStreamStride(1), 28u);
    // The declaration has streams 0 and 1, so index 2 is out of range and answers with a stride of
    // 0.
    EXPECT_EQ(spDecl->GetStreamStride(2), 0u);

    // Unchanged entries keep the declaration; a change builds a new one; a cleared stream strides 0.
    EXPECT_TRUE(spDecl->SetEntryForInput(0, 9, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0));
    EXPECT_FALSE(spDecl->IsChanged());
    EXPECT_TRUE(spDecl->ClearStream(1));
    EXPECT_TRUE(spDecl->IsChanged());
    EXPECT_EQ(spDecl->GetStreamStride(1), 0u);
    // Three elements of stream 0 and the end marker remain. The list is current again although
    // GetD3DDeclaration was not called after the clear.
    EXPECT_EQ(spDecl->GetElements().size(), 4u);
}

TEST_F(NiD3DShaderDeclarationTest, RefusesIndicesAndValuesOutOfRange)
{
    EXPECT_EQ(Make(4, 5), nullptr); // more streams than the device has
    EXPECT_EQ(Make(65, 1), nullptr);
    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(2, 1);
    // With two entries and one stream, entry 2 and stream 1 are each one past the end. Input kind
    // 15 and element type 18 are refused too, Direct3D's last type value being 17.
    EXPECT_FALSE(spDecl->SetEntryForInput(2, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0));
    EXPECT_FALSE(spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 1));
    EXPECT_FALSE(spDecl->SetEntryForInput(0, 0, 15, D3DDECLTYPE_FLOAT3, 0));
    EXPECT_FALSE(spDecl->SetEntry(0, 0, 0, NiD3DShaderDeclaration::INPUT_POSITION, 18, 0, 0, 0));
    EXPECT_FALSE(spDecl->ClearEntry(0, 1));
    EXPECT_FALSE(spDecl->ClearStream(1));
    // The engine's form used by materials maps the kind to its usage.
    EXPECT_TRUE(spDecl->SetEntry(1, 0, NiD3DShaderDeclaration::INPUT_TEXCOORD0 + 1, D3DDECLTYPE_FLOAT2, 0));
    EXPECT_EQ(spDecl->GetEntry(0, 1)->uiUsage, std::uint32_t(D3DDECLUSAGE_TEXCOORD));
    EXPECT_EQ(spDecl->GetEntry(0, 1)->uiUsageIndex, 1u);

    // A declaration Direct3D refuses stays changed and is tried again.
    m_spRecording->Script("CreateVertexDeclaration", {D3DERR_INVALIDCALL});
    EXPECT_EQ(spDecl->BuildD3DDeclaration(), nullptr);
    EXPECT_TRUE(spDecl->IsChanged());
    EXPECT_NE(spDecl->BuildD3DDeclaration(), nullptr);
}

TEST_F(NiD3DShaderDeclarationTest, PackingTableCoversTheConvertiblePairs)
{
    using Decl = NiD3DShaderDeclaration;
    struct Case
    {
        std::uint32_t uiOutput, uiKind;
        bool bPresent;
    };
    // Each row asks for an output type and a source kind. A null function means the pair cannot be
    // converted, so callers must test before they call. The last two rows use a kind of 33 and an
    // output type of 18 and must also come back as null.
    const Case akCases[] = {
        {D3DDECLTYPE_FLOAT4, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2, true},
        {D3DDECLTYPE_FLOAT1, NiAdditionalGeometryData::AGD_NITYPE_USHORT3, true},
        {D3DDECLTYPE_FLOAT3, NiAdditionalGeometryData::AGD_NITYPE_BLEND4, true},
        {D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2, false},
        {D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, true},
        {D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_LONG2, false},
        {D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_SHORT3, false},
        {D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_UBYTE2, true},
        {D3DDECLTYPE_UBYTE4, NiAdditionalGeometryData::AGD_NITYPE_BLEND1, false},
        {D3DDECLTYPE_SHORT2, NiAdditionalGeometryData::AGD_NITYPE_FLOAT4, true},
        {D3DDECLTYPE_UBYTE4N, NiAdditionalGeometryData::AGD_NITYPE_FLOAT4, false},
        {D3DDECLTYPE_FLOAT16_2, 0, true}, // kind 0 packs nothing in every row
        {D3DDECLTYPE_FLOAT2, 33, false},
        {18, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2, false},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Decl::GetPackFunction(kCase.uiOutput, kCase.uiKind) != nullptr, kCase.bPresent)
            << kCase.uiOutput << " " << kCase.uiKind;

    // Conversions: a FLOAT4 colour clamped into ARGB, floats truncated into shorts (only two taken), bytes kept.
    const float afColor[4] = {1.5f, 0.5f, -2.0f, 1.0f};
    std::uint32_t uiColor = 0;
    Decl::PackArgs kArgs;
    kArgs.uiSourceComponents = 4;
    kArgs.pvSource = afColor;
    kArgs.uiSourceStride = 16;
    kArgs.uiOutputSize = kArgs.uiOutputStride = 4;
    kArgs.pucOutput = reinterpret_cast<std::uint8_t*>(&uiColor);
    kArgs.uiVertexCount = 1;
    EXPECT_EQ(Decl::GetPackFunction(D3DDECLTYPE_D3DCOLOR, NiAdditionalGeometryData::AGD_NITYPE_FLOAT4)(kArgs), 4u);
    EXPECT_EQ(uiColor, 0xFFFF8000u);
    // Shorts are cut towards zero, not rounded, so -3.75 becomes -3. 70000 is held at the largest
    // short, 32767, and the 9 is dropped because SHORT2 has room for two values.
    const float afShorts[3] = {-3.75f, 70000.0f, 9.0f};
    std::int16_t asOut[2] = {};
    // The arguments are used again with the new source and output. The old source stride of 16 can
    // stay, since a single vertex never steps by it.
    kArgs.uiSourceComponents = 3;
    kArgs.pvSource = afShorts;
    kArgs.pucOutput = reinterpret_cast<std::uint8_t*>(asOut);
    Decl::GetPackFunction(D3DDECLTYPE_SHORT2, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3)(kArgs);
    EXPECT_EQ(asOut[0], -3);
    EXPECT_EQ(asOut[1], 32767);
}

TEST_F(NiD3DShaderDeclarationTest, PacksMeshAttributesIntoTheDeclaredTypes)
{
    NiRefPtr<NiTriShapeData> spWith = MakeData(true, true);
    NiRefPtr<NiTriShapeData> spWithout = MakeData(false, false);
    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(4, 1);
    spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    spDecl->SetEntryForInput(1, 0, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 0);
    spDecl->SetEntryForInput(2, 0, NiD3DShaderDeclaration::INPUT_TEXCOORD0 + 1, D3DDECLTYPE_FLOAT4, 0);
    spDecl->SetEntryForInput(3, 0, NiD3DShaderDeclaration::INPUT_NORMAL, D3DDECLTYPE_SHORT4, 0);
    const std::uint32_t uiStride = spDecl->GetStreamStride(0);
    // The offsets used below follow from this sum: position at 0, colour at 12, texture set at 16
    // and normal at 32, with 40 bytes to a vertex.
    ASSERT_EQ(uiStride, 12u + 4 + 16 + 8);

    // The fill byte marks what packing did not touch, so a skipped attribute can be told from one
    // written as zero.
    std::vector<std::uint8_t> kOut(3 * uiStride, 0xCD);
    // Given an output pointer, PackStream writes there and makes no vertex buffer range, so null
    // is the normal result and says nothing about success. The tests have to look at the bytes.
    EXPECT_EQ(spDecl->PackStream(spWith, nullptr, nullptr, 255, nullptr, 0, kOut.data()), nullptr);
    EXPECT_EQ(At<float>(kOut, uiStride + 4), 5.0f);
    EXPECT_EQ(At<std::uint32_t>(kOut, 12), 0xFFFF0000u);
    // The third colour is 2, -1, 0.25, 0. Red clamps to 255, green to 0, and blue is 63.75,
    // rounded to 64 or 0x40, with alpha 0.
    EXPECT_EQ(At<std::uint32_t>(kOut, 2 * uiStride + 12), 0x00FF0040u); // clamped channels, rounded
    // Texture set 1 into four floats: the two values, then zeros.
    EXPECT_EQ(At<float>(kOut, 2 * uiStride + 16), 9.0f);
    EXPECT_EQ(At<float>(kOut, 2 * uiStride + 20), 10.0f);
    EXPECT_EQ(At<float>(kOut, 2 * uiStride + 24), 0.0f);
    EXPECT_EQ(At<float>(kOut, 2 * uiStride + 28), 0.0f);
    // The second normal is 0, 1, 0, and its y is the second short after offset 32. It is stored as
    // plain 1, not scaled up to the range of a short.
    EXPECT_EQ(At<std::int16_t>(kOut, uiStride + 32 + 2), 1);

    // Missing colours are opaque white, missing texture coordinates zeros; a parts mask without colours leaves
    // them alone.
    std::fill(kOut.begin(), kOut.end(), 0xCD);
    spDecl->PackStream(spWithout, nullptr, nullptr, 255, nullptr, 0, kOut.data());
    EXPECT_EQ(At<std::uint32_t>(kOut, uiStride + 12), 0xFFFFFFFFu);
    EXPECT_EQ(At<float>(kOut, uiStride + 16), 0.0f);
    std::fill(kOut.begin(), kOut.end(), 0xCD);
    // The mask asks for positions alone. The mesh does have colours, so the fill left at offset 12
    // shows that the mask held them back.
    spDecl->PackStream(spWith, nullptr, nullptr, NiDX9VertexBufferPacker::PACK_POSITIONS, nullptr, 0, kOut.data());
    EXPECT_EQ(At<float>(kOut, 0), 1.0f);
    EXPECT_EQ(At<std::uint32_t>(kOut, 12), 0xCDCDCDCDu);
}

TEST_F(NiD3DShaderDeclarationTest, PacksThroughTheMeshStreamDataIntoAVertexBuffer)
{
    NiRefPtr<NiTriShapeData> spData = MakeData(true, false);
    auto* pkGroup = static_cast<NiDX9GeometryGroupBase*>(m_spRenderer->GetStaticGeometryGroup());
    // The geometry must join the group first, because that gives it the renderer data which the
    // next line fetches. The stream and vertex counts are then set by hand, before anything is
    // packed.
    ASSERT_TRUE(pkGroup->AddGeometry(spData, nullptr, nullptr));
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(spData->GetRendererData());
    pkStreams->SetStreamCount(1);
    pkStreams->m_uiVertexCount = 3;

    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(2, 1);
    spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    spDecl->SetEntryForInput(1, 0, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 0);
    // Without an output pointer the stream goes into a vertex buffer range, which is returned and
    // also recorded in the mesh's stream data along with the stride and the declaration.
    NiDX9VertexBufferRange* pkRange = spDecl->PackStream(spData, nullptr, nullptr, 0, nullptr, 0);
    ASSERT_NE(pkRange, nullptr);
    EXPECT_EQ(pkStreams->GetRange(0), pkRange);
    EXPECT_EQ(pkStreams->GetStride(0), 16u);
    EXPECT_NE(pkStreams->GetVertexDeclaration(), nullptr);

    // A new range is written whole, whatever the parts mask said.
    std::vector<std::uint8_t> kBytes(pkRange->uiSize);
    void* pv = nullptr;
    // The lock covers this range alone, so the pointer starts at the range's first vertex and the
    // offsets below need no uiOffset added.
    ASSERT_TRUE(SUCCEEDED(pkRange->pkVertexBuffer->Lock(pkRange->uiOffset, pkRange->uiSize, &pv, D3DLOCK_READONLY)));
    std::memcpy(kBytes.data(), pv, kBytes.size());
    pkRange->pkVertexBuffer->Unlock();
    // With 16 bytes to a vertex, byte 24 is the z of the second vertex, which is 6. Its colour of
    // 0, 0.5, 0, 1 follows at byte 28 and packs to 0xFF008000.
    EXPECT_EQ(At<float>(kBytes, 16 + 8), 6.0f);
    EXPECT_EQ(At<std::uint32_t>(kBytes, 16 + 12), 0xFF008000u);

    // The same range is kept for a repack of what fits.
    EXPECT_EQ(spDecl->PackStream(spData, nullptr, nullptr, 1, pkRange, 0), pkRange);
    // The geometry leaves the group while spData still holds it. pkRange must not be used after
    // this.
    pkGroup->RemoveGeometry(spData);
}

TEST_F(NiD3DShaderDeclarationTest, PacksPartitionsThroughTheirVertexMapAndBoneData)
{
    NiRefPtr<NiTriShapeData> spData = MakeData(false, false);
    NiRefPtr<NiSkinPartition> spSkin = new NiSkinPartition;
    spSkin->SetPartitionCount(1);
    NiSkinPartition::Partition& kPart = spSkin->GetPartitions()[0];
    // The partition uses two of the mesh's three vertices, and its map sends them to data vertices
    // 2 and 0. Weights and palette are not mapped: they lie in partition order, two per vertex, so
    // vertex 1 has weights 1 and 0 and bones 0 and 2.
    kPart.m_usVertices = 2;
    kPart.m_usBonesPerVertex = 2;
    kPart.m_pusVertexMap = EngineArray<std::uint16_t>({2, 0});
    kPart.m_pfWeights = EngineArray<float>({0.25f, 0.75f, 1.0f, 0.0f});
    kPart.m_pucBonePalette = EngineArray<std::uint8_t>({3, 1, 0, 2});

    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(3, 1);
    spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    spDecl->SetEntryForInput(1, 0, NiD3DShaderDeclaration::INPUT_BLENDWEIGHT, D3DDECLTYPE_FLOAT3, 0);
    spDecl->SetEntryForInput(2, 0, NiD3DShaderDeclaration::INPUT_BLENDINDICES, D3DDECLTYPE_D3DCOLOR, 0);
    const std::uint32_t uiStride = spDecl->GetStreamStride(0);
    ASSERT_EQ(uiStride, 28u);

    std::vector<std::uint8_t> kOut(2 * uiStride, 0xCD);
    spDecl->PackStream(spData, nullptr, &kPart, 255, nullptr, 0, kOut.data());
    EXPECT_EQ(At<float>(kOut, 0), 7.0f); // vertex map: partition vertex 0 is data vertex 2
    EXPECT_EQ(At<float>(kOut, uiStride), 1.0f);
    EXPECT_EQ(At<float>(kOut, 12), 0.25f); // weights in partition order, zero-padded to three
    EXPECT_EQ(At<float>(kOut, 16), 0.75f);
    EXPECT_EQ(At<float>(kOut, 20), 0.0f);
    // The bones 0 and 2 fill the first two bytes and the rest are zero, which reads as 0x00000200
    // in a little-endian word. Packing them as a colour would have changed the byte order, even
    // though the entry was declared D3DCOLOR.
    EXPECT_EQ(At<std::uint32_t>(kOut, uiStride + 24), 0x00000200u); // indices as UBYTE4, not as a colour

    // More than four bones per vertex packs no bone data; a vertex map beyond the data packs nothing.
    kPart.m_usBonesPerVertex = 5;
    std::fill(kOut.begin(), kOut.end(), 0xCD);
    spDecl->PackStream(spData, nullptr, &kPart, 255, nullptr, 0, kOut.data());
    EXPECT_EQ(At<std::uint32_t>(kOut, 12), 0xCDCDCDCDu);
    EXPECT_EQ(At<std::uint32_t>(kOut, 24), 0xCDCDCDCDu);
    EXPECT_EQ(At<float>(kOut, 0), 7.0f);
    // The bone count is put back so that the map is the only thing wrong. Its second entry then
    // points to vertex 3, while the data ends at 2.
    kPart.m_usBonesPerVertex = 2;
    kPart.m_pusVertexMap[1] = 3;
    std::fill(kOut.begin(), kOut.end(), 0xCD);
    EXPECT_EQ(spDecl->PackStream(spData, nullptr, &kPart, 255, nullptr, 0, kOut.data()), nullptr);
    // The first map entry is still valid, yet even its position is not written: the map is judged
    // as a whole before any vertex is packed. The null returned above would be the same on
    // success, so this byte check carries the test.
    EXPECT_EQ(At<std::uint32_t>(kOut, 0), 0xCDCDCDCDu);
}

TEST_F(NiD3DShaderDeclarationTest, PacksAdditionalDataOnlyWhenItCoversTheVertices)
{
    NiRefPtr<NiTriShapeData> spData = MakeData(false, false);
    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(3);
    // Two shorts for each of three vertices make a block of 12 bytes.
    const std::int16_t asValues[6] = {1, -2, 3, -4, 5, -6};
    ASSERT_TRUE(spExtra->SetDataBlock(0, sizeof(asValues), asValues));
    ASSERT_TRUE(spExtra->SetDataStreamCount(3));
    spExtra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_SHORT2, 4, 12, 4, 0, 0, 0);
    // Starting at byte 4 with a stride of 4, the third vertex would need bytes 12 to 15 of a block
    // that ends at 12. The whole stream is refused, not just that vertex.
    spExtra->SetDataStream(1, NiAdditionalGeometryData::AGD_NITYPE_SHORT2, 4, 12, 4, 0, 4, 0); // one vertex short
    spExtra->SetDataStream(2, 40, 4, 12, 4, 0, 0, 0);                                          // unknown kind
    spData->SetAdditionalData(spExtra);

    struct Case
    {
        std::uint32_t uiStream;
        bool bPacked;
    };
    // Stream 7 does not exist, as three were set up. Like the short stream and the one of unknown
    // kind, it must leave the output as it was.
    for (const Case& kCase : {Case{0, true}, Case{1, false}, Case{2, false}, Case{7, false}})
    {
        NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(1, 1);
        // The stream number is carried in the low bits of the input kind, next to the
        // INPUT_EXTRA_DATA flag. This longer form also names the usage and its index outright.
        spDecl->SetEntry(0, 0, 0, NiD3DShaderDeclaration::INPUT_EXTRA_DATA | kCase.uiStream, D3DDECLTYPE_FLOAT2,
                         D3DDECLUSAGE_TEXCOORD, 3, 0);
        std::vector<std::uint8_t> kOut(3 * 8, 0xCD);
        spDecl->PackStream(spData, nullptr, nullptr, 255, nullptr, 0, kOut.data());
        if (kCase.bPacked)
        {
            // Shorts become floats of the same value, without scaling. At 8 bytes to a vertex,
            // byte 8 is the first value of vertex 1 and byte 20 the second value of vertex 2.
            EXPECT_EQ(At<float>(kOut, 8), 3.0f);
            EXPECT_EQ(At<float>(kOut, 20), -6.0f);
        }
        else
            EXPECT_EQ(At<std::uint32_t>(kOut, 0), 0xCDCDCDCDu) << kCase.uiStream;
    }
}

TEST_F(NiD3DShaderDeclarationTest, SkinsOnTheCPUWithoutAPartition)
{
    NiRefPtr<NiTriShapeData> spData = MakeData(true, false);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spBone = new NiNode;
    spBone->SetTranslate(NiVector3(10.0f, 0.0f, 0.0f));
    // The updates carry the translation into the world transforms, which skinning works from.
    // Without them the bone would still count as unmoved.
    spRoot->Update(0.0f);
    spBone->Update(0.0f);
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    spSkinData->SetBoneCount(1);
    // Each vertex hangs on the one bone with full weight, so the expected result is simply the
    // bone's move of 10 along x.
    const NiSkinData::BoneVertData akWeights[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    spSkinData->SetBoneVertData(0, akWeights, 3);
    NiAVObject* apkBones[] = {spBone};
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, apkBones, 1);

    NiRefPtr<NiD3DShaderDeclaration> spDecl = Make(3, 1);
    spDecl->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    spDecl->SetEntryForInput(1, 0, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 0);
    spDecl->SetEntryForInput(2, 0, NiD3DShaderDeclaration::INPUT_NORMAL, D3DDECLTYPE_FLOAT3, 0);
    const std::uint32_t uiStride = spDecl->GetStreamStride(0);
    std::vector<std::uint8_t> kOut(3 * uiStride, 0xCD);
    // A skin instance without a partition is what selects skinning on the CPU, and the vertices
    // are then packed in mesh order.
    spDecl->PackStream(spData, spSkin, nullptr, 255, nullptr, 0, kOut.data());
    // The second vertex starts at x = 4 and the bone adds 10. Its y of 5 stays, since the bone
    // moves along x alone.
    EXPECT_FLOAT_EQ(At<float>(kOut, uiStride), 14.0f); // moved with the bone
    EXPECT_FLOAT_EQ(At<float>(kOut, uiStride + 4), 5.0f);
    // The normal starts at byte 16, behind position and colour. A translation must not alter a
    // direction, so its y is still 1.
    EXPECT_FLOAT_EQ(At<float>(kOut, uiStride + 16 + 4), 1.0f); // normal kept its direction
    // Colours take no part in skinning and come straight from the mesh: the first one is opaque
    // red.
    EXPECT_EQ(At<std::uint32_t>(kOut, 12), 0xFFFF0000u);
}
} // namespace
