// The party's mini views through the party family: every member gets its own clone of the demo layout in UI
// layer 4, the column's rows by member count and the pet mini view, the member hit test, log-on re-keying that
// keeps the panel, replaced and departed members taking their panels with them, and the dock hiding the column;
// the party battle's line-up and count windows of the demo layout.
#include <filesystem>
#include <fstream>

#include "AppGameAccessors.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "SocialProtocolFixture.h"
#include "TestPaths.h"
#include "UIForm.h"
#include "UILayer.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextureCache.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace miniviewtest
{
constexpr std::uint32_t OWN = 2002;

Bytes Member(std::uint32_t uiID, const char* pcName, std::uint8_t ucOffline = 0)
{
    return PayloadBuilder().U32(uiID).U8(ucOffline).Name(pcName).Fill(4).U8(1).U8(0).Fill(2).U8(0).Get();
}

Bytes PartyList(const std::vector<Bytes>& kMembers)
{
    PayloadBuilder kBuilder;
    kBuilder.U32(0).U32(2).U32(55).U32(OWN).U8(static_cast<std::uint8_t>(kMembers.size()));
    for (const Bytes& kMember : kMembers)
        kBuilder.Append(kMember);
    return kBuilder.Get();
}

class PartyMiniViewTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        SetAvatarObjectID(OWN);
        if (!g_pkAppPathManager)
        {
            CAppPathManager::Create();
            m_bOwnPaths = true;
        }
        m_kXml = m_kFolder.m_kPath / "Xml";
        std::filesystem::create_directories(m_kXml);
        std::filesystem::copy_file(TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/PartyMiniview.xml",
                                   m_kXml / "PartyMiniview.xml", std::filesystem::copy_options::overwrite_existing);
        std::ofstream(m_kXml / "Pet.xml") << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
                                             "<class name=\"UIForm\"><BaseInfo id=\"UID_PET_MINIVIEW_FORM\" "
                                             "ltwh=\"8, 140, 100, 36\" show=\"FALSE\" /></class>\n";
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", m_kXml.string().c_str());
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kXml / "Pet.xml").string().c_str(), 3));
    }
    void TearDown() override
    {
        CAppPartySystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        if (m_bOwnPaths)
            CAppPathManager::Destroy();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        SocialProtocolFixture::TearDown();
    }
    static UIForm* Panel(std::uint32_t uiID)
    {
        const CAppPartyMember* pkMember = CAppPartySystem::GetInstance()->FindMember(uiID);
        return pkMember ? pkMember->GetPanel() : nullptr;
    }
    static bool InLayerFour(const UIForm* pkPanel)
    {
        return CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER)->Contains(pkPanel);
    }
    static void ShowPet(bool bShow)
    {
        CAppUIManager::GetInstance()->FindObject("UID_PET_MINIVIEW_FORM")->SetShow(bShow);
    }

    std::filesystem::path m_kXml;
    bool m_bOwnPaths = false;
};
} // namespace miniviewtest

using namespace miniviewtest;

TEST_F(PartyMiniViewTest, PanelsStandInAColumnSixtyEightApartAndFortyLowerBelowThePetView)
{
    // The layout's template stands at (8, 140).
    for (std::uint32_t uiCount = 1; uiCount <= 5; ++uiCount)
        for (const bool bPet : {false, true})
        {
            ShowPet(bPet);
            std::vector<Bytes> kMembers;
            for (std::uint32_t i = 0; i < uiCount; ++i)
                kMembers.push_back(Member(7001 + i, ("M" + std::to_string(i)).c_str()));
            ASSERT_TRUE(Dispatch(11, 20, PartyList(kMembers)));
            ASSERT_EQ(CAppPartySystem::GetInstance()->GetMembers().size(), uiCount);
            EXPECT_EQ(CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER)->GetFormCount(), uiCount)
                << "the list before was replaced, panels and all";
            for (std::uint32_t i = 0; i < uiCount; ++i)
            {
                UIForm* pkPanel = Panel(7001 + i);
                ASSERT_NE(pkPanel, nullptr);
                EXPECT_TRUE(pkPanel->IsShow());
                EXPECT_TRUE(InLayerFour(pkPanel));
                EXPECT_EQ(pkPanel->GetPos().x, 8);
                EXPECT_EQ(pkPanel->GetPos().y, 140 + (bPet ? 40 : 0) + 68 * static_cast<int>(i))
                    << uiCount << " members, pet view " << bPet << ", row " << i;
            }
        }
    // The pet system's call lays the column out again when its view goes.
    ShowPet(false);
    CAppPartySystem::GetInstance()->LayoutMiniViews();
    EXPECT_EQ(Panel(7001)->GetPos().y, 140);
}

