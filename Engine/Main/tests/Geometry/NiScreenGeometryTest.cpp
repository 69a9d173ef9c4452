/*
 * Checks how screen geometry data, screen polygons and the screen space camera load, save, clone
 * and compare. Many inputs are file bytes built by helpers rather than saved by the classes, so an
 * older layout and wrong counts can be put before the loader. The floats in those files count
 * upward, so a value shows which place in the file it was read from. Element records come from a
 * pool shared by the screen geometry data objects, so the pool test needs data from earlier tests
 * to be gone.
 */
#include "NiScreenGeometry.h"

#include "GeometryShapeTestObjects.h"
#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiCloningProcess.h"
#include "NiColorA.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiScreenGeometryData.h"
#include "NiScreenPolygon.h"
#include "NiScreenSpaceCamera.h"
#include "NiVector2.h"
#include "NiVector3.h"
#include "ScreenGeometryFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
NiRefPtr<NiScreenGeometryData> LoadScreenData(const ScreenDataSpec& kSpec)
{
    // The stream ends with this function, while the returned pointer holds its own reference and
    // keeps the data alive. A fatal ASSERT cannot be used in a function that returns a value, so
    // callers check the result for null themselves.
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject = LoadSceneBytes(kStream, ScreenDataFile(kSpec));
    EXPECT_NE(spObject.Get(), nullptr) << kStream.GetMessage();
    return NiCastTo<NiScreenGeometryData>(spObject.Get());
}

TEST(NiScreenGeometryDataTest, LoadsElementsWithEmptyPlacesAndRoundTrips)
{
    // Both layouts must give the same object, so one set of expectations serves the two versions.
    for (std::uint32_t uiVersion : {SCREEN_CURRENT_VERSION, SCREEN_LEGACY_VERSION})
    {
        SCOPED_TRACE(uiVersion);
        ScreenDataSpec kSpec;
        kSpec.uiVersion = uiVersion;
        NiRefPtr<NiScreenGeometryData> spData = LoadScreenData(kSpec);
        ASSERT_NE(spData.Get(), nullptr);
        EXPECT_TRUE(spData->GetPixelAccurate());
        EXPECT_EQ(spData->GetVertexCount(), 4);
        EXPECT_EQ(spData->GetTriangleCount(), 2);
        ASSERT_EQ(spData->GetTriListLength(), 6u);
        EXPECT_EQ(spData->GetTriList()[5], 3);
        // The array size counts places, empty ones included, while the element count covers the
        // filled ones: here places 0 and 2 out of 4.
        EXPECT_EQ(spData->GetElementArraySize(), 4);
        EXPECT_EQ(spData->GetElementCount(), 2);

        const NiScreenGeometryData::ScreenElement* pkFirst = spData->GetElement(0);
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(pkFirst->m_usVertices, 4);
        EXPECT_EQ(pkFirst->m_usTextures, 2);
        // The element's floats run on from 100. Four vertices take 100 to 107 and four colours 108
        // to 123, so texture set 0 takes 124 to 131 and set 1 starts at 132.
        EXPECT_EQ(pkFirst->m_pkVertex[3], NiVector2(106.0f, 107.0f));
        EXPECT_EQ(pkFirst->m_pkColor[0], NiColorA(108.0f, 109.0f, 110.0f, 111.0f));
        // Set 1 follows set 0 (4 coordinates each).
        EXPECT_EQ(pkFirst->m_pkTexture[4], NiVector2(132.0f, 133.0f));
        EXPECT_EQ(spData->GetElement(1), nullptr);
        const NiScreenGeometryData::ScreenElement* pkThird = spData->GetElement(2);
        ASSERT_NE(pkThird, nullptr);
        EXPECT_NE(pkThird->m_pkVertex, nullptr);
        // Arrays that the file marks as absent stay null, so code that reads an element has to
        // test each pointer first.
        EXPECT_EQ(pkThird->m_pkColor, nullptr);
        EXPECT_EQ(pkThird->m_pkTexture, nullptr);
        // Place 3 exists but is empty, and 4 is past the end. Both give null, so the array size is
        // needed to tell them apart.
        EXPECT_EQ(spData->GetElement(3), nullptr);
        EXPECT_EQ(spData->GetElement(4), nullptr);

        // The writer stores the current layout, empty places (the trailing one too) as vertex count 0.
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
        ASSERT_NE(spLoaded.Get(), nullptr);
        auto* pkLoaded = NiCastTo<NiScreenGeometryData>(spLoaded.Get());
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetElementArraySize(), 4);
        // Equality is asked in both directions, because a comparison that walked just one side's
        // places could pass one way and fail the other.
        EXPECT_TRUE(pkLoaded->EqualsObject(spData));
        EXPECT_TRUE(spData->EqualsObject(pkLoaded));
    }
}

