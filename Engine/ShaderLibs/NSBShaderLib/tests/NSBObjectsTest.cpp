// Attributes, constant maps, user data, state groups and packing definitions, with the reports they make through
// the shader registry.
#include "NSBAttributeTable.h"
#include "NSBConstantMap.h"
#include "NSBPackingDef.h"
#include "NSBPass.h"
#include "NSBRegistryTest.h"
#include "NSBStateGroup.h"
#include "NSBUserDefinedDataSet.h"
#include "NiD3DConstantMapEntry.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderDescription.h"
#include "NiMemStream.h"
#include "NiShaderAttributeDescription.h"

#include <d3d9types.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Exercises the data objects a binary shader is made of, first on their own and then turned into
// the engine's attribute descriptions, constant maps and render-state sets. A test fills an object
// through its add or set calls, reads it back, and where a conversion exists checks what arrives
// on the engine side. Refusals and overwrites are checked through the full report text as well as
// the return value. The list of reports is static, so the counts hold only because the base
// fixture clears it and makes a new registry before each test.
class NSBObjectsTest : public NSBRegistryTest
{
};

// An attribute is ranged when its high value is not zero. One non-zero component is enough, as (0,
// 0, 0.5) shows, while low 1 with high 0 leaves U unranged.
TEST_F(NSBObjectsTest, AttributeRangesFollowTheHighValue)
{
    NSBAttributeTable kTable;
    const float afZero[3] = {0, 0, 0}, afHalf[3] = {0, 0, 0.5f}, afValue[3] = {1, 2, 3};
    ASSERT_TRUE(kTable.AddAttribDesc_Float("Unranged", "ignored", false, 0.5f, 0.0f, 0.0f));
    ASSERT_TRUE(kTable.AddAttribDesc_Float("Ranged", nullptr, false, 0.5f, 0.0f, 1.0f));
    ASSERT_TRUE(kTable.AddAttribDesc_Point3("P3Ranged", nullptr, true, afValue, afZero, afHalf));
    ASSERT_TRUE(kTable.AddAttribDesc_Point3("P3Unranged", nullptr, false, afValue, afZero, afZero));
    ASSERT_TRUE(kTable.AddAttribDesc_UnsignedInt("U", nullptr, false, 3, 1, 0));
    ASSERT_TRUE(kTable.AddAttribDesc_Color("C", nullptr, false, afValue, afZero, afHalf));
    EXPECT_FALSE(kTable.GetAttributeByName("Unranged")->IsRanged());
    // The description text passed to the add call is not kept.
    EXPECT_EQ(kTable.GetAttributeByName("Unranged")->GetDescription(), nullptr);
    EXPECT_TRUE(kTable.GetAttributeByName("Ranged")->IsRanged());
    EXPECT_TRUE(kTable.GetAttributeByName("P3Ranged")->IsRanged());
    EXPECT_TRUE(kTable.GetAttributeByName("P3Ranged")->IsHidden());
    EXPECT_FALSE(kTable.GetAttributeByName("P3Unranged")->IsRanged());
    EXPECT_FALSE(kTable.GetAttributeByName("U")->IsRanged());
    float afColour[4];
    ASSERT_TRUE(kTable.GetAttributeByName("C")->GetValue_Color(afColour));
    // Three floats go in and four come out; the alpha that was not given reads as 1.
    EXPECT_EQ(afColour[3], 1.0f);
    EXPECT_TRUE(kTable.GetAttributeByName("C")->IsRanged());
}

TEST_F(NSBObjectsTest, AttributeNamesIgnoreCase)
{
    NSBAttributeTable kTable;
    ASSERT_TRUE(kTable.AddAttribDesc_Bool("Glow", nullptr, false, true));
    // Glow and GLOW are one name whatever their types, so the second add is refused and the count
    // stays at 1.
    EXPECT_FALSE(kTable.AddAttribDesc_Float("GLOW", nullptr, false, 1, 0, 0));
    EXPECT_EQ(kTable.GetAttributeCount(), 1u);
    EXPECT_EQ(kTable.GetAttributeByName("gLoW"), kTable.GetAttribute(0));
    float afNine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, afOut[9] = {};
    ASSERT_TRUE(kTable.AddAttribDesc_Matrix3("M", nullptr, false, afNine));
    ASSERT_TRUE(kTable.GetAttributeByName("m")->GetValue_Matrix3(afOut));
    EXPECT_EQ(std::vector<float>(afOut, afOut + 9), std::vector<float>(afNine, afNine + 9));
}

