// Ships drawn on the offscreen GL device from above: the red bow of the generated hull lies where the heading
// convention puts it, the muzzle fire of a right volley shows at "rcannon00", and seademo as a built program
// writes its picture of the ships at sea.
#include "SeaDemo.h"
#include "CAppAvatarShip.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppProjectileEffect.h"
#include "CAppShipBase.h"
#include "NiCamera.h"
#include "OffscreenViewer.h"
#include "ShipModels.h"
#include "TestPaths.h"
#include "ViewerTestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace
{
constexpr std::uint32_t SEA_WIDTH = 400;
constexpr std::uint32_t SEA_HEIGHT = 300;
constexpr float SEA_CAMERA_HEIGHT = 1500.0f;
constexpr float SEA_PI = std::numbers::pi_v<float>;

class SeaDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acFolder[] = "/tmp/seademoXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
        ASSERT_TRUE(m_kViewer.Start(SEA_WIDTH, SEA_HEIGHT)) << m_kViewer.GetError();
        std::string kError;
        ASSERT_TRUE(m_upDemo->Start(m_kFolder, kError)) << kError;
    }
    void TearDown() override
    {
        m_upDemo.reset();
        m_kViewer.Stop();
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }
    // Draws from SEA_CAMERA_HEIGHT above the point.
    void Draw(const NiVector3& kOver)
    {
        m_kOver = kOver;
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_upDemo->Draw(m_kViewer.GetRenderer(), kOver, SEA_CAMERA_HEIGHT, float(SEA_WIDTH) / float(SEA_HEIGHT));
        ASSERT_TRUE(m_kViewer.EndFrame());
    }
    // Where a world point shows in the picture (the camera looks down, +x right, +y up).
    void Project(const NiVector3& kAt, float& fX, float& fY) const
    {
        const float fDepth = m_kOver.z + SEA_CAMERA_HEIGHT - kAt.z;
        const float fHalf = std::tan(30.0f * SEA_PI / 180.0f) * fDepth;
        fX = SEA_WIDTH * 0.5f + (kAt.x - m_kOver.x) / (fHalf * float(SEA_WIDTH) / float(SEA_HEIGHT)) * SEA_WIDTH * 0.5f;
        fY = SEA_HEIGHT * 0.5f - (kAt.y - m_kOver.y) / fHalf * SEA_HEIGHT * 0.5f;
    }
    // The centre of the pixels of the colour within the box around (x, y); false when there are none.
    bool Centre(std::uint32_t uiColor, float fX, float fY, float fRadius, float& fOutX, float& fOutY) const
    {
        double dX = 0.0, dY = 0.0;
        int iCount = 0;
        for (int y = std::max(0, int(fY - fRadius)); y < std::min(int(SEA_HEIGHT), int(fY + fRadius)); y++)
        {
            for (int x = std::max(0, int(fX - fRadius)); x < std::min(int(SEA_WIDTH), int(fX + fRadius)); x++)
            {
                if (PixelNear(m_kViewer.GetPixel(x, y), uiColor))
                {
                    dX += x;
                    dY += y;
                    ++iCount;
                }
            }
        }
        if (iCount == 0)
            return false;
        fOutX = float(dX / iCount);
        fOutY = float(dY / iCount);
        return true;
    }

    std::string m_kFolder;
    OffscreenViewer m_kViewer;
    std::unique_ptr<SeaDemo> m_upDemo = std::make_unique<SeaDemo>();
    NiVector3 m_kOver;
};

TEST_F(SeaDemoTest, TheBowLiesWhereTheHeadingPutsIt)
{
    CAppShipBase* pkShip = m_upDemo->GetShip(SeaDemo::MONSTER_ID);
    ASSERT_NE(pkShip, nullptr);
    const NiVector3 kAt = pkShip->GetNode()->GetTranslate();
    const float fBow = ShipModels::HULL_HALF_LENGTH - ShipModels::BOW_LENGTH * 0.5f;
    // A ship travels along (-sin h, -cos h): its bow is there.
    for (float fHeading : {0.0f, SEA_PI / 2.0f})
    {
        SCOPED_TRACE(fHeading);
        pkShip->GetShipMotion()->SetHeading(fHeading);
        pkShip->GetNode()->Update(0.0f);
        Draw(kAt);
        float fX = 0.0f, fY = 0.0f, fFoundX = 0.0f, fFoundY = 0.0f;
        Project(kAt +
                    NiVector3(-std::sin(fHeading) * fBow, -std::cos(fHeading) * fBow, ShipModels::HULL_HEIGHT + 10.0f),
                fX, fY);
        // The bow block is about 20 pixels wide; the stern lies 36 pixels away on the other side.
        ASSERT_TRUE(Centre(0xFF0000, fX, fY, 15.0f, fFoundX, fFoundY));
        EXPECT_NEAR(fFoundX, fX, 2.0f);
        EXPECT_NEAR(fFoundY, fY, 2.0f);
        float fStern = 0.0f;
        Project(kAt + NiVector3(std::sin(fHeading) * fBow, std::cos(fHeading) * fBow, ShipModels::HULL_HEIGHT), fX, fY);
        EXPECT_FALSE(Centre(0xFF0000, fX, fY, 8.0f, fFoundX, fStern));
    }
}

