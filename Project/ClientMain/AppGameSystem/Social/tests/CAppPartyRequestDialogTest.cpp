// The party request dialog and the loot roll window: the request's count-down (whole seconds left, refusal when
// the time is up, none without the requester's picture), the answer argument of the request shown, and the
// roll's count-down with its bar, its answer and its short or closing records.
#include "CAppPartyRequestDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CAppPartyLootRoll.h"
#include "TestFolder.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITestSupport.h"

namespace
{
// Runs the party request dialog on a hand-built form and the loot roll window on recording
// services. Time reaches both only as arguments to UpdateTimer and UpdateLootTimer, so the
// count-downs are exact and need no waiting. Each test opens a request or feeds a raw loot record,
// advances the time, then reads back the texts, flags and sent choices. Both windows are
// singletons, so each TearDown destroys its instance to keep state from leaking into the next
// test.
class PartyRequestDialogTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_spForm = new UIForm;
        // The children are named and attached before UseForm receives the form, so a lookup by
        // name finds them from that moment on.
        for (const char* pcButton : {"PartyRequestYes", "PartyRequestNo"})
        {
            UIButton* pkButton = new UIButton;
            pkButton->SetName(pcButton);
            m_spForm->AddChildNode(pkButton);
        }
        for (const char* pcText : {"message", "charname", "landlv", "sealv", "class", "lefttime"})
        {
            UIStaticText* pkText = new UIStaticText;
            pkText->SetName(pcText);
            m_spForm->AddChildNode(pkText);
        }
        UIStaticImage* pkImage = new UIStaticImage;
        pkImage->SetName("charimg");
        m_spForm->AddChildNode(pkImage);
        CAppPartyRequestDialog::GetInstance()->UseForm(m_spForm);
        ASSERT_TRUE(m_kFolder.IsValid());
        m_kPicture = m_kFolder.Path("face.png");
        // The file holds plain text, not image data: the count-down test passes with it, so the
        // picture only has to exist for the clock to start. The temporary stream closes at the end
        // of the statement, which puts the file on disk before a test opens the dialog.
        std::ofstream(m_kPicture) << "picture";
    }
    void TearDown() override
    {
        // The dialog is destroyed while the form is still held, and before the base fixture is
        // torn down.
        CAppPartyRequestDialog::DestroyInstance();
        m_spForm = nullptr;
        UITest::TearDown();
    }
    // Request kind 1 is the default here and selects the CID_PARTY_MAKE_ answers; a test that
    // wants the invite answers overwrites it with 0. The two ids should differ in a test that
    // checks their order in the argument.
    static CAppPartyInviteNotice::Request Request(std::int32_t iFirst, std::int32_t iSecond, std::uint8_t ucJoin)
    {
        CAppPartyInviteNotice::Request kRequest;
        kRequest.m_iFirstID = iFirst;
        kRequest.m_iSecondID = iSecond;
        kRequest.m_kName = "Asker";
        kRequest.m_ucJoin = ucJoin;
        kRequest.m_ucRequestKind = 1;
        return kRequest;
    }

    NiRefPtr<UIForm> m_spForm;
    TestFolder m_kFolder;
    std::string m_kPicture;
};

TEST_F(PartyRequestDialogTest, ARequestCountsDownInWholeSecondsAndEndsWhenTheTimeIsUp)
{
    CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstance();
    ASSERT_TRUE(pkDialog->Open(Request(11, 22, 1), 30.0f, "Warrior", m_kPicture));
    EXPECT_TRUE(m_spForm->IsShow());
    EXPECT_FLOAT_EQ(pkDialog->GetLimit(), 30.0f);
    // One frame leaves about 29.98 seconds, and the text drops the fraction: "29", not "30".
    pkDialog->UpdateTimer(1.0f / 60.0f);
    EXPECT_EQ(pkDialog->GetTimeText(), "29");
    pkDialog->UpdateTimer(20.0f);
    EXPECT_EQ(pkDialog->GetTimeText(), "9");
    // The elapsed time is now about 30.02 of 30 seconds. The text stops at "0" instead of going
    // negative, and limit and elapsed time both return to 0.
    pkDialog->UpdateTimer(10.0f);
    EXPECT_EQ(pkDialog->GetTimeText(), "0");
    EXPECT_FLOAT_EQ(pkDialog->GetLimit(), 0.0f);
    EXPECT_FLOAT_EQ(pkDialog->GetElapsed(), 0.0f);
    // With the limit back at 0 no count-down runs, so a further second leaves the text alone.
    pkDialog->UpdateTimer(1.0f);
    EXPECT_EQ(pkDialog->GetTimeText(), "0");
}

