/*
 * Checks indexed triangle strips from the data class up to the drawable object: how strip lengths
 * and one joined index list become triangles, normals, file bytes and clones. MakeStrips builds
 * the input and AllTriangles reads the triangles back as index triples that can be compared
 * directly. Save-and-load results are compared with their source through EqualsObject, while the
 * malformed cases go through bytes in memory so that the stream's result code can be read as well.
 */
#include "NiTriStrips.h"
#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "NiObjectGroup.h"
#include "NiObjectNETTestFiles.h"
#include "NiRecordingRenderer.h"
#include "NiTriStripsData.h"
#include "TriangleGeometryTestFiles.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Triangle = std::array<int, 3>;

// Strip data over usVertices vertices on a line of the x axis (positions x = index) unless given.
NiRefPtr<NiTriStripsData> MakeStrips(std::initializer_list<std::uint16_t> kLengths,
                                     std::initializer_list<std::uint16_t> kLists, std::uint16_t usTriangles,
                                     NiVector3* pkVertex, std::uint16_t usVertices)
{
    NiRefPtr<NiTriStripsData> spData = new NiTriStripsData;
    spData->ReplaceArrays(usVertices, pkVertex, nullptr, nullptr, nullptr, 0, 0);
    // The count is given by the caller and not derived from the lengths, so a test can state one
    // that contradicts them. Consistent input has the sum of (length - 2) over the strips: lengths
    // (5, 3) give 3 + 1 = 4.
    spData->SetTriangleCount(usTriangles);
    spData->ReplaceStrips(static_cast<std::uint16_t>(kLengths.size()), NewIndices(kLengths), NewIndices(kLists));
    return spData;
}

NiVector3* ZigZag(std::uint16_t usCount)
{
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usCount * sizeof(NiVector3)));
    // Integer halves and remainders give (0,0), (0,1), (1,0), (1,1), (2,0) and so on, so three
    // successive vertices are never on one line and each plain strip triangle has an area.
    for (std::uint16_t i = 0; i < usCount; i++)
        pkVertex[i] = NiVector3(float(i / 2), float(i % 2), 0.0f);
    return pkVertex;
}

// Asks for the triangles one by one through GetTriangleIndices, so the strip lookup itself is
// under test and not the raw list. Data without triangles gives an empty vector.
std::vector<Triangle> AllTriangles(const NiTriStripsData& kData)
{
    std::vector<Triangle> kTriangles;
    for (std::uint16_t t = 0; t < kData.GetTriangleCount(); t++)
    {
        std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
        kData.GetTriangleIndices(t, usI0, usI1, usI2);
        kTriangles.push_back({usI0, usI1, usI2});
    }
    return kTriangles;
}

