/*
 * Checks how shader constant names become ids, types and register counts, and how a kind and an
 * index pick an effect. A predefined name first loses a one-digit suffix, which becomes the index,
 * and the base is then looked up ignoring case; object names are looked up whole. The ids that
 * come out are what the type and kind queries take. FindEffect is run on an NiEffectState filled
 * by hand, and the last test calls the Add functions of a plain NiShaderConstantMap. The tests
 * share no state, but they hold literal ids and type codes, so a renumbered table has to be
 * followed here.
 */
#include "NiShaderConstantLookup.h"
#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiPointLight.h"
#include "NiShaderConstantMap.h"
#include "NiSpotLight.h"
#include "NiTextureEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A suffix is split off only when the text has one underscore with a single digit after it at the
// end. "LightPos_2" gives "LightPos" and 2, while two digits, no digit or a second underscore
// leave the whole text as the base. The call answers true in both cases.
TEST(NiShaderConstantLookupTest, SplitIndexedName)
{
    const struct
    {
        const char* pcText;
        const char* pcBase;
        std::uint32_t uiIndex; // 99: left untouched
    } akCases[] = {
        {"LightPos_2", "LightPos", 2},
        {"A_0", "A", 0},
        {"LightPos_23", "LightPos_23", 99},
        {"LightPos_", "LightPos_", 99},
        {"Light_2_3", "Light_2_3", 99},
        {"LightPos", "LightPos", 99},
        {"_7", "", 7},
        {"", "", 99},
    };
    for (const auto& kCase : akCases)
    {
        char acBuffer[NiShaderConstantLookup::NAME_BUFFER_SIZE];
        // 99 can't come from a single digit, so a case that still reads 99 shows that the index
        // was not written.
        std::uint32_t uiIndex = 99;
        ASSERT_TRUE(NiShaderConstantLookup::SplitIndexedName(kCase.pcText, acBuffer, sizeof(acBuffer), uiIndex));
        EXPECT_STREQ(acBuffer, kCase.pcBase) << kCase.pcText;
        EXPECT_EQ(uiIndex, kCase.uiIndex) << kCase.pcText;
    }

    // One byte less than the required size is refused although "World" would fit easily: the check
    // is on the size of the buffer, not on the length of the text.
    char acSmall[NiShaderConstantLookup::NAME_BUFFER_SIZE - 1];
    std::uint32_t uiIndex = 0;
    EXPECT_FALSE(NiShaderConstantLookup::SplitIndexedName("World", acSmall, sizeof(acSmall), uiIndex));

    // Long texts are cut at 259 characters, and the buffer always ends.
    const std::string kLong(400, 'x');
    // Room for the 259 characters that are kept and the terminator. Cutting is no failure, the
    // call still answers true.
    char acBuffer[NiShaderConstantLookup::NAME_BUFFER_SIZE];
    ASSERT_TRUE(NiShaderConstantLookup::SplitIndexedName(kLong.c_str(), acBuffer, sizeof(acBuffer), uiIndex));
    EXPECT_EQ(std::string(acBuffer), std::string(259, 'x'));
}

TEST(NiShaderConstantLookupTest, PredefinedNamesAndTypes)
{
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 77;
    // Lower case finds id 5 too. Without a suffix the index keeps its 77, so a caller has to set
    // its own default before the call.
    ASSERT_TRUE(NiShaderConstantLookup::FindPredefinedByName("world", uiID, uiIndex));
    EXPECT_EQ(uiID, 5u);
    EXPECT_EQ(uiIndex, 77u);
    // "Projection" is an alias of id 1; the suffix is taken off before the lookup and comes back
    // as index 3.
    ASSERT_TRUE(NiShaderConstantLookup::FindPredefinedByName("Projection_3", uiID, uiIndex));
    EXPECT_EQ(uiID, 1u);
    EXPECT_EQ(uiIndex, 3u);
    EXPECT_FALSE(NiShaderConstantLookup::FindPredefinedByName("Wrold", uiID, uiIndex));
    // A null name counts as not found.
    EXPECT_FALSE(NiShaderConstantLookup::FindPredefinedByName(nullptr, uiID, uiIndex));

    // An alias id gives its first (canonical) name; the old handle is replaced.
    NiInternedString kName("stale");
    ASSERT_TRUE(NiShaderConstantLookup::GetPredefinedName(1, kName));
    EXPECT_STREQ(kName.GetString(), "Proj");
    // 116 is one past the last id. The call fails and the handle keeps the name it got from the
    // call before.
    EXPECT_FALSE(NiShaderConstantLookup::GetPredefinedName(116, kName));
    EXPECT_STREQ(kName.GetString(), "Proj");

    // The argument changes the type of some ids only. Id 10 gives type 8 with argument 3 and type
    // 9 with argument 0, but id 25 stays at 9 and id 87 at 7 even with argument 3. Id 0 and the
    // out-of-range 116 give 0.
    const struct
    {
        std::uint32_t uiID;
        std::uint32_t uiArgument;
        std::uint32_t uiType;
    } akTypes[] = {{10, 3, 8},  {10, 0, 9},  {1, 3, 8},   {24, 1, 9},  {37, 3, 8},  {68, 0, 9},  {88, 3, 8},
                   {95, 0, 9},  {25, 3, 9},  {32, 0, 9},  {34, 3, 9},  {36, 0, 9},  {96, 0, 9},  {99, 3, 9},
                   {33, 0, 8},  {35, 3, 8},  {69, 0, 7},  {87, 3, 7},  {100, 0, 7}, {103, 0, 7}, {104, 0, 5},
                   {105, 0, 4}, {106, 0, 5}, {115, 0, 5}, {116, 0, 0}, {0, 0, 0}};
    for (const auto& kType : akTypes)
        EXPECT_EQ(NiShaderConstantLookup::GetPredefinedType(kType.uiID, kType.uiArgument), kType.uiType)
            << kType.uiID << "/" << kType.uiArgument;

    // By name: the split index is the argument.
    EXPECT_EQ(NiShaderConstantLookup::GetPredefinedTypeByName("World_3"), 8u);
    // The same id 5 as the line above, but with no 3 to pass on, so the type is 9 and not 8.
    EXPECT_EQ(NiShaderConstantLookup::GetPredefinedTypeByName("World"), 9u);
    EXPECT_EQ(NiShaderConstantLookup::GetPredefinedTypeByName("ParallaxOffset"), 4u);
    // "Invalid" is a real row with id 0, yet it gives the same 0 as an unknown name, so the type
    // alone can't tell the two apart.
    EXPECT_EQ(NiShaderConstantLookup::GetPredefinedTypeByName("Invalid"), 0u);
    EXPECT_EQ(NiShaderConstantLookup::GetPredefinedTypeByName("NoSuchConstant"), 0u);
}

