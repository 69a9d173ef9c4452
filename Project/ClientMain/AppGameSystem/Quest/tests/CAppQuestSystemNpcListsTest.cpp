// The NPC dialog's quest lists as the quest system fills them: the talk NPC's new quests (grey while the player's
// level is still too low), then the quests to report at it and its running quests, ten rows each, and the data
// items the dialog's list controls show.
#include "QuestRuntimeFixture.h"

#include "CAppDataRegistry.h"
#include "CAppPortraitData.h"
#include "CAppPortraitSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

namespace npcquestlists
{
// The dialog's client: every NPC is near, its one-page script loads, nothing else happens.
class DialogServices : public CAppPortraitServices
{
public:
    float GetDistanceToNpc(std::uint32_t) override { return 10.0f; }
    bool IsPlayerOnShip() override { return false; }
    bool ShouldRestoreShipControl() override { return false; }
    void ShowShipControlForm(bool) override {}
    bool ReportMeetNpc(std::uint32_t) override { return false; }
    bool IsNpcEngaged(std::uint32_t) override { return false; }
    bool HasNewQuest(std::uint32_t) override { return false; }
    void OpenNpcQuestList() override {}
    void HideQuestRewardForms() override {}
    bool LoadScript(CAppPortraitData& kData, const char*, const char*, const char*) override
    {
        static const char s_acXml[] = "<portrait npccode=\"x\"><stage id=\"0\"/></portrait>";
        return kData.LoadFromMemory(s_acXml, sizeof(s_acXml) - 1, {"hello"});
    }
    std::string GetScriptFolder() override { return "scripts/"; }
    std::string GetString(const char* pcKey) override { return pcKey; }
    std::int32_t GetCommandID(const char*) override { return 1; }
    void PlayEventSound(const char*) override {}
    bool ShowPortraitImage(const char*, const char*) override { return false; }
    std::string GetActorFolder(std::int32_t) override { return {}; }
    void ClearNpcBalloon(std::uint32_t) override {}
    void ClearTalkTarget() override {}
    void EnterTalkMode() override {}
    void LeaveTalkMode() override {}
    bool HideLayerForms() override { return false; }
    bool HasControl(const char*) override { return false; }
    void ShowControl(const char*, bool) override {}
    void SetMenuButton(std::int32_t, bool, const std::string&, const std::vector<CAppPortraitLink>&) override {}
    bool IsServiceWindowOpen(CAppPortraitWindow) override { return false; }
    void CloseServiceWindow(CAppPortraitWindow) override {}
    bool DescribeNpc(std::uint32_t, CAppPortraitNpc&) override { return false; }
    bool IsFusionExtensionBusy() override { return false; }
    void ShowMessage(const char*, const char*) override {}
    std::int32_t GetUsableShipCount() override { return 0; }
    std::string GetLocalizedImagePath(const char* pcFile) override { return pcFile; }
    bool IsPackMode() override { return false; }
    std::int32_t GetScreenWidth() override { return 1024; }
    void SetControlWidth(const char*, std::int32_t) override {}
};

class NpcQuestListsTest : public questruntime::QuestRuntimeTest
{
protected:
    void SetUp() override
    {
        QuestRuntimeTest::SetUp();
        CreateDataRegistries();
        CAppPortraitSystem::SetServices(&m_kDialogServices);
        m_pkDialog = CAppPortraitSystem::GetInstance();
        m_kWorld.m_kNpcs[7] = {"merchant01", CAppQuestSystem::TABLE_MERCHANT};
        LoadStrings({"COMBATLEVEL\tCombat level ", "NAVALCOMBATLEVEL\tNaval level "});
    }
    void TearDown() override
    {
        CAppPortraitSystem::DestroyInstance();
        CAppPortraitSystem::SetServices(nullptr);
        DestroyDataRegistries();
        QuestRuntimeTest::TearDown();
    }
    void Talk(std::int32_t iObjectType = CAppQuestSystem::TABLE_MERCHANT)
    {
        CAppPortraitNpc kNpc;
        kNpc.m_uiID = 7;
        kNpc.m_uiSecondID = 70;
        kNpc.m_iObjectType = iObjectType;
        kNpc.m_kCode = "merchant01";
        kNpc.m_kName = "Mira";
        kNpc.m_iOccupation = 3;
        m_pkDialog->Open(kNpc);
        ASSERT_TRUE(m_pkDialog->IsTalking());
    }
    static std::vector<std::string> Titles(const std::vector<CAppPortraitQuestRow>& kRows)
    {
        std::vector<std::string> kTitles;
        for (const CAppPortraitQuestRow& kRow : kRows)
            kTitles.push_back((kRow.m_bFirstFlag ? "+" : "-") + kRow.m_kTitle);
        return kTitles;
    }
    static const CAppStructListData* List(const char* pcName)
    {
        const CAppDataItem* pkItem = CAppDataRegistry::GetInstancePointer()->Find(pcName);
        return pkItem && pkItem->GetDataType() == eSTRUCTLIST ? static_cast<const CAppStructListData*>(pkItem)
                                                              : nullptr;
    }