TEST_F(PartyMiniViewTest, AClickOnAFaceOrMenuSelectsThatMember)
{
    ASSERT_TRUE(Dispatch(11, 20, PartyList({Member(7001, "Ann"), Member(7002, "Ben")})));
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    // Ben's row starts at y 208: his face (12, 212) and his menu button (12, 258) hit, his name does not.
    EXPECT_TRUE(pkParty->SelectMemberAt(12, 212));
    EXPECT_EQ(pkParty->GetSelectedMember(), 7002);
    EXPECT_TRUE(pkParty->SelectMemberAt(12, 140 + 55));
    EXPECT_EQ(pkParty->GetSelectedMember(), 7001);
    EXPECT_FALSE(pkParty->SelectMemberAt(100, 212));
    EXPECT_EQ(pkParty->GetSelectedMember(), 7001) << "a miss keeps the selection";
    EXPECT_FALSE(pkParty->SelectMemberAt(12, 140 + 2 * 68 + 10)) << "below the column";
}

TEST_F(PartyMiniViewTest, ReKeyedMembersKeepTheirPanelsAndLeavingMembersTakeTheirs)
{
    ASSERT_TRUE(Dispatch(11, 20, PartyList({Member(7001, "Ann"), Member(7002, "Ben", 1)})));
    UIForm* pkBen = Panel(7002);
    ASSERT_NE(pkBen, nullptr);
    // Ben logs on again under a new id: the same panel, re-keyed, still in layer 4.
    ASSERT_TRUE(Dispatch(11, 111, PayloadBuilder().Name("Ben").U32(7009).Get()));
    EXPECT_EQ(Panel(7002), nullptr);
    EXPECT_EQ(Panel(7009), pkBen);
    EXPECT_TRUE(InLayerFour(pkBen));
    // A second join under a present id replaces the member and its panel.
    NiRefPtr<UIForm> spOldAnn = Panel(7001);
    ASSERT_TRUE(Dispatch(11, 21, Member(7001, "Ann")));
    EXPECT_NE(Panel(7001), spOldAnn.Get());
    EXPECT_FALSE(InLayerFour(spOldAnn));
    EXPECT_TRUE(InLayerFour(Panel(7001)));
    // Ann leaves: her panel goes and Ben (now first in the map) moves up to the first row.
    NiRefPtr<UIForm> spAnn = Panel(7001);
    ASSERT_TRUE(Dispatch(11, 90, PayloadBuilder().U32(7001).U32(0).Get()));
    EXPECT_FALSE(InLayerFour(spAnn));
    EXPECT_EQ(Panel(7009)->GetPos().y, 140);
    // The party's end leaves no panel behind.
    ASSERT_TRUE(Dispatch(11, 134, Bytes{}));
    EXPECT_EQ(CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER)->GetFormCount(), 0u);
}

TEST_F(PartyMiniViewTest, TheDockHidesTheColumnAndLaysNothingOut)
{
    ASSERT_TRUE(Dispatch(11, 20, PartyList({Member(7001, "Ann")})));
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    pkParty->ShowMiniViews(false);
    EXPECT_FALSE(Panel(7001)->IsShow());
    CAppStageManager::GetInstance()->SetWorldType(eWorldDock);
    ShowPet(true);
    pkParty->LayoutMiniViews();
    EXPECT_FALSE(Panel(7001)->IsShow()) << "nothing is laid out in the dock";
    EXPECT_EQ(Panel(7001)->GetPos().y, 140);
    pkParty->ShowMiniViews(true);
    EXPECT_TRUE(Panel(7001)->IsShow());
    // The harbour's windows empty layer 4 as they go: showing the views puts the panel back.
    CAppUIManager::GetInstance()->ClearLayer(CAppPartyMember::PANEL_LAYER);
    EXPECT_FALSE(InLayerFour(Panel(7001)));
    pkParty->ShowMiniViews(true);
    EXPECT_TRUE(InLayerFour(Panel(7001)));
}

