// The mail window's send form and replies: the length checks, gelt limits, sending to oneself, the empty-title
// question, the reply marker, the send results, and the text counter.
#include "CAppNoteSystemManager.h"
#include "CAppDataRegistry.h"
#include "CAppRecvNoteList.h"
#include "CAppScalarData.h"
#include "CAppSentNoteList.h"
#include "CAppStructData.h"
#include "NoteTestServices.h"

#include <gtest/gtest.h>

namespace
{
// The manager runs against a recorded form and log, so a test fills in fields, calls one step and
// reads what was sent or shown.
class NoteManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_pkManager = CAppNoteSystemManager::Create(m_kServices);
    }
    void TearDown() override
    {
        CAppNoteSystemManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // The text goes to two places: sending reads it from the form, while the character counter
    // follows the data item. A test that sets only the form can still send, but does not move the
    // counter.
    void Fill(const std::string& kName, const std::string& kTitle, const std::string& kText, const char* pcGelt = "0")
    {
        m_kServices.m_kForm["MAILUSERNAME"] = kName;
        m_kServices.m_kForm["MAILTITLE"] = kTitle;
        m_kServices.m_kForm["MAILMSG"] = kText;
        m_kServices.m_kForm["MAILMONEY"] = pcGelt;
        m_pkManager->GetDataItem("DID_SEND_NOTESTRING")->SetText(kText.c_str());
    }

    NoteTestServices m_kServices;
    CAppNoteSystemManager* m_pkManager = nullptr;
};

TEST_F(NoteManagerTest, SendChecksRefuseLongNamesTitlesAndTexts)
{
    const std::string k299(299, 'x');
    // Each limit is tested as a pair, the longest value that passes and the next one that does
    // not: 26 and 27 for names, 28 and 29 for titles, 299 and 300 for texts. A sent line ends in
    // the text length and the gelt.
    const struct
    {
        std::string m_kName, m_kTitle, m_kText;
        const char* m_pcResult;
    } akCases[] = {
        {std::string(26, 'n'), "Hi", "text", "send 255 "},
        {std::string(27, 'n'), "Hi", "text", "message MAX_ID_LEN"},
        {"Bob", std::string(28, 't'), "text", "send 255 Bob|"},
        {"Bob", std::string(29, 't'), "text", "message MAX_TITLE_LEN"},
        {"Bob", "Hi", k299, "send 255 Bob|Hi|299|0"},
        {"Bob", "Hi", k299 + "x", "message MAXTEXTCOUNT"},
        {"Me", "Hi", "text", "box NOTERECVMYSELF"},
        {"Bob", "", "text", "box MSGNOTITLE -> CID_MAIL_TITLENONAME "},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcResult);
        Fill(kCase.m_kName, kCase.m_kTitle, kCase.m_kText);
        // No send result is delivered between the cases, yet later ones still send. The disabled
        // button is what holds back a second send, not SendMail itself.
        m_pkManager->SendMail();
        const std::vector<std::string> kLog = m_kServices.TakeLog();
        // Exactly one entry means that a failed check ends the attempt, with no second message and
        // no send after it.
        ASSERT_EQ(kLog.size(), 1u);
        // rfind with position 0 can match only at the start, so each expected result is a prefix
        // of the logged line.
        EXPECT_EQ(kLog[0].rfind(kCase.m_pcResult, 0), 0u) << kLog[0];
    }
    // The counter turns red at 300 characters.
    Fill("Bob", "Hi", k299 + "x");
    auto* pkLength = static_cast<CAppNumericData*>(m_pkManager->GetDataItem("DID_SEND_NOTESTRINGLENGTH"));
    EXPECT_EQ(pkLength->GetUInt(), 300u);
}

TEST_F(NoteManagerTest, AnEmptyTitleAsksThenSendsSubjectAndNone)
{
    Fill("Bob", "", "text", "120");
    m_pkManager->SendMail();
    m_kServices.TakeLog();
    // Continues the send that the question interrupted, with the same name, text and gelt. The
    // title is put together from two client texts, and the 4 is the length of "text".
    m_pkManager->SendWithoutTitle();
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"send 255 Bob|<SUBJECT> <NONE1>|4|120"}));
    // The button stays disabled from the send until OnSendResult enables it again.
    EXPECT_FALSE(m_kServices.m_bSendEnabled);
}

