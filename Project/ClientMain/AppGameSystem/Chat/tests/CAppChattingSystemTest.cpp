// The speaker input box: made hidden when bound, shown for a speaker item with its OK and cancel links, hidden
// with or without its text, made again after every box was closed; and the speaker send: only in the speaker mode
// with a speaker item, filtered, through the installed sender.
#include <string>
#include <utility>
#include <vector>

#include "CAppChattingSystem.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"
#include "ChatTestFakes.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIFocusManager.h"
#include "UIMessageBoxManager.h"
#include "UITextBox.h"
#include "UIWidgetTestSupport.h"

// Works the speaker input box through the message box manager, with recorded commands and a
// recorded sender. Binding makes a box from the edit template and keeps it hidden; showing it puts
// the item's index in the OK link, and firing a button leads to a command whose text Run returns.
// Sending is separate: SendChatMessage takes the text and the slot directly. The template and the
// string table have to be in place before BindSpeakerInput, since the box is built from one and
// takes its question from the other.
class ChattingSpeakerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tSPEAKER_MSG00\tShout to the world\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        // Made with the two command names the box links to and owned by the fixture; TearDown
        // deletes it only after the chat system and the message boxes are gone.
        m_pkCommands =
            new RecordingCommands({CAppChattingSystem::SPEAKER_OK_COMMAND, CAppChattingSystem::SPEAKER_CANCEL_COMMAND});
        // The edit template is the only one given, as no plain message box is opened here.
        UIMessageBoxManager::GetInstance()->SetTemplates(nullptr, EditTemplate());
        m_pkChat = CAppChattingSystem::GetInstance();
        m_pkChat->SetSender(&m_kSender);
    }
    void TearDown() override
    {
        UIFocusManager::GetInstance()->SetFocus(nullptr);
        CAppChattingSystem::DestroyInstance();
        UIMessageBoxManager::DestroyInstance();
        CAppWordFilter::DestroyWordFilters();
        delete m_pkCommands;
        CAppStringTable::DestroyInstance();
        UIWidgetTest::TearDown();
    }
    // The edit variant's four controls in a 200 x 120 form.
    NiRefPtr<UIForm> EditTemplate()
    {
        NiRefPtr<UIForm> spForm = Form(0, 0, 200, 120);
        NiRefPtr<UITextBox> spQuestion = new UITextBox;
        // The box finds its controls by ID, so each one takes its ID from the name constants of
        // UIEditMessageBox. The buttons need no rectangle because the tests fire them directly and
        // never click.
        spQuestion->SetID(ID(UIEditMessageBox::QUESTION_NAME));
        UIRect kRect;
        kRect.Set(10, 10, 180, 20);
        spQuestion->SetRect(kRect);
        spQuestion->SetFontName(TestFace());
        spQuestion->SetFontSize(10);
        spQuestion->LoadFont();
        spForm->AddChildNode(spQuestion);
        NiRefPtr<UIEditBox> spEdit = new UIEditBox;
        spEdit->SetID(ID(UIEditMessageBox::EDIT_NAME));
        kRect.Set(10, 40, 180, 16);
        spEdit->SetRect(kRect);
        spEdit->SetFont(TestFace(), 10);
        spForm->AddChildNode(spEdit);
        for (const char* pcButton : {UIEditMessageBox::RECORD_NAME, UIEditMessageBox::CANCEL_BUTTON_NAME})
        {
            NiRefPtr<UIButton> spButton = new UIButton;
            spButton->SetID(ID(pcButton));
            spForm->AddChildNode(spButton);
        }
        return spForm;
    }

    RecordingCommands* m_pkCommands = nullptr;
    CAppChattingSystem* m_pkChat = nullptr;
    RecordingChatSender m_kSender;
};

