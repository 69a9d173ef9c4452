// CAppGuildSystem: the player's guild actions (founding, disbanding, leaving, invitations, join requests, applicants,
// the edited texts, the hand-over and the upgrade) and the result operations the guild family's handlers call.
#include "CAppGuildSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberGrade.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWire.h"
#include "CAppGuildWorld.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"

namespace
{
// The string table is used without a null check here, so it has to exist before any guild action
// runs.
const char* GuildActionText(const char* pcKey)
{
    return CAppStringTable::Get()->GetString(pcKey);
}

// Hands over the key, not the looked-up text. Without a world the message is dropped.
void GuildNpcText(const char* pcKey)
{
    if (CAppGuildWorld* pkWorld = CAppGuildWorld::Get())
        pkWorld->SetNpcDialogText(pcKey);
}

// A null key changes the stage and leaves the dialog's text alone.
void GuildNpcStage(std::int32_t iStage, const char* pcKey)
{
    if (CAppGuildWorld* pkWorld = CAppGuildWorld::Get())
    {
        pkWorld->SetNpcDialogStage(iStage);
        if (pcKey)
            pkWorld->SetNpcDialogText(pcKey);
    }
}

// Commas in a name would shift the answer out of the fifth field of the invitation's command argument.
std::string GuildArgumentName(std::string kName)
{
    // Works on its own copy, so the names in the visible question keep their commas; "A,B" becomes
    // "A B" only in the argument.
    for (char& c : kName)
        if (c == ',')
            c = ' ';
    return kName;
}
} // namespace

// --- Founding ---

void CAppGuildSystem::OpenCreateBox()
{
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // The conditions are tested only while the NPC dialog is open, because their refusals are
    // shown in it. Otherwise the name box opens directly, and the codes in OnCreateResult report a
    // refusal.
    if (pkWorld && pkWorld->IsNpcDialogOpen())
    {
        pkWorld->SetNpcDialogStage(2);
        const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        if (pkInfo->HasGuild())
        {
            pkWorld->SetNpcDialogText(pkInfo->GetMemberGrade() == eGUILD_APPLICANT ? "NOW_JOINGUILD_MSG1"
                                                                                   : "NOW_JOINGUILD_MSG");
            return;
        }
        // Exactly CREATE_COST is enough. Below, both levels have to reach CREATE_LEVEL on their
        // own: 10 and 9 is refused.
        if (pkWorld->GetMoney() < CREATE_COST)
        {
            pkWorld->SetNpcDialogText("GUILD_NOTENOUGHTMONEYMAKEGUILD");
            return;
        }
        if (pkWorld->GetLevel(0) < CREATE_LEVEL || pkWorld->GetLevel(1) < CREATE_LEVEL)
        {
            pkWorld->SetNpcDialogText("GUILD_NOTENOUGHTLEVELMAKEGUILD");
            return;
        }
    }
    const std::int32_t iBox = pkWindows->ShowEditBox(GuildActionText("GUILDNAME_CREATE_MSG"), 1, 1, false, 18,
                                                     {{"CID_SENDMAKEGUILD", ""}}, {{"CID_PORTRAIT_CHANGESTATE", "0"}});
    if (iBox >= 0)
        m_iCurrentBox = iBox;
}

void CAppGuildSystem::SendCreate()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    std::string kName;
    // The text comes from the copy made by KeepInputText or from the open box. The box is not
    // closed here; OnCreateResult does that on success and for codes it does not list.
    if (!pkWindows || !TakeInputText(kName))
        return;
    if (kName.empty())
    {
        ShowGuildMessage("GUILDNAME_CREATE_ERR_MSG");
        return;
    }
    // A space is refused with the same message as a forbidden word, so "ab cd" fails before the
    // filter is asked.
    bool bRefused = kName.find(' ') != std::string::npos;
    if (!bRefused)
        if (const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter())
        {
            const std::u16string kUnits = CAppGuildWire::ToUnits(kName);
            // The filter gives back the text with forbidden words replaced, so any difference from
            // the input means it found one. Without a filter only the space rule applies.
            bRefused = pkFilter->ReplaceForbiddenWords(kUnits) != kUnits;
        }
    if (bRefused)
    {
        pkWindows->ShowBox(" ", GuildActionText("CHATTING_MSG_FILTERING"), 0, 1, true, {}, {});
        return;
    }
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendCreateGuild(kName.c_str());
}

