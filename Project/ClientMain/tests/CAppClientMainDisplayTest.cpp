// The client's display and texture switches: windowed and full-screen switches on the offscreen GL device (one
// device reset per switch, a frame that draws after each, the old mode and window kept when the device refuses
// the new one) and the texture skip level rebuilding the textures under "\Textures" at their new texel size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "CAppCameraManager.h"
#include "CAppClientMain.h"
#include "CAppDataRegistry.h"
#include "CAppScreenSettings.h"
#include "ClientMainTestWindow.h"
#include "D3D9Backend.h"
#include "ImageFixtureWriters.h"
#include "NiColor.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiCamera.h"
#include "NiDX9TextureDataBase.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiRenderTargetGroup.h"
#include "NiSourceTexture.h"
#include "windows.h"

namespace fs = std::filesystem;

class ClientDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterClientWindowClass(); }
    void TearDown() override
    {
        DestroyClientAndWindowClass(m_pkApp);
        CAppScreenSettings::DestroyInstance();
        if (m_bCameras)
        {
            CAppCameraManager::DestroyInstance();
            DestroyDataRegistries();
        }
        if (m_bGL)
        {
            NiDX9Renderer::ReleaseDirect3D9();
            NiDX9AdapterCatalog::ReleaseCatalog();
            detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        }
    }

    // A windowed client at 1024 x 768 with its renderer, on the GL device when asked.
    NiDX9Renderer* MakeClient(bool bGL)
    {
        if (bGL)
        {
            m_bGL = true;
            detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
            NiDX9Renderer::ReleaseDirect3D9();
        }
        CAppScreenSettings::GetInstance();
        m_pkApp = new CAppClientMain(CAppClientMain::VERSION_TEXT);
        m_pkApp->CreateMainWindow(SW_SHOW, nullptr);
        if (!m_pkApp->CreateRenderer())
            return nullptr;
        return NiCastTo<NiDX9Renderer>(m_pkApp->GetRenderer());
    }

    CAppClientMain* m_pkApp = nullptr;
    bool m_bGL = false;
    bool m_bCameras = false;
};

namespace
{
// One frame cleared to a colour: the size of the back buffer it drew and the colour read back at its centre.
void DrawFrame(NiDX9Renderer* pkRenderer, uint32_t& uiWidth, uint32_t& uiHeight, uint32_t& uiCentre)
{
    uiWidth = uiHeight = uiCentre = 0;
    pkRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->EndFrame());
    NiRefPtr<NiPixelData> spShot = pkRenderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_TRUE(pkRenderer->DisplayFrame());
    ASSERT_TRUE(spShot);
    uiWidth = spShot->LevelWidth();
    uiHeight = spShot->LevelHeight();
    std::memcpy(&uiCentre, spShot->GetPixels() + ((uiHeight / 2) * uiWidth + uiWidth / 2) * 4, 4);
    uiCentre |= 0xFF000000u;
}
// The size of the Direct3D texture's top level (0 x 0 without one).
std::pair<uint32_t, uint32_t> TexelSize(NiSourceTexture* pkTexture)
{
    auto* pkData = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    auto* pkD3D = pkData ? static_cast<IDirect3DTexture9*>(pkData->GetD3DTexture()) : nullptr;
    D3DSURFACE_DESC kDesc = {};
    if (!pkD3D || FAILED(pkD3D->GetLevelDesc(0, &kDesc)))
        return {0, 0};
    return {kDesc.Width, kDesc.Height};
}
} // namespace

