/*
 * Tests the radar against a fixed scene: a 1024 x 768 screen, a hand-built form with images and
 * zoom buttons, mini-map INI files on disk and an avatar at (3000, 5000). SetUp prepares all of
 * that before a test calls CreateOn, which makes a map current and has the radar build itself for
 * it. Tests then register objects, call Update as a frame would, and read back texture
 * coordinates, marker nodes, hit rectangles and button locks. The expected numbers rest on the
 * screen size and the map rectangle, so these have to change together.
 */
#include "WorldMapFixture.h"

#include "AppGameAccessors.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppRadarSystem.h"
#include "CAppScalarData.h"
#include "CAppUIManager.h"
#include "NiPixelData.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiVector2.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIStaticImage.h"
#include "UITooltip.h"
#include "UITooltipManager.h"
#include "winuser.h"

#include <cmath>
#include <memory>

namespace
{
// Mini-map rectangle of the radar maps: left 1000, top 9000, 4000 x 8000 world units.
constexpr float L = 1000.0f, T = 9000.0f, WM = 4000.0f, HM = 8000.0f;

// Answers the questions about party and window mode from plain fields, so a test can change them
// between two Update calls or messages. By default the member list is empty and the party ID is
// -1.
struct RadarHooks : public RecordingWorldMapHooks
{
    std::int32_t GetPartyID() const override { return m_iParty; }
    void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const override { kMembers = m_kMembers; }
    bool IsPartyMember(std::uint32_t uiID) const override
    {
        return std::find(m_kMembers.begin(), m_kMembers.end(), uiID) != m_kMembers.end();
    }
    bool IsWindowed() const override { return m_bWindowed; }
    std::int32_t m_iParty = -1;
    std::vector<std::uint32_t> m_kMembers;
    bool m_bWindowed = false;
};

// The fixture owns the avatar and the tracked objects, while the registry and the avatar accessor
// are given bare pointers to them. That is why TearDown removes the radar and clears the accessor
// before it frees the objects. m_pkForm is passed to CAppUIManager and is not deleted here.
class CAppRadarSystemTest : public WorldMapFixture
{
protected:
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        CAppWorldMapHooks::SetHooks(&m_kRadarHooks);
        UIObjectBase::SetScreenSize(1024, 768);
        snprintf(g_pkAppPathManager->m_szMiniMapPath, sizeof g_pkAppPathManager->m_szMiniMapPath, "%s/Map/MiniMap/",
                 m_kRoot.c_str());
        snprintf(g_pkAppPathManager->m_szMiniMapCommonPath, sizeof g_pkAppPathManager->m_szMiniMapCommonPath,
                 "%s/Map/MiniMap/common/", m_kRoot.c_str());
        // The table names pictures "<name>_<mini-map language>.png".
        snprintf(g_pkAppPathManager->m_szMiniMapValue, sizeof g_pkAppPathManager->m_szMiniMapValue, "En");
        WriteFile("Map/MiniMap/mini_En.png", "x");
        // LTWH repeats L, T, WM and HM as text. The expected texture coordinates are worked out
        // from the constants, so a change on one side needs the same change on the other.
        const std::string kMini = "[MiniMapInfo]\nMiniTextureName=mini.png\nLTWH=1000,9000,4000,8000\n";
        WriteFile("Map/map_radar/map_radar_MiniMap.ini", kMini + "MiniMapZoom=0.5,1,2\n");
        WriteFile("Map/map_flat/map_flat_MiniMap.ini", kMini + "MiniMapZoom=1,1,2\n");
        // The rectangle is valid here but no gone_En.png is written, so just the picture is
        // absent. map_norect is the reverse: its picture exists and its width is 0, which would
        // make u = (x - L) / Wm a division by zero.
        WriteFile("Map/map_nopic/map_nopic_MiniMap.ini",
                  "[MiniMapInfo]\nMiniTextureName=gone.png\nLTWH=1000,9000,4000,8000\nMiniMapZoom=1,1,1\n");
        WriteFile("Map/map_norect/map_norect_MiniMap.ini",
                  "[MiniMapInfo]\nMiniTextureName=mini.png\nLTWH=1000,9000,0,8000\nMiniMapZoom=1,1,1\n");
        WriteMapTable({{"radar", 0}, {"flat", 0}, {"nopic", 0}, {"norect", 0}});
        BuildForm();
        // This is the middle of the map rectangle: (3000 - 1000) / 4000 = 0.5 and (9000 - 5000) /
        // 8000 = 0.5.
        m_spAvatar = MakeObject(1, 0, NiVector3(3000.0f, 5000.0f, 0.0f));
        SetAvatar(m_spAvatar.get());
    }
    void TearDown() override
    {
        CAppRadarSystem::DestroyInstance();
        SetAvatar(nullptr);
        m_kObjects.clear();
        m_spAvatar.reset();
        CAppObjectRegistry::DestroyInstance();
        UITooltipManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
        WorldMapFixture::TearDown();
    }