void CAppGuildSystem::OnCreateResult(const char* pMsg, std::uint32_t uiLength)
{
    const CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    // An answer too short for its result code is dropped and changes nothing.
    if (!kWire.U32(0, uiResult))
        return;
    switch (uiResult)
    {
    case 0:
    {
        std::int32_t iGuildID = 0;
        std::string kName;
        std::int32_t iGrade = 0;
        std::string kMaster;
        std::int32_t iPoint = 0;
        std::uint8_t ucLimit = 0;
        // All fields are read before the first change, so a truncated success leaves the box and
        // the guild data alone. The name is 8 + 19 * 2 = 46, the master 50 + 27 * 2 = 104, and the
        // limit byte at 108 makes 109 bytes the minimum.
        if (!kWire.I32(4, iGuildID) || !kWire.Text(8, 19, kName) || !kWire.I32(46, iGrade) ||
            !kWire.Text(50, 27, kMaster) || !kWire.I32(104, iPoint) || !kWire.U8(108, ucLimit))
            return;
        CloseCurrentBox();
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetGuildID(iGuildID);
        pkInfo->SetGuildName(kName);
        pkInfo->SetMasterName(kMaster);
        pkInfo->SetPoint(iPoint);
        pkInfo->SetMaxMember(ucLimit);
        pkInfo->SetGrade(iGrade);
        // The answer has no member grade: whoever founds the guild is its master. It must be set
        // before Refresh, which picks the buttons by it.
        pkInfo->SetMemberGrade(eGUILD_MASTER);
        Refresh();
        GuildNpcText("GUILD_SUCCESSMAKEGUILD");
        return;
    }
    // The listed refusals speak through the NPC dialog and leave the current box as it is, so the
    // player can correct the entry while that box is open.
    case 4:
        GuildNpcText("GUILDNAME_DUPLICATE_MSG");
        return;
    case 7:
    case 22:
        GuildNpcText("GUILD_NOTENOUGHTLEVELMAKEGUILD");
        return;
    case 10:
        GuildNpcText("GUILD_NOTENOUGHTMONEYMAKEGUILD");
        return;
    case 20:
    case 21:
    case 23:
        GuildNpcText("GUILD_NOTNEARBOSS");
        return;
    case 35:
        GuildNpcText("CHATTING_MSG_FILTERING");
        return;
    case 36:
        GuildNpcText("ERR_SHIPLOOTINGDISTANCE");
        return;
    default:
        // Codes without a text of their own end the attempt: the box is closed and a general
        // failure message is put together from two strings.
        CloseCurrentBox();
        if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        {
            const std::string kText = std::string(GuildActionText("GUILDCREATE")) + GuildActionText("FAILURE");
            pkWindows->ShowBox("", kText.c_str(), 0, 1, false, {}, {});
        }
        return;
    }
}

// --- Disbanding and leaving ---

void CAppGuildSystem::OpenDisbandBox()
{
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkInfo->HasGuild() || pkInfo->GetMemberGrade() != eGUILD_MASTER)
        return;
    // Locks the leave button while the question is up. The cancel link releases it through its "0"
    // argument, and the accept link names the command for the second step, where the key word is
    // typed. The id of this first box is not kept, so CloseCurrentBox does not act on it.
    SetLock(true);
    pkWindows->ShowBox(" ", GuildActionText("GUILD_DISSOLVE_MSG1"), 1, 0, false,
                       {{"CID_OPENGUILDDISBANDCHECKMSGBOX", ""}}, {{"CID_SETLOCKGUILDDISBAND", "0"}});
}

