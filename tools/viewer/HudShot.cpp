#include "HudShot.h"

#include "AppGameAccessors.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppUIManager.h"
#include "NiCamera.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIStaticImage.h"
#include "ViewerPNG.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
constexpr std::uint32_t MINIMAP_SIDE = 256;

bool WriteText(const std::filesystem::path& kPath, const std::string& kText)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream kOut(kPath, std::ios::binary);
    kOut << kText;
    return bool(kOut);
}

bool WriteMiniMap(const std::filesystem::path& kPath)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::vector<std::uint8_t> kPixels(MINIMAP_SIDE * MINIMAP_SIDE * 4);
    for (std::uint32_t uiY = 0; uiY < MINIMAP_SIDE; ++uiY)
        for (std::uint32_t uiX = 0; uiX < MINIMAP_SIDE; ++uiX)
        {
            const NiColor kColor = HudShot::MiniMapColor((uiX + 0.5f) / MINIMAP_SIDE, (uiY + 0.5f) / MINIMAP_SIDE);
            std::uint8_t* puc = &kPixels[(uiY * MINIMAP_SIDE + uiX) * 4];
            puc[0] = std::uint8_t(kColor.r * 255.0f + 0.5f);
            puc[1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
            puc[2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    return WriteRGBAPNG(kPath.string().c_str(), MINIMAP_SIDE, MINIMAP_SIDE, kPixels.data(), MINIMAP_SIDE * 4);
}

// A solid picture of the size; the cone's and the ring's are hollow-free but half transparent at their edges so
// that blending shows.
UIStaticImage* AddImage(UIForm* pkForm, const char* pcUID, std::int32_t iWidth, std::int32_t iHeight,
                        const NiColor& kColor)
{
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(iWidth, iHeight, NiTexelFormat::RGBA32);
    for (std::int32_t i = 0; i < iWidth * iHeight; ++i)
    {
        std::uint8_t* puc = spPixels->GetPixels() + i * 4;
        puc[0] = std::uint8_t(kColor.r * 255.0f);
        puc[1] = std::uint8_t(kColor.g * 255.0f);
        puc[2] = std::uint8_t(kColor.b * 255.0f);
        puc[3] = 255;
    }
    auto* pkImage = new UIStaticImage;
    pkImage->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
    pkImage->SetImageFromPixelData(spPixels, iWidth, iHeight);
    pkForm->AddChildNode(pkImage);
    return pkImage;
}
} // namespace

NiColor HudShot::MiniMapColor(float fU, float fV)
{
    // A grid line every 32 texels darkens the ramp.
    const std::uint32_t uiX = std::uint32_t(std::fmin(std::fmax(fU, 0.0f), 0.999f) * MINIMAP_SIDE);
    const std::uint32_t uiY = std::uint32_t(std::fmin(std::fmax(fV, 0.0f), 0.999f) * MINIMAP_SIDE);
    const float fGrid = (uiX % 32 == 0 || uiY % 32 == 0) ? 0.5f : 1.0f;
    return NiColor((uiX / float(MINIMAP_SIDE)) * fGrid, (uiY / float(MINIMAP_SIDE)) * fGrid, 0.3f * fGrid);
}

HudShot::HudShot() = default;

HudShot::~HudShot()
{
    Stop();
}

bool HudShot::Start(const std::string& kFolder, std::string& kError)
{
    m_kFolder = kFolder;
    const std::filesystem::path kMap = std::filesystem::path(kFolder) / "Map";
    char acRect[128];
    std::snprintf(acRect, sizeof acRect, "%g,%g,%g,%g", MAP_LEFT, MAP_TOP, MAP_WIDTH, MAP_HEIGHT);
    if (!WriteText(kMap / "MiniMapFactorial.xml",
                   "<class name=\"MapFactorial\"><Map AreaCode=\"A_HUD\" id=\"hud\" MapType=\"0\" Count=\"0\"/>"
                   "</class>") ||
        !WriteText(kMap / "map_hud" / "map_hud_MiniMap.ini",
                   std::string("[MiniMapInfo]\nMiniTextureName=hud.png\nLTWH=") + acRect + "\nMiniMapZoom=0.5,1,2\n") ||
        !WriteMiniMap(kMap / "MiniMap" / "En" / "hud_En.png"))
    {
        kError = "cannot write the scratch installation below " + kFolder;
        return false;
    }
    m_bStarted = true;
    m_bOwnRegistries = CAppDataRegistry::GetInstancePointer() == nullptr;
    if (m_bOwnRegistries)
        CreateDataRegistries();
    m_bOwnPathManager = g_pkAppPathManager == nullptr;
    if (m_bOwnPathManager)
        CAppPathManager::Create();
    const std::string kMapPath = kMap.string() + "/";
    std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof g_pkAppPathManager->m_szMapPath, "%s", kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapPath, sizeof g_pkAppPathManager->m_szMiniMapPath, "%sMiniMap/En/",
                  kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapCommonPath, sizeof g_pkAppPathManager->m_szMiniMapCommonPath,
                  "%sMiniMap/common/", kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapValue, sizeof g_pkAppPathManager->m_szMiniMapValue, "En");
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_hud");

    auto* pkForm = new UIForm;
    pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_RADARVIEW"));
    AddImage(pkForm, "UID_IMAGE_ARROW", 10, 18, ARROW_COLOR);
    AddImage(pkForm, "UID_IMAGE_CAMERA", 24, 40, CONE_COLOR);
    AddImage(pkForm, "UID_IMAGE_TARGET", 16, 16, RING_COLOR);
    AddImage(pkForm, "UID_IMAGE_PARTY", 8, 8, NiColor(0.0f, 1.0f, 0.0f));
    AddImage(pkForm, "UID_IMAGE_NPC", 8, 8, NPC_COLOR);
    AddImage(pkForm, "UID_IMAGE_MONSTER", 8, 8, MONSTER_COLOR);
    AddImage(pkForm, "UID_IMAGE_CHAR", 8, 8, NiColor(1.0f, 0.0f, 1.0f));
    CAppUIManager::GetInstance()->AddForm(2, pkForm);

    auto MakeObject = [](std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt, const char* pcName)
    {
        auto spObject = std::make_unique<CAppObjectBase>(uiID, iType);
        spObject->SetNode(new NiNode);
        spObject->SetPosition(kAt);
        spObject->SetName(pcName);
        CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
        return spObject;
    };
    m_spAvatar = MakeObject(1, 0, AVATAR, "Avatar");
    NiMatrix3x3 kHeading;
    kHeading.MakeZRotation(AVATAR_HEADING);
    m_spAvatar->GetNode()->SetRotate(kHeading);
    SetAvatar(m_spAvatar.get());
    m_kObjects.push_back(MakeObject(MONSTER_ID, 1, MONSTER, "Monster"));
    m_kObjects.push_back(MakeObject(NPC_ID, 2, NPC, "Harbour master"));

    m_spCamera = new NiCamera;
    NiMatrix3x3 kYaw;
    kYaw.MakeZRotation(CAMERA_YAW);
    m_spCamera->SetRotate(kYaw);
    m_spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);

    CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
    pkRadar->Create();
    pkRadar->AddObject(m_kObjects[0].get(), false, false);
    pkRadar->AddObject(m_kObjects[1].get(), false, false);
    pkRadar->ChangeTarget(NPC_ID, true);
    pkRadar->Update(0.0f);
    return true;
}

void HudShot::DrawRadar(NiRenderer* pkRenderer)
{
    // The screen polygons draw through the screen-space camera, as the stages' UI pass does.
    if (pkRenderer)
        pkRenderer->SetScreenSpaceCameraData();
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
}

void HudShot::Stop()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    CAppRadarSystem::DestroyInstance();
    SetAvatar(nullptr);
    m_kObjects.clear();
    m_spAvatar.reset();
    CAppObjectRegistry::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    m_spCamera = nullptr;
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    if (m_bOwnPathManager)
        CAppPathManager::Destroy();
    if (m_bOwnRegistries)
        DestroyDataRegistries();
}
