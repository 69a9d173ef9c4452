// The predefined and object shader constant tables: every row against an independently built list of the
// documented names, aliases and ids, and the id/name round trips that lookups rely on.
#include "NiGlobalStringTable.h"
#include "NiPredefinedShaderConstants.h"
#include "NiShaderConstantTableEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <win32crt.h>

namespace
{
// One expected row: an id with one of its names. An id with an alias takes two rows.
struct ExpectedShaderConstant
{
    std::uint32_t uiID;
    std::string kName;
};

// Builds the documented predefined list: transform families with their "Proj"/"Projection" aliases, the
// four texture-transform forms per map, and the parallax group stored ahead of the normal-map group.
std::vector<ExpectedShaderConstant> BuildExpectedPredefined()
{
    // Rows are pushed in table order, because the test compares row by row and not id by id.
    std::vector<ExpectedShaderConstant> kRows;
    auto Add = [&kRows](std::uint32_t uiID, const std::string& kName) { kRows.push_back({uiID, kName}); };
    // A name containing "Proj" also comes as "Projection", right after it.
    auto AddWithAlias = [&Add](std::uint32_t uiID, const std::string& kName)
    {
        // Keeps what stands before and after the first "Proj". For "InvViewProjTranspose" uiAt is
        // 7, so the alias is "InvView" + "Projection" + "Transpose". "WorldView" has no match and
        // gets a single row.
        Add(uiID, kName);
        const std::size_t uiAt = kName.find("Proj");
        if (uiAt != std::string::npos)
            Add(uiID, kName.substr(0, uiAt) + "Projection" + kName.substr(uiAt + 4));
    };
    auto AddTexTransforms = [&Add](std::uint32_t uiFirstID, const std::string& kMap)
    {
        // The four forms take consecutive ids, so with Parallax starting at 92 the inverse
        // transpose is 95.
        Add(uiFirstID, "TexTransform" + kMap);
        Add(uiFirstID + 1, "InvTexTransform" + kMap);
        Add(uiFirstID + 2, "TexTransform" + kMap + "Transpose");
        Add(uiFirstID + 3, "InvTexTransform" + kMap + "Transpose");
    };

    Add(0, "Invalid");
    const char* apcTransforms[] = {"Proj", "View", "World", "WorldView", "ViewProj", "WorldViewProj"};
    std::uint32_t uiID = 1;
    // The suffix is the outer loop: the plain forms take ids 1 to 12 and the transposed ones 13 to
    // 24. The counter moves once per AddWithAlias call, which is why an alias shares the id of its
    // name.
    for (const char* pcSuffix : {"", "Transpose"})
    {
        for (const char* pcBase : apcTransforms)
        {
            AddWithAlias(uiID++, std::string(pcBase) + pcSuffix);
            AddWithAlias(uiID++, std::string("Inv") + pcBase + pcSuffix);
        }
    }
    // 1 + 6 bases x 2 (plain, Inv) x 2 (plain, Transpose) = 25. A wrong count here would shift the
    // ids up to the light group.
    EXPECT_EQ(25u, uiID);
    // Here the base is the outer loop, unlike above: SkinWorldView takes ids 25 to 28, transposes
    // included, before SkinWorldViewProj starts at 29.
    for (const char* pcBase : {"SkinWorldView", "SkinWorldViewProj"})
    {
        for (const char* pcSuffix : {"", "Transpose"})
        {
            AddWithAlias(uiID++, std::string(pcBase) + pcSuffix);
            AddWithAlias(uiID++, std::string("Inv") + pcBase + pcSuffix);
        }
    }
    for (const char* pcName : {"BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3", "SkinBoneMatrix4"})
        Add(uiID++, pcName);
    // Runs from 37 and uses 8 x 4 = 32 ids, up to 68. Normal and Parallax are left out because
    // their ids lie at 88 to 95.
    for (const char* pcMap : {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Decal", "Shader"})
    {
        AddTexTransforms(uiID, pcMap);
        uiID += 4;
    }
    // Ids 69 to 72, which ends the run of the counter that began at 1.
    for (const char* pcName : {"LightPosWS", "LightDirWS", "LightPosOS", "LightDirOS"})
        Add(uiID++, pcName);
    // These ids are written out because a name and its short form share one, while the counter
    // would give them two. MaterialEmissive has no short form.
    Add(73, "MaterialDiffuse");
    Add(73, "Diffuse");
    Add(74, "MaterialAmbient");
    Add(74, "Ambient");
    Add(75, "MaterialSpecular");
    Add(75, "Specular");
    Add(76, "MaterialEmissive");
    Add(77, "MaterialPower");
    Add(77, "SpecularPower");
    uiID = 78;
    for (const char* pcName : {"EyePos", "EyeDir", "TaylorSin", "TaylorCos", "time", "sin_time", "cos_time", "tan_time",
                               "time_sin_cos_tan", "AmbientLight"})
        Add(uiID++, pcName);
    // Row order and id order part here: ids 92 to 95 come before 88 to 91. Swapping the two calls
    // would keep the ids right but fail the comparison by row.
    AddTexTransforms(92, "Parallax");
    AddTexTransforms(88, "Normal");
    // AddTexTransforms doesn't move the counter, so it is set past both groups by hand.
    uiID = 96;
    for (const char* pcName : {"SkinWorld", "InvSkinWorld", "SkinWorldTranspose", "InvSkinWorldTranspose", "FogDensity",
                               "FogNearFar", "FogColor", "BumpMatrix", "BumpLumaAndScale", "ParallaxOffset"})
        Add(uiID++, pcName);
    // In this list Normal and Parallax stand between Bump and Decal. The ids run from 106 for Base
    // to 115 for Shader.
    for (const char* pcMap :
         {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal", "Parallax", "Decal", "Shader"})
        Add(uiID++, std::string("TexSize") + pcMap);
    // Ids 0 to 115 are used up, so the counter ends on the number of ids.
    EXPECT_EQ(116u, uiID);
    return kRows;
}

// First row of a table whose name equals the text ignoring case (the order lookups use).
const NiShaderConstantTableEntry* FindConstantRow(const NiShaderConstantTableEntry* pkTable, std::uint32_t uiCount,
                                                  const char* pcName)
{
    // With a count of 0 the table pointer is not read, so a null table simply finds nothing.
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // A row without a name is skipped, since _stricmp must not be given null. The whole text
        // has to match, and the first match wins.
        if (pkTable[i].GetName() && _stricmp(pkTable[i].GetName(), pcName) == 0)
            return &pkTable[i];
    }
    return nullptr;
}

// Asks for table and count on each call and so keeps no pointer across a shut-down.
const NiShaderConstantTableEntry* FindPredefined(const char* pcName)
{
    return FindConstantRow(NiPredefinedShaderConstants::GetPredefinedTable(),
                           NiPredefinedShaderConstants::GetPredefinedCount(), pcName);
}

const NiShaderConstantTableEntry* FindObject(const char* pcName)
{
    return FindConstantRow(NiPredefinedShaderConstants::GetObjectTable(), NiPredefinedShaderConstants::GetObjectCount(),
                           pcName);
}

} // namespace

// The main library normally builds the tables at start-up; a suite that had to build them releases them again.
class NiShaderConstantsTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite; the tests below rely on the tables being
    // there.
    static void SetUpTestSuite()
    {
        // Has to be read before Init. Afterwards the tables exist in either case, and the suite
        // could no longer tell whether they are its own to release.
        ms_bOwnTables = !NiPredefinedShaderConstants::IsInitialized();
        ASSERT_TRUE(NiPredefinedShaderConstants::Init());
    }
    static void TearDownTestSuite()
    {
        // Tables that were there before the suite are left for the rest of the process.
        if (ms_bOwnTables)
            NiPredefinedShaderConstants::Shutdown();
    }

    // Static because the suite's set-up and tear-down are static and run without a test object.
    static bool ms_bOwnTables;
};
bool NiShaderConstantsTest::ms_bOwnTables = false;

TEST_F(NiShaderConstantsTest, PredefinedTableMatchesTheDocumentedRowsInOrder)
{
    const std::vector<ExpectedShaderConstant> kExpected = BuildExpectedPredefined();
    // 116 ids plus 20 aliases: 16 with "Projection" and 4 short material names. Both counts are
    // asserted first, so the loop compares lists of equal length.
    ASSERT_EQ(136u, kExpected.size());
    ASSERT_EQ(136u, NiPredefinedShaderConstants::GetPredefinedCount());
    for (std::uint32_t i = 0; i < kExpected.size(); i++)
    {
        const NiShaderConstantTableEntry* pkRow = NiPredefinedShaderConstants::GetPredefinedEntry(i);
        ASSERT_NE(nullptr, pkRow);
        EXPECT_EQ(kExpected[i].uiID, pkRow->GetID()) << "row " << i;
        EXPECT_STREQ(kExpected[i].kName.c_str(), pkRow->GetName()) << "row " << i;
        // Interned: the row holds the table's one entry for that text.
        EXPECT_EQ(NiGlobalStringTable::FindString(kExpected[i].kName.c_str(),
                                                  static_cast<std::uint32_t>(kExpected[i].kName.size())),
                  pkRow->GetName().GetString());
    }
    EXPECT_EQ(nullptr, NiPredefinedShaderConstants::GetPredefinedEntry(136));
    // The parallax group sits ahead of the normal-map group.
    EXPECT_EQ(92u, NiPredefinedShaderConstants::GetPredefinedEntry(108)->GetID());
    // Rows 108 to 111 hold ids 92 to 95 and rows 112 to 115 ids 88 to 91, so from here on an id
    // can't be worked out from a row by a fixed distance.
    EXPECT_EQ(88u, NiPredefinedShaderConstants::GetPredefinedEntry(112)->GetID());
}

TEST_F(NiShaderConstantsTest, EveryPredefinedIdHasRowsAndItsFirstNameRoundTrips)
{
    // One counter for each id, so that gaps show up at the end.
    std::vector<int> kRowsPerID(NiPredefinedShaderConstants::PREDEFINED_ID_COUNT, 0);
    for (std::uint32_t i = 0; i < NiPredefinedShaderConstants::GetPredefinedCount(); i++)
    {
        const NiShaderConstantTableEntry* pkRow = NiPredefinedShaderConstants::GetPredefinedEntry(i);
        // Asserted, not just expected, because the id indexes the counters on the next line.
        ASSERT_LT(pkRow->GetID(), NiPredefinedShaderConstants::PREDEFINED_ID_COUNT);
        kRowsPerID[pkRow->GetID()]++;
        // Each name (any case) finds a row of the same id: no name is listed under two ids.
        std::string kUpper(pkRow->GetName().GetString());
        // toupper is undefined for negative values other than EOF, hence the step through unsigned
        // char.
        for (char& c : kUpper)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        const NiShaderConstantTableEntry* pkFound = FindPredefined(kUpper.c_str());
        ASSERT_NE(nullptr, pkFound) << kUpper;
        // Compares ids and not rows: what lookups need is that a name leads to one id.
        EXPECT_EQ(pkRow->GetID(), pkFound->GetID()) << kUpper;
    }
    // The ids have no gaps. One with an alias counts 2, so the check is for at least 1.
    for (std::uint32_t uiID = 0; uiID < kRowsPerID.size(); uiID++)
        EXPECT_GE(kRowsPerID[uiID], 1) << "id " << uiID;
}

TEST_F(NiShaderConstantsTest, AliasesAndLookalikesResolveAsDocumented)
{
    // "InvViewProjectionTranspose" has its alias in the middle: the transposes start at 13,
    // ViewProj is 21 there and its inverse 22. The TexSize rows test three neighbours, 111 to 113,
    // and 88 and 95 are the two ends of the groups stored out of id order.
    const struct
    {
        const char* pcName;
        std::uint32_t uiID;
    } akCases[] = {
        {"Proj", 1},
        {"Projection", 1},
        {"InvViewProjectionTranspose", 22},
        {"Diffuse", 73},
        {"MaterialDiffuse", 73},
        {"SpecularPower", 77},
        {"TexSizeBump", 111},
        {"TexSizeNormal", 112},
        {"TexSizeParallax", 113},
        {"time", 82},
        {"TexTransformNormal", 88},
        {"InvTexTransformParallaxTranspose", 95},
        {"SkinWorldView", 25},
        {"Invalid", 0},
    };
    for (const auto& kCase : akCases)
    {
        const NiShaderConstantTableEntry* pkRow = FindPredefined(kCase.pcName);
        ASSERT_NE(nullptr, pkRow) << kCase.pcName;
        EXPECT_EQ(kCase.uiID, pkRow->GetID()) << kCase.pcName;
    }

    // The object table is a table of its own: "Diffuse" is object constant 6 there.
    ASSERT_NE(nullptr, FindObject("Diffuse"));
    // The same text is 73 in the predefined table, so an id means nothing without knowing its
    // table.
    EXPECT_EQ(6u, FindObject("Diffuse")->GetID());

    // Near misses: a letter too many, an empty text, an index suffix that this plain search
    // doesn't split off, and a name that only the object table has.
    for (const char* pcUnknown : {"Projections", "TexSizeLight", "", "Proj_2", "WorldPosition"})
        EXPECT_EQ(nullptr, FindPredefined(pcUnknown)) << pcUnknown;
    for (const char* pcUnknown : {"Proj", "LightPosWS", "Dimmers"})
        EXPECT_EQ(nullptr, FindObject(pcUnknown)) << pcUnknown;
}

TEST_F(NiShaderConstantsTest, ObjectTableIdsEqualTheirRows)
{
    // The position in this array is the expected id.
    const char* apcNames[] = {"Invalid",
                              "Dimmer",
                              "UndimmedAmbient",
                              "UndimmedDiffuse",
                              "UndimmedSpecular",
                              "Ambient",
                              "Diffuse",
                              "Specular",
                              "WorldPosition",
                              "ModelPosition",
                              "WorldDirection",
                              "ModelDirection",
                              "WorldTransform",
                              "ModelTransform",
                              "SpotAttenuation",
                              "Attenuation",
                              "WorldProjectionMatrix",
                              "ModelProjectionMatrix",
                              "WorldProjectionTranslation",
                              "ModelProjectionTranslation",
                              "WorldClippingPlane",
                              "ModelClippingPlane",
                              "TexCoordGen",
                              "WorldProjectionTransform",
                              "ModelProjectionTransform"};
    ASSERT_EQ(25u, NiPredefinedShaderConstants::GetObjectCount());
    for (std::uint32_t i = 0; i < 25; i++)
    {
        const NiShaderConstantTableEntry* pkRow = NiPredefinedShaderConstants::GetObjectEntry(i);
        EXPECT_EQ(i, pkRow->GetID());
        EXPECT_STREQ(apcNames[i], pkRow->GetName());
        // Finding the very same row shows that no earlier row has this name in any case.
        EXPECT_EQ(pkRow, FindObject(apcNames[i]));
    }
    EXPECT_EQ(nullptr, NiPredefinedShaderConstants::GetObjectEntry(25));
}

TEST_F(NiShaderConstantsTest, ShutdownReleasesEveryNameAndInitRebuilds)
{
    // Taken before the shut-down, because the row goes away with its table.
    const std::uint32_t uiRefsWithTables = NiPredefinedShaderConstants::GetPredefinedEntry(1)->GetName().GetRefCount();
    // A reference of the test's own to a text that one row holds. It keeps the entry alive through
    // the shut-down, so that the count can be read afterwards.
    NiInternedString kHeld("TexSizeShader");
    const std::uint32_t uiHeldRefs = kHeld.GetRefCount();

    NiPredefinedShaderConstants::Shutdown();
    EXPECT_FALSE(NiPredefinedShaderConstants::IsInitialized());
    EXPECT_EQ(0u, NiPredefinedShaderConstants::GetPredefinedCount());
    EXPECT_EQ(nullptr, NiPredefinedShaderConstants::GetPredefinedTable());
    EXPECT_EQ(nullptr, NiPredefinedShaderConstants::GetObjectEntry(0));
    // Exactly one reference goes: that of the row with id 115.
    EXPECT_EQ(uiHeldRefs - 1, kHeld.GetRefCount());
    NiPredefinedShaderConstants::Shutdown(); // a second shut-down does nothing

    // Also puts the tables back for the tests that run after this one.
    ASSERT_TRUE(NiPredefinedShaderConstants::Init());
    ASSERT_TRUE(NiPredefinedShaderConstants::Init()); // a second set-up builds nothing twice
    // Had the second Init built the rows again, the count would be higher than before the
    // shut-down.
    EXPECT_EQ(uiHeldRefs, kHeld.GetRefCount());
    EXPECT_EQ(uiRefsWithTables, NiPredefinedShaderConstants::GetPredefinedEntry(1)->GetName().GetRefCount());
    EXPECT_EQ(136u, NiPredefinedShaderConstants::GetPredefinedCount());
}