TEST(NiShaderConstantLookupTest, ObjectNamesTypesAndKinds)
{
    std::uint32_t uiID = 0;
    ASSERT_TRUE(NiShaderConstantLookup::FindObjectByName("worldposition", uiID));
    EXPECT_EQ(uiID, 8u);
    // Object names are not split: with a suffix the whole text is unknown.
    EXPECT_FALSE(NiShaderConstantLookup::FindObjectByName("WorldPosition_1", uiID));
    NiInternedString kName;
    ASSERT_TRUE(NiShaderConstantLookup::GetObjectName(24, kName));
    EXPECT_STREQ(kName.GetString(), "ModelProjectionTransform");
    EXPECT_FALSE(NiShaderConstantLookup::GetObjectName(25, kName));

    // Type 4 takes one register with one float, type 7 one with four, type 8 three registers and
    // type 9 four. Ids 0 and 25 have no type but still report 1 register and 4 floats.
    const struct
    {
        std::uint32_t uiID;
        std::uint32_t uiType;
        std::uint32_t uiRegisters;
        std::uint32_t uiFloats;
    } akTypes[] = {{1, 4, 1, 1},   {22, 4, 1, 1},  {12, 9, 4, 16}, {13, 9, 4, 16}, {23, 9, 4, 16},
                   {24, 9, 4, 16}, {16, 8, 3, 12}, {17, 8, 3, 12}, {2, 7, 1, 4},   {15, 7, 1, 4},
                   {21, 7, 1, 4},  {0, 0, 1, 4},   {25, 0, 1, 4}};
    for (const auto& kType : akTypes)
    {
        // No row expects 0, so an output that was left unwritten fails the checks.
        std::uint32_t uiRegisters = 0;
        std::uint32_t uiFloats = 0;
        EXPECT_EQ(NiShaderConstantLookup::GetObjectType(kType.uiID, uiRegisters, uiFloats), kType.uiType) << kType.uiID;
        EXPECT_EQ(uiRegisters, kType.uiRegisters) << kType.uiID;
        EXPECT_EQ(uiFloats, kType.uiFloats) << kType.uiID;
    }

    // What counts is the pair: id 20 goes with kind 7 but not with kind 2, and id 3 with kind 4
    // but not with kind 5. Kinds 0 and 9 are outside 1 to 8, and id 0 ("Invalid") and id 25 (past
    // the table) fit no kind tried here.
    const struct
    {
        std::uint32_t uiID;
        std::uint32_t uiKind;
        bool bValid;
    } akKinds[] = {{20, 7, true}, {20, 2, false}, {3, 4, true},  {3, 5, false}, {8, 8, true},
                   {12, 1, true}, {13, 9, false}, {16, 5, true}, {24, 8, true}, {15, 1, true},
                   {3, 0, false}, {0, 1, false},  {25, 1, false}};
    for (const auto& kKind : akKinds)
        EXPECT_EQ(NiShaderConstantLookup::IsObjectValidForKind(kKind.uiID, kKind.uiKind), kKind.bValid)
            << kKind.uiID << "/" << kKind.uiKind;

    EXPECT_STREQ(NiShaderConstantLookup::GetObjectKindName(1), "GeneralLight");
    EXPECT_STREQ(NiShaderConstantLookup::GetObjectKindName(8), "FogMap");
    EXPECT_EQ(NiShaderConstantLookup::GetObjectKindName(0), nullptr);
    EXPECT_EQ(NiShaderConstantLookup::GetObjectKindName(9), nullptr);
}