void CAppGuildSystem::OpenDisbandCheckBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // Stored when the box opens, so that SendDisband compares with the very word shown in the
    // question.
    m_kDisbandWord = GuildActionText("GUILD_DISSOLVE_KEY");
    const std::int32_t iBox =
        pkWindows->ShowEditBox(CAppStringTable::Get()->FormatString("GUILD_DISSOLVE_MSG2", m_kDisbandWord.c_str()), 1,
                               1, false, 0, {{"CID_SENDGUILDDISBAND", ""}}, {{"CID_SETLOCKGUILDDISBAND", "0"}});
    // TakeInputText finds the typed word through this id; the cancel link of this second box
    // releases the lock as well.
    if (iBox >= 0)
        m_iCurrentBox = iBox;
}

void CAppGuildSystem::SendDisband()
{
    std::string kTyped;
    if (!CAppGuildWindows::Get() || !TakeInputText(kTyped))
        return;
    // The word must match exactly, including case and spaces. After a miss the box id stays
    // current, so a second try reads the box again as long as it is open.
    if (kTyped != m_kDisbandWord)
    {
        ShowGuildMessage("EDIT_MISS_MSG");
        return;
    }
    // Closed only once the word matched; this also forgets the box id, so a repeated command finds
    // no text and sends nothing.
    CloseCurrentBox();
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendDisbandGuild();
}

void CAppGuildSystem::OpenLeaveBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // Same lock as for disbanding, released by the cancel link. No guild or grade is tested here;
    // Refresh offers the leave command only to members below the master who are not applicants.
    SetLock(true);
    pkWindows->ShowBox(" ", GuildActionText("GUILD_LEAVE_MSG1"), 1, 0, false, {{"CID_SENDLEAVEGUILD", ""}},
                       {{"CID_SETLOCKGUILDDISBAND", "0"}});
}

void CAppGuildSystem::SendLeave()
{
    // Only sends: neither the lock nor the guild data changes here.
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendLeaveGuild();
}

// --- Invitations ---

void CAppGuildSystem::OpenInviteBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // Compares the length of the member list with the limit for the guild's grade. Before the list
    // has arrived the count is 0 and the box opens; a full guild is then reported by result 3 in
    // OnInviteResult.
    if (CAppGuildMemberInfoSystem::GetInstance()->GetMemberCount() >= GetMaxMembersForGrade(pkInfo->GetGrade()))
    {
        ShowGuildMessage("GUILD_INVITE_ERR_MSG2");
        return;
    }
    const std::int32_t iBox = pkWindows->ShowEditBox(GuildActionText("GUILD_INVITE_CHARNAME_MSG"), 1, 1, false, 0,
                                                     {{"CID_SENDGUILDINVITE", ""}}, {});
    if (iBox >= 0)
        m_iCurrentBox = iBox;
}

void CAppGuildSystem::SendInviteFromBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    std::string kTyped;
    // When this succeeds, m_iCurrentBox is 0 or above in both ways of getting the text, so the
    // write-back below has a real box id.
    if (!pkWindows || !TakeInputText(kTyped))
        return;
    std::string kName;
    // Line breaks typed into the box would become part of the name: "abc\r\n" is sent as "abc".
    // The cleaned name is written back so that the box shows what was sent.
    for (char c : kTyped)
        if (c != '\n' && c != '\r')
            kName += c;
    pkWindows->SetBoxEditText(m_iCurrentBox, kName.c_str());
    SendInvite(kName.c_str());
}

void CAppGuildSystem::SendInvite(const char* pcName)
{
    // A null name is sent as an empty string; nothing else about the name is checked here.
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendInvite(pcName ? pcName : "");
}

