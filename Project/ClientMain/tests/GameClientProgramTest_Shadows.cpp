// The installed client against demoserver, the town's shadows by setting (TownShadowOptions.txt): the options' shadow
// map setting hides the avatar's round shadow, whose shadow then falls on the receivers, and blob shadows show it
// again, while the other characters' shadows follow the setting item alone; under the shadow map the characters'
// bodies darken the floor beside their feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace shadowprogram
{
using namespace scriptrun;

// The mean brightness of the 9 x 5 box centred on a point.
double Mean(const Picture& kShot, int iX, int iY)
{
    int iSum = 0;
    int iCount = 0;
    for (int y = iY - 2; y <= iY + 2; ++y)
        for (int x = iX - 4; x <= iX + 4; ++x)
        {
            if (x < 0 || y < 0 || x >= int(kShot.uiWidth) || y >= int(kShot.uiHeight))
                continue;
            const std::uint8_t* puc = kShot.At(std::uint32_t(x), std::uint32_t(y));
            iSum += int(puc[0]) + int(puc[1]) + int(puc[2]);
            iCount += 3;
        }
    return iCount ? double(iSum) / iCount : 0.0;
}

// Where the run printed the object's feet on the screen, the n-th time (0 first).
bool Feet(const std::string& kOut, const char* pcID, int iTime, int& iX, int& iY)
{
    const std::string kTag = std::string("gameclient: object ") + pcID + " feet at ";
    std::size_t stAt = kOut.find(kTag);
    for (int i = 0; i < iTime && stAt != std::string::npos; ++i)
        stAt = kOut.find(kTag, stAt + 1);
    return stAt != std::string::npos && std::sscanf(kOut.c_str() + stAt + kTag.size(), "%d %d", &iX, &iY) == 2;
}
} // namespace shadowprogram

TEST(GameClientShadowProgramTest, TheShadowSettingsHideTheAvatarsRoundShadowAndCastTheCharactersBodies)
{
    using namespace shadowprogram;
    ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_shadowoptions", "TOWNSHADOWOPTIONS_SCRIPT_PATH", 3000, kRun));
    // The setting: 1 at first, 2 from the options, 1 set directly, then 1, 2 and 0 from the options.
    std::size_t stFrom = 0;
    for (const char* pcValue : {"1", "2", "1", "1", "2", "0"})
    {
        stFrom = kRun.kOut.find(std::string("gameclient: item DID_SHADOWON ") + pcValue + "\n", stFrom);
        ASSERT_NE(stFrom, std::string::npos) << pcValue << "\n" << kRun.kOut;
        ++stFrom;
    }
    const char* apcShots[5] = {"shadow-avatar-blob", "shadow-avatar-hidden", "shadow-avatar-shown",
                               "shadow-map-casters", "shadow-map-bare"};
    Picture akShots[5];
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, apcShots[i], akShots[i]));
    // The avatar (1001) and the merchant (5001) stand still, and so does the camera.
    int aiAvatar[2] = {};
    int aiMerchant[2] = {};
    for (int i = 0; i < 5; ++i)
    {
        int iX = 0;
        int iY = 0;
        ASSERT_TRUE(Feet(kRun.kOut, "1001", i, iX, iY)) << kRun.kOut;
        if (i == 0)
        {
            aiAvatar[0] = iX;
            aiAvatar[1] = iY;
        }
        EXPECT_NEAR(iX, aiAvatar[0], 2) << apcShots[i];
        EXPECT_NEAR(iY, aiAvatar[1], 2) << apcShots[i];
        ASSERT_TRUE(Feet(kRun.kOut, "5001", i, iX, iY)) << kRun.kOut;
        if (i == 0)
        {
            aiMerchant[0] = iX;
            aiMerchant[1] = iY;
        }
    }
    // The avatar's disc: dark at its feet under blob shadows, gone once the shadow map's option hid it (though the
    // setting is back at blob shadows), there again after the options' blob setting.
    const double dBlob = Mean(akShots[0], aiAvatar[0], aiAvatar[1]);
    const double dHidden = Mean(akShots[1], aiAvatar[0], aiAvatar[1]);
    const double dShown = Mean(akShots[2], aiAvatar[0], aiAvatar[1]);
    EXPECT_GT(dHidden, dBlob + 20.0) << "the avatar's circle shadow hidden";
    EXPECT_LT(dShown + 20.0, dHidden) << "the avatar's circle shadow shown again";
    EXPECT_NEAR(dShown, dBlob, 6.0);
    // The merchant's disc follows the setting item: there in all three.
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(Mean(akShots[i], aiMerchant[0], aiMerchant[1]), Mean(akShots[0], aiMerchant[0], aiMerchant[1]), 6.0)
            << apcShots[i];

    // The options' shadow map: the floor just below the avatar's and the citizen's (5002) feet, where their bodies' shadows
    // fall under the high sun, holds pixels darker than the same floor with shadows off (the figures themselves are
    // drawn alike in both shots); the floor farther down the street is unchanged.
    const auto Darker = [&](int iX0, int iY0, int iX1, int iY1)
    {
        int iCount = 0;
        for (int y = std::max(iY0, 0); y < iY1 && y < int(akShots[3].uiHeight); ++y)
            for (int x = std::max(iX0, 0); x < iX1 && x < int(akShots[3].uiWidth); ++x)
            {
                const std::uint8_t* pucMap = akShots[3].At(std::uint32_t(x), std::uint32_t(y));
                const std::uint8_t* pucBare = akShots[4].At(std::uint32_t(x), std::uint32_t(y));
                iCount += int(pucBare[0]) + pucBare[1] + pucBare[2] - pucMap[0] - pucMap[1] - pucMap[2] > 75 ? 1 : 0;
            }
        return iCount;
    };
    int aiCitizen[2] = {};
    ASSERT_TRUE(Feet(kRun.kOut, "5002", 0, aiCitizen[0], aiCitizen[1])) << kRun.kOut;
    for (const int* piFeet : {aiAvatar, aiCitizen})
        EXPECT_GT(Darker(piFeet[0] - 60, piFeet[1] - 4, piFeet[0] + 60, piFeet[1] + 40), 10)
            << "below the feet at " << piFeet[0] << " " << piFeet[1];
    EXPECT_EQ(Darker(0, 470, int(akShots[3].uiWidth), 740), 0);
    // There the floor also keeps each of its colours: ground without a receiving shader is multiplied by the shadow
    // texture's texel, which must read as no shadow away from the casters (a wrong texel takes its red away).
    const auto ChannelMean = [](const Picture& kShot, int iChannel)
    {
        double dSum = 0.0;
        int iCount = 0;
        for (int y = 470; y < 740 && y < int(kShot.uiHeight); ++y)
            for (int x = 0; x < int(kShot.uiWidth); ++x, ++iCount)
                dSum += kShot.At(std::uint32_t(x), std::uint32_t(y))[iChannel];
        return iCount ? dSum / iCount : 0.0;
    };
    for (int iChannel = 0; iChannel < 3; ++iChannel)
        EXPECT_NEAR(ChannelMean(akShots[3], iChannel), ChannelMean(akShots[4], iChannel), 2.0)
            << "channel " << iChannel;
    EXPECT_EQ(kRun.kServerLog.find("refused"), std::string::npos) << kRun.kServerLog;
}