TEST(NiScreenGeometryDataTest, EqualityComparesTheFlagAndEveryPlace)
{
    NiRefPtr<NiScreenGeometryData> spData = LoadScreenData(ScreenDataSpec());
    ASSERT_NE(spData.Get(), nullptr);
    ScreenDataSpec kFlag;
    kFlag.bPixelAccurate = false;
    ScreenDataSpec kMoved;
    // The same number of filled places, but the first element has moved from place 0 to place 1.
    // Equality goes by place, not by the sequence of filled elements.
    kMoved.kElements = {{}, {4, true, true, 2}, {3, true, false, 0}, {}};
    ScreenDataSpec kNoColors;
    kNoColors.kElements = {{4, true, false, 2}, {}, {3, true, false, 0}, {}};
    ScreenDataSpec kShorter;
    // Drops nothing but the empty last place. The filled elements are the same, and the array
    // sizes 3 and 4 alone make the two unequal.
    kShorter.kElements = {{4, true, true, 2}, {}, {3, true, false, 0}};
    for (const ScreenDataSpec* pkSpec : {&kFlag, &kMoved, &kNoColors, &kShorter})
    {
        NiRefPtr<NiScreenGeometryData> spOther = LoadScreenData(*pkSpec);
        ASSERT_NE(spOther.Get(), nullptr);
        EXPECT_FALSE(spData->EqualsObject(spOther));
        EXPECT_FALSE(spOther->EqualsObject(spData));
    }
    // Two separate loads of one spec are equal, so the comparison goes by content and not by
    // pointer.
    EXPECT_TRUE(spData->EqualsObject(LoadScreenData(ScreenDataSpec())));
}

