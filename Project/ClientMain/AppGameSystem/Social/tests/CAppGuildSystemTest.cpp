// The guild window and the player's guild actions: founding inside and outside the NPC dialog, the create result
// codes, disbanding with its key word and lock, inviting into a full guild, the invitation's answer argument, the
// upgrade's two checks, and the window's buttons and tabs by member grade.
#include "CAppGuildSystem.h"

#include "AppWorldTables.h"
#include "CAppGuildInfo.h"
#include "CAppGuildMemberInfoSystem.h"
#include "GuildFixture.h"

namespace
{
using namespace guildtest;

class CAppGuildSystemTest : public GuildFixture
{
protected:
    // Writes the guild data directly, without a server record. The first grade is the player's
    // rank within the guild, the second the guild's own grade, which sets the member limit.
    void JoinGuild(std::int32_t iMemberGrade, std::int32_t iGrade = 0)
    {
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetGuildID(71);
        pkInfo->SetGuildName("Tide");
        pkInfo->SetGrade(iGrade);
        pkInfo->SetMemberGrade(iMemberGrade);
    }
    // Opens the create box and types the name into it.
    FakeWindows::Box* TypeGuildName(const char* pcName)
    {
        m_pkGuild->OpenCreateBox();
        FakeWindows::Box* pkBox = m_kWindows.LastBox();
        // The result is returned even when null, so the calling test can assert on it; only the
        // typing is skipped.
        if (pkBox)
            pkBox->m_kEdit = pcName;
        return pkBox;
    }
};

TEST_F(CAppGuildSystemTest, FoundingChecksMoneyAndLevelsOnlyInsideTheNpcDialog)
{
    // Outside the dialog: no checks, the name box opens.
    ASSERT_NE(TypeGuildName("Tide"), nullptr);
    // The box must have an edit field, since SendCreate reads the guild's name from it.
    EXPECT_TRUE(m_kWindows.LastBox()->m_bEdit);
    m_pkGuild->SendCreate();
    EXPECT_TRUE(Logged("send:Create|Tide"));

    // Inside it: each check ends with its NPC text and no box.
    struct Case
    {
        double dMoney;
        std::int32_t iLand;
        std::int32_t iSea;
        const char* pcText;
    };
    // The cases sit on the limits: 10000 in money and level 10 both on land and at sea are just
    // enough, and one less of any refuses. Each failing case misses only one condition.
    const Case akCases[] = {{9999.0, 10, 10, "npc:GUILD_NOTENOUGHTMONEYMAKEGUILD"},
                            {10000.0, 9, 10, "npc:GUILD_NOTENOUGHTLEVELMAKEGUILD"},
                            {10000.0, 10, 9, "npc:GUILD_NOTENOUGHTLEVELMAKEGUILD"},
                            {10000.0, 10, 10, "editbox:GUILDNAME_CREATE_MSG"}};
    // This switch alone turns the checks on; the same call above went through without them.
    m_kWorld.m_bNpcOpen = true;
    for (const Case& kCase : akCases)
    {
        m_kLog.clear();
        m_kWorld.m_dMoney = kCase.dMoney;
        m_kWorld.m_iLand = kCase.iLand;
        m_kWorld.m_iSea = kCase.iSea;
        m_pkGuild->OpenCreateBox();
        EXPECT_EQ(m_kLog, (CallLog{"npc-stage|2", kCase.pcText})) << kCase.pcText;
    }
    // Even an applicant counts as being in a guild. Money and levels are still those of the last,
    // accepted case, so the guild is the only reason left to refuse.
    JoinGuild(0);
    m_kLog.clear();
    m_pkGuild->OpenCreateBox();
    EXPECT_EQ(m_kLog, (CallLog{"npc-stage|2", "npc:NOW_JOINGUILD_MSG1"}));
}

TEST_F(CAppGuildSystemTest, NamesWithABlankOrAForbiddenWordAreRefusedWithTheFilterBox)
{
    // The forbidden word is found in any case and also inside a longer word, as "xBADWORDx" shows.
    for (const char* pcName : {"Sea Dogs", "badword", "xBADWORDx"})
    {
        ASSERT_NE(TypeGuildName(pcName), nullptr);
        m_kLog.clear();
        m_pkGuild->SendCreate();
        EXPECT_EQ(m_kLog, CallLog{"box:(filtered)"}) << pcName;
    }
    TypeGuildName("");
    m_kLog.clear();
    m_pkGuild->SendCreate();
    // An empty name gets a text of its own and not the filter box, and the single log entry shows
    // that nothing was sent.
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILDNAME_CREATE_ERR_MSG"});
}

TEST_F(CAppGuildSystemTest, CreateResultCodesShowTheirTexts)
{
    struct Case
    {
        std::uint32_t uiResult;
        const char* pcText;
        bool bBoxOpen;
    };
    // The known codes answer through the NPC and keep the name box open for another try. An
    // unknown code such as 99 shows the general box and closes the name box.
    const Case akCases[] = {{4, "npc:GUILDNAME_DUPLICATE_MSG", true},
                            {7, "npc:GUILD_NOTENOUGHTLEVELMAKEGUILD", true},
                            {22, "npc:GUILD_NOTENOUGHTLEVELMAKEGUILD", true},
                            {10, "npc:GUILD_NOTENOUGHTMONEYMAKEGUILD", true},
                            {20, "npc:GUILD_NOTNEARBOSS", true},
                            {21, "npc:GUILD_NOTNEARBOSS", true},
                            {23, "npc:GUILD_NOTNEARBOSS", true},
                            {35, "npc:CHATTING_MSG_FILTERING", true},
                            {36, "npc:ERR_SHIPLOOTINGDISTANCE", true},
                            {99, "box:Create failed", false}};
    for (const Case& kCase : akCases)
    {
        TypeGuildName("Tide");
        // The name box is kept by pointer before the result arrives, because the result may open a
        // box of its own and LastBox would then return that one.
        FakeWindows::Box* pkBox = m_kWindows.LastBox();
        m_kLog.clear();
        Payload kResult;
        // A refusal needs nothing but its four-byte code; the guild's data follows only on
        // success.
        kResult.U32(kCase.uiResult);
        m_pkGuild->OnCreateResult(kResult.Data(), kResult.Size());
        EXPECT_EQ(m_kLog, CallLog{kCase.pcText}) << kCase.uiResult;
        EXPECT_EQ(pkBox->m_bOpen, kCase.bBoxOpen) << kCase.uiResult;
    }
    EXPECT_FALSE(CAppGuildInfo::GetInstance()->HasGuild());
}

TEST_F(CAppGuildSystemTest, AWrongDisbandWordKeepsTheBoxAndTheLock)
{
    JoinGuild(5);
    m_pkGuild->OpenDisbandBox();
    // The lock is already set by the first box, before the key word is asked for.
    EXPECT_TRUE(m_pkGuild->IsLocked());
    m_pkGuild->OpenDisbandCheckBox();
    FakeWindows::Box* pkBox = m_kWindows.LastBox();
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->m_kText, "Type dissolve");
    // One letter short of the word the box asks for, so a comparison of only the beginning would
    // let it pass.
    pkBox->m_kEdit = "dissolv";
    m_kLog.clear();
    m_pkGuild->SendDisband();
    EXPECT_EQ(m_kLog, CallLog{"msg:EDIT_MISS_MSG"});
    EXPECT_TRUE(pkBox->m_bOpen);
    // After a wrong word the player can try again: the box stays open, the lock stays on and no
    // request has been sent.
    EXPECT_TRUE(m_pkGuild->IsLocked());
    pkBox->m_kEdit = "dissolve";
    m_pkGuild->SendDisband();
    EXPECT_FALSE(pkBox->m_bOpen);
    EXPECT_TRUE(Logged("send:Disband"));
    // Cancelling unlocks.
    m_pkGuild->SetLock(false);
    EXPECT_FALSE(m_pkGuild->IsLocked());
    // Only the master may open it.
    JoinGuild(4);
    // The log is cleared after changing to grade 4, the deputy, who must get neither a box nor a
    // message.
    m_kLog.clear();
    m_pkGuild->OpenDisbandBox();
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(CAppGuildSystemTest, InvitingIntoAFullGuildIsRefusedWithoutARequest)
{
    JoinGuild(5, 0);
    // Grade 0 allows 40 members, so this loop fills the guild exactly. Each member gets an id of
    // its own.
    for (std::uint32_t i = 0; i < 40; ++i)
    {
        CAppGuildMember kMember;
        kMember.m_uiID = 100 + i;
        CAppGuildMemberInfoSystem::GetInstance()->AddMember(kMember);
    }
    m_kLog.clear();
    m_pkGuild->OpenInviteBox();
    // The refusal is made from the loaded member list alone, before a name is asked for.
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILD_INVITE_ERR_MSG2"});
    // One grade up there is room: the name box opens, and the typed name goes out without line breaks.
    CAppGuildInfo::GetInstance()->SetGrade(1);
    m_pkGuild->OpenInviteBox();
    ASSERT_NE(m_kWindows.LastBox(), nullptr);
    // The line break sits inside the name, so it has to be removed everywhere and not just at the
    // end. The cleaned name is written back to the box as well.
    m_kWindows.LastBox()->m_kEdit = "An\r\nn";
    m_pkGuild->SendInviteFromBox();
    EXPECT_TRUE(Logged("send:Invite|Ann"));
    EXPECT_EQ(m_kWindows.LastBox()->m_kEdit, "Ann");
}

TEST_F(CAppGuildSystemTest, TheInvitationsAnswerStaysTheFifthFieldWhateverTheNames)
{
    // The names contain commas, which also separate the fields of the answer's argument. The text
    // keeps them, but the argument must replace them: left in, "11,22,Ann,Bo,Sea,Dogs,0" would
    // have "Sea" as its fifth field instead of the answer.
    m_pkGuild->ShowInvitation(11, 22, "Ann,Bo", "Sea,Dogs");
    FakeWindows::Box* pkBox = m_kWindows.LastBox();
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->m_kText, "Ann,Bo invites you to Sea,Dogs");
    EXPECT_EQ(pkBox->m_iKind, 2);
    EXPECT_FLOAT_EQ(pkBox->m_fCountDown, 20.0f);
    // Asserted before the links are read by position.
    ASSERT_EQ(pkBox->m_kRight.size(), 1u);
    EXPECT_EQ(pkBox->m_kLeft[0].second, "11,22,Ann Bo,Sea Dogs,0");
    // The two arguments differ only in the last field: 0 on the left accepts and 1 on the right
    // refuses.
    EXPECT_EQ(pkBox->m_kRight[0].second, "11,22,Ann Bo,Sea Dogs,1");
    // The refusal the count-down fires refuses.
    m_pkGuild->AnswerInvitation(pkBox->m_kRight[0].second.c_str());
    // The request puts the answer before the guild's name, unlike the argument, and the name goes
    // out with its comma already replaced.
    EXPECT_TRUE(Logged("send:AnswerInvitation|11|22|1|Sea Dogs"));
    // Only three of the five fields are there, so no answer may be sent; reading a missing field
    // as 0 would accept the invitation.
    m_pkGuild->AnswerInvitation("11,22,Ann");
    EXPECT_EQ(Count("send:AnswerInvitation|11|22|0|"), 0u);
}