    DialogServices m_kDialogServices;
    CAppPortraitSystem* m_pkDialog = nullptr;
};

TEST_F(NpcQuestListsTest, TheListsHoldTheNpcsNewReportableAndRunningQuests)
{
    m_kPlayer.m_iLand = 20;
    Add(questruntime::MakeQuest("qfit", "merchant01", 20));
    Add(questruntime::MakeQuest("qsoon", "merchant01", 25));
    CQuestInfo kRepeat = questruntime::MakeQuest("qrepeat", "merchant01", 20);
    kRepeat.m_iRepeatCount = 2;
    Add(kRepeat);
    Add(questruntime::MakeQuest("qelsewhere", "merchant02", 20));
    const std::uint16_t usReport = Add(questruntime::MakeQuest("qreport", "merchant01", 18));
    const std::uint16_t usRun = Add(questruntime::MakeQuest("qrun", "merchant01", 19));
    Running(1, usRun);
    Running(2, usReport, true);
    Talk();

    m_pkQuests->OpenNpcQuestList(*m_pkDialog);
    // The talk NPC is the dialog's, for the requests that name it.
    EXPECT_EQ(m_pkQuests->GetTalkNpc().m_kCode, "merchant01");
    EXPECT_EQ(m_pkQuests->GetTalkNpc().m_iObjectID, 7);
    EXPECT_EQ(m_pkQuests->GetTalkNpc().m_iSecondID, 70);
    // New: the fitting quest, then the one five levels up flagged too low; the twice-repeatable one, the other
    // NPC's and the running ones stay out.
    EXPECT_EQ(Titles(m_pkDialog->GetNewQuestRows()), (std::vector<std::string>{"-Title of qfit", "+Title of qsoon"}));
    // The second list: the quest to report here (flag 0), then the NPC's running quest (flag 1).
    EXPECT_EQ(Titles(m_pkDialog->GetRunningRows()), (std::vector<std::string>{"-Title of qreport", "+Title of qrun"}));

    // The first row offers its quest; the too-low row offers nothing.
    EXPECT_TRUE(m_pkQuests->OfferNpcQuest(0));
    EXPECT_EQ(m_pkQuests->GetOfferQuest()->m_kCode, "qfit");
    m_pkQuests->CloseOffer();
    EXPECT_FALSE(m_pkQuests->OfferNpcQuest(1));

    // The list controls' data: flags, level text and the title, grey for the too-low row.
    const CAppStructListData* pkNew = List("DID_QUEST_NEWPOTTITLELIST");
    ASSERT_NE(pkNew, nullptr);
    ASSERT_EQ(pkNew->GetCount(), 2u);
    const auto* pkTooLow = static_cast<const CAppNumericData*>(pkNew->GetAt(1)->GetMember(0));
    EXPECT_EQ(pkTooLow->GetUInt(), 1u);
    const auto* pkLevel = static_cast<const CAppStringData*>(pkNew->GetAt(1)->GetMember(2));
    EXPECT_STREQ(pkLevel->GetText(), "25");
    const auto* pkGrey = static_cast<const CAppStringData*>(pkNew->GetAt(1)->GetMember(3));
    EXPECT_STREQ(pkGrey->GetText(), "Title of qsoon");
    EXPECT_FLOAT_EQ(pkGrey->m_kColor.r, 0.7f);
    EXPECT_FLOAT_EQ(pkGrey->m_kColor.a, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<const CAppStringData*>(pkNew->GetAt(0)->GetMember(3))->m_kColor.r, 1.0f);
    const CAppStructListData* pkSecond = List("DID_QUEST_RUNCOMTITLELIST");
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkSecond->GetCount(), 2u);