TEST_F(PartyRequestDialogTest, AMissingPictureShowsTheRequestWithoutACountDown)
{
    CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstance();
    // An empty path and a path to no file must behave alike: Open still succeeds and shows the
    // form, but the limit passed as 30 stays 0.
    for (const std::string& kPicture : {std::string(), m_kFolder.Path("missing.png")})
    {
        ASSERT_TRUE(pkDialog->Open(Request(1, 2, 0), 30.0f, "", kPicture));
        EXPECT_TRUE(m_spForm->IsShow());
        EXPECT_FLOAT_EQ(pkDialog->GetLimit(), 0.0f);
        // 40 seconds would outlast the 30 passed to Open, yet the time text stays empty rather
        // than becoming "0".
        pkDialog->UpdateTimer(40.0f);
        EXPECT_EQ(pkDialog->GetTimeText(), "");
    }
}

TEST_F(PartyRequestDialogTest, TheButtonsAnswerTheRequestShownWithItsIdsInOrder)
{
    CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstance();
    ASSERT_TRUE(pkDialog->Open(Request(11, 22, 1), 30.0f, "", ""));
    // The argument is first id, second id, then the join byte as a word: 1 gives "true", and 0
    // gives "false" further down.
    EXPECT_EQ(pkDialog->GetArgument(), "11,22,true");
    EXPECT_EQ(pkDialog->GetYesCommand(), "CID_PARTY_MAKE_ANSWER_YES");
    EXPECT_EQ(pkDialog->GetNoCommand(), "CID_PARTY_MAKE_ANSWER_NO");
    pkDialog->Hide();
    EXPECT_FALSE(m_spForm->IsShow());
    CAppPartyInviteNotice::Request kInvite = Request(33, 44, 0);
    // Kind 0 switches both buttons to the other pair of commands, so the second Open must replace
    // what the first one set.
    kInvite.m_ucRequestKind = 0;
    ASSERT_TRUE(pkDialog->Open(kInvite, 30.0f, "", ""));
    EXPECT_EQ(pkDialog->GetArgument(), "33,44,false");
    EXPECT_EQ(pkDialog->GetYesCommand(), "CID_PARTY_INVITE_ANSWER_YES");
    EXPECT_EQ(pkDialog->GetNoCommand(), "CID_PARTY_INIATE_ANSWER_NO");
    // No command is registered here: neither button keeps a link of the first request.
    for (const char* pcButton : {"PartyRequestYes", "PartyRequestNo"})
        EXPECT_EQ(m_spForm->FindChild(pcButton)->GetCommandLink(0), nullptr) << pcButton;
}

class RecordingLootRoll : public CAppLootRollServices
{
public:
    bool CanUseItem(const char*) override { return true; }
    std::string GetItemName(const char* pcCode) override { return std::string("name of ") + pcCode; }
    void SendLootAnswer(std::uint32_t uiChoice) override { m_kSent.push_back(uiChoice); }
    // Keeps every choice in order, so a test can check both what was sent and that nothing was.
    std::vector<std::uint32_t> m_kSent;
};