TEST_F(ClientDisplayTest, SwitchesRecreateTheDeviceOnceAndARefusedModeKeepsTheOldOne)
{
    NiDX9Renderer* pkRenderer = MakeClient(true);
    ASSERT_NE(pkRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    const HWND hWnd = m_pkApp->GetWindowHandle();
    const uint32_t uiGreen = 0xFF00FF00u;

    struct Switch
    {
        uint32_t uiWidth;
        uint32_t uiHeight;
        bool bFullscreen;
    };
    const Switch akSwitches[] = {{1024, 768, true}, {800, 600, false}};
    for (const Switch& kSwitch : akSwitches)
    {
        const uint32_t uiResets = pkRenderer->GetResetCount();
        ASSERT_TRUE(m_pkApp->ChangeDisplayMode(kSwitch.uiWidth, kSwitch.uiHeight, kSwitch.bFullscreen, false))
            << kSwitch.uiWidth << (kSwitch.bFullscreen ? " full screen" : " windowed");
        EXPECT_EQ(pkRenderer->GetResetCount(), uiResets + 1);
        const LONG_PTR iStyle = GetWindowLongPtrA(hWnd, GWL_STYLE);
        if (kSwitch.bFullscreen)
        {
            EXPECT_EQ(iStyle, LONG_PTR(WS_POPUP | WS_VISIBLE));
        }
        else
        {
            EXPECT_NE(iStyle & WS_SYSMENU, 0);
            RECT kClient = {};
            ASSERT_TRUE(GetClientRect(hWnd, &kClient));
            EXPECT_EQ(kClient.right - kClient.left, LONG(kSwitch.uiWidth));
        }
        EXPECT_EQ(m_pkApp->GetClientWidth(), int32_t(kSwitch.uiWidth));
        EXPECT_EQ(m_pkApp->GetClientHeight(), int32_t(kSwitch.uiHeight));
        EXPECT_EQ(CAppScreenSettings::GetInstancePointer()->m_uiScreenWidth, kSwitch.uiWidth);
        uint32_t uiWidth = 0, uiHeight = 0, uiCentre = 0;
        ASSERT_NO_FATAL_FAILURE(DrawFrame(pkRenderer, uiWidth, uiHeight, uiCentre));
        EXPECT_EQ(uiWidth, kSwitch.uiWidth);
        EXPECT_EQ(uiHeight, kSwitch.uiHeight);
        EXPECT_EQ(uiCentre, uiGreen);
    }

    // A full-screen size the adapter does not offer: the device goes back to the old mode, and so does the window.
    const LONG_PTR iStyle = GetWindowLongPtrA(hWnd, GWL_STYLE);
    RECT kWindow = {};
    GetWindowRect(hWnd, &kWindow);
    EXPECT_FALSE(m_pkApp->ChangeDisplayMode(1000, 700, true, false));
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWL_STYLE), iStyle);
    RECT kAfter = {};
    GetWindowRect(hWnd, &kAfter);
    EXPECT_EQ(kAfter.right - kAfter.left, kWindow.right - kWindow.left);
    EXPECT_EQ(kAfter.bottom - kAfter.top, kWindow.bottom - kWindow.top);
    EXPECT_EQ(m_pkApp->GetClientWidth(), 800);
    EXPECT_EQ(CAppScreenSettings::GetInstancePointer()->m_uiScreenWidth, 800u);
    EXPECT_FALSE(m_pkApp->IsFullscreen());
    uint32_t uiWidth = 0, uiHeight = 0, uiCentre = 0;
    ASSERT_NO_FATAL_FAILURE(DrawFrame(pkRenderer, uiWidth, uiHeight, uiCentre));
    EXPECT_EQ(uiWidth, 800u);
    EXPECT_EQ(uiCentre, uiGreen);

    // The screen-mode switch keeps the size and stores the mode it reached; asked again, it changes nothing.
    const uint32_t uiResets = pkRenderer->GetResetCount();
    EXPECT_TRUE(m_pkApp->SetFullscreen(true, true));
    EXPECT_TRUE(m_pkApp->IsFullscreen());
    EXPECT_TRUE(CAppScreenSettings::GetInstancePointer()->m_bFullScreen);
    EXPECT_TRUE(m_pkApp->SetFullscreen(true, true));
    EXPECT_EQ(pkRenderer->GetResetCount(), uiResets + 1);
    ASSERT_NO_FATAL_FAILURE(DrawFrame(pkRenderer, uiWidth, uiHeight, uiCentre));
    EXPECT_EQ(uiWidth, 800u);
    EXPECT_EQ(uiHeight, 600u);
}