TEST_F(NSBObjectsTest, EngineDescriptionsByType)
{
    NSBAttributeDesc kDesc;
    kDesc.SetName("Odd");
    kDesc.SetType(12);
    // Type 12 has no engine description, so the result is null. Setting a float value also sets
    // the type, which is why the same object converts afterwards.
    EXPECT_EQ(kDesc.ToShaderAttributeDesc(), nullptr);
    kDesc.SetValue_Float(2.0f);
    kDesc.SetRanged(true);
    kDesc.SetRange_Float(1.0f, 3.0f);
    NiRefPtr<NiShaderAttributeDescription> spEngine = kDesc.ToShaderAttributeDesc();
    ASSERT_TRUE(spEngine);
    float fLow = 0, fHigh = 0, fValue = 0;
    EXPECT_TRUE(spEngine->GetValueFloat(fValue));
    EXPECT_TRUE(spEngine->IsRanged());
    EXPECT_TRUE(spEngine->GetRangeFloat(fLow, fHigh));
    EXPECT_EQ(fHigh, 3.0f);
}

TEST_F(NSBObjectsTest, DuplicateKeysAndPlatformLists)
{
    NSBConstantMap kMap;
    const float fValue = 1.0f;
    ASSERT_TRUE(kMap.AddEntry("Key", 0x10000000u, 0, 0, 1, nullptr, 4, 4, &fValue, true));
    // The key alone decides: a different fourth argument does not make this a new entry.
    EXPECT_FALSE(kMap.AddEntry("Key", 0x10000000u, 0, 1, 1, nullptr, 4, 4, &fValue, true));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* ERROR: NSBConstantMap::AddEntry\n    Failed to add entry Key\n    It already exists!\n");
    // Entries for platform 2 live in a list of their own, so Key is free again here. A second one
    // is refused too, but without a report.
    EXPECT_TRUE(kMap.AddPlatformSpecificEntry(2, "Key", 0x10000000u, 0, 2, 1, nullptr, 4, 4, &fValue, true));
    EXPECT_FALSE(kMap.AddPlatformSpecificEntry(2, "Key", 0x10000000u, 0, 2, 1, nullptr, 4, 4, &fValue, true));
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(kMap.GetEntries().size(), 1u);
    EXPECT_EQ(kMap.GetDX9Entries().size(), 1u);
    EXPECT_EQ(kMap.GetEntryIndexByKey("Key"), 0);
    // Unlike attribute names, keys are matched with case.
    EXPECT_EQ(kMap.GetEntryIndexByKey("key"), -1);
}

