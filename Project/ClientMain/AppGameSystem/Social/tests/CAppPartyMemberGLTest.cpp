// Three party mini views cloned from the demo layout, drawn on the offscreen OpenGL device: a member on land (HP
// and MP bars, face, leader mark, ready mark, buff icons), one at sea (the durability bar takes the HP rate, the HP
// bar is hidden) and one logged off (the "logout_" face, no ready mark).
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "CAppPartyMember.h"
#include "CAppPartyMemberServices.h"
#include "ImageFixtureWriters.h"
#include "TestPaths.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIconArray.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UILayer.h"
#include "UIProgressBar.h"
#include "UIStaticText.h"
#include "UIStream.h"

namespace
{
constexpr std::uint32_t kWidth = 200;
constexpr std::uint32_t kHeight = 220;

// A plain picture of one colour (R, G, B).
std::string PlainPng(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(static_cast<std::size_t>(uiWidth) * uiHeight * 4);
    for (std::size_t i = 0; i < kSpec.kRows.size(); i += 4)
    {
        kSpec.kRows[i] = static_cast<std::uint8_t>(uiRGB >> 16);
        kSpec.kRows[i + 1] = static_cast<std::uint8_t>(uiRGB >> 8);
        kSpec.kRows[i + 2] = static_cast<std::uint8_t>(uiRGB);
        kSpec.kRows[i + 3] = 255;
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

struct FaceServices : CAppPartyMemberServices
{
    std::string m_kFolder;
    std::int32_t GetMapType(const std::string& kMapCode) override { return kMapCode.rfind("S_", 0) == 0 ? 3 : 0; }
    bool GetBuffInfo(std::uint8_t, std::uint16_t usIndex, std::string& kGroup, std::string& kIconSet) override
    {
        kGroup = "group" + std::to_string(usIndex);
        kIconSet = "buf" + std::to_string(usIndex);
        return true;
    }
    std::string GetFaceFile(std::uint8_t ucClass, std::uint8_t, bool bLoggedOff) override
    {
        return m_kFolder + (bLoggedOff ? "logout_face" : "face") + std::to_string(ucClass) + ".png";
    }
};

class CAppPartyMemberGLTest : public UIGLTest
{
protected:
    CAppPartyMemberGLTest() : UIGLTest(kWidth, kHeight) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        CAppUIManager::GetInstance();
        // The layout's pictures: slate backdrop, near-black bar fields, amber HP, bronze MP, green durability, and
        // the check pictures (grey box, amber mark).
        m_kFolder.WriteTexture("LoginPanel.png", PlainPng(8, 8, 0x303848));
        m_kFolder.WriteTexture("LoginField.png", PlainPng(8, 8, 0x101010));
        m_kFolder.WriteTexture("LoginHint.png", PlainPng(8, 8, 0xF0B000));
        m_kFolder.WriteTexture("LoginBar.png", PlainPng(8, 8, 0x9040F0));
        m_kFolder.WriteTexture("ShipHudBar.png", PlainPng(8, 8, 0x20D040));
        ImageFixtures::PNGSpec kCheck;
        kCheck.uiWidth = 32;
        kCheck.uiHeight = 16;
        kCheck.kRows.resize(32 * 16 * 4);
        for (std::uint32_t i = 0; i < 32 * 16; ++i)
        {
            const bool bMark = i % 32 >= 16;
            kCheck.kRows[i * 4] = bMark ? 0xFF : 0x80;
            kCheck.kRows[i * 4 + 1] = bMark ? 0x60 : 0x80;
            kCheck.kRows[i * 4 + 2] = bMark ? 0x00 : 0x80;
            kCheck.kRows[i * 4 + 3] = 255;
        }
        const ImageFixtures::Bytes kCheckFile = ImageFixtures::WritePNG(kCheck);
        m_kFolder.WriteTexture("OptionCheck.png", std::string(kCheckFile.begin(), kCheckFile.end()));
        // The buff icons' sheet at the arrays' 10-pixel size: cyan cells.
        m_kFolder.WriteIcon("buf10.png", PlainPng(320, 40, 0x00E0E0));
        // Faces: red for class 0, blue for class 1; the logged-off face grey.
        m_kServices.m_kFolder = m_kFolder.Folder().Root() + "/";
        m_kFolder.Folder().WriteFile("face0.png", PlainPng(44, 44, 0xE02020));
        m_kFolder.Folder().WriteFile("face1.png", PlainPng(44, 44, 0x2040E0));
        m_kFolder.Folder().WriteFile("logout_face2.png", PlainPng(44, 44, 0x707070));
        CAppPartyMember::SetServices(&m_kServices);

        UIStream kStream;
        ASSERT_TRUE(kStream.Load((TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/PartyMiniview.xml").c_str()));
        m_spTemplate = NiCastTo<UIForm>(kStream.GetObjectAt(0).Get());
        ASSERT_NE(m_spTemplate, nullptr);
        m_spTemplate->SetPos(0, 0);
    }
    void TearDown() override
    {
        m_kMembers.clear();
        m_spTemplate = nullptr;
        CAppPartyMember::SetServices(nullptr);
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    // A member with its own panel at (0, 68 row).
    CAppPartyMember& AddMember(std::uint32_t uiID, std::uint8_t ucClass, bool bOffline, const char* pcName)
    {
        std::uint8_t aucRecord[CAppPartyMember::RECORD_SIZE] = {};
        std::memcpy(aucRecord, &uiID, 4);
        aucRecord[4] = bOffline ? 1 : 0;
        aucRecord[63] = ucClass;
        aucRecord[67] = 1;
        auto pkMember = std::make_unique<CAppPartyMember>(aucRecord);
        pkMember->SetName(pcName);
        NiRefPtr<UIObjectBase> spClone;
        m_spTemplate->Clone(spClone);
        pkMember->AttachPanel(NiCastTo<UIForm>(spClone.Get()));
        pkMember->SetPanelPosition(0, static_cast<std::int16_t>(68 * m_kMembers.size()));
        m_kMembers.push_back(std::move(pkMember));
        return *m_kMembers.back();
    }
    std::uint32_t At(const NiTestPicture& kPicture, std::uint32_t uiX, std::uint32_t uiY) const
    {
        return kPicture.At(uiX, uiY) & 0xFFFFFF;
    }
    static bool Near(std::uint32_t uiActual, std::uint32_t uiWanted)
    {
        for (int iShift : {0, 8, 16})
        {
            const int iA = static_cast<int>(uiActual >> iShift & 0xFF);
            const int iW = static_cast<int>(uiWanted >> iShift & 0xFF);
            if (iA - iW > 8 || iW - iA > 8)
                return false;
        }
        return true;
    }

    IconFolderScope m_kFolder;
    FaceServices m_kServices;
    NiRefPtr<UIForm> m_spTemplate;
    std::vector<std::unique_ptr<CAppPartyMember>> m_kMembers;
};
} // namespace

TEST_F(CAppPartyMemberGLTest, LandSeaAndLoggedOffMembersDrawTheirBarsFacesAndMarks)
{
    CAppPartyMember& kLand = AddMember(11, 0, false, "Ann");
    kLand.SetMap("T_001");
    kLand.SetLevel(0, 20);
    kLand.SetHPRate(0.5f);
    kLand.SetMPRate(0.75f);
    kLand.SetLeaderMark(true);
    kLand.AddBuff({1, 1});
    kLand.AddBuff({1, 2});
    CAppPartyMember& kSea = AddMember(12, 1, false, "Ben");
    kSea.SetLevel(1, 35);
    kSea.SetMap("S_001");
    kSea.SetHPRate(0.25f);
    kSea.SetMPRate(1.0f);
    kSea.SetBattleReady(0);
    CAppPartyMember& kAway = AddMember(13, 2, true, "Cid");
    kAway.SetMap("T_001");
    kAway.SetHPRate(1.0f);

    // Every panel stands in UI layer 4.
    UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER);
    ASSERT_NE(pkLayer, nullptr);
    for (const auto& pkMember : m_kMembers)
        EXPECT_TRUE(pkLayer->Contains(pkMember->GetPanel())) << pkMember->GetName();
    EXPECT_EQ(NiCastTo<UIStaticText>(kSea.GetPanel()->FindChild("Level"))->GetText(), std::string("35"));
    auto* pkBuffs = NiCastTo<UIIconArray>(kLand.GetPanel()->FindChild("BUF"));
    ASSERT_NE(pkBuffs, nullptr);
    EXPECT_NE(pkBuffs->GetIconAt(0), nullptr);
    EXPECT_NE(pkBuffs->GetIconAt(1), nullptr);
    EXPECT_EQ(pkBuffs->GetIconAt(2), nullptr);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({kLand.GetPanel(), kSea.GetPanel(), kAway.GetPanel()}));
    const NiTestPicture kPicture = Picture();
    // Land: red face, HP bar amber over its first half (54 + 60), the field dark after it; MP bronze to 54 + 90.
    EXPECT_TRUE(Near(At(kPicture, 20, 20), 0xE02020)) << std::hex << At(kPicture, 20, 20);
    EXPECT_TRUE(Near(At(kPicture, 80, 24), 0xF0B000)) << std::hex << At(kPicture, 80, 24);
    EXPECT_TRUE(Near(At(kPicture, 150, 24), 0x101010)) << std::hex << At(kPicture, 150, 24);
    EXPECT_TRUE(Near(At(kPicture, 130, 34), 0x9040F0)) << std::hex << At(kPicture, 130, 34);
    EXPECT_TRUE(Near(At(kPicture, 160, 34), 0x101010)) << std::hex << At(kPicture, 160, 34);
    // Two buff icons (cyan) in the first two cells of "BUF" (54, 42), the third cell empty.
    EXPECT_TRUE(Near(At(kPicture, 59, 47), 0x00E0E0)) << std::hex << At(kPicture, 59, 47);
    EXPECT_TRUE(Near(At(kPicture, 69, 47), 0x00E0E0)) << std::hex << At(kPicture, 69, 47);
    EXPECT_FALSE(Near(At(kPicture, 79, 47), 0x00E0E0)) << std::hex << At(kPicture, 79, 47);
    // The leader mark (the check picture's amber half) and the ready mark (state 1, amber).
    EXPECT_TRUE(Near(At(kPicture, 44, 44), 0xFF6000)) << std::hex << At(kPicture, 44, 44);
    EXPECT_TRUE(Near(At(kPicture, 168, 52), 0xFF6000)) << std::hex << At(kPicture, 168, 52);
    // Sea: blue face, the durability bar green over its first quarter where the HP bar stood, no leader mark,
    // the ready mark in state 0 (grey).
    EXPECT_TRUE(Near(At(kPicture, 20, 68 + 20), 0x2040E0)) << std::hex << At(kPicture, 20, 88);
    EXPECT_TRUE(Near(At(kPicture, 70, 68 + 24), 0x20D040)) << std::hex << At(kPicture, 70, 92);
    EXPECT_TRUE(Near(At(kPicture, 100, 68 + 24), 0x101010)) << std::hex << At(kPicture, 100, 92);
    EXPECT_TRUE(Near(At(kPicture, 44, 68 + 44), 0xE02020) || !Near(At(kPicture, 44, 68 + 44), 0xFF6000));
    EXPECT_TRUE(Near(At(kPicture, 168, 68 + 52), 0x808080)) << std::hex << At(kPicture, 168, 120);
    // Logged off: the grey "logout_" face; no ready mark (the panel's slate shows there).
    EXPECT_TRUE(Near(At(kPicture, 20, 136 + 20), 0x707070)) << std::hex << At(kPicture, 20, 156);
    EXPECT_TRUE(Near(At(kPicture, 168, 136 + 52), 0x303848)) << std::hex << At(kPicture, 168, 188);
    EXPECT_EQ(kAway.GetFaceFile(), m_kServices.m_kFolder + "logout_face2.png");
    EXPECT_TRUE(MatchesGolden(kPicture, GoldenPath("party_miniviews"), 4));
}

TEST_F(CAppPartyMemberGLTest, APanelLeavesLayerFourWithItsMemberAndHitsOnItsFaceAndMenu)
{
    CAppPartyMember& kMember = AddMember(21, 0, false, "Ann");
    kMember.SetPanelPosition(10, 30);
    UIForm* pkPanel = kMember.GetPanel();
    ASSERT_NE(pkPanel, nullptr);
    // The face (4, 4, 44, 44) and the menu button (4, 50, 44, 12) hit; the name and the bars do not.
    EXPECT_TRUE(kMember.HitTest(10 + 4, 30 + 4));
    EXPECT_TRUE(kMember.HitTest(10 + 47, 30 + 47));
    EXPECT_TRUE(kMember.HitTest(10 + 20, 30 + 55));
    EXPECT_FALSE(kMember.HitTest(10 + 100, 30 + 24));
    EXPECT_FALSE(kMember.HitTest(10 + 48, 30 + 4));
    kMember.ShowPanel(false);
    EXPECT_FALSE(kMember.HitTest(10 + 4, 30 + 4)) << "a hidden panel";

    NiRefPtr<UIForm> spPanel = pkPanel;
    m_kMembers.clear();
    EXPECT_FALSE(CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER)->Contains(spPanel));
}