TEST_F(ChattingSpeakerTest, TheBoxWaitsHiddenAndShowsForTheSpeakerItemWithItsLinks)
{
    std::string kText;
    EXPECT_FALSE(m_pkChat->ShowSpeakerInput(7)); // not bound yet
    EXPECT_FALSE(m_pkChat->GetSpeakerText(kText));
    ASSERT_TRUE(m_pkChat->BindSpeakerInput());
    UIEditMessageBox* pkBox = m_pkChat->GetSpeakerInput();
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetText().GetText(), "Shout to the world");
    EXPECT_FALSE(m_pkChat->IsSpeakerInputShown());
    EXPECT_NE(UIFocusManager::GetInstance()->GetFocus(), pkBox->GetEditBox());

    // Used twice: each button runs its command once, OK with the item's index, cancel with the box id.
    ASSERT_TRUE(m_pkChat->ShowSpeakerInput(3));
    // Showing again replaces the index of the first call, so OK runs once with 7 and index 3 never
    // appears.
    ASSERT_TRUE(m_pkChat->ShowSpeakerInput(7));
    EXPECT_TRUE(m_pkChat->IsSpeakerInputShown());
    EXPECT_EQ(UIFocusManager::GetInstance()->GetFocus(), pkBox->GetEditBox());
    pkBox->FireLeftButton();
    EXPECT_EQ(m_pkCommands->Run(), std::vector<std::string>{"7"});
    pkBox->FireRightButton();
    // Run gives only what came since the last call, so the earlier 7 is not in this result.
    EXPECT_EQ(m_pkCommands->Run(), std::vector<std::string>{std::to_string(pkBox->GetID())});
    // Neither button closes the box: it stays for the next use.
    EXPECT_EQ(UIMessageBoxManager::GetInstance()->GetMessageBox(pkBox->GetID()), pkBox);
}

TEST_F(ChattingSpeakerTest, HidingKeepsOrEmptiesTheTextAndAClosedBoxIsMadeAgain)
{
    ASSERT_TRUE(m_pkChat->BindSpeakerInput());
    ASSERT_TRUE(m_pkChat->ShowSpeakerInput(2));
    m_pkChat->GetSpeakerInput()->SetEditText("fair winds");
    std::string kText;
    m_pkChat->HideSpeakerInput(true);
    EXPECT_FALSE(m_pkChat->IsSpeakerInputShown());
    // The text can still be read while the box is hidden.
    ASSERT_TRUE(m_pkChat->GetSpeakerText(kText));
    EXPECT_EQ(kText, "fair winds");
    m_pkChat->HideSpeakerInput(false);
    ASSERT_TRUE(m_pkChat->GetSpeakerText(kText));
    EXPECT_EQ(kText, "");

    // Every box closed (the way into the world does so): the speaker item still finds a box.
    m_pkChat->GetSpeakerInput()->SetEditText("old");
    UIMessageBoxManager::GetInstance()->CloseAll();
    // The box bound earlier is gone, so its pointer must be fetched again. An empty text instead
    // of old shows the box is a new one, and its OK link carries the new index 4.
    ASSERT_TRUE(m_pkChat->ShowSpeakerInput(4));
    ASSERT_TRUE(m_pkChat->GetSpeakerText(kText));
    EXPECT_EQ(kText, "");
    m_pkChat->GetSpeakerInput()->FireLeftButton();
    EXPECT_EQ(m_pkCommands->Run(), std::vector<std::string>{"4"});
}

TEST_F(ChattingSpeakerTest, OnlyTheSpeakerModeWithAnItemSendsTheFilteredText)
{
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter::GetKeywordFilter()->AddWord(u"rat");
    struct Case
    {
        std::int32_t m_iMode;
        const char* m_pcText;
        std::uint8_t m_ucSlot;
        bool m_bSent;
    } const akCases[] = {
        {CAppChattingSystem::SPEAKER_MODE, "a rat aboard", 5, true},
        {CAppChattingSystem::SPEAKER_MODE, "hello", CAppChattingSystem::NO_SPEAKER_SLOT, false},
        {CAppChattingSystem::SPEAKER_MODE, "   ", 5, false},
        {CAppChattingSystem::SPEAKER_MODE, nullptr, 5, false},
        {1, "hello", 5, false},
    };
    for (const Case& kCase : akCases)
    {
        // The sender keeps its entries across the cases, so each case is judged by the growth
        // alone: 1 for the first row, 0 for the other four.
        const std::size_t uiBefore = m_kSender.m_kSent.size();
        m_pkChat->SetInputMode(kCase.m_iMode, false);
        EXPECT_EQ(m_pkChat->SendChatMessage(kCase.m_pcText, kCase.m_ucSlot), kCase.m_bSent) << kCase.m_iMode;
        EXPECT_EQ(m_kSender.m_kSent.size() - uiBefore, kCase.m_bSent ? 1u : 0u);
    }
    ASSERT_EQ(m_kSender.m_kSent.size(), 1u);
    EXPECT_EQ(m_kSender.m_kSent[0].m_kText, "a *** aboard");
    EXPECT_EQ(m_kSender.m_kSent[0].m_iValue, 5);

    // Without a sender nothing goes out.
    m_pkChat->SetSender(nullptr);
    // The last case left the mode at 1, which would refuse the text by itself; setting the speaker
    // mode leaves the missing sender as the only cause.
    m_pkChat->SetInputMode(CAppChattingSystem::SPEAKER_MODE, false);
    EXPECT_FALSE(m_pkChat->SendChatMessage("hello", 5));
}