TEST(NiShaderConstantLookupTest, FindEffectCountsSwitchedOnEffectsOfTheKind)
{
    // The order of adding decides the expected indexes. A switched-off point light and a
    // switched-off shadow map stand ahead of live ones, so that counting them by mistake would
    // shift the results.
    NiRefPtr<NiAmbientLight> spAmbient = new NiAmbientLight;
    NiRefPtr<NiPointLight> spPointOff = new NiPointLight;
    NiRefPtr<NiPointLight> spPoint = new NiPointLight;
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    NiRefPtr<NiDirectionalLight> spDirectional = new NiDirectionalLight;
    spPointOff->SetSwitch(false);
    NiRefPtr<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    NiRefPtr<NiTextureEffect> spShadowOff = new NiTextureEffect;
    spShadowOff->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    spShadowOff->SetSwitch(false);
    NiRefPtr<NiTextureEffect> spShadow = new NiTextureEffect;
    spShadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    NiRefPtr<NiTextureEffect> spFog = new NiTextureEffect;
    spFog->SetTextureType(NiTextureEffect::FOG_MAP);
    spFog->SetSwitch(false);

    // The vector holds plain pointers; the smart pointers above own the effects until the end of
    // the test.
    NiRefPtr<NiEffectState> spState = new NiEffectState;
    for (NiDynamicEffect* pkEffect : std::vector<NiDynamicEffect*>{
             spAmbient, spPointOff, spPoint, spSpot, spDirectional, spEnvironment, spShadowOff, spShadow, spFog})
        spState->AddEffect(pkEffect);

    typedef NiShaderConstantLookup L;
    // General light 0 is spPoint, because the ambient light is not counted and the switched-off
    // point light takes up no index; the spot light is then 1, the directional light 2, and 3
    // finds nothing. For the environment map the index plays no part: 5 still finds the only one.
    // The fog map is in the list but switched off, so the answer is null.
    const struct
    {
        std::uint32_t uiKind;
        std::uint32_t uiIndex;
        NiDynamicEffect* pkExpected;
    } akCases[] = {
        {L::OBJECT_GENERAL_LIGHT, 0, spPoint},
        {L::OBJECT_GENERAL_LIGHT, 1, spSpot},
        {L::OBJECT_GENERAL_LIGHT, 2, spDirectional},
        {L::OBJECT_GENERAL_LIGHT, 3, nullptr},
        {L::OBJECT_POINT_LIGHT, 0, spPoint},
        {L::OBJECT_POINT_LIGHT, 1, nullptr},
        {L::OBJECT_SPOT_LIGHT, 0, spSpot},
        {L::OBJECT_DIRECTIONAL_LIGHT, 0, spDirectional},
        {L::OBJECT_ENVIRONMENT_MAP, 5, spEnvironment},
        {L::OBJECT_PROJECTED_SHADOW_MAP, 0, spShadow},
        {L::OBJECT_PROJECTED_SHADOW_MAP, 1, nullptr},
        {L::OBJECT_PROJECTED_LIGHT_MAP, 0, nullptr},
        {L::OBJECT_FOG_MAP, 0, nullptr},
        {0, 0, nullptr},
        {9, 0, nullptr},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(L::FindEffect(spState, kCase.uiKind, kCase.uiIndex), kCase.pkExpected)
            << kCase.uiKind << "/" << kCase.uiIndex;
    EXPECT_EQ(L::FindEffect(nullptr, L::OBJECT_GENERAL_LIGHT, 0), nullptr);
}

TEST(NiShaderConstantLookupTest, AbstractConstantMapCreatesNothing)
{
    // Even names the tables know, "World" and "Diffuse", are refused, so the answer comes from the
    // map itself and not from a failed lookup.
    NiRefPtr<NiShaderConstantMap> spMap = new NiShaderConstantMap;
    const std::uint32_t uiNo = NiShaderConstantMap::ENTRY_NOT_SUPPORTED;
    // Fixes the number itself; the checks below would pass with another value of the constant.
    EXPECT_EQ(uiNo, 48u);
    EXPECT_EQ(spMap->AddEntry("a", 0, 0, 0, 0, "a", 0, 0, nullptr, false), uiNo);
    EXPECT_EQ(spMap->AddPredefinedEntry("World", 0, 0, "g_World"), uiNo);
    EXPECT_EQ(spMap->AddAttributeEntry("a", 4, 0, 0, 0, "a", 4, 4, nullptr, false), uiNo);
    EXPECT_EQ(spMap->AddConstantEntry("a", 4, 0, 0, 0, "a", 4, 4, nullptr, false), uiNo);
    EXPECT_EQ(spMap->AddGlobalEntry("a", 4, 0, 0, 0, "a", 4, 4, nullptr, false), uiNo);
    EXPECT_EQ(spMap->AddOperatorEntry("a", 0, 0, 0, 0, "a"), uiNo);
    EXPECT_EQ(spMap->AddObjectEntry("Diffuse", 0, "g_Diffuse", 0, 1), uiNo);
}