void CAppGuildSystem::OnInviteResult(std::uint32_t uiResult, const std::string& kName)
{
    // Closed for every result, also for codes without a message, so another attempt starts with a
    // new box.
    CloseCurrentBox();
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    switch (uiResult)
    {
    case 0:
        ShowGuildMessage("CHAR_INVITE_GUILD_MSG1", {kName});
        break;
    case 3:
        ShowGuildMessage("GUILDFULLMEMBER1");
        break;
    case 5:
        ShowGuildMessage("GUILD_ALREADYGUILDMEMBER");
        break;
    case 8:
        // This text names the player, who lacks the permission, and not the invited character;
        // without a world the name stays empty.
        ShowGuildMessage("GUILD_DINVITEPERMISSIONS_MSG00", {pkWorld ? pkWorld->GetAvatarName() : std::string()});
        break;
    case 9:
        ShowGuildMessage("GUILD_INVITE_USERLOGOUT_MSG00", {kName});
        break;
    case 13:
        ShowGuildMessage("GUILDJOIN_ERR_MSG1");
        break;
    case 14:
        ShowGuildMessage("GUILD_JOINGUILD_MSG00", {kName});
        break;
    case 15:
        ShowGuildMessage("GUILD_ALREADY_REQUESTINVITE");
        break;
    default:
        break;
    }
}

void CAppGuildSystem::ShowInvitation(std::uint32_t uiFirstID, std::uint32_t uiSecondID, const std::string& kInviter,
                                     const std::string& kGuild)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // The commas are replaced for the argument only, because AnswerInvitation splits at them; the
    // question below shows the names unchanged.
    const std::string kInviterArg = GuildArgumentName(kInviter);
    const std::string kGuildArg = GuildArgumentName(kGuild);
    // Two ids of up to 10 digits, four commas, the answer digit and the terminator take at most 26
    // bytes, which leaves 134 for both names together. snprintf cuts at the end, where the answer
    // stands, so larger names need a larger buffer.
    char acAccept[160];
    char acRefuse[160];
    std::snprintf(acAccept, sizeof acAccept, "%u,%u,%s,%s,%d", uiFirstID, uiSecondID, kInviterArg.c_str(),
                  kGuildArg.c_str(), 0);
    std::snprintf(acRefuse, sizeof acRefuse, "%u,%u,%s,%s,%d", uiFirstID, uiSecondID, kInviterArg.c_str(),
                  kGuildArg.c_str(), 1);
    // Both buttons run the same command and differ only in the last field: 0 accepts, 1 refuses.
    const std::int32_t iBox = pkWindows->ShowBox(
        " ", CAppStringTable::Get()->FormatString("CHAR_INVITE_GUILD_MSG2", kInviter.c_str(), kGuild.c_str()), 2, 0,
        false, {{"CID_ANSWER_INVITEGUILD", acAccept}}, {{"CID_ANSWER_INVITEGUILD", acRefuse}});
    // The count-down needs a real box; a negative id means that none was opened.
    if (iBox >= 0)
        pkWindows->SetBoxCountDown(iBox, 20.0f, true);
}

void CAppGuildSystem::AnswerInvitation(const char* pcArgument)
{
    if (!pcArgument)
        return;
    // first,second,inviter,guild,answer
    std::string kFields[5];
    std::size_t uiField = 0;
    // Splits at the first four commas; a further one stays in the last field. "12,34,abc,def,1"
    // gives ids 12 and 34, inviter "abc", guild "def" and answer 1.
    for (const char* pc = pcArgument; *pc && uiField < 5; ++pc)
    {
        if (*pc == ',' && uiField < 4)
            ++uiField;
        else
            kFields[uiField] += *pc;
    }
    // Fewer than four commas means an incomplete argument, which is dropped without an answer.
    if (uiField != 4)
        return;
    const auto uiFirst = static_cast<std::uint32_t>(std::strtoul(kFields[0].c_str(), nullptr, 10));
    const auto uiSecond = static_cast<std::uint32_t>(std::strtoul(kFields[1].c_str(), nullptr, 10));
    const auto ucAnswer = static_cast<std::uint8_t>(std::atoi(kFields[4].c_str()));
    // The inviter's name (field 2) is not sent; the guild's name goes out in the form it has in
    // the argument, with commas already turned into spaces.
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendAnswerInvitation(uiFirst, uiSecond, ucAnswer, kFields[3].c_str());
}

