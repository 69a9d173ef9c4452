// Closest refresh rate of a mode's rate list.
#include <initializer_list>

#include <gtest/gtest.h>

#include "NiDX9DisplayModeInfo.h"

namespace
{
// The constructor takes the first rate, so the list must not be empty. The caller deletes the
// mode.
NiDX9DisplayModeInfo* MakeMode(std::initializer_list<UINT> kRates)
{
    auto kIt = kRates.begin();
    NiDX9DisplayModeInfo* pkMode = new NiDX9DisplayModeInfo(1024, 768, D3DFMT_X8R8G8B8, *kIt);
    for (++kIt; kIt != kRates.end(); ++kIt)
        pkMode->AddRefreshRate(*kIt);
    return pkMode;
}

// A request of 70 is 10 away from both 60 and 80, so list order decides: {60, 80} gives 60 and
// {80, 60} gives 80. A request of 0 comes back as 0 without a search, but a listed 0 competes like
// any rate: 25 is nearer to 0 than to 60.
TEST(NiDX9DisplayModeInfoTest, ClosestRefreshRateWithTheFirstListedWinningTies)
{
    const struct
    {
        std::initializer_list<UINT> kRates;
        UINT uiRequest;
        UINT uiExpected;
    } akCases[] = {
        {{60, 75}, 70, 75},  {{60, 75}, 67, 60}, {{60, 75}, 0, 0},   {{60, 75}, 60, 60}, {{60, 75}, 1, 60},
        {{60, 75}, 500, 75}, {{60, 80}, 70, 60}, {{80, 60}, 70, 80}, {{85}, 60, 85},     {{0, 60}, 25, 0},
    };
    for (const auto& kCase : akCases)
    {
        NiDX9DisplayModeInfo* pkMode = MakeMode(kCase.kRates);
        EXPECT_EQ(pkMode->FindClosestRefreshRate(kCase.uiRequest), kCase.uiExpected) << kCase.uiRequest;
        delete pkMode;
    }
}

// The rates are given unsorted, so a list that sorted them would fail here.
TEST(NiDX9DisplayModeInfoTest, ModeKeepsItsSizeFormatAndRatesInOrder)
{
    NiDX9DisplayModeInfo* pkMode = MakeMode({75, 60, 85});
    EXPECT_EQ(pkMode->GetWidth(), 1024u);
    EXPECT_EQ(pkMode->GetHeight(), 768u);
    EXPECT_EQ(pkMode->GetFormat(), D3DFMT_X8R8G8B8);
    EXPECT_EQ(pkMode->GetBitsPerPixel(), 32);
    const NiTPointerList<UINT>& kRates = pkMode->GetRefreshRates();
    ASSERT_EQ(kRates.GetCount(), 3u);
    NiTPointerList<UINT>::Pos kPos = kRates.GetHeadPos();
    EXPECT_EQ(kRates.GetNext(kPos), 75u);
    EXPECT_EQ(kRates.GetNext(kPos), 60u);
    EXPECT_EQ(kRates.GetNext(kPos), 85u);
    delete pkMode;
}
} // namespace