TEST_F(CAppGuildSystemTest, ADeputyPassesTheNpcCheckButOnlyTheMasterMayUpgrade)
{
    CAppEtcRecord kCosts = {};
    // The cost is looked up in the row of the grade to be reached: row 1 for a guild going from
    // grade 0 to 1.
    kCosts.m_aaiValues[1][0] = 5000;
    // The table is a local handed over by address, so it has to stay in scope for all the upgrade
    // calls of this test.
    m_pkGuild->SetCatalogue(&kCosts, nullptr, nullptr);
    JoinGuild(4, 0);
    m_pkGuild->CheckUpgrade();
    // The question names the new grade as players see it: grade 1 is shown as 4.
    EXPECT_EQ(m_kLog, CallLog{"box:Raise to 4?"});
    m_kLog.clear();
    m_pkGuild->Upgrade();
    // CheckUpgrade lets the deputy through, so Upgrade must check the member grade again by
    // itself.
    EXPECT_EQ(m_kLog, (CallLog{"npc-stage|0", "npc:GUILD_UNAUTHORIZED_UPGRADE"}));

    // The master: money, then the item, then the confirmation and the request with the item's index.
    JoinGuild(5, 0);
    // Just under the price of 5000; money is a fraction type and must not be rounded up. Exactly
    // 5000 is enough further down, where the missing item becomes the reason.
    m_kWorld.m_dMoney = 4999.9;
    m_kLog.clear();
    m_pkGuild->Upgrade();
    EXPECT_EQ(m_kLog, CallLog{"msg:NOMONEY_MSG"});
    m_kWorld.m_dMoney = 5000.0;
    m_kLog.clear();
    m_pkGuild->Upgrade();
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILD_UPGRADE_NOTITEM"});
    m_kWorld.m_iItemPerformance = 4;
    m_kLog.clear();
    m_pkGuild->Upgrade();
    ASSERT_EQ(m_kLog.size(), 1u);
    m_pkGuild->SendUpgrade();
    // SendUpgrade uses the item index found by the Upgrade call before it, so the two have to run
    // in this order.
    EXPECT_TRUE(Logged("send:Upgrade|17"));
    m_pkGuild->OnUpgraded();
    // 255 means that no item is chosen, so a finished upgrade doesn't leave the used item's index
    // behind.
    EXPECT_EQ(m_pkGuild->GetUpgradeItemIndex(), 255);
    // Below the deputy, and at a higher grade, the NPC option refuses.
    JoinGuild(3, 0);
    m_kLog.clear();
    m_pkGuild->CheckUpgrade();
    EXPECT_EQ(m_kLog, CallLog{"npc:GUILD_UNAUTHORIZED_UPGRADE"});
    // Now the member grade is sufficient and the guild's grade is the reason, which gets a
    // different text.
    JoinGuild(5, 1);
    m_kLog.clear();
    m_pkGuild->CheckUpgrade();
    EXPECT_EQ(m_kLog, CallLog{"npc:GUILDUPGRADE_ERR_MSG1"});
}

