// mapview run with the demo steps' arguments at a smaller size (the checks are shares of the picture), on the demo
// installation the build lays out (its town, shaders and screen effect settings): the first town shot looks over the
// town through the target camera (the sky across its top, the house, the trees and both walkers in the frame, the
// marker box no wall before the lens), and the glow shot visibly lightens the bright sky the plain shot shows.
#include "DemoTown.h"
#include "JpegTestDecode.h"
#include "TestPaths.h"
#include "ViewerFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// A named namespace: the viewer tests share unity files.
namespace mapviewshot
{
namespace fs = std::filesystem;

constexpr std::uint32_t WIDTH = 320;
constexpr std::uint32_t HEIGHT = 240;

struct Picture
{
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::vector<std::uint8_t> kRgb;

    const std::uint8_t* At(std::uint32_t uiX, std::uint32_t uiY) const
    {
        return kRgb.data() + (std::size_t(uiY) * uiWidth + uiX) * 3;
    }
    // The share (0 to 1) of the rows [y0, y1) whose pixels pass the test.
    double Share(std::uint32_t uiY0, std::uint32_t uiY1, const std::function<bool(const std::uint8_t*)>& kTest) const
    {
        int iCount = 0;
        for (std::uint32_t y = uiY0; y < uiY1; y++)
            for (std::uint32_t x = 0; x < uiWidth; x++)
                iCount += kTest(At(x, y)) ? 1 : 0;
        return double(iCount) / double((uiY1 - uiY0) * uiWidth);
    }
    // The mean of the three channels over the rows [y0, y1).
    double Mean(std::uint32_t uiY0, std::uint32_t uiY1) const
    {
        double dSum = 0.0;
        for (std::uint32_t y = uiY0; y < uiY1; y++)
            for (std::uint32_t x = 0; x < uiWidth; x++)
                dSum += double(At(x, y)[0]) + At(x, y)[1] + At(x, y)[2];
        return dSum / double((uiY1 - uiY0) * uiWidth * 3);
    }
};

bool DecodeJpeg(const fs::path& kPath, Picture& kPicture)
{
    std::ifstream kIn(kPath, std::ios::binary);
    const std::string kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    return DecodeJpegBytes(kBytes, kPicture.uiWidth, kPicture.uiHeight, kPicture.kRgb);
}

// A pixel within the tolerance of the colour on every channel.
std::function<bool(const std::uint8_t*)> Near(const NiColor& kColor, int iTolerance)
{
    return [kColor, iTolerance](const std::uint8_t* pucPixel)
    {
        const float afColor[3] = {kColor.r, kColor.g, kColor.b};
        for (int i = 0; i < 3; i++)
            if (std::abs(int(pucPixel[i]) - int(afColor[i] * 255.0f + 0.5f)) > iTolerance)
                return false;
        return true;
    };
}

class MapViewShotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acFolder[] = "/tmp/mapviewshotXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
        ASSERT_TRUE(fs::exists(fs::path(ViewerDemoInstallFolder()) / "Data/Map" / DemoTown::FOLDER))
            << "the demo installation is not laid out: " << ViewerDemoInstallFolder();
    }
    void TearDown() override
    {
        std::error_code kError;
        fs::remove_all(m_kFolder, kError);
    }

    // mapview with the demo step's frames on the installation's defaults, its shot decoded.
    void Shoot(const char* pcMode, Picture& kPicture)
    {
        const std::string kTool = TestPath("MAPVIEW_PATH", "build:tools/mapview");
        const fs::path kShot = m_kFolder / (std::string("town") + pcMode + ".jpg");
        const std::string kCommand = kTool + " --frames 45 --size " + std::to_string(WIDTH) + "x" +
                                     std::to_string(HEIGHT) + " " + pcMode + " --out " + kShot.string() +
                                     " > /dev/null 2>&1";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        ASSERT_TRUE(DecodeJpeg(kShot, kPicture)) << kShot;
        ASSERT_EQ(kPicture.uiWidth, WIDTH);
        ASSERT_EQ(kPicture.uiHeight, HEIGHT);
    }

    fs::path m_kFolder;
};
} // namespace mapviewshot

using mapviewshot::MapViewShotTest;

TEST_F(MapViewShotTest, TheFirstShotLooksOverTheTownAndTheGlowLightensItsSky)
{
    using namespace mapviewshot;
    Picture kPlain;
    ASSERT_NO_FATAL_FAILURE(Shoot("", kPlain));
    // The sky across the top tenth (a tree may reach into it); the house and the trees in the frame.
    const std::uint32_t uiTop = HEIGHT / 10;
    EXPECT_GT(kPlain.Share(0, uiTop, Near(DemoTown::SKY_COLOR, 24)), 0.6);
    EXPECT_GT(kPlain.Share(0, HEIGHT, Near(DemoTown::HOUSE_COLOR, 30)), 0.01);
    const auto Tree = [](const std::uint8_t* pucPixel)
    { return Near(DemoTown::NEAR_TREE_COLOR, 30)(pucPixel) || Near(DemoTown::FAR_TREE_COLOR, 24)(pucPixel); };
    EXPECT_GT(kPlain.Share(0, HEIGHT, Tree), 0.01);
    // Both walkers on the street beyond the marker, not hidden behind it.
    for (const NiColor& kWalker : {DemoTown::AVATAR_COLOR, DemoTown::OTHER_PLAYER_COLOR})
        EXPECT_GT(kPlain.Share(0, HEIGHT, Near(kWalker, 40)), 0.001) << kWalker.r << " " << kWalker.b;
    // The marker box stands in the picture, not before the lens: its pale faces fill less than a fifth of it.
    const auto Pale = [](const std::uint8_t* pucPixel)
    {
        const int iMin = std::min({pucPixel[0], pucPixel[1], pucPixel[2]});
        const int iMax = std::max({pucPixel[0], pucPixel[1], pucPixel[2]});
        return iMax - iMin < 20 && iMin > 90;
    };
    EXPECT_LT(kPlain.Share(0, HEIGHT, Pale), 0.2);

    // The same frame through the glow: the sky band is brighter by a margin the eye sees.
    Picture kGlow;
    ASSERT_NO_FATAL_FAILURE(Shoot("--glow", kGlow));
    const double dPlain = kPlain.Mean(0, uiTop);
    const double dGlow = kGlow.Mean(0, uiTop);
    EXPECT_GT(dGlow, dPlain + 12.0) << dPlain << " " << dGlow;
    EXPECT_LT(kGlow.Share(0, uiTop, Near(DemoTown::SKY_COLOR, 12)), 0.5);
}
