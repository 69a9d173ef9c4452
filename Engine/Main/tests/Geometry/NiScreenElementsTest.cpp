/*
 * Exercises data that keeps screen polygons in shared vertex, texture and index arrays, and the
 * shape that draws it. Insert appends a polygon's vertices and triangle indices and returns a
 * handle; the setters use that handle to find the polygon's first vertex and write relative to it.
 * Insert may replace the arrays with larger ones, so a pointer from a getter has to be fetched
 * again after an insert. The later tests save the data and load it back, intact and with patched
 * counts, and check viewer text and cloning.
 */
#include "NiScreenElements.h"

#include "GeometryShapeTestObjects.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiScreenElementsData.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using ScreenData = NiScreenElementsData;

// The triangle list entries in use.
std::vector<std::uint16_t> ScreenTriList(const ScreenData& kData)
{
    // The list length counts indices, three per triangle, so it marks the end of the range
    // directly. One quad yields 6 entries; spare capacity beyond them is left out.
    return std::vector<std::uint16_t>(kData.GetTriList(), kData.GetTriList() + kData.GetTriListLength());
}

// The game's usual shape: one texture set, no normals or colours, room for one quad, every step 1.
NiRefPtr<ScreenData> ScreenQuadData()
{
    // After the texture set count the arguments come in pairs of capacity and growth step, for
    // polygons, vertices and triangles. The last pair is passed in triangles but reported in
    // indices, so 2 and 1 become a capacity of 6 and a step of 3.
    return new ScreenData(false, false, 1, 1, 1, 4, 1, 2, 1);
}