TEST(NiScreenGeometryDataTest, BadCountsAndIndicesFailTheLoad)
{
    struct BadScreenData
    {
        const char* pcName;
        ScreenDataSpec kSpec;
        std::size_t stCut; // bytes cut from the end of the file
    };
    std::vector<BadScreenData> kCases;
    // Starts from a spec that loads and applies a single change, so a failure points to that
    // change. stCut is for files that end too early.
    auto Add = [&kCases](const char* pcName, std::uint32_t uiVersion, auto&& fnChange, std::size_t stCut = 0)
    {
        BadScreenData kCase{pcName, ScreenDataSpec(), stCut};
        kCase.kSpec.uiVersion = uiVersion;
        fnChange(kCase.kSpec);
        kCases.push_back(kCase);
    };
    // The elements hold 4 vertices, so a count of 5 would reach past the arrays.
    Add("legacy vertex count beyond the loaded arrays", SCREEN_LEGACY_VERSION,
        [](ScreenDataSpec& kSpec) { kSpec.usLegacyVertices = 5; });
    Add("legacy list length not three per triangle", SCREEN_LEGACY_VERSION,
        [](ScreenDataSpec& kSpec)
        {
            // Two triangles need 6 indices. The list itself is shortened along with its length, so
            // the bytes still line up and the rule of three per triangle is what fails.
            kSpec.usListLength = 5;
            kSpec.kList.pop_back();
        });
    // With 4 vertices the valid indices are 0 to 3, so 4 is the first bad one.
    Add("legacy index past the vertices", SCREEN_LEGACY_VERSION, [](ScreenDataSpec& kSpec) { kSpec.kList[4] = 4; });
    // A count of 3 fits inside the arrays of 4, but the list still names vertex 3, so indices have
    // to be checked against the lowered count.
    Add("legacy index past a lowered vertex count", SCREEN_LEGACY_VERSION,
        [](ScreenDataSpec& kSpec) { kSpec.usLegacyVertices = 3; });
    Add("legacy list longer than the file", SCREEN_LEGACY_VERSION,
        [](ScreenDataSpec& kSpec)
        {
            // 20000 x 3 = 60000, so the length agrees with the triangle count and fits in 16 bits.
            // What fails is that the file does not hold that many indices.
            kSpec.usTriangles = 20000;
            kSpec.usListLength = 60000;
            kSpec.kElements.clear();
        });
    for (std::uint32_t uiVersion : {SCREEN_CURRENT_VERSION, SCREEN_LEGACY_VERSION})
    {
        // 30000 fits in 16 bits, so this case depends on comparing the count with the bytes left.
        Add("element count beyond the bytes left", uiVersion,
            [](ScreenDataSpec& kSpec) { kSpec.uiElementCount = 30000; });
        // 0x10005 is 65541, and its low 16 bits are 5. Cut to 16 bits it would look like a small,
        // believable count.
        Add("element count past the 16-bit list", uiVersion,
            [](ScreenDataSpec& kSpec) { kSpec.uiElementCount = 0x10005; });
        // Nine places are claimed where four are written, so the loader runs on into bytes that
        // are not elements.
        Add("more elements counted than written", uiVersion, [](ScreenDataSpec& kSpec) { kSpec.uiElementCount = 9; });
        // The file ends inside the texture coordinates of the second element (the first one was taken).
        Add(
            "element arrays past the end", uiVersion,
            [](ScreenDataSpec& kSpec) {
                // The cut removes the 8 bytes of top-level links and 20 more. The last element has
                // 2 sets of 4 coordinates, 64 bytes, so the file ends partway through them.
                kSpec.kElements = {{3, true, false, 0}, {4, true, true, 2}};
            },
            8 + 20);
    }
    // Taken before the loads and compared afterwards, so the check is about records lost here and
    // not about a fixed number.
    const std::uint32_t uiInUse = NiScreenGeometryData::GetPoolRecordsInUse();
    for (const BadScreenData& kCase : kCases)
    {
        std::vector<std::uint8_t> kBytes = ScreenDataFile(kCase.kSpec);
        kBytes.resize(kBytes.size() - kCase.stCut);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kCase.pcName;
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED) << kCase.pcName;
    }
    // Records taken before a failure went back with the failed objects.
    EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsInUse(), uiInUse);
}

TEST(NiScreenGeometryDataTest, ElementRecordsComeFromDoublingPoolBlocksAndGoBack)
{
    // Start from an empty pool (no record may be in use between tests).
    ASSERT_EQ(NiScreenGeometryData::GetPoolRecordsInUse(), 0u);
    // Blocks kept from earlier tests would add free records and change the counts below. Releasing
    // works just when no record is in use, hence the check before it.
    NiScreenGeometryData::ReleaseElementPool();
    ASSERT_EQ(NiScreenGeometryData::GetPoolRecordsFree(), 0u);

    ScreenDataSpec kSpec;
    kSpec.kElements.assign(20, {3, true, false, 0});
    // An empty place takes no record, so 20 places need 19.
    kSpec.kElements[7] = {};
    {
        // The data lives in this inner scope. Leaving it destroys the data and hands back its 19
        // records before the counts that follow are read.
        NiRefPtr<NiScreenGeometryData> spData = LoadScreenData(kSpec);
        ASSERT_NE(spData.Get(), nullptr);
        EXPECT_EQ(spData->GetElementCount(), 19);
        // Blocks of 8 and 16 records hold the 19.
        EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsInUse(), 19u);
        // 8 + 16 = 24 records, less 19 in use, leaves 5.
        EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsFree(), 5u);
        // Nothing is freed while records are out.
        NiScreenGeometryData::ReleaseElementPool();
        EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsFree(), 5u);
    }
    EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsInUse(), 0u);
    // Returned records stay in the pool for reuse: 19 + 5 = 24. The memory goes back when the pool
    // is released.
    EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsFree(), 24u);
    NiScreenGeometryData::ReleaseElementPool();
    EXPECT_EQ(NiScreenGeometryData::GetPoolRecordsFree(), 0u);
}

