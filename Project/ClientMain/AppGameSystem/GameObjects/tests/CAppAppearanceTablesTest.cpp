// The appearance tables read from written INI files, and the equipment appearance's part nodes and colours.
#include "CAppAppearanceTables.h"
#include "CAppEquipAppearance.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares channel by channel within 1e-4, since a file value such as 51 becomes a fraction
// (51/255 = 0.2) that need not match the literal bit for bit.
bool SameColor(const NiColor& kA, const NiColor& kB)
{
    return std::fabs(kA.r - kB.r) < 1e-4f && std::fabs(kA.g - kB.g) < 1e-4f && std::fabs(kA.b - kB.b) < 1e-4f;
}

// Gives null for a null object and when no material is found, so the tests assert the result
// before reading a colour from it.
NiMaterialProperty* MaterialOf(NiAVObject* pkObject)
{
    return pkObject ? static_cast<NiMaterialProperty*>(pkObject->FindProperty(NiProperty::MATERIAL)) : nullptr;
}

// A node with a parent is kept alive by that parent, so the raw pointer is good as long as the
// tree is. With a null parent nobody holds the node yet, and the caller must put it in a NiRefPtr,
// as the tests do with the root.
NiNode* Named(const char* pcName, NiNode* pkParent)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    if (pkParent)
        pkParent->AddChildNode(pkNode);
    return pkNode;
}
} // namespace

class AppearanceTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keys in the files count from 1 while the getters count from 0: "1" is read back as index
        // 0 and "17" as index 16. The sections leave gaps on purpose, so that missing entries can
        // be looked up too.
        m_kFolder.WriteFile("HairColorTable.ini", "[WARRIOR_MALE]\r\n1=255,0,0\r\n1_NAME=KEY_RED\r\n2=NULL\r\n"
                                                  "3=51,abc,255\r\n[SOULARCH_FEMALE]\r\n17=0,0,255\r\n");
        m_kFolder.WriteFile("EyeColorTable.ini", "[PIRATE_FEMALE]\r\n16=0,255,0\r\n16_NAME=KEY_GREEN\r\n");
        m_kFolder.WriteFile("HairTable.ini", "[EXPLORER_MALE]\r\n10_NAME=KEY_LONG\r\n");
        m_kFolder.WriteFile("FaceTable.ini", "[NOBILITY_FEMALE]\r\n1_NAME=KEY_ROUND\r\n");
        CAppAppearanceTables::Get().Load((m_kFolder.Path("") + "/").c_str());
    }
    // The tables are one shared instance that outlives the fixture. Loading again from a folder
    // that does not exist is there so that entries written here do not reach later tests.
    void TearDown() override { CAppAppearanceTables::Get().Load("/nonexistent/"); }

    TestFolder m_kFolder;
};