// A display switch gives the current camera the new screen's aspect: a 5:4 screen keeps the field of view across
// and sees more above and below than the 4:3 start; a wide screen widens the view across and keeps the vertical
// view close to that of 4:3.
TEST_F(ClientDisplayTest, ASwitchGivesTheCurrentCameraTheNewScreensAspect)
{
    NiDX9Renderer* pkRenderer = MakeClient(true);
    ASSERT_NE(pkRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    m_bCameras = true;
    CreateDataRegistries();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spShip = new NiNode;
    pkCameras->AddTargetCamera(spShip, false);
    NiCamera* pkCamera = pkCameras->GetCurrentNiCamera();
    ASSERT_NE(pkCamera, nullptr);
    const float fDegree = 3.14159265f / 180.0f;
    const float fHalf = std::tan(32.5f * fDegree); // half of the 65 degree field of view
    EXPECT_NEAR(pkCamera->GetViewFrustum().m_fTop, fHalf * 0.75f, 1e-5f);

    struct Switch
    {
        uint32_t uiWidth;
        uint32_t uiHeight;
        float fRight;
    };
    const float fWide = std::tan(32.5f * (1280.0f / 720.0f) / (4.0f / 3.0f) * fDegree);
    for (const Switch& kSwitch : {Switch{1280, 1024, fHalf}, Switch{1280, 720, fWide}, Switch{1024, 768, fHalf}})
    {
        ASSERT_TRUE(m_pkApp->ChangeDisplayMode(kSwitch.uiWidth, kSwitch.uiHeight, false, false)) << kSwitch.uiWidth;
        const float fAspect = float(kSwitch.uiWidth) / float(kSwitch.uiHeight);
        const NiViewFrustum& kFrustum = pkCamera->GetViewFrustum();
        EXPECT_NEAR(kFrustum.m_fRight, kSwitch.fRight, 1e-4f) << kSwitch.uiHeight;
        EXPECT_NEAR(kFrustum.m_fLeft, -kSwitch.fRight, 1e-4f) << kSwitch.uiHeight;
        EXPECT_NEAR(kFrustum.m_fTop, kSwitch.fRight / fAspect, 1e-4f) << kSwitch.uiHeight;
        EXPECT_NEAR(kFrustum.m_fBottom, -kSwitch.fRight / fAspect, 1e-4f) << kSwitch.uiHeight;
    }
}

TEST_F(ClientDisplayTest, SkipLevelRebuildsTexturesUnderTexturesAlsoUnderTheSameName)
{
    NiDX9Renderer* pkRenderer = MakeClient(false);
    ASSERT_NE(pkRenderer, nullptr);
    // A 64 x 32 texture with its full mip chain, in a "Textures" folder, and one like it elsewhere.
    const fs::path kRoot = fs::current_path() / "skip_textures";
    fs::remove_all(kRoot);
    fs::create_directories(kRoot / "Textures");
    fs::create_directories(kRoot / "Models");
    ImageFixtures::DDSSpec kSpec;
    kSpec.uiFlags |= ImageFixtures::DDS::FLAG_MIPMAPCOUNT;
    kSpec.uiWidth = 64;
    kSpec.uiHeight = 32;
    kSpec.uiMipCount = 7;
    kSpec.uiPixelFlags = ImageFixtures::DDS::PF_RGB | ImageFixtures::DDS::PF_ALPHAPIXELS;
    kSpec.uiFourCC = 0;
    kSpec.uiBitCount = 32;
    kSpec.auiMasks[0] = 0x00FF0000u;
    kSpec.auiMasks[1] = 0x0000FF00u;
    kSpec.auiMasks[2] = 0x000000FFu;
    kSpec.auiMasks[3] = 0xFF000000u;
    kSpec.uiCaps1 =
        ImageFixtures::DDS::CAPS_TEXTURE | ImageFixtures::DDS::CAPS_MIPMAP | ImageFixtures::DDS::CAPS_COMPLEX;
    uint32_t uiBytes = 0;
    for (uint32_t uiW = 64, uiH = 32, uiLevel = 0; uiLevel < 7;
         ++uiLevel, uiW = std::max(1u, uiW / 2), uiH = std::max(1u, uiH / 2))
        uiBytes += uiW * uiH * 4;
    kSpec.kData.assign(uiBytes, 0x7F);
    const ImageFixtures::Bytes kFile = ImageFixtures::WriteDDS(kSpec);
    for (const char* pcFolder : {"Textures", "Models"})
        std::ofstream(kRoot / pcFolder / "skip.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(kFile.data()), std::streamsize(kFile.size()));
    std::string kBase = kRoot.string();
    std::replace(kBase.begin(), kBase.end(), '/', '\\');

    NiRefPtr<NiSourceTexture> spUnder = NiSourceTexture::Create((kBase + "\\Textures\\skip.dds").c_str());
    NiRefPtr<NiSourceTexture> spOutside = NiSourceTexture::Create((kBase + "\\Models\\skip.dds").c_str());
    ASSERT_TRUE(spUnder && spOutside);
    EXPECT_EQ(TexelSize(spUnder), std::make_pair(64u, 32u));
    EXPECT_EQ(TexelSize(spOutside), std::make_pair(64u, 32u));

    EXPECT_TRUE(m_pkApp->SetTextureSkipLevel(1));
    EXPECT_FALSE(m_pkApp->SetTextureSkipLevel(1));
    EXPECT_EQ(TexelSize(spUnder), std::make_pair(32u, 16u));
    EXPECT_EQ(TexelSize(spOutside), std::make_pair(64u, 32u)); // not under "\Textures": never rebuilt
    EXPECT_TRUE(m_pkApp->SetTextureSkipLevel(0));
    EXPECT_EQ(TexelSize(spUnder), std::make_pair(64u, 32u));
    spUnder = nullptr;
    spOutside = nullptr;
    fs::remove_all(kRoot);
}