    // Taking the fitting quest moves it out of the new list on the next fill.
    Running(3, m_pkQuests->FindQuestInfoByCode("qfit")->m_usPosition);
    m_pkQuests->OpenNpcQuestList(*m_pkDialog);
    EXPECT_EQ(Titles(m_pkDialog->GetNewQuestRows()), (std::vector<std::string>{"+Title of qsoon"}));
    EXPECT_EQ(Titles(m_pkDialog->GetRunningRows()),
              (std::vector<std::string>{"-Title of qreport", "+Title of qrun", "+Title of qfit"}));
    EXPECT_EQ(List("DID_QUEST_NEWPOTTITLELIST")->GetCount(), 1u);
}

// Twelve quests of the NPC fill ten rows of the new list; the second list stops at ten rows counting the reportable
// quests first.
TEST_F(NpcQuestListsTest, EachListStopsAtTenRows)
{
    m_kPlayer.m_iLand = 20;
    for (int i = 0; i < 12; ++i)
        Add(questruntime::MakeQuest(("qnew" + std::to_string(i)).c_str(), "merchant01", 20));
    for (int i = 0; i < 12; ++i)
    {
        const std::uint16_t usQuest =
            Add(questruntime::MakeQuest(("qrun" + std::to_string(i)).c_str(), "merchant01", 20));
        Running(static_cast<std::uint8_t>(10 + i), usQuest, i < 4);
    }
    Talk();
    m_pkQuests->OpenNpcQuestList(*m_pkDialog);
    EXPECT_EQ(m_pkDialog->GetNewQuestRows().size(), 10u);
    const std::vector<CAppPortraitQuestRow>& kSecond = m_pkDialog->GetRunningRows();
    ASSERT_EQ(kSecond.size(), 10u);
    for (std::size_t i = 0; i < kSecond.size(); ++i)
        EXPECT_EQ(kSecond[i].m_bFirstFlag, i >= 4) << "row " << i;
    EXPECT_TRUE(m_pkDialog->IsScrollShown(0));
    EXPECT_EQ(m_pkDialog->GetScrollRange(1), 5u);
}

// Only a merchant, guard or citizen has quest lists; a closed dialog fills nothing.
TEST_F(NpcQuestListsTest, OtherNpcsAndAClosedDialogFillNothing)
{
    m_kPlayer.m_iLand = 20;
    Add(questruntime::MakeQuest("qfit", "merchant01", 20));
    m_pkQuests->OpenNpcQuestList(*m_pkDialog);
    EXPECT_TRUE(m_pkQuests->GetTalkNpc().m_kCode.empty());
    EXPECT_EQ(List("DID_QUEST_NEWPOTTITLELIST"), nullptr);

    Talk(5);
    m_pkQuests->OpenNpcQuestList(*m_pkDialog);
    EXPECT_EQ(m_pkDialog->GetNewQuestRows().size(), 1u) << "a citizen's lists";
}
} // namespace npcquestlists