// The section name picks class and sex: WARRIOR, PIRATE, EXPLORER, NOBILITY and SOULARCH are
// looked up as 0 to 4, MALE as 0 and FEMALE as 1. So [SOULARCH_FEMALE] key 17 is asked for as (4,
// 1, 16).
TEST_F(AppearanceTablesTest, ColoursAndNamesByClassSexAndIndex)
{
    const CAppAppearanceTables& kTables = CAppAppearanceTables::Get();
    struct Case
    {
        int32_t iClass, iSex, iIndex;
        NiColor kColor;
        const char* pcName;
    };
    const Case akHair[] = {
        {0, 0, 0, NiColor(1.0f, 0.0f, 0.0f), "KEY_RED"},  {0, 0, 1, NiColor(0.0f, 0.0f, 0.0f), "No Name"}, // "NULL"
        {0, 0, 2, NiColor(0.2f, 0.0f, 1.0f), "No Name"},  // a token that is no number counts 0
        {0, 0, 3, NiColor(0.0f, 0.0f, 0.0f), "No Name"},  // missing
        {4, 1, 16, NiColor(0.0f, 0.0f, 1.0f), "No Name"}, // the last entry
    };
    for (const Case& kCase : akHair)
    {
        // An index inside the table gives an entry even when the file has no line for it: black,
        // named "No Name". Null is kept for values outside the table.
        const CAppAppearanceTables::ColorEntry* pkEntry = kTables.GetHairColor(kCase.iClass, kCase.iSex, kCase.iIndex);
        ASSERT_TRUE(pkEntry) << kCase.iIndex;
        EXPECT_TRUE(SameColor(pkEntry->m_kColor, kCase.kColor)) << kCase.iIndex;
        EXPECT_EQ(pkEntry->m_kName, kCase.pcName);
    }
    const CAppAppearanceTables::ColorEntry* pkEye = kTables.GetEyeColor(1, 1, 15);
    ASSERT_TRUE(pkEye);
    EXPECT_TRUE(SameColor(pkEye->m_kColor, NiColor(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(pkEye->m_kName, "KEY_GREEN");
    EXPECT_EQ(*kTables.GetHairStyleName(2, 0, 9), "KEY_LONG");
    EXPECT_EQ(*kTables.GetFaceName(3, 1, 0), "KEY_ROUND");
    // The file has no [NOBILITY_MALE] section at all, and the name still falls back to the default
    // instead of null.
    EXPECT_EQ(*kTables.GetFaceName(3, 0, 0), "No Name");

    // Values the server sends outside the tables find nothing.
    EXPECT_EQ(kTables.GetHairColor(0, 0, 17), nullptr);
    // Each table has its own limit: hair colour index 16 was found above and 17 is not, while eye
    // colour index 15 was found and 16 is not.
    EXPECT_EQ(kTables.GetEyeColor(0, 0, 16), nullptr);
    EXPECT_EQ(kTables.GetHairStyleName(5, 0, 0), nullptr);
    EXPECT_EQ(kTables.GetFaceName(0, 2, 0), nullptr);
    // The arguments are signed, so a negative class, sex or index has to be refused as well as one
    // that is too large.
    EXPECT_EQ(kTables.GetHairColor(-1, 0, 0), nullptr);
    EXPECT_EQ(kTables.GetEyeColor(0, -1, 0), nullptr);
    EXPECT_EQ(kTables.GetHairStyleName(0, 0, -1), nullptr);
}

TEST_F(AppearanceTablesTest, AppearanceFindsOrMakesPartNodesAndColoursHairAndEyes)
{
    NiRefPtr<NiNode> spRoot = Named("body", nullptr);
    NiNode* pkHair = Named("hair", spRoot);
    NiNode* pkFace = Named("face", spRoot);
    // The hair mesh starts without a material, so colouring the hair has to give it one.
    NiNode* pkHairMesh = Named("hair:0", pkHair);
    NiNode* pkEyes = Named("face2:1", pkFace);
    // The test keeps its own reference to this material, so it can still read the grey after the
    // eyes have been coloured.
    NiRefPtr<NiMaterialProperty> spShared = new NiMaterialProperty;
    spShared->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f));
    pkEyes->AddRenderProperty(spShared);

    CAppEquipAppearance kLook;
    EXPECT_EQ(kLook.GetPartNode(0), nullptr);
    kLook.BindModel(spRoot, 0.0f);
    EXPECT_EQ(kLook.GetPartNode(CAppEquipAppearance::NODE_HAIR), pkHair);
    EXPECT_EQ(kLook.GetPartNode(CAppEquipAppearance::NODE_FACE), pkFace);
    // The eleven missing ones were made under the root, with their names.
    ASSERT_TRUE(kLook.GetPartNode(CAppEquipAppearance::NODE_ROBE));
    EXPECT_EQ(kLook.GetPartNode(CAppEquipAppearance::NODE_ROBE)->GetParent(), spRoot.Get());
    EXPECT_STREQ(kLook.GetPartNode(CAppEquipAppearance::NODE_R_HAND_PISTOL)->GetName().GetString(), "R_hand_pistol");
    // Hair and face plus the eleven new nodes make 13. The two meshes hang one level deeper and do
    // not count here.
    EXPECT_EQ(spRoot->GetArrayCount(), 13u);
    // The 13 parts are numbered 0 to 12, so 13 is the first number past the end.
    EXPECT_EQ(kLook.GetPartNode(13), nullptr);

    ASSERT_TRUE(kLook.SetHairColor(0, 0, 0));
    ASSERT_TRUE(MaterialOf(pkHairMesh));
    EXPECT_TRUE(SameColor(MaterialOf(pkHairMesh)->GetDiffuseColor(), NiColor(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(SameColor(MaterialOf(pkHairMesh)->GetAmbientColor(), NiColor(1.0f, 0.0f, 0.0f)));

    // The eyes take a copy: the shared material keeps its colour.
    ASSERT_TRUE(kLook.SetEyeColor(1, 1, 15));
    ASSERT_TRUE(MaterialOf(pkEyes));
    EXPECT_NE(MaterialOf(pkEyes), spShared.Get());
    EXPECT_TRUE(SameColor(MaterialOf(pkEyes)->GetDiffuseColor(), NiColor(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(SameColor(spShared->GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f)));

    // Outside the tables nothing changes.
    EXPECT_FALSE(kLook.SetHairColor(0, 0, 200));
    EXPECT_FALSE(kLook.SetEyeColor(7, 0, 0));
    // Still the red set earlier: a refused colour must not reset the material to black or to a
    // default.
    EXPECT_TRUE(SameColor(MaterialOf(pkHairMesh)->GetDiffuseColor(), NiColor(1.0f, 0.0f, 0.0f)));
}