TEST_F(CAppGuildSystemTest, TheWindowsButtonsFollowTheMemberGradeAndAnApplicantLandsOnTab1)
{
    m_kWindows.m_kForms[CAppGuildSystem::FORM] = false;
    JoinGuild(5);
    m_pkGuild->Refresh();
    // The same button serves two purposes: for the master it opens the disband box, for other
    // members the leave box. Its link must be replaced when the grade changes.
    EXPECT_EQ(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDLEAVE_BT").m_kLinks,
              (CAppGuildWindows::Links{{"CID_OPENGUILDDISBANDMSGBOX", ""}}));
    EXPECT_TRUE(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDINVITE_BT").m_bShown);
    EXPECT_TRUE(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDNOTICE_EDITBOX_CALL_BT").m_bShown);
    JoinGuild(2);
    m_pkGuild->Refresh();
    EXPECT_EQ(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDLEAVE_BT").m_kLinks,
              (CAppGuildWindows::Links{{"CID_OPENLEAVEGUILDMSGBOX", ""}}));
    EXPECT_FALSE(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDINVITE_BT").m_bShown);
    EXPECT_FALSE(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDNOTICE_EDITBOX_CALL_BT").m_bShown);

    // An applicant: its own two buttons, tab 1 and one applicant-list request however often it opens the window.
    JoinGuild(0);
    // The form has just been set up for a member, so this also shows that an earlier layout is
    // undone.
    m_pkGuild->Refresh();
    EXPECT_FALSE(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDLEAVE_BT").m_bShown);
    EXPECT_EQ(m_kWindows.At(CAppGuildSystem::FORM, "UID_GUILDJOIN_REFUSAL_BT").m_kLinks,
              (CAppGuildWindows::Links{{"CID_CANCELGUILDJOINASK", ""}}));
    m_kLog.clear();
    m_pkGuild->ToggleGuildForm();
    EXPECT_EQ(m_pkGuild->GetTabIndex(), 1);
    EXPECT_TRUE(m_kWindows.IsFormShown(CAppGuildSystem::FORM));
    m_pkGuild->ToggleGuildForm();
    // The three calls open, close and open the window. The applicant list is asked for at the
    // first opening only, so the log holds a single request.
    m_pkGuild->ToggleGuildForm();
    EXPECT_EQ(m_kLog, CallLog{"send:CandidateList"});

    // Without a guild: the "no guild" text, nothing opens.
    CAppGuildInfo::GetInstance()->Reset();
    m_kLog.clear();
    m_pkGuild->ToggleGuildForm();
    // The message is the only entry, so no list was requested either.
    EXPECT_EQ(m_kLog, CallLog{"msg:NONGUILD"});
}
} // namespace