TEST(NiScreenGeometryDataTest, ViewerStringsFollowTheGeometryDataLines)
{
    NiRefPtr<NiScreenGeometryData> spData = LoadScreenData(ScreenDataSpec());
    ASSERT_NE(spData.Get(), nullptr);
    const std::vector<std::string> kLines = ViewerLines(spData);
    const auto itHeader = std::find(kLines.begin(), kLines.end(), "--- NiScreenGeometryData ---");
    ASSERT_NE(itHeader, kLines.end());
    // Looks for the base class header in front of this class's own lines, then the two checks
    // below fix the order of the lines that follow the header.
    EXPECT_NE(std::find(kLines.begin(), itHeader, "--- NiGeometryData ---"), itHeader);
    EXPECT_EQ(*(itHeader + 1), "m_bPixelAccurate = true");
    EXPECT_EQ(*(itHeader + 2), "Num Elements = 2");
}

TEST(NiScreenGeometryTest, KeepsItsClassThroughCloneAndFile)
{
    NiRefPtr<NiScreenGeometryData> spData = LoadScreenData(ScreenDataSpec());
    ASSERT_NE(spData.Get(), nullptr);
    NiRefPtr<NiScreenGeometry> spShape = new NiScreenGeometry(spData);
    EXPECT_EQ(spShape->GetModelData(), spData.Get());

    NiRefPtr<NiObject> spClone = spShape->Clone();
    ASSERT_NE(NiCastTo<NiScreenGeometry>(spClone.Get()), nullptr);
    // The clone points at the same data object; cloning the shape does not copy its elements.
    EXPECT_EQ(static_cast<NiScreenGeometry*>(spClone.Get())->GetModelData(), spData.Get());
    EXPECT_TRUE(spClone->EqualsObject(spShape));

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spShape);
    auto* pkLoaded = NiCastTo<NiScreenGeometry>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_NE(NiCastTo<NiScreenGeometryData>(pkLoaded->GetModelData()), nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spShape));
    EXPECT_TRUE(HasViewerLine(spShape, "--- NiScreenGeometry ---"));

    // A plain triangle shape is not equal to a screen geometry over the same data.
    NiRefPtr<NiTriShape> spPlain = new NiTriShape(spData);
    // Equality includes the class of the shape, so sharing the data is not enough.
    EXPECT_FALSE(spShape->EqualsObject(spPlain));
}

// --- NiScreenPolygon -------------------------------------------------------------------------------------------------

TEST(NiScreenPolygonTest, LoadsItsArraysAndNoStateWithoutPropertyLinks)
{
    NiObjectStream kStream;
    // The scene has one object, the polygon, numbered 0 and named as the top-level object. Its
    // empty link list is what leaves it without a property state.
    NiRefPtr<NiObject> spObject =
        LoadSceneBytes(kStream, BuildSceneFile(SCREEN_CURRENT_VERSION,
                                               {{"NiScreenPolygon", ScreenPolygonBody(3, true, false, {})}}, {}, {0}));
    auto* pkPolygon = NiCastTo<NiScreenPolygon>(spObject.Get());
    ASSERT_NE(pkPolygon, nullptr) << kStream.GetMessage();
    EXPECT_EQ(pkPolygon->GetVertexCount(), 3);
    // The floats count from 1. Three vertices of three floats take 1 to 9, so the last vertex is
    // (7, 8, 9) and the texture coordinates start at 10.
    EXPECT_EQ(pkPolygon->GetVertices()[2], NiVector3(7.0f, 8.0f, 9.0f));
    ASSERT_NE(pkPolygon->GetTextures(), nullptr);
    EXPECT_EQ(pkPolygon->GetTextures()[0], NiVector2(10.0f, 11.0f));
    EXPECT_EQ(pkPolygon->GetColors(), nullptr);
    EXPECT_EQ(pkPolygon->GetPropertyState(), nullptr);

    // Without a state the writer stores 12 empty links, and the copy has no state either.
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(pkPolygon);
    ASSERT_NE(spLoaded.Get(), nullptr);
    EXPECT_TRUE(spLoaded->EqualsObject(pkPolygon));
    EXPECT_EQ(static_cast<NiScreenPolygon*>(spLoaded.Get())->GetPropertyState(), nullptr);

    const std::vector<std::string> kLines = ViewerLines(pkPolygon);
    const auto itHeader = std::find(kLines.begin(), kLines.end(), "--- NiScreenPolygon ---");
    ASSERT_NE(itHeader, kLines.end());
    EXPECT_EQ(*(itHeader + 1), "m_usVertices = 3");
    // The rest of this line is a pointer value that can change from run to run, so just the start
    // is compared; rfind from position 0 tests for a prefix.
    EXPECT_EQ((itHeader + 2)->rfind("m_pkVertex = ", 0), 0u);
    // The header and four lines of its own end the output. Without a state no property lines
    // follow.
    EXPECT_EQ(kLines.end() - itHeader, 5);
}

