// The shader code container: a round trip, and the bound on what a reader looks at. Each case copies the code
// into a heap buffer of exactly the size under test, so a read past it is caught by the address sanitiser.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9ShaderCode.h"

namespace
{
detail::D3D9ShaderCode SampleCode(size_t stGLSLBytes)
{
    detail::D3D9ShaderCode kCode;
    kCode.uiVersion = 0xFFFE0300;
    kCode.kProfile = "vs_3_0";
    kCode.kGLSL.assign(stGLSLBytes, 'x');
    kCode.kConstants.push_back({"World", detail::kD3D9RegisterFloat4, 4, 4, 2, 3, 4, 4, 0, 64});
    kCode.kInputs.push_back({0, 0});
    return kCode;
}

// The tokens in a heap block of exactly stBytes bytes (a prefix of them when shorter).
std::unique_ptr<DWORD[]> Exact(const std::vector<DWORD>& kTokens, size_t stBytes)
{
    auto spBuffer = std::make_unique<DWORD[]>((stBytes + 3) / 4);
    std::memcpy(spBuffer.get(), kTokens.data(), std::min(stBytes, kTokens.size() * sizeof(DWORD)));
    return spBuffer;
}
} // namespace

TEST(D3D9ShaderCodeTest, RoundTripsAcrossCommentBlocks)
{
    // 200 KB of text spans several comment blocks of at most 0x7FFF tokens.
    for (size_t stGLSL : {size_t(0), size_t(5), size_t(200000)})
    {
        const detail::D3D9ShaderCode kCode = SampleCode(stGLSL);
        const std::vector<DWORD> kTokens = detail::SerializeD3D9ShaderCode(kCode);
        const size_t stBytes = kTokens.size() * sizeof(DWORD);
        auto spBuffer = Exact(kTokens, stBytes);
        EXPECT_EQ(detail::D3D9ShaderCodeBytes(spBuffer.get(), stBytes), stBytes);
        detail::D3D9ShaderCode kRead;
        size_t stRead = 0;
        ASSERT_TRUE(detail::ParseD3D9ShaderCode(spBuffer.get(), stBytes, kRead, &stRead)) << stGLSL;
        EXPECT_EQ(stRead, stBytes);
        EXPECT_EQ(kRead.kGLSL, kCode.kGLSL);
        EXPECT_EQ(kRead.kConstants, kCode.kConstants);
        EXPECT_EQ(kRead.kInputs, kCode.kInputs);
        EXPECT_EQ(kRead.uiVersion, kCode.uiVersion);
    }
}

TEST(D3D9ShaderCodeTest, ReadsNothingPastItsBound)
{
    const std::vector<DWORD> kTokens = detail::SerializeD3D9ShaderCode(SampleCode(40));
    const size_t stBytes = kTokens.size() * sizeof(DWORD);
    detail::D3D9ShaderCode kRead;

    // Truncated anywhere: the caller's size refuses it before a token past the buffer is read.
    for (size_t stCut : {size_t(0), size_t(4), size_t(8), size_t(12), size_t(16), stBytes / 2, stBytes - 4})
    {
        auto spBuffer = Exact(kTokens, stCut);
        EXPECT_FALSE(detail::ParseD3D9ShaderCode(spBuffer.get(), stCut, kRead)) << stCut;
    }

    // A header that declares more payload than the buffer holds is refused by the caller's size...
    std::vector<DWORD> kLong = kTokens;
    kLong[2] += 4096;
    auto spLong = Exact(kLong, stBytes);
    EXPECT_EQ(detail::D3D9ShaderCodeBytes(spLong.get(), stBytes), 0u);
    EXPECT_FALSE(detail::ParseD3D9ShaderCode(spLong.get(), stBytes, kRead));

    // ...and a comment block longer than the declared payload is refused without a size: the header's
    // length bounds the reads even when the caller knows none.
    std::vector<DWORD> kWideBlock = kTokens;
    kWideBlock[3] = 0xFFFE | (0x7FFFu << 16);
    auto spWide = Exact(kWideBlock, stBytes);
    EXPECT_FALSE(detail::ParseD3D9ShaderCode(spWide.get(), detail::kD3D9ShaderCodeMaxBytes, kRead));

    // No end token where the header says the code ends.
    std::vector<DWORD> kNoEnd = kTokens;
    kNoEnd.back() = 0;
    auto spNoEnd = Exact(kNoEnd, stBytes);
    EXPECT_FALSE(detail::ParseD3D9ShaderCode(spNoEnd.get(), detail::kD3D9ShaderCodeMaxBytes, kRead));

    // A declared length over the container's limit is refused from the header alone.
    std::vector<DWORD> kHuge = kTokens;
    kHuge[2] = 0xFFFFFFF0u;
    auto spHuge = Exact(kHuge, stBytes);
    EXPECT_EQ(detail::D3D9ShaderCodeBytes(spHuge.get(), detail::kD3D9ShaderCodeMaxBytes), 0u);
}