TEST_F(SeaDemoTest, TheMuzzleFireOfARightVolleyShowsAtRcannon00)
{
    CAppShipBase* pkShip = m_upDemo->GetShip(SeaDemo::MONSTER_ID);
    const NiVector3 kAt = pkShip->GetNode()->GetTranslate();
    // Heading 0: the right side is -x; a target there takes the right container and the right cannons.
    pkShip->FireCannons({{kAt.x - 2000.0f, kAt.y}}, true, 0);
    ASSERT_EQ(pkShip->GetVolleys(CAppShipBase::RIGHT_VOLLEYS).GetCount(), 1u);
    m_upDemo->Step(0.01f, 0.01f);
    NiNode* pkCannon = pkShip->GetCannonNodes().GetRightCannon(0);
    ASSERT_NE(pkCannon, nullptr);
    EXPECT_STREQ(pkCannon->GetName(), "rcannon00");
    Draw(kAt);
    float fX = 0.0f, fY = 0.0f, fFoundX = 0.0f, fFoundY = 0.0f;
    NiVector3 kMarker = pkCannon->GetWorldTranslate();
    kMarker.z += 100.0f; // markers are drawn above the hull
    Project(kMarker, fX, fY);
    ASSERT_TRUE(Centre(0xFFFF00, fX, fY, 20.0f, fFoundX, fFoundY));
    EXPECT_NEAR(fFoundX, fX, 2.0f);
    EXPECT_NEAR(fFoundY, fY, 2.0f);
    // Nothing fired from the left side.
    float fLeftX = 0.0f, fLeftY = 0.0f;
    Project(pkShip->GetCannonNodes().GetLeftCannon(0)->GetWorldTranslate() + NiVector3(0.0f, 0.0f, 100.0f), fLeftX,
            fLeftY);
    EXPECT_FALSE(Centre(0xFFFF00, fLeftX, fLeftY, 5.0f, fFoundX, fFoundY));
}

TEST_F(SeaDemoTest, AManualBroadsideShowsItsTargetMarkerAndTheMonstersSkillShotArcsTowardTheAvatar)
{
    m_upDemo->Run(120);
    CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstancePointer();
    ASSERT_NE(pkMarkers, nullptr);
    NiAVObject* pkMarker = pkMarkers->FindHitRange(CAppLandMarkEffectManager::KIND_CANNON);
    ASSERT_NE(pkMarker, nullptr);
    const NiVector3 kAvatar = m_upDemo->GetAvatar()->GetNode()->GetTranslate();
    // Aimed 1500 abeam; the ship has moved on a little since.
    EXPECT_NEAR((pkMarker->GetWorldTranslate() - kAvatar).Length(), 1500.0f, 150.0f);
    CAppProjectileEffect* pkShot = m_upDemo->GetSkillShot();
    ASSERT_NE(pkShot, nullptr);
    // Half a second into its one-second flight the shot is high over the sea.
    EXPECT_GT(pkShot->GetPosition().z, 50.0f);
    const auto IsColour = [this](const NiVector3& kAt, bool bRed)
    {
        float fX = 0.0f, fY = 0.0f;
        Project(kAt, fX, fY);
        const std::uint32_t uiPixel = m_kViewer.GetPixel(std::uint32_t(fX), std::uint32_t(fY));
        const int iRed = int(uiPixel >> 16 & 0xFF), iGreen = int(uiPixel >> 8 & 0xFF), iBlue = int(uiPixel & 0xFF);
        return iRed > 200 && iGreen < 120 && (bRed ? iBlue < 120 : iBlue > 200);
    };
    // The marker lies beyond the view over the avatar: each is looked at from above itself.
    Draw(pkMarker->GetWorldTranslate());
    EXPECT_TRUE(IsColour(pkMarker->GetWorldTranslate(), true));
    Draw(kAvatar);
    EXPECT_TRUE(IsColour(pkShot->GetPosition(), false));
}