TEST_F(NSBObjectsTest, Direct3DMapEntries)
{
    NiRefPtr<NiD3DShaderDescription> spDesc = new NiD3DShaderDescription;
    NSBAttributeTable kTable;
    float afNine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    kTable.AddAttribDesc_Bool("Flag", nullptr, false, true);
    kTable.AddAttribDesc_Matrix3("Rot", nullptr, false, afNine);
    // The table itself holds the position of this walk, so a second walk started inside the loop
    // would upset it.
    for (NSBAttributeDesc* pkAttrib = kTable.GetFirstAttribute(); pkAttrib; pkAttrib = kTable.GetNextAttribute())
        spDesc->AddAttributeDescription(pkAttrib->ToShaderAttributeDesc());

    NSBConstantMap kMap;
    kMap.SetProgramType(1);
    const float afValue[4] = {1, 2, 3, 4};
    // The part from @@ on is dropped in the Direct3D map, so this entry is found as Tint and not
    // under its full key.
    kMap.AddEntry("Tint@@pass2", NSBConstantMapEntry::MAPPING_CONSTANT | 7, 0, 0, 1, nullptr, 16, 4, afValue, true);
    // Attribute entries bring no data or size; both come from the attribute of the same name,
    // which gives 1 byte for the bool and 9 * 4 = 36 for the matrix.
    kMap.AddEntry("Flag", NSBConstantMapEntry::MAPPING_ATTRIBUTE | 1, 0, 1, 1, nullptr, 0, 0, nullptr, false);
    kMap.AddEntry("Rot", NSBConstantMapEntry::MAPPING_ATTRIBUTE | 8, 0, 2, 3, nullptr, 0, 0, nullptr, false);
    kMap.AddPlatformSpecificEntry(8, "XenonOnly", NSBConstantMapEntry::MAPPING_CONSTANT | 4, 0, 5, 1, nullptr, 4, 4,
                                  afValue, true);
    // Without a renderer no map is handed out, so the test makes one itself and calls the filling
    // step directly.
    EXPECT_EQ(kMap.GetPixelConstantMap(nullptr, spDesc), nullptr);

    NiD3DShaderConstantMapPtr spD3D = new NiD3DShaderConstantMap(1, nullptr);
    kMap.FillD3DMap(*spD3D, spDesc, "GetPixelConstantMap");
    // Reports()[0] is evaluated only when the check fails, so an empty list is not indexed.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
    // Four entries went in; the one for platform 8 is left out of the Direct3D map.
    EXPECT_EQ(spD3D->GetEntryCount(), 3u);
    NiD3DConstantMapEntry* pkTint = spD3D->GetEntry("Tint");
    ASSERT_TRUE(pkTint);
    EXPECT_EQ(spD3D->GetEntry("Tint@@pass2"), nullptr);
    NiD3DConstantMapEntry* pkFlag = spD3D->GetEntry("Flag");
    ASSERT_TRUE(pkFlag);
    EXPECT_EQ(pkFlag->GetDataSize(), 1u);
    EXPECT_EQ(pkFlag->GetDataStride(), 1u);
    NiD3DConstantMapEntry* pkRot = spD3D->GetEntry("Rot");
    ASSERT_TRUE(pkRot);
    EXPECT_EQ(pkRot->GetDataSize(), 36u);
    EXPECT_EQ(static_cast<const float*>(pkRot->GetData())[8], 9.0f);
    EXPECT_EQ(spD3D->GetEntry("XenonOnly"), nullptr);
}

TEST_F(NSBObjectsTest, GlobalEntryKeepsItsGlobalForTheMapsLife)
{
    NSBConstantMap kMap;
    kMap.SetProgramType(0);
    const float afValue[4] = {1, 2, 3, 4};
    kMap.AddEntry("g_Fog", NSBConstantMapEntry::MAPPING_GLOBAL | 7, 0, 4, 1, nullptr, 16, 16, afValue, true);
    {
        // The inner scope destroys this map while kMap lives on, so the zero count at the end
        // shows that the Direct3D map, not kMap, was holding the global.
        NiD3DShaderConstantMapPtr spD3D = new NiD3DShaderConstantMap(0, nullptr);
        kMap.FillD3DMap(*spD3D, nullptr, "GetVertexConstantMap");
        ASSERT_TRUE(spD3D->GetEntry("g_Fog"));
        // The temporary registration is gone; the map's own reference keeps the global.
        std::uint32_t uiSize = 0;
        const void* pvData = nullptr;
        ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant("g_Fog", uiSize, pvData));
        EXPECT_EQ(uiSize, 16u);
        EXPECT_EQ(static_cast<const float*>(pvData)[3], 4.0f);
    }
    EXPECT_EQ(m_pkRegistry->GetGlobalConstantCount(), 0u);
}

TEST_F(NSBObjectsTest, UserDataBlocks)
{
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    NSBUserDefinedDataBlock* pkBlock = spSet->GetBlock("Wind", true);
    ASSERT_TRUE(pkBlock);
    // Asking to create a block that exists returns that block and warns. Letter case is ignored,
    // and the report quotes the spelling asked for, not the stored one.
    EXPECT_EQ(spSet->GetBlock("WIND", true), pkBlock);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* WARNING: NSBUserDefinedDataSet::GetBlock\n    Block WIND already in set\n"
                            "    Create was true - POTENTIAL OVERWRITE ISSUE!\n");
    EXPECT_EQ(spSet->GetBlock("Other", false), nullptr);
    const float fValue = 2.0f;
    EXPECT_TRUE(pkBlock->AddEntry("Speed", 0x10000004u, 4, 4, &fValue, true));
    EXPECT_FALSE(pkBlock->AddEntry("Speed", 0x10000004u, 4, 4, &fValue, true));
    // A user-data entry is not tied to a register, which this value marks.
    EXPECT_EQ(pkBlock->GetEntryByKey("Speed")->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(pkBlock->GetPixelConstantMap(nullptr, nullptr), nullptr);
}