// --- Join requests and applicants ---

void CAppGuildSystem::OpenJoinAskForm()
{
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    if (pkInfo->HasGuild())
    {
        // HasGuild covers a pending request as well, so the grade decides whether the player reads
        // about a request or a membership.
        ShowGuildMessage(pkInfo->GetMemberGrade() == eGUILD_APPLICANT ? "NOW_JOINGUILD_MSG1" : "GUILD_JOINGUILD_MSG");
        return;
    }
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    const CAppGuildListEntry* pkEntry = CAppGuildListSystem::GetInstance()->GetGuildEntryAt(
        pkWindows->GetSelectedRow(CAppGuildListSystem::FORM, "UID_GUILDLIST_LISTCONTROL"));
    // Without an entry for the selected row, nothing opens and the earlier requested guild stays
    // stored.
    if (!pkEntry)
        return;
    pkWindows->ShowForm("UID_GUILDINVITEREQUEST_VIEW", true);
    pkWindows->PrepareEdit("UID_GUILDINVITEREQUEST_VIEW", "UID_GUILDREQUEST_SELFINTRODUCTION_EDITBOX", 0);
    pkWindows->SetControlText("UID_GUILDINVITEREQUEST_VIEW", "UID_GUILDINFOTEXT", pkEntry->m_kName.c_str());
    pkWindows->AlignForm("UID_GUILDINVITEREQUEST_VIEW,CENTER,CENTER,0,0", false);
    // Remembered here, so that SendJoinAsk asks the guild named in the form even if the selection
    // in the list moves meanwhile. Negative means none, so ids have to fit a signed 32-bit value.
    m_iRequestedGuild = static_cast<std::int32_t>(pkEntry->m_uiGuildID);
}

void CAppGuildSystem::SendJoinAsk()
{
    if (m_iRequestedGuild < 0)
        return;
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // Tested again because the player may have joined or asked elsewhere since the form was
    // opened.
    if (pkInfo->GetMemberGrade() != eGUILD_NONE)
    {
        ShowGuildMessage(pkInfo->GetMemberGrade() == eGUILD_APPLICANT ? "NOW_JOINGUILD_MSG1" : "GUILD_JOINGUILD_MSG");
        return;
    }
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    // Without windows the text is empty and ends in the request to write an introduction, so an
    // empty one is not sent.
    const std::string kText = pkWindows ? pkWindows->GetControlText("UID_GUILDINVITEREQUEST_VIEW",
                                                                    "UID_GUILDREQUEST_SELFINTRODUCTION_EDITBOX")
                                        : std::string();
    if (kText.empty())
    {
        ShowGuildMessage("INSERTGUILDJOINNTRO");
        return;
    }
    // On a refusal the form and the requested guild stay, so the player can edit the text and send
    // again.
    if (RefuseFiltered(kText, 0, false))
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendJoinAsk(static_cast<std::uint32_t>(m_iRequestedGuild), kText.c_str());
}

void CAppGuildSystem::OnJoinAskAccepted()
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->ShowForm("UID_GUILDINVITEREQUEST_VIEW", false);
    if (m_iRequestedGuild >= 0 &&
        CAppGuildListSystem::GetInstance()->FindGuildEntry(static_cast<std::uint32_t>(m_iRequestedGuild)))
        m_iRequestedGuild = -1;
}

void CAppGuildSystem::OpenCancelJoinAskBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    // Keeps a second question from opening over the first. The id is not cleared when the box
    // closes, so IsBoxOpen has to decide whether it still counts; a failed ShowBox stores a
    // negative id, which counts as none.
    if (!pkWindows || (m_iCancelBox >= 0 && pkWindows->IsBoxOpen(m_iCancelBox)) ||
        CAppGuildInfo::GetInstance()->GetMemberGrade() != eGUILD_APPLICANT)
        return;
    m_iCancelBox = pkWindows->ShowBox(" ", GuildActionText("MSG_CANCELGUILDJOINASK"), 1, 0, false,
                                      {{"CID_SENDCANCELGUILDJOINASK", ""}}, {});
}