TEST(NiTriStripsDataTest, TrianglesKeepTheStripWinding)
{
    NiRefPtr<NiTriStripsData> spOne = MakeStrips({5}, {0, 1, 2, 3, 4}, 3, ZigZag(5), 5);
    // Triangle t uses list entries t to t + 2, and an odd t swaps the first two so that the facing
    // stays the same: entries 1, 2, 3 come back as (2, 1, 3).
    EXPECT_EQ(AllTriangles(*spOne), (std::vector<Triangle>{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}));

    // Lengths (5, 3): the second strip starts at index 5.
    NiRefPtr<NiTriStripsData> spTwo = MakeStrips({5, 3}, {0, 1, 2, 3, 4, 5, 6, 7}, 4, ZigZag(8), 8);
    // The swap depends on the position within the strip, not on the overall number: triangle 3 is
    // the first of the second strip and stays (5, 6, 7).
    EXPECT_EQ(AllTriangles(*spTwo), (std::vector<Triangle>{{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {5, 6, 7}}));

    // Degenerate triangles are counted like any other.
    NiRefPtr<NiTriStripsData> spDegenerate = MakeStrips({4}, {0, 1, 1, 2}, 2, ZigZag(3), 3);
    EXPECT_EQ(AllTriangles(*spDegenerate), (std::vector<Triangle>{{0, 1, 1}, {1, 1, 2}}));

    std::uint16_t usPrimitives = 0, usIndices = 0;
    std::uint16_t* pusLengths = nullptr;
    std::uint16_t* pusList = nullptr;
    spTwo->GetIndexLists(usPrimitives, pusLengths, pusList, usIndices);
    EXPECT_EQ(usPrimitives, 2);
    EXPECT_EQ(pusLengths, spTwo->GetStripLengths());
    // The index count is the sum of the lengths, 5 + 3, and not three per triangle, which would be
    // 12.
    EXPECT_EQ(usIndices, 8);
    EXPECT_EQ(spTwo->GetBlockAllocSize(), 8u * sizeof(NiVector3) + 2u * (2 + 8)); // positions, then lengths and lists
}

TEST(NiTriStripsDataTest, ComputeNormalsSkipsDegenerateTriangles)
{
    // A flat strip facing +z, stitched to a far vertex (5) by degenerate triangles only.
    NiVector3* pkVertex = NewVectors({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {9, 9, 9}});
    // The seven entries make (0,2,1), (1,2,3) and then three triangles that repeat an index. Only
    // the first two have an area, and both face +z.
    NiRefPtr<NiTriStripsData> spData = MakeStrips({7}, {0, 2, 1, 3, 3, 5, 5}, 5, pkVertex, 6);
    spData->ComputeNormals();
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(std::fabs(spData->GetNormals()[i].z), 1.0f, 1e-3f) << i;
    // Vertex 5 is touched by zero-area triangles alone and vertex 4 by none, so both normals stay
    // zero and no division by a zero length shows up in them.
    EXPECT_EQ(spData->GetNormals()[5], NiVector3(0, 0, 0));
    EXPECT_EQ(spData->GetNormals()[4], NiVector3(0, 0, 0));
    // Every triangle of the strip keeps one winding: all four normals point the same way.
    EXPECT_EQ(spData->GetNormals()[0].z, spData->GetNormals()[3].z);
}

TEST(NiTriStripsDataTest, RoundTripAndGroupStorage)
{
    NiRefPtr<NiTriStripsData> spData = MakeStrips({5, 3}, {0, 1, 2, 3, 4, 5, 6, 7}, 4, ZigZag(8), 8);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    auto* pkLoaded = NiCastTo<NiTriStripsData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_EQ(AllTriangles(*pkLoaded), AllTriangles(*spData));
    // Entry 7 is the last one of the second strip, so the comparison has to run over the whole
    // list and not just the first strip.
    pkLoaded->GetStripLists()[7] = 4;
    EXPECT_FALSE(pkLoaded->EqualsObject(spData));

    // With an object group both arrays come from the group's block.
    auto* pkGroup = new NiObjectGroup(0);
    spData->SetObjectGroup(pkGroup);
    NiRefPtr<NiObject> spGrouped = SaveAndLoad(spData);
    // The group is detached before it is deleted because spData is used again in the comparison
    // below and must not keep a dangling pointer.
    spData->SetObjectGroup(nullptr);
    delete pkGroup;
    auto* pkGrouped = NiCastTo<NiTriStripsData>(spGrouped.Get());
    ASSERT_NE(pkGrouped, nullptr);
    ASSERT_NE(pkGrouped->GetObjectGroup(), nullptr);
    // No bytes left means that the loaded group was sized for exactly what the arrays took from
    // it.
    EXPECT_EQ(pkGrouped->GetObjectGroup()->GetBytesLeft(), 0u);
    EXPECT_TRUE(pkGrouped->EqualsObject(spData));

    // No strips: nothing follows the count.
    NiRefPtr<NiTriStripsData> spEmpty = new NiTriStripsData;
    NiRefPtr<NiObject> spEmptyLoaded = SaveAndLoad(spEmpty);
    ASSERT_NE(spEmptyLoaded, nullptr);
    EXPECT_TRUE(spEmptyLoaded->EqualsObject(spEmpty));
}

TEST(NiTriStripsDataTest, LoadsEveryFileLayout)
{
    // Two strips with colours (kept consistency STATIC), and a data without strips (nothing after the count).
    NiRefPtr<NiTriStripsData> spStrips = MakeStrips({5, 3}, {0, 1, 2, 3, 4, 5, 6, 7}, 4, ZigZag(8), 8);
    // The data's own position pointer is passed back in, so the positions stay while the colours
    // are added. The strips are not part of this call.
    spStrips->ReplaceArrays(8, spStrips->GetVertices(), nullptr,
                            NewColors({{1, 0, 0, 1},
                                       {0, 1, 0, 1},
                                       {0, 0, 1, 1},
                                       {1, 1, 1, 1},
                                       {0, 0, 0, 1},
                                       {1, 0, 1, 1},
                                       {0, 1, 1, 1},
                                       {1, 1, 0, 0}}),
                            nullptr, 0, 0);
    spStrips->SetConsistency(NiGeometryData::STATIC);
    NiRefPtr<NiTriStripsData> spEmpty = new NiTriStripsData;

    // Each byte of the number is one part of the version, so 0x0A000110 is 10.0.1.16. The values
    // lie around the points where the stored layout changes.
    for (std::uint32_t uiVersion : {0x04020100u, 0x0500000Au, 0x0A000102u, 0x0A000110u, 0x0A000111u, 0x14020007u})
    {
        for (NiTriStripsData* pkData : {spStrips.Get(), spEmpty.Get()})
        {
            SCOPED_TRACE(testing::Message() << std::hex << uiVersion << " strips " << pkData->GetStripCount());
            // The body is built for the given version by the test helper, so the older layouts are
            // covered although SaveAndLoad is used only for the second pass below.
            NiRefPtr<NiTriStripsData> spLoaded = TriangleGeometryFiles::LoadOnlyObject<NiTriStripsData>(
                uiVersion, "NiTriStripsData", TriangleGeometryFiles::TriStripsDataBody(uiVersion, *pkData));
            ASSERT_NE(spLoaded, nullptr);
            NiTriStripsData* pkLoaded = spLoaded;
            EXPECT_TRUE(pkLoaded->EqualsObject(pkData));
            EXPECT_EQ(AllTriangles(*pkLoaded), AllTriangles(*pkData));
            EXPECT_EQ(pkLoaded->GetConsistency(), uiVersion >= 0x0500000A ? pkData->GetConsistency() : 0);

            NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
            ASSERT_NE(spAgain, nullptr);
            EXPECT_TRUE(spAgain->EqualsObject(pkData));
        }
    }
}

TEST(NiTriStripsDataTest, BadLengthsOrIndicesFailTheLoad)
{
    // The list members only refer to their arrays. Initialising akCases in place with braces keeps
    // those arrays alive as long as akCases; a BadCase copied out of it would not extend them.
    struct BadCase
    {
        const char* pcName;
        std::initializer_list<std::uint16_t> kLengths;
        std::initializer_list<std::uint16_t> kList;
        std::uint16_t usTriangles;
    };
    // Five vertices allow indices 0 to 4, so 9 is out of range. A strip of 5 makes three
    // triangles, not the two stated. A strip of one index cannot form a triangle, even though its
    // list entries are all valid.
    const BadCase akCases[] = {
        {"index beyond the vertices", {3}, {0, 1, 9}, 1},
        {"lengths sum above the triangles", {5}, {0, 1, 2, 3, 4}, 2},
        {"strip shorter than two", {1, 4}, {0, 1, 2, 3, 4}, 3},
    };
    for (const BadCase& kCase : akCases)
    {
        // Building and saving accept the bad values, and SaveToBytes expects the save to succeed,
        // so the refusal has to come from the load.
        NiRefPtr<NiTriStripsData> spData = MakeStrips(kCase.kLengths, kCase.kList, kCase.usTriangles, ZigZag(5), 5);
        bool bLoaded = true;
        auto pkStream = LoadFromBytes(SaveToBytes(spData), bLoaded);
        EXPECT_FALSE(bLoaded) << kCase.pcName;
        EXPECT_NE(pkStream->GetResultCode(), 0u) << kCase.pcName;
    }
}

TEST(NiTriStripsTest, DrawsStripsAndClonesSharingData)
{
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips;
    spStrips->SetModelData(MakeStrips({5}, {0, 1, 2, 3, 4}, 3, ZigZag(5), 5));
    NiVector3 *pkP0 = nullptr, *pkP1 = nullptr, *pkP2 = nullptr;
    spStrips->GetTriangle(1, pkP0, pkP1, pkP2);
    // Triangle 1 is (2, 1, 3), so the swapped order shows here too. The corners are pointers into
    // the data's vertex array, not copies.
    EXPECT_EQ(pkP0, &spStrips->GetModelData()->GetVertices()[2]);
    EXPECT_EQ(pkP1, &spStrips->GetModelData()->GetVertices()[1]);

    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    spStrips->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderTristrips"), 0u); // not in a frame

    NiRefPtr<NiObject> spClone = spStrips->Clone();
    auto* pkClone = NiCastTo<NiTriStrips>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetModelData(), spStrips->GetModelData());

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spStrips);
    ASSERT_NE(NiCastTo<NiTriStrips>(spLoaded.Get()), nullptr);
    // The loaded object has its own data, unlike the clone, so equality has to rest on the
    // contents and not on a shared pointer.
    EXPECT_TRUE(spLoaded->EqualsObject(spStrips));
    EXPECT_EQ(ViewerLines(spStrips).back(), "--- NiTriStrips ---");
}
} // namespace
