/*
 * Drives scrolling one-line texts through their passes, first on a ticker alone and then through
 * the manager that queues texts for two of them. The first fixture builds a panel with a static
 * text, and its tests call the ticker's Update with chosen time steps. The derived fixture adds a
 * settings file and the three forms the manager works on, which must be in the UI manager before
 * the settings are loaded. From there a text goes into a queue, then into a ticker, which moves it
 * leftwards and hides the panel after the last pass.
 */
#include <string>
#include <vector>

#include "TestFolder.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UIFlowTextBox.h"
#include "UILayer.h"
#include "UIStaticText.h"
#include "UITextBox.h"
#include "UITextTag.h"
#include "UIWidgetTestSupport.h"

namespace
{
// Names a single item, kind 3 index 15, and answers null for the rest, so resolved and unknown
// item tags can be told apart.
const char* TickerItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    return iKind == 3 && usIndex == 15 ? "Rope" : nullptr;
}
} // namespace

// The tests use raw pointers to the static texts. These stay valid because each panel holds its
// child and m_kPanels holds the panel until TearDown.
class UIFlowTextBoxTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        // The lookup is one global function pointer, so the former one is kept for TearDown;
        // otherwise later tests would see the fake names.
        m_pfnOldNames = UISetItemNameLookup(&TickerItemName);
    }
    void TearDown() override
    {
        // The manager goes first, while the panels its tickers work on are still held by
        // m_kPanels.
        UICenterMultiLineSysMsgManager::DestroyInstance();
        m_kPanels.clear();
        UISetItemNameLookup(m_pfnOldNames);
        UIWidgetTest::TearDown();
    }

    // A panel form from x 100 to 300 at y 50 holding a static text of the name.
    UIStaticText* Panel(const char* pcForm, const char* pcText, std::int16_t sY = 50)
    {
        NiRefPtr<UIForm> spPanel = Form(100, sY, 200, 20, pcForm);
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        // The ticker tests hand the returned pointer to SetFlowText and need no ID; the manager is
        // given no pointers and has to find the control by its ID.
        if (pcText != nullptr)
            spText->SetID(ID(pcText));
        UIRect kRect;
        kRect.Set(0, 0, 200, 20);
        spText->SetRect(kRect);
        spPanel->AddChildNode(spText);
        spText->SetFont(TestFace(), 12);
        CAppUIManager::GetInstance()->AddForm(2, spPanel);
        m_kPanels.push_back(spPanel);
        return spText;
    }

    static std::string TextOf(const UIStaticText* pkText)
    {
        return pkText->GetText() != nullptr ? pkText->GetText() : "";
    }

    std::vector<NiRefPtr<UIForm>> m_kPanels;
    UIItemNameLookup m_pfnOldNames = nullptr;
};

TEST_F(UIFlowTextBoxTest, TwoPassesFromTheRightEdgeThenThePanelHides)
{
    UIStaticText* pkText = Panel("UID_TICKER_PANEL", nullptr);
    UIFlowTextBox kTicker;
    ASSERT_TRUE(kTicker.SetFlowText(pkText));
    kTicker.SetForm(m_kPanels[0]);
    kTicker.Configure(1.0f, 2);
    // The UIRect constructor takes edges, while Set takes x, y, width and height: 200 x 20 at
    // (100, 50) ends at 300 and 70.
    EXPECT_EQ(kTicker.GetPanelRect(), UIRect(100, 50, 300, 70));
    // Hidden first, so that the visible panel below proves that Start shows it.
    m_kPanels[0]->SetShow(false);

    kTicker.Start("Hi");
    EXPECT_TRUE(kTicker.IsFlowing());
    EXPECT_TRUE(m_kPanels[0]->IsShow());
    EXPECT_EQ(pkText->GetScreenPos(), UIPoint(300, 50));
    // x = (1 - p) * 300 + p * (100 - 1400): at p 0.0625 the text is at 200.
    kTicker.Update(0.0625f);
    EXPECT_EQ(pkText->GetScreenPos(), UIPoint(200, 50));

    int iPassEnds = 0;
    int iUpdates = 0;
    while (kTicker.IsFlowing() && iUpdates < 1000)
    {
        kTicker.Update(0.0625f);
        iUpdates++;
        // Progress falls back to zero when a pass ends. The last pass does so in the same update
        // that stops the flow, so it is still counted here before the loop leaves.
        if (kTicker.GetProgress() == 0.0f)
            iPassEnds++;
    }
    EXPECT_EQ(iPassEnds, 2);
    EXPECT_FALSE(m_kPanels[0]->IsShow());
    EXPECT_EQ(TextOf(pkText), " ");
    EXPECT_EQ(kTicker.GetPassesDone(), 0);
}

