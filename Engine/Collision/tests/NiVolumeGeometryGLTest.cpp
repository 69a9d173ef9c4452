// A box volume's drawing on the OpenGL device: unlit in its emissive colour, only the triangle edges drawn.
#include "CollisionPairFixtures.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiVolumeGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

class NiVolumeGeometryGLTest : public NiDX9GLRendererTest
{
protected:
    NiVolumeGeometryGLTest() : NiDX9GLRendererTest(true) { m_bLibraryStartup = true; }

    // The renderer as its library's start-up makes it, with its program caches in a folder of the test's own.
    void SetUp() override
    {
        m_kFolder = std::filesystem::temp_directory_path() /
                    ("volume_gl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(m_kFolder);
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.string().c_str());
        NiDX9GLRendererTest::SetUp();
    }
    void TearDown() override
    {
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousFolder.c_str());
        std::filesystem::remove_all(m_kFolder);
    }

    // (r, g, b) of a captured pixel as one value.
    std::uint32_t Pixel(int iX, int iY) const
    {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (iY * m_spCapture->LevelWidth() + iX) * 4, 4);
        return uiValue & 0xFFFFFF;
    }

    std::filesystem::path m_kFolder;
    std::string m_kPreviousFolder;
};

// The camera looks along +x with one world unit per pixel: pixel (px, py) shows world (z, y) =
// (px + 0.5 - 32, 24 - (py + 0.5)). The box's outline falls on pixel centres (z = +-20.5, y = +-15.5).
TEST_F(NiVolumeGeometryGLTest, BoxIsDrawnAsItsEdgesInTheEmissiveColour)
{
    const NiColor kOrange(1.0f, 0.5f, 0.0f);
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, NiVector3(5.0f, 15.5f, 20.5f));
    NiRefPtr<NiNode> spNode = NiCreateVolumeGeometry(&kBox, &kOrange, 1.0f, nullptr);
    ASSERT_TRUE(spNode);
    spNode->Update(0.0f);
    spNode->RebuildPropertyState();
    spNode->RebuildEffectState();
    auto* pkShape = NiCastTo<NiTriShape>(spNode->GetAt(0));
    ASSERT_NE(pkShape, nullptr);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(-20.0f, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 60.0f, true));
    spCamera->Update(0.0f);
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetCameraData(spCamera);
    pkShape->DrawNow(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());

    const std::uint32_t uiOrange = 0xFF8000;
    const std::uint32_t uiBackground = 0x000040;
    const auto NearColour = [](std::uint32_t uiA, std::uint32_t uiB)
    {
        for (int iShift : {0, 8, 16})
        {
            const int iDiff = int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF);
            if (iDiff > 3 || iDiff < -3)
                return false;
        }
        return true;
    };
    // A line on a pixel centre may land on that pixel or the next: one of the two carries the colour.
    const auto LineAt = [&](int iX, int iY, int iDx, int iDy)
    { return NearColour(Pixel(iX, iY), uiOrange) || NearColour(Pixel(iX + iDx, iY + iDy), uiOrange); };
    for (int iY : {12, 20, 28, 35})
    {
        EXPECT_TRUE(LineAt(11, iY, 1, 0)) << "left edge at row " << iY;
        EXPECT_TRUE(LineAt(52, iY, -1, 0)) << "right edge at row " << iY;
    }
    for (int iX : {16, 24, 40, 48})
    {
        EXPECT_TRUE(LineAt(iX, 8, 0, 1)) << "top edge at column " << iX;
        EXPECT_TRUE(LineAt(iX, 39, 0, -1)) << "bottom edge at column " << iX;
    }
    // Inside, away from the faces' diagonals, and outside: the background.
    for (const auto& aiInside : {std::array<int, 2>{15, 23}, {48, 23}, {31, 11}, {31, 36}})
        EXPECT_TRUE(NearColour(Pixel(aiInside[0], aiInside[1]), uiBackground)) << aiInside[0] << ", " << aiInside[1];
    for (const auto& aiOutside : {std::array<int, 2>{3, 3}, {60, 44}, {5, 23}, {31, 3}})
        EXPECT_TRUE(NearColour(Pixel(aiOutside[0], aiOutside[1]), uiBackground))
            << aiOutside[0] << ", " << aiOutside[1];
}