TEST(NiScreenElementsDataTest, ConstructionSizesArraysAndFixesNonPositiveCounts)
{
    // The two numbers in each pair differ, so a capacity swapped with its step would show. The
    // triangle pair 3 and 2 reads back as 9 and 6 indices.
    NiRefPtr<ScreenData> spData = new ScreenData(true, true, 2, 2, 3, 5, 4, 3, 2);
    EXPECT_EQ(spData->GetVertexCount(), 0);
    EXPECT_EQ(spData->GetTriangleCount(), 0);
    EXPECT_EQ(spData->GetTextureSets(), 2);
    EXPECT_EQ(spData->GetMaxPQuantity(), 2);
    EXPECT_EQ(spData->GetPGrowBy(), 3);
    EXPECT_EQ(spData->GetMaxVQuantity(), 5);
    EXPECT_EQ(spData->GetVGrowBy(), 4);
    EXPECT_EQ(spData->GetMaxIQuantity(), 9);
    EXPECT_EQ(spData->GetIGrowBy(), 6);
    EXPECT_EQ(spData->GetConsistency(), NiGeometryData::MUTABLE);
    ASSERT_NE(spData->GetNormals(), nullptr);
    ASSERT_NE(spData->GetColors(), nullptr);
    // The vertex count is still 0, so this loop covers the capacity of 5: construction itself
    // fills the spare entries.
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(spData->GetNormals()[i], NiVector3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(spData->GetColors()[i], NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    }

    // Zero and negative capacities and steps are raised to 1, which for triangles means 3 indices.
    // A step of 0 would add no room when an array has to grow.
    NiRefPtr<ScreenData> spBare = new ScreenData(false, false, 0, 0, -2, 0, 0, -1, 0);
    EXPECT_EQ(spBare->GetNormals(), nullptr);
    EXPECT_EQ(spBare->GetColors(), nullptr);
    EXPECT_EQ(spBare->GetTextures(), nullptr);
    EXPECT_EQ(spBare->GetMaxPQuantity(), 1);
    EXPECT_EQ(spBare->GetPGrowBy(), 1);
    EXPECT_EQ(spBare->GetMaxVQuantity(), 1);
    EXPECT_EQ(spBare->GetVGrowBy(), 1);
    EXPECT_EQ(spBare->GetMaxIQuantity(), 3);
    EXPECT_EQ(spBare->GetIGrowBy(), 3);
}

TEST(NiScreenElementsDataTest, QuadsBecomeFansAndTheArraysGrowByWholeSteps)
{
    NiRefPtr<ScreenData> spData = ScreenQuadData();
    // A fan joins the first vertex to each following pair, so n vertices give n - 2 triangles.
    // This quad fills the capacity of 4 vertices and 6 indices exactly, and nothing grows yet.
    EXPECT_EQ(spData->Insert(4), 0);
    EXPECT_EQ(ScreenTriList(*spData), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(spData->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, NiGeometryData::VERTEX_MASK);
    EXPECT_EQ(spData->GetMaxVQuantity(), 4);
    // Written before the second insert so that there are coordinates to lose if growing the arrays
    // failed to copy them.
    ASSERT_TRUE(spData->SetTextureRect(0, 0, 0.0f, 0.0f, 1.0f, 1.0f));

    EXPECT_EQ(spData->Insert(4), 1);
    // The second polygon starts after the first one's 4 vertices and 6 indices; the index offset
    // counts indices, not triangles. The record is read before the next insert, which may move it.
    const ScreenData::Polygon* pkSecond = spData->GetPolygon(1);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkSecond->m_usVOffset, 4);
    EXPECT_EQ(pkSecond->m_usIOffset, 6);
    EXPECT_EQ(pkSecond->m_usNumTriangles, 2);
    EXPECT_EQ(ScreenTriList(*spData), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Vertices: 8 exceed 4 by 4, so 1 x (floor(4.5) + 1) = 5 more; indices: 12 exceed 6 by 6, 3 x (2 + 1) more.
    EXPECT_EQ(spData->GetMaxVQuantity(), 9);
    EXPECT_EQ(spData->GetMaxIQuantity(), 15);
    EXPECT_EQ(spData->GetMaxPQuantity(), 2);
    EXPECT_EQ(spData->GetNumPolygons(), 2);
    EXPECT_EQ(spData->GetVertexCount(), 8);
    EXPECT_EQ(spData->GetTriangleCount(), 4);
    // The first polygon's coordinates survived the reallocation.
    EXPECT_EQ(spData->GetTextureSet(0)[2], NiVector2(1.0f, 1.0f));

    // A pentagon fan and a polygon with its own triangles, offset by its first vertex.
    EXPECT_EQ(spData->Insert(5), 2);
    // These indices count from the polygon's own first vertex, and Insert adds the offset. The
    // pentagon took vertices 8 to 12, so this polygon starts at 13 and 0, 1, 3 becomes 13, 14, 16.
    const std::uint16_t ausList[] = {0, 1, 3, 1, 2, 3};
    EXPECT_EQ(spData->Insert(4, 2, ausList), 3);
    const std::vector<std::uint16_t> kList = ScreenTriList(*spData);
    // The first 12 entries belong to the two quads checked above. The other 15 are 9 for the
    // pentagon and 6 for the explicit list.
    EXPECT_EQ(std::vector<std::uint16_t>(kList.begin() + 12, kList.end()),
              (std::vector<std::uint16_t>{8, 9, 10, 8, 10, 11, 8, 11, 12, 13, 14, 16, 14, 15, 16}));
    EXPECT_LE(spData->GetTriListLength(), spData->GetMaxIQuantity());
    EXPECT_LE(spData->GetVertexCount(), spData->GetMaxVQuantity());
}

TEST(NiScreenElementsDataTest, InsertRefusesBadPolygonsAndCountsBeyondSixteenBits)
{
    NiRefPtr<ScreenData> spData = ScreenQuadData();
    // Two corners make no triangle, and a triangle count without a list gives nothing to copy.
    EXPECT_EQ(spData->Insert(2), -1);
    EXPECT_EQ(spData->Insert(4, 2, nullptr), -1);
    EXPECT_EQ(spData->Insert(30000), -1); // 29998 triangles need more than 16-bit index room
    // A refused insert must leave no trace: neither the polygon count nor the vertex count moves.
    EXPECT_EQ(spData->GetNumPolygons(), 0);
    EXPECT_EQ(spData->GetVertexCount(), 0);

    const std::uint16_t ausOne[] = {0, 1, 2};
    // One explicit triangle keeps the index count small, so the vertex limit is what gets hit:
    // 40000 + 40000 = 80000 is more than 65535. The small insert afterwards still fits, which
    // shows that the refusal left the data usable.
    EXPECT_EQ(spData->Insert(40000, 1, ausOne), 0);
    EXPECT_EQ(spData->Insert(40000, 1, ausOne), -1);
    EXPECT_EQ(spData->GetVertexCount(), 40000);
    EXPECT_EQ(spData->Insert(3), 1);
    EXPECT_EQ(spData->GetVertexCount(), 40003);
}

TEST(NiScreenElementsDataTest, SettersWriteThePolygonAndCheckTheirArguments)
{
    NiRefPtr<ScreenData> spData = ScreenQuadData();
    const int iQuad = spData->Insert(4);
    const int iTriangle = spData->Insert(3);
    // The inserts leave dirty bits behind. They are cleared here so that the check below sees just
    // what SetRectangle marks.
    spData->ClearChanged();

    // The arguments are left, top, width and height. Right is 10 + 30 = 40 and bottom is 20 + 40 =
    // 60, and the corners run top left, bottom left, bottom right, top right.
    ASSERT_TRUE(spData->SetRectangle(iQuad, 10.0f, 20.0f, 30.0f, 40.0f));
    const NiVector3* pkVertex = spData->GetVertices();
    EXPECT_EQ(pkVertex[0], NiVector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(pkVertex[1], NiVector3(10.0f, 60.0f, 0.0f));
    EXPECT_EQ(pkVertex[2], NiVector3(40.0f, 60.0f, 0.0f));
    EXPECT_EQ(pkVertex[3], NiVector3(40.0f, 20.0f, 0.0f));
    EXPECT_EQ(spData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::VERTEX_MASK);
    // Moving vertices makes the bound stale until UpdateBound recomputes it.
    EXPECT_TRUE(spData->BoundNeedsUpdate());
    spData->UpdateBound();
    EXPECT_FALSE(spData->BoundNeedsUpdate());
    EXPECT_GT(spData->GetBound().m_fRadius, 0.0f);

    // The triangle follows the quad's 4 vertices, so its vertex 2 is entry 4 + 2 = 6, and its
    // coordinate 1 below is entry 4 + 1 = 5.
    ASSERT_TRUE(spData->SetVertex(iTriangle, 2, NiVector2(5.0f, 6.0f)));
    EXPECT_EQ(spData->GetVertices()[6], NiVector3(5.0f, 6.0f, 0.0f));
    ASSERT_TRUE(spData->SetTexture(iTriangle, 1, 0, NiVector2(0.5f, 0.25f)));
    EXPECT_EQ(spData->GetTextureSet(0)[5], NiVector2(0.5f, 0.25f));
    EXPECT_NE(spData->GetDirtyFlags() & NiGeometryData::TEXTURE_MASK, 0);

    // Unlike SetRectangle, the last two values are the right and bottom edges, not a size: the
    // third corner is (0.3, 0.4), not (0.4, 0.6).
    ASSERT_TRUE(spData->SetTextureRect(iQuad, 0, 0.1f, 0.2f, 0.3f, 0.4f));
    const NiVector2* pkUV = spData->GetTextureSet(0);
    EXPECT_EQ(pkUV[0], NiVector2(0.1f, 0.2f));
    EXPECT_EQ(pkUV[1], NiVector2(0.1f, 0.4f));
    EXPECT_EQ(pkUV[2], NiVector2(0.3f, 0.4f));
    EXPECT_EQ(pkUV[3], NiVector2(0.3f, 0.2f));

    // Nothing changes for a non-quad, a bad handle, a vertex or set out of range.
    const std::vector<NiVector2> kBefore(pkUV, pkUV + 7);
    // Seven entries cover the quad's 4 vertices and the triangle's 3. No insert follows, so pkUV
    // stays usable for the comparison at the end.
    const std::vector<NiVector3> kVerticesBefore(spData->GetVertices(), spData->GetVertices() + 7);
    EXPECT_FALSE(spData->SetTextureRect(iTriangle, 0, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_FALSE(spData->SetRectangle(iTriangle, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_FALSE(spData->SetTextureRect(iQuad, 1, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_FALSE(spData->SetTexture(iQuad, 4, 0, NiVector2(9.0f, 9.0f)));
    EXPECT_FALSE(spData->SetTexture(iQuad, 0, 1, NiVector2(9.0f, 9.0f)));
    // Handles 0 and 1 are in use, so 2 is the first one past them. Insert returns -1 on refusal,
    // so a failed handle passed on to a setter is turned down too.
    for (const int iHandle : {-1, 2, 3, 100})
    {
        EXPECT_FALSE(spData->SetVertex(iHandle, 0, NiVector2(9.0f, 9.0f))) << iHandle;
        EXPECT_FALSE(spData->SetRectangle(iHandle, 9.0f, 9.0f, 9.0f, 9.0f)) << iHandle;
        EXPECT_FALSE(spData->SetTexture(iHandle, 0, 0, NiVector2(9.0f, 9.0f))) << iHandle;
    }
    EXPECT_FALSE(spData->SetVertex(iQuad, 4, NiVector2(9.0f, 9.0f)));
    EXPECT_FALSE(spData->SetVertex(iQuad, -1, NiVector2(9.0f, 9.0f)));
    EXPECT_EQ(std::vector<NiVector2>(pkUV, pkUV + 7), kBefore);
    EXPECT_EQ(std::vector<NiVector3>(spData->GetVertices(), spData->GetVertices() + 7), kVerticesBefore);

    // With no texture sets even set 0 is out of range, and the texture setters must refuse before
    // touching an array.
    NiRefPtr<ScreenData> spUntextured = new ScreenData(false, false, 0);
    const int iPolygon = spUntextured->Insert(4);
    EXPECT_FALSE(spUntextured->SetTexture(iPolygon, 0, 0, NiVector2(1.0f, 1.0f)));
    EXPECT_FALSE(spUntextured->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(NiScreenElementsDataTest, RoundTripKeepsSpareCapacityUsable)
{
    // Room for 4 quads (16 vertices, 24 indices), of which 2 are used, so the file has to carry
    // spare capacity as well as content.
    NiRefPtr<ScreenData> spData = new ScreenData(false, true, 1, 4, 2, 16, 4, 8, 2);
    spData->Insert(4);
    spData->Insert(4);
    spData->SetRectangle(1, 1.0f, 2.0f, 3.0f, 4.0f);
    spData->SetTextureRect(1, 0, 0.0f, 0.0f, 1.0f, 1.0f);

    NiRefPtr<NiObject> spLoadedObject = SaveAndLoad(spData);
    auto* pkLoaded = NiCastTo<ScreenData>(spLoadedObject.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_EQ(pkLoaded->GetMaxVQuantity(), 16);
    EXPECT_EQ(pkLoaded->GetMaxIQuantity(), 24);
    // Entry 5 is the second corner of polygon 1: left 1, bottom 2 + 4 = 6.
    EXPECT_EQ(pkLoaded->GetVertices()[5], NiVector3(1.0f, 6.0f, 0.0f));

    // Inserts use the stored spare room, then grow; the sanitisers catch any write past the arrays.
    for (int i = 2; i < 6; i++)
    {
        EXPECT_EQ(pkLoaded->Insert(4), i);
        EXPECT_TRUE(pkLoaded->SetRectangle(i, 0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_TRUE(pkLoaded->SetTextureRect(i, 0, 0.0f, 0.0f, 1.0f, 1.0f));
        // Writes the last colour of the quad just added, which is in bounds only if the colour
        // array kept pace with the vertices.
        pkLoaded->GetColors()[pkLoaded->GetVertexCount() - 1] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    EXPECT_EQ(pkLoaded->GetVertexCount(), 24);
    EXPECT_GE(pkLoaded->GetMaxVQuantity(), 24);
    EXPECT_EQ(pkLoaded->GetTextureSet(0)[5], NiVector2(0.0f, 1.0f));
    // Polygon 5 starts at index 5 x 6 = 30 and at vertex 5 x 4 = 20.
    EXPECT_EQ(ScreenTriList(*pkLoaded)[30], 20);
    // Data saved before anything was inserted loads empty, keeps its texture set, and takes quads.
    NiRefPtr<NiObject> spEmptyObject = SaveAndLoad(ScreenQuadData());
    auto* pkEmpty = NiCastTo<ScreenData>(spEmptyObject.Get());
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(pkEmpty->Insert(4), 0);
    EXPECT_TRUE(pkEmpty->SetTextureRect(0, 0, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkEmpty->GetTextureSet(0)[2], NiVector2(1.0f, 1.0f));
}

TEST(NiScreenElementsDataTest, LoadedCountsThatDoNotFitTheArraysFailTheLoad)
{
    NiRefPtr<ScreenData> spData = new ScreenData(false, false, 1, 2, 1, 8, 1, 4, 1);
    spData->Insert(4);
    const std::vector<std::uint8_t> kGood = SaveToBytes(spData);
    {
        // The unpatched bytes must load first; otherwise the failures below could have some other
        // cause than the patch.
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(kGood.data(), static_cast<std::uint32_t>(kGood.size())));
    }

    // From the end: top-level links (8 bytes), six u16 counts and steps, the handle table, the records.
    const std::size_t stCounts = kGood.size() - 8 - 12;
    // The capacity is 2, so the file holds two u16 handles and two 8-byte records although one
    // polygon is in use.
    const std::size_t stRecords = stCounts - 2 * 2 - 8 * 2;
    std::uint16_t usStoredMaxV = 0;
    std::memcpy(&usStoredMaxV, &kGood[stCounts + 4], 2);
    // Guards the offsets counted back from the end: if the layout changes, the test stops here
    // instead of patching the wrong bytes.
    ASSERT_EQ(usStoredMaxV, 8);
    struct ScreenDataPatch
    {
        const char* pcName;
        std::size_t stOffset;
        std::uint16_t usValue;
    };
    // The file holds one polygon with 4 vertices and 6 indices. The patched values lie just past a
    // limit, such as 3 polygons in a capacity of 2, or room for 5 indices where 6 are in use.
    const ScreenDataPatch akPatches[] = {
        {"polygons in use above the maximum", stCounts + 2, 3},
        {"maximum vertices below those in use", stCounts + 4, 3},
        {"maximum indices below those in use", stCounts + 8, 5},
        {"polygon past the vertices in use", stRecords + 0, 5},
        {"polygon past the triangles in use", stRecords + 4, 3},
        {"handle naming a polygon not in use", stCounts - 4 + 2, 1},
    };
    for (const ScreenDataPatch& kPatch : akPatches)
    {
        // Patching a fresh copy keeps one wrong field per load.
        std::vector<std::uint8_t> kBad = kGood;
        std::memcpy(&kBad[kPatch.stOffset], &kPatch.usValue, 2);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBad.data(), static_cast<std::uint32_t>(kBad.size()))) << kPatch.pcName;
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED) << kPatch.pcName;
    }
}

TEST(NiScreenElementsDataTest, ViewerStringsFollowTheTriShapeLines)
{
    NiRefPtr<ScreenData> spData = ScreenQuadData();
    spData->Insert(4);
    const std::vector<std::string> kLines = ViewerLines(spData);
    const auto itHeader = std::find(kLines.begin(), kLines.end(), "--- NiScreenElementsData ---");
    ASSERT_NE(itHeader, kLines.end());
    // The search stops at itHeader, so the base class lines must come before this class's own.
    EXPECT_NE(std::find(kLines.begin(), itHeader, "--- NiTriShapeData ---"), itHeader);
    for (const char* pcLine : {"m_usMaxPQuantity = 1", "m_usPGrowBy = 1", "m_usPQuantity = 1", "m_usMaxVQuantity = 4",
                               "m_usVGrowBy = 1", "m_usMaxIQuantity = 6", "m_usIGrowBy = 3"})
        EXPECT_NE(std::find(itHeader, kLines.end(), pcLine), kLines.end()) << pcLine;
}

TEST(NiScreenElementsTest, DrawsItsDataAndKeepsItsClassThroughCloneAndFile)
{
    NiRefPtr<ScreenData> spData = ScreenQuadData();
    spData->Insert(4);
    spData->SetRectangle(0, 0.0f, 0.0f, 0.5f, 0.5f);
    NiRefPtr<NiScreenElements> spElements = new NiScreenElements(spData);
    EXPECT_EQ(spElements->GetModelData(), spData.Get());

    // A clone points at the same data object as its source, so a change to the data shows in both
    // shapes. The loaded shape further down comes with data read from the file.
    NiRefPtr<NiObject> spClone = spElements->Clone();
    ASSERT_NE(NiCastTo<NiScreenElements>(spClone.Get()), nullptr);
    EXPECT_EQ(static_cast<NiScreenElements*>(spClone.Get())->GetModelData(), spData.Get());
    EXPECT_TRUE(spClone->EqualsObject(spElements));

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spElements);
    auto* pkLoaded = NiCastTo<NiScreenElements>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_NE(NiCastTo<NiScreenElementsData>(pkLoaded->GetModelData()), nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spElements));
    EXPECT_TRUE(HasViewerLine(spElements, "--- NiScreenElements ---"));
}
} // namespace