void CAppGuildSystem::SendCancelJoinAsk()
{
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendCancelJoinAsk();
}

void CAppGuildSystem::AnswerCandidate(std::int32_t iAccept)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    CAppGuildRequests* pkRequests = CAppGuildRequests::Get();
    if (!pkWindows || !pkRequests)
        return;
    // The applicant is found through the row selected at this moment; without an entry for it,
    // nothing is sent.
    const CAppGuildCandidate* pkCandidate = CAppGuildCandidateSystem::GetInstance()->GetCandidateAt(
        pkWindows->GetSelectedRow(FORM, "UID_GUILDJOINHOPE_LISTCONTROL"));
    if (pkCandidate)
        pkRequests->SendAnswerCandidate(iAccept != 0, pkCandidate->m_uiID);
}

// --- Texts in the shared editor ---

void CAppGuildSystem::OpenEditor(const char* pcTitleKey, std::uint32_t uiMaxUnits, const char* pcSendCommand)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(EDIT_FORM))
        return;
    // The notice, the introduction and the self-introduction share one form, so the OK button is
    // linked anew at each opening. Its first link sends and its second toggles the form; the send
    // operations read the text out of this form.
    pkWindows->SetButtonLinks(EDIT_FORM, "UID_GUILDNOTICE_EDIT_OK_BT",
                              {{pcSendCommand, ""}, {"CID_UITOGGLEVISIBLE", EDIT_FORM}});
    if (pcTitleKey)
        pkWindows->SetControlText(EDIT_FORM, "UID_GUILDNOTICE_EDITBOX_VIEW_TITLE", GuildActionText(pcTitleKey));
    // Prepares the one edit box that SendNotice, SendIntro and SendMyInfo all read, with the unit
    // limit of the text about to be edited.
    pkWindows->PrepareEdit(EDIT_FORM, "UID_GUILDNOTICE_EDITBOX", uiMaxUnits);
    pkWindows->AlignForm("UID_GUILDNOTICE_EDITBOX_VIEW,CENTER,CENTER,0,0", false);
    pkWindows->ShowForm(EDIT_FORM, true);
}

void CAppGuildSystem::StartNoticeEdit()
{
    // 128 is one unit below the 129-unit notice field that LoadGuildRecord reads.
    OpenEditor(nullptr, 128, "CID_SENDCHANGEGUILDNOTICE");
}

void CAppGuildSystem::StartIntroEdit()
{
    // One unit below the 65-unit introduction field of the guild record.
    OpenEditor("GUILD_INTRODUCTION", 64, "CID_SENDGUILDINTRODUCEEDIT");
}

void CAppGuildSystem::StartMyInfoEdit()
{
    OpenEditor("SELF_INTRODUCTION", 128, "CID_SENDCHANGEMYINFO");
}

void CAppGuildSystem::SendNotice()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    const std::string kText = pkWindows->GetControlText(EDIT_FORM, "UID_GUILDNOTICE_EDITBOX");
    // An empty notice is not refused here, unlike an empty text in SendMyInfo; it is passed on as
    // it is.
    if (RefuseFiltered(kText, 0, false))
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendChangeNotice(kText.c_str());
}

void CAppGuildSystem::SendIntro()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // The same edit box as for the notice: only the send command linked by OpenEditor decides what
    // the text is used for.
    const std::string kText = pkWindows->GetControlText(EDIT_FORM, "UID_GUILDNOTICE_EDITBOX");
    if (RefuseFiltered(kText, 0, false))
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendChangeIntro(kText.c_str());
}