TEST_F(NSBObjectsTest, StateOverwriteAndSkip)
{
    NSBStateGroup kGroup;
    kGroup.SetState(7, 1, false);
    // The second call replaces both the value and the save flag, leaving one entry.
    kGroup.SetState(7, 0, true);
    ASSERT_EQ(kGroup.GetStateCount(), 1u);
    EXPECT_EQ(kGroup.GetEntry(0)->m_uiValue, 0u);
    EXPECT_TRUE(kGroup.GetEntry(0)->IsSaved());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* WARNING: NSBStateGroup::SetState\n    Overwriting State 0x00000007\n"
                            "    Original Value = 0x00000001\n    New Value      = 0x00000000\n");

    NSBStateGroup::NSBStateGroupEntry kSkipped;
    kSkipped.m_uiFlags = NSBStateGroup::FLAG_SKIP;
    kSkipped.m_uiState = 8; // CULLMODE
    kSkipped.m_uiValue = 1;
    kGroup.AddEntry(kSkipped);
    kGroup.SetState(103, 1, false); // VIEWPORTENABLE has no Direct3D 9 state
    NiMemStream kStream;
    ASSERT_TRUE(kGroup.SaveBinary(kStream));
    NiMemStream kIn(kStream.GetData(), kStream.GetSize());
    NSBStateGroup kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    // Skipped and unconvertible entries are kept by the binary form; they drop out only when the
    // Direct3D set is made.
    EXPECT_EQ(kRead.GetStateCount(), 3u);
    EXPECT_TRUE(kRead.GetEntry(1)->IsSkipped());

    NiD3DRenderStateSet kSet;
    ASSERT_TRUE(kRead.SetupRenderStateGroup(kSet));
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    ASSERT_TRUE(kSet.GetRenderState(D3DRS_DESTBLEND, uiValue, bSaved));
    EXPECT_EQ(uiValue, 1u); // ZERO
    EXPECT_TRUE(bSaved);
    EXPECT_FALSE(kSet.GetRenderState(D3DRS_CULLMODE, uiValue, bSaved));
    // Of the three states only DESTBLEND arrives, its value converted from 0 to 1. CULLMODE is
    // skipped and 103 has no counterpart, and neither makes the set-up fail.
    EXPECT_EQ(kSet.GetUnsavedCount() + kSet.GetSavedCount(), 1u);
    // A group without states returns false, so false does not by itself mean a bad state.
    EXPECT_FALSE(NSBStateGroup().SetupRenderStateGroup(kSet));
}

TEST_F(NSBObjectsTest, PackingEntriesAndStages)
{
    NSBPackingDef kDef("Pack");
    kDef.AddPackingEntry(0, 3, 0, 2, 0, 14, 0);
    // Stream and register identify an entry: this call meets stream 0, register 3 again and
    // replaces input 0 with 3.
    kDef.AddPackingEntry(0, 3, 3, 2, 0, 14, 0);
    ASSERT_EQ(kDef.GetEntryCount(), 1u);
    EXPECT_EQ(kDef.GetEntry(0)->m_uiInput, 3u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* WARNING: NSBPackingDef::AddPackingEntry\n    Pack - overwriting stream 0, register 3\n");
    kDef.AddPackingEntry(64, 0, 0, 2, 0, 14, 0);
    EXPECT_EQ(kDef.GetShaderDeclaration(nullptr), nullptr); // stream 64 is refused

    NSBPass kPass;
    // Asking for stage 2 also makes stages 0 and 1, so the slot count is 3 and each stage knows
    // its own index.
    NSBTextureStage* pkStage = kPass.GetStage(2, true);
    ASSERT_TRUE(pkStage);
    EXPECT_EQ(kPass.GetStageCount(), 3u);
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        EXPECT_EQ(kPass.GetStage(ui, false)->GetStage(), ui);
}
} // namespace
