// The conversions of render-state names and values, texture-stage and sampler values and packing types, as one
// table of cases each.
#include "NSBRenderStates.h"
#include "NSBStageAndSamplerStates.h"

#include <d3d9types.h>
#include <gtest/gtest.h>

namespace
{
// Checks the translation from the binary format's own numbering of states, values and packing
// types to Direct3D 9's, along with lookup by name. Each test walks a local case table, and in the
// conversion tables an expected number is compared only where the row says the conversion
// succeeds. State names become indices first, value names are then looked up under that index, and
// a last step yields Direct3D numbers. The tests share no state and need no device.
TEST(NSBConversionTest, RenderStateNames)
{
    const struct
    {
        const char* m_pcName;
        std::uint32_t m_uiIndex;
    } akCases[] = {
        {"ZENABLE", 0},
        {"zenable", 0},
        {"zEnAbLe", 0},
        {"BLENDOPALPHA", 102},
        {"TessellationMode", 108},
        {"BLENDCOLOR", NSB_RENDERSTATE_DEPRECATED},
        {"psrgboutputs7", NSB_RENDERSTATE_DEPRECATED},
        {"", NSB_RENDERSTATE_INVALID},
        {"FOO", NSB_RENDERSTATE_INVALID},
        {nullptr, NSB_RENDERSTATE_INVALID},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(NSFRenderStateFromName(kCase.m_pcName), kCase.m_uiIndex)
            << (kCase.m_pcName ? kCase.m_pcName : "null");
    // Each index below the count needs a name that leads back to it, so a gap or a name used twice
    // in the table fails here.
    for (std::uint32_t ui = 0; ui < NSB_RENDERSTATE_COUNT; ++ui)
        EXPECT_EQ(NSFRenderStateFromName(NSFRenderStateName(ui)), ui);
}

// A value name is valid only within its state: CUBIC is accepted for POSITIONDEGREE and refused
// for NORMALDEGREE, QUADRATIC the other way round. The conversion is no fixed offset either:
// SRCALPHA goes from 4 to 5, ZB_USEW stays 2, and wrap values become coordinate bits, so UV goes
// from 4 to 3.
TEST(NSBConversionTest, RenderStateValuesByName)
{
    const struct
    {
        const char* m_pcState;
        const char* m_pcValue;
        bool m_bFound;
        std::uint32_t m_uiValue;
        // A name can be known and still have no Direct3D 9 value: CONSTANTALPHA is found as 15,
        // but its conversion fails.
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    } akCases[] = {
        {"SRCBLEND", "INVBLENDFACTOR", true, 14, true, 15},
        {"SRCBLENDALPHA", "srcalpha", true, 4, true, 5},
        {"SRCBLEND", "SRCALPHA", true, 4, true, 5},
        {"DESTBLEND", "CONSTANTALPHA", true, 15, false, 0},
        {"BLENDOPALPHA", "ADD", true, 0, true, 1},
        {"BLENDOP", "ADDSIGNED", true, NSB_RENDERSTATE_DEPRECATED, false, 0},
        {"POSITIONDEGREE", "CUBIC", true, 3, true, 3},
        {"NORMALDEGREE", "CUBIC", false, 0, false, 0},
        {"NORMALDEGREE", "QUADRATIC", true, 2, true, 2},
        {"POSITIONDEGREE", "QUADRATIC", false, 0, false, 0},
        {"POSITIONDEGREE", "QUINTIC", false, 0, false, 0},
        {"WRAP3", "UV", true, 4, true, 3},
        {"WRAP12", "W", true, 3, true, 4},
        {"VERTEXBLEND", "TWEENING", true, 4, true, 255},
        {"VERTEXBLEND", "0WEIGHTS", true, 5, true, 256},
        {"CULLMODE", "CCW", true, 2, true, 3},
        {"ZFUNC", "ALWAYS", true, 7, true, 8},
        {"CCW_STENCILPASS", "DECR", true, 7, true, 8},
        {"ZENABLE", "ZB_USEW", true, 2, true, 2},
        {"TESSELLATIONMODE", "PEREDGE", true, 2, false, 0},
        {"ZENABLE", "", false, 0, false, 0},
        {"ALPHAREF", "ONE", false, 0, false, 0},
    };
    for (const auto& kCase : akCases)
    {
        std::uint32_t uiState = NSFRenderStateFromName(kCase.m_pcState);
        std::uint32_t uiValue = 0, uiD3D = 0;
        bool bFound = NSFRenderStateValueFromName(uiState, kCase.m_pcValue, uiValue);
        EXPECT_EQ(bFound, kCase.m_bFound) << kCase.m_pcState << " " << kCase.m_pcValue;
        if (!bFound)
            continue;
        EXPECT_EQ(uiValue, kCase.m_uiValue) << kCase.m_pcState << " " << kCase.m_pcValue;
        EXPECT_EQ(NiD3DRenderStateValueToD3D(uiState, uiValue, uiD3D), kCase.m_bConverts) << kCase.m_pcState;
        if (kCase.m_bConverts)
        {
            EXPECT_EQ(uiD3D, kCase.m_uiD3D) << kCase.m_pcState << " " << kCase.m_pcValue;
        }
    }
    std::uint32_t uiD3D = 0;
    // 0x1234 exceeds an eight-bit alpha reference, so this shows that the number is not masked.
    EXPECT_TRUE(NiD3DRenderStateValueToD3D(10, 0x1234, uiD3D)); // ALPHAREF passes through
    EXPECT_EQ(uiD3D, 0x1234u);
}

// Indices follow the format's own order: SRCBLEND is 6 here and 19 in Direct3D. 103 and 108 are
// states without a Direct3D 9 counterpart, and an index far out of range has to fail in the same
// way.
TEST(NSBConversionTest, RenderStateIndicesToDirect3D)
{
    const struct
    {
        std::uint32_t m_uiIndex;
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    } akCases[] = {
        {0, true, D3DRS_ZENABLE},
        {6, true, D3DRS_SRCBLEND},
        {31, true, D3DRS_WRAP0},
        {88, true, D3DRS_BLENDFACTOR},
        {102, true, D3DRS_BLENDOPALPHA},
        {103, false, 0},
        {108, false, 0},
        {0x7FFFFFFF, false, 0},
    };
    for (const auto& kCase : akCases)
    {
        std::uint32_t uiD3D = 0;
        EXPECT_EQ(NiD3DRenderStateToD3D(kCase.m_uiIndex, uiD3D), kCase.m_bConverts) << kCase.m_uiIndex;
        if (kCase.m_bConverts)
        {
            EXPECT_EQ(uiD3D, kCase.m_uiD3D) << kCase.m_uiIndex;
        }
    }
}

TEST(NSBConversionTest, StageSamplerAndPackingValues)
{
    typedef NSBStageAndSamplerStates S;
    const struct
    {
        const char* m_pcWhat;
        bool (*m_pfnConvert)(std::uint32_t, std::uint32_t&);
        // Packed values are taken apart and rebuilt. 0xC0000005 carries source 5 (texture) under
        // two flag bits and becomes 2 | 0x10 | 0x20 = 0x32. 0x30000001 holds generation 3 and
        // coordinate set 1, giving 0x30001; the unknown generation 5 is dropped and its set 2
        // still converts.
        std::uint32_t m_uiValue;
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    } akCases[] = {
        {"argument texture complemented alpha-replicated", &S::ConvertTextureArg, 0xC0000005u, true, 0x32},
        {"argument diffuse", &S::ConvertTextureArg, 1, true, 0},
        {"argument invalid", &S::ConvertTextureArg, 0x7FFFFFFF, false, 0},
        {"argument source 9", &S::ConvertTextureArg, 9, false, 0},
        {"texcoord reflection", &S::ConvertTexCoordIndex, 0x30000001u, true, 0x30001},
        {"texcoord unknown generation", &S::ConvertTexCoordIndex, 0x50000002u, true, 2},
        {"transform projected count 3", &S::ConvertTextureTransformFlags, 0x103, true, 0x103},
        {"transform count 5", &S::ConvertTextureTransformFlags, 5, false, 0},
        {"filter pyramidal", &S::ConvertTextureFilter, 4, true, 6},
        {"filter 6", &S::ConvertTextureFilter, 6, false, 0},
        {"address mirror once", &S::ConvertTextureAddress, 4, true, 5},
        {"address 5", &S::ConvertTextureAddress, 5, false, 0},
        {"operation lerp", &S::ConvertTextureOp, 25, true, 26},
        {"operation 26", &S::ConvertTextureOp, 26, false, 0},
    };
    for (const auto& kCase : akCases)
    {
        std::uint32_t uiD3D = 0;
        EXPECT_EQ(kCase.m_pfnConvert(kCase.m_uiValue, uiD3D), kCase.m_bConverts) << kCase.m_pcWhat;
        if (kCase.m_bConverts)
        {
            EXPECT_EQ(uiD3D, kCase.m_uiD3D) << kCase.m_pcWhat;
        }
    }
    std::uint32_t uiOut = 0;
    EXPECT_TRUE(S::ConvertNSBTextureStageState(1, uiOut));
    EXPECT_EQ(uiOut, 26u);
    EXPECT_FALSE(S::ConvertNSBTextureStageState(17, uiOut));
    // State 2 is an argument, so its value follows the rules of ConvertTextureArg: the packed
    // value gives 0x32 again and source 9 is refused.
    EXPECT_TRUE(S::ConvertNSBTextureStageStateValue(2, 0xC0000005u, uiOut));
    EXPECT_EQ(uiOut, 0x32u);
    EXPECT_FALSE(S::ConvertNSBTextureStageStateValue(2, 9, uiOut));
    EXPECT_TRUE(S::ConvertNSBTextureSamplerStateValue(5, 4, uiOut));
    EXPECT_EQ(uiOut, 6u);
    EXPECT_FALSE(S::ConvertNSBTextureSamplerStateValue(13, 0, uiOut));
    // -1 marks a type with no counterpart; 19 and 27 are the neighbours of two types that convert.
    EXPECT_EQ(S::ConvertPackingDefType(19), -1);
    EXPECT_EQ(S::ConvertPackingDefType(20), 8);
    EXPECT_EQ(S::ConvertPackingDefType(26), 16);
    EXPECT_EQ(S::ConvertPackingDefType(27), -1);
    EXPECT_STREQ(S::GetPackingInputName(0x80000003u), "ExtraData");
    // Naming and conversion are separate: type 20 converts to 8 above and still has no name.
    EXPECT_STREQ(S::GetPackingDataTypeName(20), "UNKNOWN");
}
} // namespace