void CAppGuildSystem::SendMyInfo()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    const std::string kText = pkWindows->GetControlText(EDIT_FORM, "UID_GUILDNOTICE_EDITBOX");
    // A self-introduction must not be empty; the message is the same one SendJoinAsk shows.
    if (kText.empty())
    {
        ShowGuildMessage("INSERTGUILDJOINNTRO");
        return;
    }
    if (!pkWindows->HasForm(CAppGuildMemberInfoSystem::INFO_FORM))
        return;
    if (pkWindows->HasControl(CAppGuildMemberInfoSystem::INFO_FORM, "UID_GUILDPCINFO_INFOTEXT") &&
        RefuseFiltered(kText, 0, false))
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendMyInfoText(kText.c_str());
}

void CAppGuildSystem::OnIntroChanged(std::uint32_t uiGuildID, const std::string& kText)
{
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // The own guild's data changes only when the id matches, while the guild list's selected entry
    // gets the text whichever guild it belongs to. HasGuild is tested first, so a stored id is
    // compared only while there is a guild.
    if (pkInfo->HasGuild() && static_cast<std::int32_t>(uiGuildID) == pkInfo->GetGuildID())
        pkInfo->SetIntro(kText);
    CAppGuildListSystem::GetInstance()->SetSelectedGuildInfo(kText);
}

// --- The hand-over asked of the player ---

void CAppGuildSystem::ShowTransferAsk(const std::string&)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // The requester's name is not used: the question is a fixed text. As with invitations, "0"
    // accepts and "1" refuses, and the argument goes to AnswerTransfer.
    const std::int32_t iBox =
        pkWindows->ShowBox(" ", GuildActionText("GUILD_CONFRIMGUILDTRANSFERASK"), 2, 0, false,
                           {{"CID_ANSWERGUILDTRANSFER", "0"}}, {{"CID_ANSWERGUILDTRANSFER", "1"}});
    if (iBox >= 0)
        pkWindows->SetBoxCountDown(iBox, 20.0f, true);
}

void CAppGuildSystem::AnswerTransfer(std::int32_t iAnswer)
{
    // Only 0 and 1 are answers; any other value returns without a message or a request. The
    // message appears before sending, so it does not tell whether the request went out.
    if (iAnswer == 0)
        ShowGuildMessage("GUILD_CONFIRMGUILDTRANSFER");
    else if (iAnswer == 1)
        ShowGuildMessage("GUILD_REFUSEGUILDTRANSFER");
    else
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendAnswerTransfer(iAnswer == 1);
}

// --- Upgrade ---

void CAppGuildSystem::CheckUpgrade()
{
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    if (!pkInfo->HasGuild())
    {
        GuildNpcText("NONGUILD");
        return;
    }
    if (pkInfo->GetMemberGrade() < eGUILD_DEPUTY)
    {
        GuildNpcText("GUILD_UNAUTHORIZED_UPGRADE");
        return;
    }
    // Only a guild of grade 0 gets past this test.
    if (pkInfo->GetGrade() != 0)
    {
        GuildNpcText("GUILDUPGRADE_ERR_MSG1");
        return;
    }
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    char acGrade[16];
    // Stored grades count up while shown grades count down, so the grade reached next reads as 4
    // minus the stored one: from grade 0 the box says 4.
    std::snprintf(acGrade, sizeof acGrade, "%d", 4 - pkInfo->GetGrade());
    pkWindows->ShowBox(" ", CAppStringTable::Get()->FormatString("GUILDRAISED", acGrade), 1, 0, false,
                       {{"CID_SENDGUILDUPGRADE", ""}}, {{"CID_PORTRAIT_CHANGESTATE", "0"}});
}

