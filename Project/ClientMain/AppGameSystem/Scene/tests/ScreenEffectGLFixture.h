// ScreenEffectGLTest: the screen effects on the OpenGL device (128 x 96) with the demo shaders loaded through the
// client's shader set-up, the data registries and the developer panel, and a path manager whose
// "DevDataSetting.ini" the test writes (Switch). DrawFrame draws a frame through the screen effect manager's chain:
// black background, a white (or given colour) square in the middle, then the chain.
#pragma once

#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppScreenEffectManager.h"
#include "CAppShaderSetup.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiShaderRegistry.h"
#include "NiTexturingProperty.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Draws one square through the screen effect manager's chain on a real device and lets a test read
// back the composed pixels. SetUp copies the demo shaders into a temporary folder, loads them and
// then creates the registries and managers; TearDown takes these down before the device. A test
// writes the effect switches with Switch, adjusts data items with SetInt and SetBool, calls
// DrawFrame and checks colours with Pixel. The program directory is a process-wide setting, so the
// fixture saves it and puts it back.
class ScreenEffectGLTest : public NiDX9GLRendererTest
{
protected:
    static constexpr uint32_t WIDTH = 128;
    static constexpr uint32_t HEIGHT = 96;

    ScreenEffectGLTest() : NiDX9GLRendererTest(true, WIDTH, HEIGHT) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        // The name is copied into a string so that TearDown can restore it after the setting has
        // changed. With no directory set, the string stays empty.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Generated").c_str());
        NiDX9GLRendererTest::SetUp();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        std::filesystem::copy(TALUVESTA_DEMO_SHADERS, m_kFolder.Path("Shader"),
                              std::filesystem::copy_options::recursive);
        // Both folder names end in a backslash. The strings are locals that must live through
        // Initialize, since the arrays below hold pointers into them.
        const std::string kPrograms = m_kFolder.ProgramPath("Shader/DX9") + "\\";
        const std::string kLibrary = m_kFolder.ProgramPath("Shader") + "\\";
        const char* apcPrograms[] = {kPrograms.c_str()};
        const char* apcLibraries[] = {kLibrary.c_str()};
        ASSERT_TRUE(m_kSetup.Initialize(apcPrograms, 1, apcLibraries, 1));
        CreateDataRegistries();
        CAppDevDataControlManager::GetInstance();
        CAppPathManager::Create();
        // The path goes into a fixed array of the path manager, so the manager must have been
        // created first; snprintf cuts a longer path to fit and still ends it with a zero.
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, sizeof(g_pkAppPathManager->m_szDevDataSettingFile),
                      "%s", m_kFolder.Path("DevDataSetting.ini").c_str());
    }
    void TearDown() override
    {
        CAppScreenEffectManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        if (NiShaderRegistry* pkRegistry = NiShaderRegistry::GetInstance())
        {
            pkRegistry->RemoveAllShaders();
            pkRegistry->UnregisterAllLibraries();
        }
        // The square holds a texture, so it is released before the base class takes the renderer
        // down.
        m_spSquare = nullptr;
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
    }

    // Writes the [DevData] switches of the developer settings file.
    void Switch(bool bGlow, bool bOutline, bool bColorFilter)
    {
        // Each call states all three switches: Switch(true, false, false) gives TRUE for the glow
        // and FALSE for the other two.
        m_kFolder.WriteFile("DevDataSetting.ini",
                            std::string("[DevData]\nGLOWSCREENEFFECT_INFO=") + (bGlow ? "TRUE" : "FALSE") +
                                "\nOUTLINEEFFECT_INFO=" + (bOutline ? "TRUE" : "FALSE") +
                                "\nCOLORFILTEREFFECT_INFO=" + (bColorFilter ? "TRUE" : "FALSE") + "\n");
    }

    static void SetInt(const char* pcItem, int32_t iValue)
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcItem);
        // An unknown item name fails the test here and returns before the null pointer is used;
        // the message carries the name.
        ASSERT_NE(pkItem, nullptr) << pcItem;
        // The setter takes an unsigned value, so a negative one is passed as its bit pattern: -1
        // becomes 0xFFFFFFFF.
        pkItem->SetIntValue(uint32_t(iValue));
    }
    static void SetBool(const char* pcItem, bool bValue)
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcItem);
        ASSERT_NE(pkItem, nullptr) << pcItem;
        pkItem->SetBoolValue(bValue);
    }

    // A square of one colour over the middle third of the screen, drawn in screen space.
    NiScreenElements* Square(uint8_t ucR, uint8_t ucG, uint8_t ucB)
    {
        NiPixelData* pkPixels = new NiPixelData(4, 4, NiTexelFormat::RGBA32);
        // 4 x 4 texels make 16, each of four bytes in the order red, green, blue, alpha. Alpha 255
        // makes the square opaque.
        for (uint32_t ui = 0; ui < 16; ++ui)
        {
            uint8_t* pucTexel = pkPixels->GetPixels() + ui * 4;
            pucTexel[0] = ucR;
            pucTexel[1] = ucG;
            pucTexel[2] = ucB;
            pucTexel[3] = 255;
        }
        NiTexture::FormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
        kPrefs.m_eMipMapped = NiTexture::MM_NO;
        auto* pkData = new NiScreenElementsData(false, false, 1);
        auto* pkSquare = new NiScreenElements(pkData);
        const int iPolygon = pkData->Insert(4);
        // The values are fractions of the screen: one third in from the edges and one third in
        // size. On 128 x 96 that covers about x 42.7 to 85.3 and y 32 to 64, so pixel (64, 48)
        // lies inside and (10, 10) outside.
        pkData->SetRectangle(iPolygon, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        pkData->UpdateBound();
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs), 0,
                                                             NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST, nullptr));
        // The texture replaces the surface colour, so the square shows its texel colour without
        // vertex colours or lighting.
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        pkSquare->AddRenderProperty(pkTexturing);
        pkSquare->Update(0.0f);
        pkSquare->RebuildPropertyState();
        return pkSquare;
    }

    // One frame: the manager begins, the square is drawn, the chain composes.
    void DrawFrame(uint8_t ucR = 255, uint8_t ucG = 255, uint8_t ucB = 255)
    {
        // The member keeps the square alive after the frame and releases the one of the frame
        // before.
        m_spSquare = Square(ucR, ucG, ucB);
        CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
        ASSERT_TRUE(BeginFrame());
        // The square must be drawn between BeginScene and RenderEffects, so that the chain has it
        // as input.
        pkManager->BeginScene();
        m_spRenderer->SetScreenSpaceCameraData();
        m_spSquare->DrawNow(m_spRenderer);
        pkManager->RenderEffects();
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    // (r, g, b) of a captured pixel.
    std::array<int, 3> Pixel(uint32_t uiX, uint32_t uiY) const
    {
        uint32_t uiValue = 0;
        // Pixels are four bytes each, row after row: at a width of 128, (64, 48) is pixel 48 * 128
        // + 64 = 6208, at byte 24832. There is no range check, so a frame must have been captured
        // and the position must lie inside it.
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8040 gives (255,
        // 128, 64).
        return {int((uiValue >> 16) & 0xFF), int((uiValue >> 8) & 0xFF), int(uiValue & 0xFF)};
    }

    TestFolder m_kFolder;
    CAppShaderSetup m_kSetup;
    std::string m_kPreviousProgramFolder;
    NiRefPtr<NiScreenElements> m_spSquare;
};