TEST_F(UIFlowTextBoxTest, AShortTextEndsItsPassOnceItHasLeftThePanel)
{
    UIStaticText* pkText = Panel("UID_TICKER_PANEL", nullptr);
    UIFlowTextBox kTicker;
    ASSERT_TRUE(kTicker.SetFlowText(pkText));
    kTicker.SetForm(m_kPanels[0]);
    kTicker.Configure(1.0f, 1);

    // At p 0.25 x is -100: a text narrower than 200 pixels has left the panel.
    kTicker.Start("Hi");
    // With x at -100 the right edge is left of the panel's edge at 100 only if the text is
    // narrower than 200.
    ASSERT_LT(pkText->GetTextWidth(), 200);
    kTicker.Update(0.25f);
    EXPECT_FALSE(kTicker.IsFlowing());

    // A text wider than 1400 pixels is still in the panel at p 1 and ends just past it.
    const std::string kLong(400, 'W');
    kTicker.Start(kLong.c_str());
    ASSERT_GT(pkText->GetTextWidth(), 1400);
    for (int i = 0; i < 4; i++)
        kTicker.Update(0.25f);
    // Four steps of 0.25 reach exactly 1, where x is -1300 and a text wider than 1400 still
    // reaches past 100. The fifth step goes beyond 1 and ends the only pass.
    EXPECT_TRUE(kTicker.IsFlowing());
    kTicker.Update(0.25f);
    EXPECT_FALSE(kTicker.IsFlowing());
}

TEST_F(UIFlowTextBoxTest, TagsAreResolvedWhenATextStarts)
{
    UIStaticText* pkText = Panel("UID_TICKER_PANEL", nullptr);
    UIFlowTextBox kTicker;
    ASSERT_TRUE(kTicker.SetFlowText(pkText));
    kTicker.SetForm(m_kPanels[0]);
    kTicker.Configure(0.0f, 1); // no pass time: the default
    EXPECT_FLOAT_EQ(kTicker.GetPassTime(), UIFlowTextBox::DEFAULT_PASS_TIME);

    // The item name brings a space of its own and the unknown tag q becomes one space. After "and"
    // there are thus three: the typed one before the tag, the tag's own and the typed one after
    // it.
    kTicker.Start("Got <i|3,15|x> and <q|z> <e|2>!");
    const std::string kShown = TextOf(pkText);
    EXPECT_EQ(kShown.rfind("Got [Rope]  and   ", 0), 0u) << kShown;
    EXPECT_EQ(kShown.back(), '!');
    ASSERT_EQ(pkText->GetChildCount(), 1u);
    // An unclosed tag ends the scan; the rest stays as it is.
    kTicker.Start("<e|1> then <i|3,15");
    EXPECT_EQ(pkText->GetChildCount(), 1u);
    EXPECT_NE(TextOf(pkText).find("then <i|3,15"), std::string::npos);

    kTicker.Stop();
    EXPECT_FALSE(kTicker.IsFlowing());
    EXPECT_EQ(kTicker.GetProgress(), 0.0f);
    kTicker.Update(1.0f);
    EXPECT_FALSE(kTicker.IsFlowing());
}

// Builds on the ticker fixture for Panel(), the fake item names and the TearDown that destroys the
// manager.
class UICenterMultiLineSysMsgManagerTest : public UIFlowTextBoxTest
{
protected:
    // Writes the settings and returns their path. The count 2.7 shows that the fraction is
    // dropped, giving 2 passes, and the reinforcement text has no font section, so it gets the
    // default grey.
    std::string Settings()
    {
        m_kFolder.WriteFile("CenterSystemMsg.ini", "[SPEAKERTIME]\r\nFLOW_COUNT=2.7\r\nFLOW_TIME=1\r\n"
                                                   "[REINFORCETIME]\r\nFLOW_COUNT=1\r\nFLOW_TIME=1\r\n"
                                                   "[SPEAKERFONT]\r\nCOLOR=255,255,0\r\n");
        return m_kFolder.Path("CenterSystemMsg.ini");
    }