TEST_F(PartyMiniViewTest, TheLineUpWindowShowsTheLeaderFirstAndHidesTheUnusedRows)
{
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(
        (TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/PartyBattle.xml").c_str(), 3));
    ASSERT_TRUE(Dispatch(11, 20, PartyList({Member(7001, "Ann"), Member(7002, "Ben")})));
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(pkParty->IsLeader());
    UIForm* pkView = CAppUIManager::GetInstance()->FindForm("UID_PARTYBATTLE_VIEW");
    UIForm* pkCount = CAppUIManager::GetInstance()->FindForm("UID_PARTYBATTLE_TEXT");
    ASSERT_NE(pkView, nullptr);
    ASSERT_NE(pkCount, nullptr);
    const auto Text = [](UIForm* pkForm, const std::string& kName)
    {
        auto* pkText = NiCastTo<UIStaticText>(pkForm->FindChild(kName.c_str()));
        return pkText && pkText->GetText() ? std::string(pkText->GetText()) : std::string("?");
    };
    const auto Shown = [&](const std::string& kName) { return pkView->FindChild(kName.c_str())->IsShow(); };

    CAppPartySystem::BattleRecord akOwn[3];
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        akOwn[i].m_kName = "Own" + std::to_string(i);
        akOwn[i].m_usLevel = static_cast<std::uint16_t>(10 + i);
    }
    // The leader is the list's third record: it takes row 0, the others follow in list order; rows 3-5 hidden.
    pkParty->SetBattleMembers(55, 2, 3, akOwn);
    pkParty->SetLiveCount(55, 3);
    EXPECT_TRUE(pkView->IsShow());
    EXPECT_TRUE(pkCount->IsShow());
    EXPECT_EQ(Text(pkView, "MyPartyName0"), "Own2");
    EXPECT_EQ(Text(pkView, "MyPartyLevelText0"), "12");
    EXPECT_EQ(Text(pkView, "MyPartyName1"), "Own0");
    EXPECT_EQ(Text(pkView, "MyPartyName2"), "Own1");
    for (const char* pcPart : {"MyPartyName", "MyPartyCharImg", "MyPartyLevelText", "MyParyPvpBackGround"})
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Shown(pcPart + std::to_string(i))) << pcPart << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_FALSE(Shown(pcPart + std::to_string(i))) << pcPart << i;
    }
    EXPECT_EQ(Text(pkCount, "MyParyCurCnt"), "3");
    EXPECT_EQ(Text(pkCount, "MyParyMaxCnt"), "3");
    EXPECT_FALSE(pkView->FindChild("UID_PARTYBATTL_CANCEL_BT")->IsDisable()) << "the leader may cancel";

    // The other side: one record; a member falls, the live count follows; the own leader changes hands.
    CAppPartySystem::BattleRecord kOpp;
    kOpp.m_kName = "Foe";
    kOpp.m_usLevel = 40;
    pkParty->OnLeaderChanged(7001);
    pkParty->SetBattleMembers(77, 0, 1, &kOpp);
    pkParty->SetLiveCount(77, 1);
    EXPECT_EQ(Text(pkView, "OppPartyName0"), "Foe");
    EXPECT_FALSE(Shown("OppPartyName1"));
    EXPECT_TRUE(pkView->FindChild("UID_PARTYBATTL_CANCEL_BT")->IsDisable()) << "a member may not cancel";
    pkParty->SetLiveCount(77, 0);
    EXPECT_EQ(Text(pkCount, "OppParyCurCnt"), "0");
    EXPECT_EQ(Text(pkCount, "OppParyMaxCnt"), "1");

    // Hiding the line-up keeps the count window; the battle's end hides it.
    pkParty->ShowBattleView(false);
    EXPECT_FALSE(pkView->IsShow());
    EXPECT_TRUE(pkCount->IsShow());
    pkParty->SetPartyBattle(true);
    pkParty->SetPartyBattle(false);
    EXPECT_FALSE(pkCount->IsShow());
    // Without a picture service or file the face stays as it is.
    EXPECT_FALSE(CAppPartySystem::SetBattleFace(NiCastTo<UIStaticImage>(pkView->FindChild("MyPartyCharImg0")), 0, 0));
}