TEST(NiScreenPolygonTest, PropertyLinksFillAStateOfItsOwn)
{
    NiRefPtr<NiScreenPolygon> spPolygon = new NiScreenPolygon;
    NiRefPtr<NiActiveProperties> spState = ScreenPolygonState();
    spPolygon->SetPropertyState(spState);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spPolygon);
    auto* pkLoaded = NiCastTo<NiScreenPolygon>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    NiActiveProperties* pkLoadedState = pkLoaded->GetPropertyState();
    ASSERT_NE(pkLoadedState, nullptr);
    // Loading builds a new state and fills it from the links, so the loaded polygon does not share
    // the state of the saved one.
    EXPECT_NE(pkLoadedState, spState.Get());
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(pkLoadedState->GetProperty(i), nullptr);
        // The slot number is the property type, so a link put in the wrong slot would show here.
        EXPECT_EQ(pkLoadedState->GetProperty(i)->GetPropertyType(), i);
        EXPECT_TRUE(pkLoadedState->GetProperty(i)->EqualsObject(spState->GetProperty(i)));
    }
    // Properties compare by identity: loaded copies are other objects.
    EXPECT_FALSE(pkLoaded->EqualsObject(spPolygon));
    // Copying the state gives another state object that holds the same properties. The polygons
    // are equal, so the comparison looks at the properties in the slots and not at the state
    // pointer.
    NiRefPtr<NiScreenPolygon> spSameState = new NiScreenPolygon;
    spSameState->SetPropertyState(new NiActiveProperties(*spState));
    EXPECT_TRUE(spSameState->EqualsObject(spPolygon));

    const std::vector<std::string> kLines = ViewerLines(spPolygon);
    // A count of exactly 1 also catches a property that is listed twice.
    EXPECT_EQ(std::count_if(kLines.begin(), kLines.end(),
                            [](const std::string& kLine) { return kLine.rfind("NiAlphaProperty = ", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(kLines.begin(), kLines.end(),
                            [](const std::string& kLine) { return kLine.rfind("NiZBufferProperty = ", 0) == 0; }),
              1);

    // A file listing only some properties gets the defaults in the other slots.
    std::vector<std::uint8_t> kAlphaBody;
    {
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(true);
        const std::vector<std::uint8_t> kSaved = SaveToBytes(spAlpha);
        NiObjectStream kInspect;
        // Inspection reports the size of the object's body. The body ends just before the 8 bytes
        // of top-level links, so counting uiSize back from there cuts it out for reuse in a file
        // built by hand.
        kInspect.SetInspection(true);
        ASSERT_TRUE(kInspect.Load(kSaved.data(), static_cast<std::uint32_t>(kSaved.size())));
        NiObjectStream::InspectedObject kObject;
        ASSERT_TRUE(kInspect.GetInspectedObject(0, kObject));
        kAlphaBody.assign(kSaved.end() - 8 - kObject.uiSize, kSaved.end() - 8);
    }
    NiObjectStream kStream;
    // Objects are numbered in the order listed, the polygon 0 and the alpha property 1. Link 1
    // therefore names the property, and 0xFFFFFFFF is an empty link.
    NiRefPtr<NiObject> spPartial = LoadSceneBytes(
        kStream, BuildSceneFile(SCREEN_CURRENT_VERSION,
                                {{"NiScreenPolygon", ScreenPolygonBody(0, false, false, {1, 0xFFFFFFFF})},
                                 {"NiAlphaProperty", kAlphaBody}},
                                {}, {0}));
    auto* pkPartial = NiCastTo<NiScreenPolygon>(spPartial.Get());
    ASSERT_NE(pkPartial, nullptr) << kStream.GetMessage();
    ASSERT_NE(pkPartial->GetPropertyState(), nullptr);
    // The cast is unchecked and relies on slot 0 being the alpha property's slot.
    const auto* pkAlpha = static_cast<const NiAlphaProperty*>(pkPartial->GetPropertyState()->GetProperty(0));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    NiRefPtr<NiActiveProperties> spDefaults = new NiActiveProperties;
    // The pointers themselves match: default properties are shared between states, so changing one
    // through a state would reach the others.
    EXPECT_EQ(pkPartial->GetPropertyState()->GetProperty(NiProperty::ZBUFFER),
              spDefaults->GetProperty(NiProperty::ZBUFFER));
}

TEST(NiScreenPolygonTest, CloneGetsACopiedStateAndNoArrays)
{
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject =
        LoadSceneBytes(kStream, BuildSceneFile(SCREEN_CURRENT_VERSION,
                                               {{"NiScreenPolygon", ScreenPolygonBody(4, true, true, {})}}, {}, {0}));
    auto* pkPolygon = NiCastTo<NiScreenPolygon>(spObject.Get());
    ASSERT_NE(pkPolygon, nullptr);
    ASSERT_NE(pkPolygon->GetColors(), nullptr);
    // The file listed no links, so the polygon has no state until one is set here.
    pkPolygon->SetPropertyState(ScreenPolygonState());

    NiRefPtr<NiObject> spClone = pkPolygon->Clone();
    auto* pkClone = NiCastTo<NiScreenPolygon>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    ASSERT_NE(pkClone->GetPropertyState(), nullptr);
    EXPECT_NE(pkClone->GetPropertyState(), pkPolygon->GetPropertyState());
    // The clone has its own state, but its slots point at the same property objects. Replacing a
    // property in one state leaves the other alone, while editing a shared property shows in both.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        EXPECT_EQ(pkClone->GetPropertyState()->GetProperty(i), pkPolygon->GetPropertyState()->GetProperty(i));
    // Unlike a save and load, cloning leaves the vertices behind: the clone starts with a count of
    // 0 and a null array.
    EXPECT_EQ(pkClone->GetVertexCount(), 0);
    EXPECT_EQ(pkClone->GetVertices(), nullptr);

    NiRefPtr<NiScreenPolygon> spEmpty = new NiScreenPolygon;
    NiRefPtr<NiObject> spEmptyClone = spEmpty->Clone();
    // Cloning a polygon without a state must not create one.
    EXPECT_EQ(static_cast<NiScreenPolygon*>(spEmptyClone.Get())->GetPropertyState(), nullptr);
}

TEST(NiScreenPolygonTest, BadFilesFailTheLoad)
{
    struct BadPolygon
    {
        const char* pcName;
        std::vector<SceneFileObject> kObjects;
    };
    // 60000 vertices of three floats would need 720000 bytes. Link 0 names the polygon itself,
    // which is no property, and link 7 is past the single object in the file. The last case starts
    // as a valid body, and its link count is overwritten in the loop.
    const BadPolygon akCases[] = {
        {"vertex count beyond the bytes left", {{"NiScreenPolygon", ScreenPolygonBody(60000, false, false, {}, 6)}}},
        {"property link to a polygon", {{"NiScreenPolygon", ScreenPolygonBody(3, false, false, {0})}}},
        {"property link past the objects", {{"NiScreenPolygon", ScreenPolygonBody(3, false, false, {7})}}},
        {"link count beyond the bytes left", {{"NiScreenPolygon", ScreenPolygonBody(3, false, false, {})}}},
    };
    for (const BadPolygon& kCase : akCases)
    {
        std::vector<std::uint8_t> kBytes = BuildSceneFile(SCREEN_CURRENT_VERSION, kCase.kObjects, {}, {0});
        if (std::string(kCase.pcName) == "link count beyond the bytes left")
        {
            // The link count is the body's last u32, before the top-level links (8 bytes).
            const std::uint32_t uiHuge = 0x40000000;
            std::memcpy(&kBytes[kBytes.size() - 12], &uiHuge, 4);
        }
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kCase.pcName;
        // Any code other than RESULT_OK will do here, whereas the screen geometry data cases
        // insist on RESULT_MALFORMED.
        EXPECT_NE(kStream.GetResultCode(), NiObjectStream::RESULT_OK) << kCase.pcName;
    }
}

// --- NiScreenSpaceCamera ---------------------------------------------------------------------------------------------

TEST(NiScreenSpaceCameraTest, IsOrthographicAndKeepsItsClassThroughFile)
{
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    // The constructor sets the orthographic view, so a new camera needs no further setup for it.
    EXPECT_TRUE(spCamera->GetViewFrustum().m_bOrtho);
    for (std::uint32_t uiList = 0; uiList < NiScreenSpaceCamera::LIST_COUNT; uiList++)
    {
        EXPECT_EQ(spCamera->GetObjectList(uiList).GetAllocatedSize(), 5);
        EXPECT_EQ(spCamera->GetObjectList(uiList).GetGrowBy(), 5);
    }
    spCamera->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    spCamera->Update(0.0f);
    // Gives the saved camera one listed object. The loaded camera has an empty list and still
    // compares equal, so the lists are neither written to the file nor part of equality.
    spCamera->GetObjectList(0).Add(new NiScreenPolygon);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spCamera);
    auto* pkLoaded = NiCastTo<NiScreenSpaceCamera>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetViewFrustum().m_bOrtho);
    EXPECT_TRUE(pkLoaded->EqualsObject(spCamera));
    EXPECT_EQ(pkLoaded->GetObjectList(0).GetSize(), 0);
    EXPECT_TRUE(HasViewerLine(spCamera, "--- NiScreenSpaceCamera ---"));

    NiRefPtr<NiCamera> spPlain = new NiCamera;
    // The class counts in the comparison: a plain camera is not equal to a screen space camera.
    EXPECT_FALSE(spCamera->EqualsObject(spPlain));
}