TEST_F(NoteManagerTest, GeltIsLoweredToOnesOwnAndAllStopsAtTwoBillion)
{
    m_kServices.m_dGelt = 5000.0;
    // 7000 is more than the 5000 owned, so the field gets 5000 and no error is raised.
    m_pkManager->OnGeltEntered("7000");
    EXPECT_EQ(m_kServices.m_kForm["MAILMONEY"], "5000");
    // The dialog's show step runs again after each amount: shown with "1".
    EXPECT_EQ(m_kServices.m_iAmountReshown, 1);
    EXPECT_TRUE(m_kServices.m_bAmountOpen);
    EXPECT_EQ(m_kServices.m_kAmount, "1");
    m_pkManager->OnGeltEntered("123");
    EXPECT_EQ(m_kServices.m_kForm["MAILMONEY"], "123");
    // Input that is not a number counts as 0 and is not treated as a format string.
    m_pkManager->OnGeltEntered("%n%s");
    EXPECT_EQ(m_kServices.m_kForm["MAILMONEY"], "0");
    // Three billion does not fit a signed 32-bit integer, so the amount is kept as a double and
    // lowered to the cap. Below the cap, as with 70, the whole amount is offered.
    m_kServices.m_dGelt = 3000000000.0;
    m_pkManager->OnGeltAll();
    EXPECT_EQ(m_kServices.m_kAmount, "2000000000");
    m_kServices.m_dGelt = 70.0;
    m_pkManager->OnGeltAll();
    EXPECT_EQ(m_kServices.m_kAmount, "70");
}

TEST_F(NoteManagerTest, AReplyCarriesTheLettersLowBitsAndMarksItRepliedOnSuccess)
{
    m_pkManager->SetCounts(1, 1, 0);
    CAppRecvNoteList& kReceived = m_pkManager->GetReceived();
    kReceived.AddLetters(NoteValues(300, 10, false));
    kReceived.OnPageLoaded();
    m_pkManager->OpenWindow(CAppNoteSystemManager::eTabReceived);
    kReceived.SelectRow(0);
    // All four attachment slots are delivered, here empty, so the letter's details are complete
    // before the reply starts.
    for (std::uint32_t uiSlot = 0; uiSlot < 4; ++uiSlot)
        kReceived.UpdateDetails(300, "hello", 0.0, uiSlot, {});
    m_pkManager->Reply();
    EXPECT_EQ(m_pkManager->GetTab(), CAppNoteSystemManager::eTabSend);
    EXPECT_TRUE(m_kServices.m_bNameReadOnly);
    EXPECT_EQ(m_kServices.m_kForm["MAILUSERNAME"], "Sender300");
    m_kServices.m_kForm["MAILTITLE"] = "Re";
    m_kServices.m_kForm["MAILMSG"] = "thanks";
    m_kServices.TakeLog();
    m_pkManager->SendMail();
    // The reply marker is the low eight bits of the letter ID: 300 - 256 = 44. A letter that is
    // not a reply carries 255.
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"send 44 Sender300|Re|6|0"}));
    // Code 0 is success. It clears the reply ID to -1, raises the sent total from 0 to 1 and sets
    // the replied state in column 6 of the letter's row.
    m_pkManager->OnSendResult(0);
    EXPECT_EQ(m_pkManager->GetReplyToID(), -1);
    EXPECT_EQ(m_pkManager->GetSent().GetTotal(), 1);
    EXPECT_TRUE(m_kServices.m_bSendEnabled);
    auto* pkColumn = static_cast<CAppNumericData*>(kReceived.GetRows()->GetAt(0)->GetMember(6));
    EXPECT_EQ(pkColumn->GetUInt(), 2u);
    // A new letter afterwards carries 255.
    Fill("Bob", "Hi", "x");
    m_kServices.TakeLog();
    m_pkManager->SendMail();
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"send 255 Bob|Hi|1|0"}));
}

TEST_F(NoteManagerTest, SendResultsShowTheirTextsAndRefusalNamesTheRecipient)
{
    // A send must come first, because the refusal with code 7 names the recipient of that letter.
    Fill("Bob", "Hi", "x");
    m_pkManager->SendMail();
    m_kServices.TakeLog();
    const struct
    {
        std::uint32_t m_uiCode;
        std::vector<std::string> m_kLog;
    } akCases[] = {
        {7, {"box PCREFUSE_RECORD_MSG1 Bob"}},
        {3, {"box TARGETPC_MSGLIST_FULL"}},
        {8, {"box NOTEXISTENCE"}},
        {13, {"box NOMONEY_MSG"}},
        {99, {}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_uiCode);
        // Disabled again for every case, so each code has to enable the button by itself. Code 99
        // is unknown: it shows no box but still enables it.
        m_kServices.m_bSendEnabled = false;
        m_pkManager->OnSendResult(kCase.m_uiCode);
        EXPECT_EQ(m_kServices.TakeLog(), kCase.m_kLog);
        EXPECT_TRUE(m_kServices.m_bSendEnabled);
        // A refused send keeps the form.
        EXPECT_EQ(m_kServices.m_kForm["MAILUSERNAME"], "Bob");
    }
}
} // namespace