    // Builds the forms under the IDs the manager expects and loads the settings last, because that
    // is when it takes hold of the controls.
    UICenterMultiLineSysMsgManager* Manager()
    {
        m_pkSpeaker = Panel("UID_CENTER_SPEAKER_MSG", "UID_CENTERSPEAKER_TEXT", 50);
        m_pkReinforce = Panel("UID_CENTER_REINFORCE_MSG", "UID_CENTER_REINFORCE_TEXT", 80);
        NiRefPtr<UIForm> spNotice = Form(100, 120, 300, 60, "UID_CENTERSYSTEMMULTILINEMSG");
        NiRefPtr<UITextBox> spBox = new UITextBox;
        spBox->SetID(ID("UID_CENTERMULTILINE_BOX"));
        UIRect kRect;
        kRect.Set(0, 0, 300, 60);
        spBox->SetRect(kRect);
        spNotice->AddChildNode(spBox);
        CAppUIManager::GetInstance()->AddForm(0, spNotice);
        m_kPanels.push_back(spNotice);
        UICenterMultiLineSysMsgManager* pkManager = UICenterMultiLineSysMsgManager::GetInstance();
        pkManager->LoadSettings(Settings().c_str(), "");
        return pkManager;
    }

    TestFolder m_kFolder;
    UIStaticText* m_pkSpeaker = nullptr;
    UIStaticText* m_pkReinforce = nullptr;
};

TEST_F(UICenterMultiLineSysMsgManagerTest, SetUpStylesTheControlsAndHidesTheForms)
{
    UICenterMultiLineSysMsgManager* pkManager = Manager();
    EXPECT_EQ(pkManager->GetSpeakerTicker().GetPassCount(), 2);
    EXPECT_EQ(pkManager->GetReinforceTicker().GetPassCount(), 1);
    EXPECT_EQ(m_pkSpeaker->GetColor(), NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_pkReinforce->GetColor(), NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_pkSpeaker->GetStyle(), UIStaticText::STYLE_OUTLINE);
    ASSERT_NE(pkManager->GetNoticeForm(), nullptr);
    for (UIForm* pkForm : {pkManager->GetNoticeForm(), pkManager->GetSpeakerPanel(), pkManager->GetReinforcePanel()})
    {
        EXPECT_FALSE(pkForm->IsShow());
        EXPECT_TRUE(pkForm->IsLocked());
        EXPECT_TRUE(pkForm->IsPassThrough());
    }
}