TEST(NiScreenSpaceCameraTest, CloneClonesTheListedObjects)
{
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    NiRefPtr<NiScreenPolygon> spPolygon = new NiScreenPolygon;
    spPolygon->SetPropertyState(ScreenPolygonState());
    // The list holds the same polygon twice with a null between, to cover a repeated entry and an
    // empty one in a single clone.
    spCamera->GetObjectList(1).Add(spPolygon);
    spCamera->GetObjectList(1).Add(nullptr);
    spCamera->GetObjectList(1).Add(spPolygon);

    NiRefPtr<NiObject> spClone = spCamera->Clone();
    auto* pkClone = NiCastTo<NiScreenSpaceCamera>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->GetViewFrustum().m_bOrtho);
    // Objects stay in the list they came from: list 0 was empty and must remain so.
    EXPECT_EQ(pkClone->GetObjectList(0).GetSize(), 0);
    const NiTArray<NiRefPtr<NiObject>>& kList = pkClone->GetObjectList(1);
    // The null entry keeps its place, so positions in the clone's list match those in the source.
    ASSERT_EQ(kList.GetSize(), 3);
    EXPECT_EQ(kList.GetAt(1).Get(), nullptr);
    // Both entries must be clones and not the source polygon. Whether the two share one clone is
    // not checked here.
    for (std::uint16_t i : {0, 2})
    {
        auto* pkPolygonClone = NiCastTo<NiScreenPolygon>(kList.GetAt(i).Get());
        ASSERT_NE(pkPolygonClone, nullptr);
        EXPECT_NE(pkPolygonClone, spPolygon.Get());
        ASSERT_NE(pkPolygonClone->GetPropertyState(), nullptr);
        // A cloned polygon has its own copy of the state, so the clone's list shares neither
        // polygons nor states with the source camera.
        EXPECT_NE(pkPolygonClone->GetPropertyState(), spPolygon->GetPropertyState());
    }
}
} // namespace