// The harbour scenes through their own cameras: the ship shown (its red bow counted in the picture) stands on the
// scene's spot at the size the port and the dock give it, and shrinks by the square of that size at its plain scale.
TEST_F(SeaDemoTest, ThePortMoorsTheShipAtTwoAndAHalfTimesItsSizeAndTheDockShowsItsPreviewAtTen)
{
    struct Case
    {
        bool m_bDock;
        float m_fScale;
        const char* m_pcSpot;
        double m_dMinRatio;
    };
    for (const Case& kCase : {Case{false, 2.5f, "main ship", 4.0}, Case{true, 10.0f, "ship_dummy", 30.0}})
    {
        SCOPED_TRACE(kCase.m_pcSpot);
        if (kCase.m_bDock)
        {
            // A demo of its own for the dock.
            m_upDemo = std::make_unique<SeaDemo>();
            std::string kStartError;
            ASSERT_TRUE(m_upDemo->Start(m_kFolder, kStartError)) << kStartError;
        }
        std::string kError;
        ASSERT_TRUE(m_upDemo->StartHarbour(kCase.m_bDock, m_kFolder, kError)) << kError;
        CAppShipBase* pkShip = m_upDemo->GetHarbourShip();
        ASSERT_NE(pkShip, nullptr);
        NiNode* pkNode = pkShip->GetNode();
        EXPECT_FLOAT_EQ(pkNode->GetScale(), kCase.m_fScale);
        EXPECT_FALSE(pkShip->GetWaveFloat().IsEnabled());
        // The spot's place in the scene: the harbour's "main ship" at (0, 1200), the dock's "ship_dummy" at the
        // origin.
        const NiVector3 kSpot = kCase.m_bDock ? NiVector3(0.0f, 0.0f, 0.0f) : NiVector3(0.0f, 1200.0f, 0.0f);
        EXPECT_NEAR(pkNode->GetWorldTranslate().x, kSpot.x, 1.0f);
        EXPECT_NEAR(pkNode->GetWorldTranslate().y, kSpot.y, 1.0f);
        // The scene's own model on the spot is hidden, so that only the ship shown counts.
        NiAVObject* pkPlace = m_upDemo->GetHarbourRoot()->FindObjectNamed(kCase.m_pcSpot);
        ASSERT_NE(pkPlace, nullptr);
        pkPlace->SetAppCulled(true);

        const auto CountBow = [this]()
        {
            int iCount = 0;
            for (std::uint32_t y = 0; y < SEA_HEIGHT; ++y)
                for (std::uint32_t x = 0; x < SEA_WIDTH; ++x)
                    iCount += PixelNear(m_kViewer.GetPixel(x, y), 0xFF0000) ? 1 : 0;
            return iCount;
        };
        const auto DrawHarbour = [this]()
        {
            ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
            m_upDemo->DrawHarbour(m_kViewer.GetRenderer(), float(SEA_WIDTH) / float(SEA_HEIGHT));
            ASSERT_TRUE(m_kViewer.EndFrame());
        };
        ASSERT_NO_FATAL_FAILURE(DrawHarbour());
        const int iShown = CountBow();
        pkNode->SetScale(1.0f);
        m_upDemo->GetHarbourRoot()->Update(0.0f);
        ASSERT_NO_FATAL_FAILURE(DrawHarbour());
        const int iPlain = CountBow();
        EXPECT_GT(iPlain, 0);
        EXPECT_GT(double(iShown), kCase.m_dMinRatio * double(iPlain)) << iShown << " " << iPlain;
    }
}

TEST(SeaDemoProgramTest, SeademoWritesItsPictureOfTheShips)
{
    const std::string kTool = TestPath("SEADEMO_PATH", "build:tools/seademo");
    const char* pcTool = kTool.c_str();
    char acFolder[] = "/tmp/seademooutXXXXXX";
    ASSERT_NE(mkdtemp(acFolder), nullptr);
    const std::string kCommand =
        std::string(pcTool) + " --out " + acFolder + " --size 320x240 --frames 90 > " + acFolder + "/out.txt 2>&1";
    EXPECT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
    const std::filesystem::path kPicture = std::filesystem::path(acFolder) / "SeaDemo.png";
    ASSERT_TRUE(std::filesystem::exists(kPicture));
    EXPECT_GT(std::filesystem::file_size(kPicture), 100u);
    // The port and the dock scenes, each in a picture of its own.
    for (const char* pcScene : {"port", "dock"})
    {
        const std::string kScene = std::string(pcTool) + " --out " + acFolder + " --size 320x240 --scene " + pcScene +
                                   " >> " + acFolder + "/out.txt 2>&1";
        EXPECT_EQ(std::system(kScene.c_str()), 0) << kScene;
    }
    for (const char* pcName : {"SeaDemoPort.png", "SeaDemoDock.png"})
    {
        const std::filesystem::path kScenePicture = std::filesystem::path(acFolder) / pcName;
        ASSERT_TRUE(std::filesystem::exists(kScenePicture)) << pcName;
        EXPECT_GT(std::filesystem::file_size(kScenePicture), 100u) << pcName;
    }
    std::error_code kError;
    std::filesystem::remove_all(acFolder, kError);
}
} // namespace