TEST_F(UICenterMultiLineSysMsgManagerTest, SpeakerTextsRunInOrderBesideAReinforcementText)
{
    UICenterMultiLineSysMsgManager* pkManager = Manager();
    for (const char* pcText : {"first", "second", "third"})
        pkManager->AddSpeakerMessage(pcText);
    EXPECT_TRUE(pkManager->GetSpeakerPanel()->IsShow());

    std::vector<std::string> kRun;
    bool bBeside = false;
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    // 200 steps of 0.05 make 10 seconds, enough for three texts of two passes that last about a
    // second at most.
    for (int i = 0; i < 200; i++)
    {
        pkUI->Update(0.0f, 0.05f);
        if (i == 3)
            pkManager->AddReinforceMessage("reinforce");
        bBeside |= pkManager->GetSpeakerTicker().IsFlowing() && pkManager->GetReinforceTicker().IsFlowing() &&
                   TextOf(m_pkReinforce) == "reinforce";
        const std::string kNow = TextOf(m_pkSpeaker);
        // The blank between two messages is skipped and a text is noted only when it changes, so
        // each message appears once however many steps it stays.
        if (kNow != " " && (kRun.empty() || kRun.back() != kNow))
            kRun.push_back(kNow);
    }
    EXPECT_EQ(kRun, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(bBeside);
    EXPECT_FALSE(pkManager->GetSpeakerTicker().IsFlowing());
    EXPECT_FALSE(pkManager->GetSpeakerPanel()->IsShow());
    EXPECT_FALSE(pkManager->GetReinforcePanel()->IsShow());
}

TEST_F(UICenterMultiLineSysMsgManagerTest, ClearStopsBothTickersAndDropsTheQueues)
{
    UICenterMultiLineSysMsgManager* pkManager = Manager();
    pkManager->AddSpeakerMessage("a");
    pkManager->AddSpeakerMessage("b");
    pkManager->AddReinforceMessage("c");
    pkManager->AddReinforceMessage("d");
    // One short step starts the first text of each queue while the second still waits, so Clear
    // has both running tickers and queued texts to deal with.
    pkManager->Update(0.05f);
    ASSERT_TRUE(pkManager->GetSpeakerTicker().IsFlowing());
    ASSERT_TRUE(pkManager->GetReinforceTicker().IsFlowing());

    pkManager->Clear();
    EXPECT_FALSE(pkManager->GetSpeakerTicker().IsFlowing());
    EXPECT_FALSE(pkManager->GetReinforceTicker().IsFlowing());
    EXPECT_TRUE(pkManager->GetSpeakerQueue().empty());
    EXPECT_TRUE(pkManager->GetReinforceQueue().empty());
    EXPECT_FALSE(pkManager->GetSpeakerPanel()->IsShow());
    EXPECT_FALSE(pkManager->GetReinforcePanel()->IsShow());
    EXPECT_STREQ(pkManager->GetNoticeLine().GetTarget()->GetText(), "  ");
    // A whole second more must start nothing, as it would if a queue had kept its text.
    pkManager->Update(1.0f);
    EXPECT_FALSE(pkManager->GetSpeakerTicker().IsFlowing());
}

TEST_F(UICenterMultiLineSysMsgManagerTest, QueuesKeepTheNewestHundredTexts)
{
    UICenterMultiLineSysMsgManager* pkManager = Manager();
    for (int i = 0; i < 150; i++)
        pkManager->AddSpeakerMessage(std::to_string(i).c_str());
    ASSERT_EQ(pkManager->GetSpeakerQueue().size(), UICenterMultiLineSysMsgManager::MAX_QUEUED);
    // The oldest texts make room: of 0 to 149 the first 50 are dropped, which leaves 50 to 149.
    EXPECT_EQ(pkManager->GetSpeakerQueue().front(), "50");
    EXPECT_EQ(pkManager->GetSpeakerQueue().back(), "149");
}

TEST_F(UICenterMultiLineSysMsgManagerTest, MissingControlsComeFromTheFallbackLayout)
{
    // Three forms side by side at the top level, with the IDs and rectangles Manager() gives its
    // own, so only the source of the controls differs.
    m_kFolder.WriteFile("CenterSystemMultiLineMsg.xml",
                        "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                        "<class name=\"UIForm\"><BaseInfo id=\"UID_CENTER_SPEAKER_MSG\" ltwh=\"100, 50, 200, 20\" />"
                        "<class name=\"UIStaticText\"><BaseInfo id=\"UID_CENTERSPEAKER_TEXT\" ltwh=\"0, 0, 200, 20\" />"
                        "<TextInfo data=\" \" /></class></class>\r\n"
                        "<class name=\"UIForm\"><BaseInfo id=\"UID_CENTER_REINFORCE_MSG\" ltwh=\"100, 80, 200, 20\" />"
                        "<class name=\"UIStaticText\"><BaseInfo id=\"UID_CENTER_REINFORCE_TEXT\" "
                        "ltwh=\"0, 0, 200, 20\" /><TextInfo data=\" \" /></class></class>\r\n"
                        "<class name=\"UIForm\"><BaseInfo id=\"UID_CENTERSYSTEMMULTILINEMSG\" "
                        "ltwh=\"100, 120, 300, 60\" /><class name=\"UITextBox\"><BaseInfo "
                        "id=\"UID_CENTERMULTILINE_BOX\" ltwh=\"0, 0, 300, 60\" /><TextInfo /></class></class>\r\n");
    // Manager() is not used here because it would add the forms itself; with none in place
    // LoadSettings takes them from the layout file.
    UICenterMultiLineSysMsgManager* pkManager = UICenterMultiLineSysMsgManager::GetInstance();
    pkManager->LoadSettings(Settings().c_str(), m_kFolder.Path("CenterSystemMultiLineMsg.xml").c_str());
    ASSERT_NE(pkManager->GetSpeakerPanel(), nullptr);
    EXPECT_TRUE(CAppUIManager::GetInstance()->GetLayer(0)->Contains(pkManager->GetSpeakerPanel()));
    ASSERT_NE(pkManager->GetNoticeLine().GetTarget(), nullptr);
    EXPECT_FALSE(pkManager->GetNoticeForm()->IsShow());

    pkManager->AddReinforceMessage("from the layout");
    pkManager->Update(0.05f);
    EXPECT_TRUE(pkManager->GetReinforceTicker().IsFlowing());
    EXPECT_TRUE(pkManager->GetReinforcePanel()->IsShow());
}