bool CAppGuildSystem::CanUpgrade()
{
    // More than a test: on success it stores the found item's index and name, which
    // OpenUpgradeConfirm and SendUpgrade depend on. Guild and permission refusals go to the NPC
    // dialog and set it to stage 0; missing money or a missing item is shown as a guild message.
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    if (!pkInfo->HasGuild())
    {
        GuildNpcStage(0, "NONGUILD");
        return false;
    }
    if (pkInfo->GetMemberGrade() <= eGUILD_DEPUTY)
    {
        GuildNpcStage(0, "GUILD_UNAUTHORIZED_UPGRADE");
        return false;
    }
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // Without a world the money counts as 0; should the cost be 0 as well, the item search below
    // still refuses.
    const auto iMoney = pkWorld ? static_cast<std::int64_t>(pkWorld->GetMoney()) : 0;
    if (iMoney < GetUpgradeCost(pkInfo->GetGrade()))
    {
        ShowGuildMessage("NOMONEY_MSG");
        return false;
    }
    std::uint8_t ucIndex = 255;
    std::string kName;
    // The item is looked up by the shown number of the next grade, while the cost above goes by
    // the stored grade: a guild of grade 0 needs the item for 4 and pays cost 0 of the table.
    if (!pkWorld || !pkWorld->FindGuildUpgradeItem(4 - pkInfo->GetGrade(), ucIndex, kName))
    {
        ShowGuildMessage("GUILD_UPGRADE_NOTITEM");
        return false;
    }
    m_ucUpgradeIndex = ucIndex;
    m_bUpgradeItem = true;
    m_kUpgradeItemName = kName;
    return true;
}

void CAppGuildSystem::Upgrade()
{
    if (CanUpgrade())
        OpenUpgradeConfirm();
}

void CAppGuildSystem::OpenUpgradeConfirm()
{
    const std::int32_t iNext = 4 - CAppGuildInfo::GetInstance()->GetGrade();
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    // Stored grade 3 gives 1, the last step; grade 4 gives 0 and opens nothing. The item flag
    // makes a successful CanUpgrade a precondition, since the question names the item.
    if (iNext <= 0 || !m_bUpgradeItem || !pkWindows)
        return;
    char acGrade[64];
    std::snprintf(acGrade, sizeof acGrade, "%d %s", iNext, GuildActionText("GRADE"));
    char acCost[16];
    // Priced by the current stored grade, the same value CanUpgrade compared with the player's
    // money.
    std::snprintf(acCost, sizeof acCost, "%d", GetUpgradeCost(CAppGuildInfo::GetInstance()->GetGrade()));
    m_iUpgradeBox = pkWindows->ShowBox(
        " ", CAppStringTable::Get()->FormatString("GUILD_UPGRADE_MSG", acGrade, m_kUpgradeItemName.c_str(), acCost), 1,
        1, true, {{"CID_GUILD_UPGRADE_CONFIRMOK", ""}}, {{"CID_GUILD_UPGRADE_CONFIRMCANCEL", ""}});
}

void CAppGuildSystem::SendUpgrade()
{
    // 255 marks that no item has been found, so it cannot serve as an inventory index. Money and
    // grade are not tested again; the index is the one CanUpgrade stored.
    if (m_ucUpgradeIndex == 255)
    {
        ShowGuildMessage("GUILD_UPGRADE_NOTITEM");
        return;
    }
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendUpgradeGuild(m_ucUpgradeIndex);
}

void CAppGuildSystem::CancelUpgrade()
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get(); pkWindows && m_iUpgradeBox >= 0)
        pkWindows->CloseBox(m_iUpgradeBox);
    // Forgetting the id makes a second cancel harmless. The dialog returns to stage 0 with its
    // text unchanged.
    m_iUpgradeBox = -1;
    GuildNpcStage(0, nullptr);
}

void CAppGuildSystem::OnUpgraded()
{
    // The used item is forgotten, so the next upgrade has to go through CanUpgrade again;
    // SendUpgrade would refuse until then. The guild's new grade is not set here.
    m_ucUpgradeIndex = 255;
    m_bUpgradeItem = false;
    m_kUpgradeItemName.clear();
    GuildNpcStage(0, nullptr);
    ShowGuildMessage("GUILD_UPGRADE_CONGRATURATION");
}
