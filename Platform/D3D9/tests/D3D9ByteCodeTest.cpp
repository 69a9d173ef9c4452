// Byte code checks before translation: well-formed code passes, each kind of damage is refused with a reason,
// and constant table comments are read within their block.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9ByteCode.h"

namespace
{
constexpr DWORD kEnd = 0x0000FFFF;
// Register operand tokens: type in bits 28-30 and 11-12, number in bits 0-10, write mask or swizzle as given.
constexpr DWORD Reg(DWORD uiType, DWORD uiNumber, DWORD uiRest)
{
    return 0x80000000u | ((uiType & 7) << 28) | ((uiType & 0x18) << 8) | uiNumber | uiRest;
}
constexpr DWORD kDst = 0x000F0000; // .xyzw
constexpr DWORD kSrc = 0x00E40000; // .xyzw swizzle
// vs_2_0: dcl_position v0; mov oPos, v0 (instruction lengths in bits 24-27).
const std::vector<DWORD> kValid = {D3DVS_VERSION(2, 0), 0x0200001F,      0x80000000,      Reg(1, 0, kDst),
                                   0x02000001,          Reg(4, 0, kDst), Reg(1, 0, kSrc), kEnd};

TEST(D3D9ByteCodeTest, WellFormedCodePassesAndDamageIsRefused)
{
    std::string kError;
    EXPECT_EQ(detail::D3D9ByteCodeBytes(kValid.data(), kValid.size() * 4, &kError), kValid.size() * 4) << kError;
    struct Case
    {
        const char* pcWhat;
        size_t stToken;
        DWORD uiValue; // replaces the token (a size of 0 cuts the code there instead)
        bool bCut;
    } akCases[] = {
        {"unknown version", 0, D3DVS_VERSION(4, 0), false},
        {"pixel version with vertex registers", 0, D3DPS_VERSION(2, 0), false},
        {"length field says more", 4, 0x03000001, false},
        {"mov with too few operands", 4, 0x01000001, false},
        {"float register past the file", 6, Reg(2, 256, kSrc), false},
        {"no such register type", 6, Reg(11, 0, kSrc), false},
        {"operand without its marker", 6, Reg(1, 0, kSrc) & 0x7FFFFFFF, false},
        {"comment longer than the code", 4, 0x7FFFFFFE, false},
        {"unknown opcode", 4, 0x020000A0, false},
        {"no end token", 7, 0, true},
        {"relative address token missing", 6, Reg(2, 3, kSrc | (1u << 13)), false},
    };
    for (const Case& kCase : akCases)
    {
        std::vector<DWORD> kCode = kValid;
        if (kCase.bCut)
            kCode.resize(kCase.stToken);
        else
            kCode[kCase.stToken] = kCase.uiValue;
        kError.clear();
        EXPECT_EQ(detail::D3D9ByteCodeBytes(kCode.data(), kCode.size() * 4, &kError), 0u) << kCase.pcWhat;
        EXPECT_FALSE(kError.empty()) << kCase.pcWhat;
        detail::D3D9ShaderCode kOut;
        EXPECT_FALSE(detail::TranslateD3D9ByteCode(kCode.data(), kCode.size() * 4, kOut, kError)) << kCase.pcWhat;
    }
    // Shader model 1 has no length fields: the operands are the marked tokens that follow.
    const std::vector<DWORD> kModel1 = {D3DPS_VERSION(1, 1), 0x00000042, Reg(3, 0, kDst), 0x00000001, Reg(0, 0, kDst),
                                        Reg(3, 0, kSrc),     kEnd};
    EXPECT_EQ(detail::D3D9ByteCodeBytes(kModel1.data(), kModel1.size() * 4, &kError), kModel1.size() * 4) << kError;
    std::vector<DWORD> kTexture9 = kModel1;
    kTexture9[2] = Reg(3, 8, kDst); // t8 does not exist
    EXPECT_EQ(detail::D3D9ByteCodeBytes(kTexture9.data(), kTexture9.size() * 4, &kError), 0u);
}

// A constant table comment with one float4 constant "g_Tint" at c3 and one sampler "g_Base" at s1.
std::vector<DWORD> TableComment(uint32_t uiNameOffset)
{
    std::vector<uint8_t> kB;
    auto U32 = [&](uint32_t ui)
    {
        for (int i = 0; i < 4; ++i)
            kB.push_back(static_cast<uint8_t>(ui >> (8 * i)));
    };
    auto U16 = [&](uint16_t us)
    {
        kB.push_back(static_cast<uint8_t>(us));
        kB.push_back(static_cast<uint8_t>(us >> 8));
    };
    U32(28), U32(0), U32(D3DPS_VERSION(2, 0)), U32(2), U32(28), U32(0), U32(0);
    U32(uiNameOffset), U16(2), U16(3), U16(1), U16(0), U32(68), U32(0);     // g_Tint at 28
    U32(uiNameOffset + 7), U16(3), U16(1), U16(1), U16(0), U32(84), U32(0); // g_Base at 48
    U16(1), U16(3), U16(1), U16(4), U16(1), U16(0), U32(0);                 // float4 at 68
    U16(4), U16(12), U16(1), U16(1), U16(1), U16(0), U32(0);                // sampler2D at 84
    for (const char* pc : {"g_Tint", "g_Base"})
        kB.insert(kB.end(), pc, pc + std::strlen(pc) + 1);
    kB.resize((kB.size() + 3) & ~size_t(3), 0);
    std::vector<DWORD> kTokens = {0xFFFEu | static_cast<DWORD>((kB.size() / 4 + 1) << 16), 0x42415443};
    for (size_t st = 0; st < kB.size(); st += 4)
    {
        DWORD ui;
        std::memcpy(&ui, kB.data() + st, 4);
        kTokens.push_back(ui);
    }
    return kTokens;
}

TEST(D3D9ByteCodeTest, ConstantTableCommentsAreReadWithinTheirBlock)
{
    auto Code = [](uint32_t uiNameOffset)
    {
        std::vector<DWORD> kCode = {D3DPS_VERSION(2, 0)};
        std::vector<DWORD> kTable = TableComment(uiNameOffset);
        kCode.insert(kCode.end(), kTable.begin(), kTable.end());
        kCode.push_back(kEnd);
        return kCode;
    };
    std::vector<DWORD> kCode = Code(100);
    const size_t stBytes = detail::D3D9ByteCodeBytes(kCode.data(), kCode.size() * 4);
    ASSERT_EQ(stBytes, kCode.size() * 4);
    std::vector<detail::D3D9ShaderConstant> kConstants;
    ASSERT_TRUE(detail::ReadD3D9ConstantTable(kCode.data(), stBytes, kConstants));
    ASSERT_EQ(kConstants.size(), 2u);
    EXPECT_EQ(kConstants[0].kName, "g_Tint");
    EXPECT_EQ(kConstants[0].uiRegisterSet, detail::kD3D9RegisterFloat4);
    EXPECT_EQ(kConstants[0].uiRegisterIndex, 3u);
    EXPECT_EQ(kConstants[0].uiBytes, 16u);
    EXPECT_EQ(kConstants[1].kName, "g_Base");
    EXPECT_EQ(kConstants[1].uiRegisterSet, detail::kD3D9RegisterSampler);
    EXPECT_EQ(kConstants[1].uiRegisterIndex, 1u);
    // A name that starts past the block, or runs to its end without a terminator, fails the table.
    for (uint32_t uiOffset : {100000u, 112u})
    {
        std::vector<DWORD> kBad = Code(uiOffset);
        if (uiOffset == 112u)
            for (size_t st = 1 + 2 + 112 / 4; st + 1 < kBad.size(); ++st)
                kBad[st] = 0x41414141;
        EXPECT_FALSE(detail::ReadD3D9ConstantTable(kBad.data(), kBad.size() * 4, kConstants)) << uiOffset;
    }
}
} // namespace