// Builds a record with the open flag at byte 0, the item code at 1 to 10, a 16-bit count at 11 and
// the milliseconds at 23. The vector starts zeroed, so a shorter code ends in zeros while one of
// ten characters has no terminator. The numbers are copied with memcpy because their offsets are
// odd.
std::vector<char> LootRecord(std::uint8_t ucOpen, const char* pcCode, std::uint32_t uiMilliseconds)
{
    std::vector<char> kRecord(CAppPartyLootRoll::RECORD_SIZE, 0);
    kRecord[0] = static_cast<char>(ucOpen);
    std::memcpy(&kRecord[1], pcCode, std::min<std::size_t>(std::strlen(pcCode), 10));
    const std::uint16_t usCount = 3;
    std::memcpy(&kRecord[11], &usCount, sizeof usCount);
    std::memcpy(&kRecord[23], &uiMilliseconds, sizeof uiMilliseconds);
    return kRecord;
}

class PartyLootRollTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppLootRollServices::Set(&m_kServices); }
    void TearDown() override
    {
        // The roll window goes first, so it does not outlive the services it answers through.
        CAppPartyLootRoll::DestroyInstance();
        CAppLootRollServices::Set(nullptr);
    }
    RecordingLootRoll m_kServices;
};

TEST_F(PartyLootRollTest, ARollCountsFromWholeSecondsWithTheBarFullUntilTenAreLeft)
{
    CAppPartyLootRoll* pkRoll = CAppPartyLootRoll::GetInstance();
    const std::vector<char> kRecord = LootRecord(1, "ITEM01", 15500);
    ASSERT_TRUE(pkRoll->OnLootRoll(kRecord.data(), static_cast<std::uint32_t>(kRecord.size())));
    EXPECT_TRUE(pkRoll->IsShown());
    // 15500 ms becomes 15 seconds: the half second is dropped when the roll opens.
    EXPECT_FLOAT_EQ(pkRoll->GetSecondsLeft(), 15.0f);
    EXPECT_EQ(pkRoll->GetItemName(), "name of ITEM01");
    // The bar is read at 15, 14.01, 13.02, 12.03 and 11.04 seconds left, full each time because it
    // is capped at 10. The loop ends at 10.05, so the next whole second brings it to 9.05 and
    // below full.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(pkRoll->GetBarValue(), 10.0f) << i;
        pkRoll->UpdateLootTimer(0.0f, 0.99f);
    }
    pkRoll->UpdateLootTimer(0.0f, 1.0f);
    EXPECT_LT(pkRoll->GetBarValue(), 10.0f);
    pkRoll->UpdateLootTimer(0.0f, 20.0f);
    EXPECT_FALSE(pkRoll->IsShown());
    EXPECT_TRUE(m_kServices.m_kSent.empty()) << "the time running out sends nothing";
}

TEST_F(PartyLootRollTest, TheChoiceGoesOutAndShortOrClosingRecordsAreHandled)
{
    CAppPartyLootRoll* pkRoll = CAppPartyLootRoll::GetInstance();
    const std::vector<char> kRecord = LootRecord(1, "ITEM0123456789", 5000); // a code filling its field unterminated
    EXPECT_FALSE(pkRoll->OnLootRoll(kRecord.data(), CAppPartyLootRoll::RECORD_SIZE - 1));
    EXPECT_FALSE(pkRoll->IsShown());
    ASSERT_TRUE(pkRoll->OnLootRoll(kRecord.data(), CAppPartyLootRoll::RECORD_SIZE));
    // The code is cut to the field's ten characters. The count follows directly at byte 11, so a
    // read that waited for a terminator would run into it.
    EXPECT_EQ(pkRoll->GetItemCode(), "ITEM012345");
    pkRoll->AnswerLootRoll(2);
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::uint32_t>{2});
    EXPECT_FALSE(pkRoll->IsShown());

    // The answer closed the window, so the roll is opened again to give the closing record
    // something to close.
    ASSERT_TRUE(pkRoll->OnLootRoll(kRecord.data(), CAppPartyLootRoll::RECORD_SIZE));
    const std::vector<char> kClose = LootRecord(0, "", 0);
    ASSERT_TRUE(pkRoll->OnLootRoll(kClose.data(), CAppPartyLootRoll::RECORD_SIZE));
    EXPECT_FALSE(pkRoll->IsShown());
    EXPECT_FLOAT_EQ(pkRoll->GetSecondsLeft(), 0.0f);
}
} // namespace