    // Makes the image from a pixel buffer in memory, so the form needs no picture files. The sizes
    // matter: the 8 x 8 marker images go with the hit rectangle width of 8 that the marker test
    // expects.
    static UIStaticImage* AddImage(UIForm* pkForm, const char* pcUID, std::int32_t iWidth, std::int32_t iHeight)
    {
        NiRefPtr<NiPixelData> spPixels = new NiPixelData(iWidth, iHeight, NiTexelFormat::RGBA32);
        auto* pkImage = new UIStaticImage;
        pkImage->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
        EXPECT_TRUE(pkImage->SetImageFromPixelData(spPixels, iWidth, iHeight));
        pkForm->AddChildNode(pkImage);
        return pkImage;
    }
    void BuildForm()
    {
        UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
        m_pkForm = new UIForm;
        m_pkForm->SetID(pkIDs->RegisterID("UID_RADARVIEW"));
        UIRect kRect;
        kRect.Set(1024 - 170, 0, 170, 190);
        m_pkForm->SetRect(kRect);
        AddImage(m_pkForm, "UID_IMAGE_ARROW", 12, 20);
        AddImage(m_pkForm, "UID_IMAGE_CAMERA", 30, 40);
        AddImage(m_pkForm, "UID_IMAGE_TARGET", 16, 16);
        AddImage(m_pkForm, "UID_IMAGE_PARTY", 8, 8);
        AddImage(m_pkForm, "UID_IMAGE_NPC", 8, 8);
        AddImage(m_pkForm, "UID_IMAGE_MONSTER", 8, 8);
        AddImage(m_pkForm, "UID_IMAGE_CHAR", 8, 8);
        for (const char* pcButton : {"UID_RADAR_EXPANSION_BT", "UID_RADAR_REDUCE_BT"})
        {
            auto* pkButton = new UIButton;
            pkButton->SetID(pkIDs->RegisterID(pcButton));
            m_pkForm->AddChildNode(pkButton);
        }
        CAppUIManager::GetInstance()->AddForm(2, m_pkForm);
        m_pkForm->UpdateRect();
    }
    std::unique_ptr<CAppObjectBase> MakeObject(std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt)
    {
        auto spObject = std::make_unique<CAppObjectBase>(uiID, iType);
        spObject->SetNode(new NiNode);
        spObject->SetPosition(kAt);
        spObject->SetName(("object " + std::to_string(uiID)).c_str());
        CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
        return spObject;
    }
    // Registers an object without giving it to the radar; a test that wants a marker calls
    // AddObject, or lets ChangeTarget or the party list bring it in. The returned pointer stays
    // good when m_kObjects grows, as the vector moves the unique_ptrs and not the objects.
    CAppObjectBase* Track(std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt)
    {
        m_kObjects.push_back(MakeObject(uiID, iType, kAt));
        return m_kObjects.back().get();
    }
    CAppRadarSystem* CreateOn(const char* pcRes)
    {
        CAppMapInfoTable::GetInstance()->SetCurrentMap(pcRes);
        CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
        pkRadar->Create();
        return pkRadar;
    }
    // Null entries are skipped, so the result is the number of nodes and not the length of the
    // list. A target ring has an entry of its own, so a drawn marker with a ring counts as two.
    std::uint32_t DrawnCount() const
    {
        std::uint32_t uiCount = 0;
        for (const auto& spNode : CAppRadarSystem::GetInstance()->GetMarkerNodes())
            uiCount += spNode ? 1 : 0;
        return uiCount;
    }
    static std::string AreaText()
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find("DID_RADAR_AREA");
        return pkItem ? static_cast<CAppStringData*>(pkItem)->GetText() : "<none>";
    }
    UIButton* Button(const char* pcName) const { return NiCastTo<UIButton>(m_pkForm->FindChildByUID(pcName)); }

    RadarHooks m_kRadarHooks;
    UIForm* m_pkForm = nullptr;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(CAppRadarSystemTest, GeometryAndTheMapCutFollowTheScreenAndThePlayer)
{
    CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
    EXPECT_EQ(AreaText(), " "); // one blank until the first build
    pkRadar = CreateOn("map_radar");
    EXPECT_TRUE(m_pkForm->IsShow());
    // The scale is 213 pixels as a share of the screen width, about 0.208. The side of the map
    // square follows from it: 213 x 0.7071 = 150.6.
    const float fS = 213.0f / 1024.0f;
    EXPECT_FLOAT_EQ(pkRadar->GetRadarScale(), fS);
    EXPECT_NEAR((1.0f - pkRadar->GetCentreX()) * 1024.0f, 81.5f, 1e-3f);
    EXPECT_NEAR(pkRadar->GetCentreY() * 768.0f, 96.5f, 1e-3f);
    ASSERT_NE(pkRadar->GetMapSquare(), nullptr);
    ASSERT_NE(pkRadar->GetBackdrop(), nullptr);
    EXPECT_FALSE(pkRadar->IsDefaultMap());

    // Each side of the map square is 150.6 pixels (its vertices times the node's scale).
    auto* pkData = static_cast<NiScreenElementsData*>(pkRadar->GetMapSquare()->GetModelData());
    const NiVector3* pkV = pkData->GetVertices();
    const float fScale = pkRadar->GetMapSquare()->GetScale();
    EXPECT_NEAR(std::fabs(pkV[0].x - pkV[1].x) * fScale * 1024.0f, 150.6f, 0.1f);
    EXPECT_NEAR(std::fabs(pkV[1].y - pkV[2].y) * fScale * 768.0f, 150.6f, 0.1f);

    // The cut is centred on the player: u = (x - L) / Wm, v = (T - y) / Hm, plus the corner offsets times zoom.
    const NiVector2* pkUV = pkData->GetTextureSet(0);
    // Each offset is half of 0.7071. At zoom 0.5 the cut reaches 0.35355 x 0.5 = 0.1768 to each
    // side of the player, so corner 0 lies at u = 0.5 + 0.1768 = 0.6768 and v = 0.5 - 0.1768 =
    // 0.3232.
    const float afOffsets[4][2] = {
        {0.35355f, -0.35355f}, {-0.35355f, -0.35355f}, {-0.35355f, 0.35355f}, {0.35355f, 0.35355f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(pkUV[i].u, (3000.0f - L) / WM + afOffsets[i][0] * 0.5f, 1e-4f) << i;
        EXPECT_NEAR(pkUV[i].v, (T - 5000.0f) / HM + afOffsets[i][1] * 0.5f, 1e-4f) << i;
    }
    // At the top left corner of the map the player's own u and v are 0, so the cut runs past the
    // picture and v of corner 0 becomes -0.1768. The values are not clamped to the range 0 to 1.
    // Update writes into the same array, which is why pkUV is read again without being fetched.
    m_spAvatar->SetPosition(NiVector3(1000.0f, 9000.0f, 0.0f));
    pkRadar->Update(0.1f);
    EXPECT_NEAR(pkUV[0].u, afOffsets[0][0] * 0.5f, 1e-4f);
    EXPECT_NEAR(pkUV[0].v, afOffsets[0][1] * 0.5f, 1e-4f);
}

TEST_F(CAppRadarSystemTest, MarkersWithinReachAreDrawnOnceAndFollowTheirObjects)
{
    CAppRadarSystem* pkRadar = CreateOn("map_radar");
    const float fS = pkRadar->GetRadarScale();
    // A world distance east of the player that places a marker at k x S (zoom 0.5).
    auto EastAt = [&](float fShare) { return NiVector3(3000.0f + fShare * fS * 0.5f / (fS / WM), 5000.0f, 0.0f); };
    // Just inside and just outside the limit of 0.35 x S: at 699.93 units the marker is drawn, at
    // 720 it is not. The factor 0.9999 keeps rounding from deciding the case.
    CAppObjectBase* pkNear = Track(10, 1, EastAt(0.35f * 0.9999f));
    CAppObjectBase* pkFar = Track(11, 2, EastAt(0.36f));
    pkRadar->AddObject(pkNear, false, false);
    pkRadar->AddObject(pkFar, false, false);
    EXPECT_EQ(pkRadar->GetMarker(10)->m_uiImageSlot, CAppRadarSystem::eRadarMonster);
    EXPECT_EQ(pkRadar->GetMarker(11)->m_uiImageSlot, CAppRadarSystem::eRadarNpc);
    pkRadar->Update(0.1f);
    EXPECT_TRUE(pkRadar->GetMarker(10)->m_bShown);
    EXPECT_FALSE(pkRadar->GetMarker(11)->m_bShown);
    EXPECT_EQ(DrawnCount(), 1u);
    // The hit rectangle is centred on the marker, in pixels.
    const UIRect& kHit = pkRadar->GetMarker(10)->m_kHitRect;
    EXPECT_EQ(kHit.GetWidth(), 8);
    EXPECT_NEAR(kHit.m_sLeft + 4, (pkRadar->GetCentreX() + 0.35f * fS) * 1024.0f, 1.5f);

    // Out of reach and back: listed once, however many frames pass without an avatar in between.
    pkNear->SetPosition(EastAt(0.5f));
    pkRadar->Update(0.1f);
    EXPECT_EQ(DrawnCount(), 0u);
    SetAvatar(nullptr);
    pkRadar->Update(0.1f);
    SetAvatar(m_spAvatar.get());
    pkNear->SetPosition(EastAt(0.1f));
    pkFar->SetPosition(EastAt(0.2f));
    pkRadar->Update(0.1f);
    pkRadar->Update(0.1f);
    EXPECT_EQ(DrawnCount(), 2u);
    pkRadar->RemoveObject(10);
    EXPECT_EQ(pkRadar->GetMarker(10), nullptr);
    EXPECT_EQ(DrawnCount(), 1u);
    // A party member appears in the first frame the registry has it.
    m_kRadarHooks.m_iParty = 3;
    m_kRadarHooks.m_kMembers = {40};
    pkRadar->Update(0.1f);
    EXPECT_EQ(pkRadar->GetMarker(40), nullptr);
    // There is no AddObject call: Update asks for the member IDs itself and makes the marker once
    // the registry can find ID 40.
    Track(40, 0, EastAt(0.1f));
    pkRadar->Update(0.1f);
    ASSERT_NE(pkRadar->GetMarker(40), nullptr);
    EXPECT_EQ(pkRadar->GetMarker(40)->m_uiImageSlot, CAppRadarSystem::eRadarParty);
}

TEST_F(CAppRadarSystemTest, TargetingAnUnmarkedObjectDropsTheHostileMarkersFirst)
{
    CAppRadarSystem* pkRadar = CreateOn("map_radar");
    const NiVector3 kClose(3100.0f, 5100.0f, 0.0f);
    const struct
    {
        std::uint32_t uiID;
        std::int32_t iType;
    } akObjects[] = {{20, 3}, {21, 1}, {22, 0}, {23, 2}, {24, 9}};
    for (const auto& kObject : akObjects)
        pkRadar->AddObject(Track(kObject.uiID, kObject.iType, kClose), false, false);
    EXPECT_EQ(pkRadar->GetMarkerCount(), 5u);
    pkRadar->ChangeTarget(30, true); // not in the registry: the hostile markers still go
    EXPECT_EQ(pkRadar->GetMarkerCount(), 2u);
    pkRadar->AddObject(Track(31, 1, kClose), false, false);
    pkRadar->AddObject(Track(32, 1, kClose), false, false);
    pkRadar->ChangeTarget(32, false); // untargeting a monster drops its marker
    EXPECT_EQ(pkRadar->GetMarker(32), nullptr);
    // Registered but not given to the radar: 33 has no marker when it is targeted, so the hostile
    // marker 31 goes first and 33 then gets a marker and a ring.
    Track(33, 1, kClose);
    pkRadar->ChangeTarget(33, true);
    EXPECT_EQ(pkRadar->GetMarker(31), nullptr);
    ASSERT_NE(pkRadar->GetMarker(33), nullptr);
    EXPECT_TRUE(pkRadar->GetMarker(33)->m_bTarget);
    EXPECT_NE(pkRadar->GetMarker(33)->m_spTargetRing, nullptr);
    // Untargeting an NPC keeps its marker and drops the ring.
    pkRadar->ChangeTarget(23, true);
    ASSERT_NE(pkRadar->GetMarker(23)->m_spTargetRing, nullptr);
    // Taken while 23 has its ring. One less afterwards shows that the ring's node left the list
    // and the marker's own node stayed.
    const std::uint32_t uiDrawn = DrawnCount();
    pkRadar->ChangeTarget(23, false);
    ASSERT_NE(pkRadar->GetMarker(23), nullptr);
    EXPECT_EQ(pkRadar->GetMarker(23)->m_spTargetRing, nullptr);
    EXPECT_EQ(DrawnCount(), uiDrawn - 1);
}

TEST_F(CAppRadarSystemTest, ZoomStaysWithinItsStepsAndLocksTheButtonAtEachEnd)
{
    CAppRadarSystem* pkRadar = CreateOn("map_radar");
    // The steps build on one another and move an index into the zooms 0.5, 1, 2. A step past an
    // end stops at that end: from index 1, +5 gives index 2 and -3 gives index 0.
    struct Step
    {
        std::int32_t iStep;
        float fZoom;
        bool bReduceLocked, bExpandLocked;
    } akSteps[] = {{-1, 0.5f, true, false}, {1, 1.0f, false, false},  {5, 2.0f, false, true},
                   {1, 2.0f, false, true},  {-1, 1.0f, false, false}, {-3, 0.5f, true, false}};
    for (const Step& kStep : akSteps)
    {
        pkRadar->Zoom(kStep.iStep);
        EXPECT_FLOAT_EQ(pkRadar->GetZoom(), kStep.fZoom) << kStep.iStep;
        EXPECT_EQ(Button("UID_RADAR_REDUCE_BT")->IsLocked(), kStep.bReduceLocked) << kStep.iStep;
        EXPECT_EQ(Button("UID_RADAR_EXPANSION_BT")->IsLocked(), kStep.bExpandLocked) << kStep.iStep;
    }
    EXPECT_EQ(Button("UID_RADAR_REDUCE_BT")->GetState(), 1);

    // Equal neighbours: the index does not move onto the second of them.
    pkRadar->Release();
    pkRadar = CreateOn("map_flat");
    pkRadar->Zoom(1);
    EXPECT_FLOAT_EQ(pkRadar->GetZoomStep(), 0.0f);
    pkRadar->Zoom(2);
    EXPECT_FLOAT_EQ(pkRadar->GetZoomStep(), 2.0f);
    EXPECT_FLOAT_EQ(pkRadar->GetZoom(), 2.0f);
}

TEST_F(CAppRadarSystemTest, MissingPicturesAndRecordsLeaveAStaticRadar)
{
    for (const char* pcMap : {"map_nopic", "map_norect"})
    {
        CAppRadarSystem* pkRadar = CreateOn(pcMap);
        EXPECT_TRUE(pkRadar->IsDefaultMap()) << pcMap;
        EXPECT_NE(pkRadar->GetMapImagePath().find("common/Default_MiniMap.png"), std::string::npos) << pcMap;
        auto* pkData = static_cast<NiScreenElementsData*>(pkRadar->GetMapSquare()->GetModelData());
        // A copy, not a pointer: Update can write into the same array, and a pointer would then
        // compare the new value with itself.
        const NiVector2 kBefore = pkData->GetTextureSet(0)[0];
        pkRadar->AddObject(Track(50, 1, NiVector3(3000.0f, 5000.0f, 0.0f)), false, true);
        pkRadar->Zoom(1);
        m_spAvatar->SetPosition(NiVector3(2000.0f, 2000.0f, 0.0f));
        pkRadar->Update(0.1f);
        EXPECT_EQ(pkRadar->GetMarkerCount(), 0u) << pcMap;
        EXPECT_FLOAT_EQ(pkRadar->GetZoomStep(), 0.0f) << pcMap;
        EXPECT_FLOAT_EQ(pkData->GetTextureSet(0)[0].u, kBefore.u) << pcMap;
        EXPECT_NE(pkRadar->GetArrow(), nullptr);
        pkRadar->Release();
        m_kObjects.clear();
        // ID 50 is used again for the next map, so its entry is taken out before the second pass
        // registers a new object under it.
        CAppObjectRegistry::GetInstance()->Unregister(50);
    }
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(-1);
    CAppRadarSystem::GetInstance()->Create();
    EXPECT_EQ(AreaText(), "Unknown Area");
    EXPECT_EQ(CAppRadarSystem::GetInstance()->GetMapSquare(), nullptr);
}

TEST_F(CAppRadarSystemTest, TooltipsNameTheMarkerUnderTheMouseOutsideTheExclusionZones)
{
    UITooltipManager::GetInstance()->SetTooltip(new UITooltip);
    CAppRadarSystem* pkRadar = CreateOn("map_radar");
    pkRadar->AddObject(Track(60, 1, NiVector3(3000.0f, 5000.0f, 0.0f)), false, false);
    pkRadar->Update(0.1f);
    const UIRect kHit = pkRadar->GetMarker(60)->m_kHitRect;
    // Packs the point as Windows does for mouse messages, y in the high word and x in the low
    // word. The mask keeps the upper bits of a negative x out of y.
    auto Move = [&](std::int32_t iX, std::int32_t iY)
    { return pkRadar->OnWindowMessage(nullptr, WM_MOUSEMOVE, 0, LPARAM((iY << 16) | (iX & 0xFFFF))); };
    EXPECT_TRUE(Move(kHit.m_sLeft + 1, kHit.m_sTop + 1));
    EXPECT_FALSE(Move(kHit.m_sLeft - 30, kHit.m_sTop));
    EXPECT_FALSE(
        pkRadar->OnWindowMessage(nullptr, WM_LBUTTONDOWN, 0, LPARAM(((kHit.m_sTop + 1) << 16) | (kHit.m_sLeft + 1))));

    // The form is the hovered object inside it, except in the two zones; windowed they move down by 18 + 3.
    struct Case
    {
        // The shift is 21 pixels. Windowed, (1000, 60) is judged like y 39 and (880, 170) like y
        // 149, both in a zone, while (880, 160) becomes y 139 and is free. A point can therefore
        // change sides between the two modes.
        std::int32_t iX, iY;
        bool bWindowed, bHovered;
    } akCases[] = {{900, 100, false, true}, {880, 160, false, false}, {1000, 40, false, false}, {1000, 60, false, true},
                   {1000, 60, true, false}, {880, 160, true, true},   {880, 170, true, false},  {900, 150, true, true}};
    for (const Case& kCase : akCases)
    {
        m_kRadarHooks.m_bWindowed = kCase.bWindowed;
        // Cleared for each case, since a target left over from the case before would pass for a
        // hover.
        UITooltipManager::GetInstance()->SetTarget(nullptr);
        pkRadar->OnWindowMessage(nullptr, WM_LBUTTONUP, 0, LPARAM((kCase.iY << 16) | kCase.iX));
        EXPECT_EQ(UITooltipManager::GetInstance()->GetTarget().Get() == m_pkForm, kCase.bHovered)
            << kCase.iX << "," << kCase.iY << " windowed " << kCase.bWindowed;
    }
}
} // namespace
