/*
 * The guild war commands open and close the war windows, reserve and cancel battles, admit the
 * player to the battlefield and manage a territory's tax. Game state is read through
 * SocialCommandTarget when a command runs, and a command that passes its checks ends in a request,
 * a warp or a window change on that target. The territory comes either from the map the player
 * stands on (TerritoryHere) or from the one chosen when a reservation was sent, which the cancel
 * commands use. Refusals go through UICommandTarget boxes, and a question box names a second
 * command that does the work.
 */
#include "CmdGuildWar.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppStringTable.h"
#include "CmdNumberText.h"
#include "SocialCommandTarget.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
using GuildWarForm = SocialCommandTarget::GuildWarForm;

// One past the last territory index 0-3, so "less than GW_NO_TERRITORY" also serves as the bounds
// test for the key tables below.
constexpr std::uint32_t GW_NO_TERRITORY = 4;
constexpr std::int32_t GW_NO_GUILD = -1;
constexpr std::int32_t GW_LEADER_GRADE = 5;
// Grades 4 and 5 may reserve a battle; only grade 5, the leader, may open the tax window.
constexpr std::int32_t GW_LOWEST_RESERVING_GRADE = 4;
// The phase decides what is offered: waiting shows the reservation box, started shows the join
// box, and open is the only phase in which a reservation can be made.
constexpr std::uint32_t GW_PHASE_WAITING = 0;
constexpr std::uint32_t GW_PHASE_STARTED = 1;
constexpr std::uint32_t GW_PHASE_OPEN = 2;
constexpr std::int32_t GW_NOTICE_BOX = 0;
constexpr std::int32_t GW_QUESTION_BOX = 1;
constexpr std::int32_t GW_BOX_POSITION = 1;
// The rate the maximum button puts in the form. It isn't the limit itself: CmdGWManageSetTaxRate
// tests against the territory's own maximum.
constexpr std::uint32_t GW_MAX_TAX_BUTTON_RATE = 10;
constexpr std::size_t GW_FORM_NAME_MAX = 255;

// The windows by class name; the information and request windows are both of kind 0.
struct GuildWarFormName
{
    // Compared with the command's argument exactly, including upper and lower case.
    const char* m_pcClass;
    GuildWarForm m_eForm;
    // Selects the extra work on opening or closing. Kinds without a GW_KIND constant below have
    // none.
    std::int32_t m_iKind;
};
constexpr GuildWarFormName GW_FORM_NAMES[] = {
    {"CGWInfoUI", GuildWarForm::eInfo, 0},
    {"CGWRequestUI", GuildWarForm::eRequest, 0},
    {"CGWTimerUI", GuildWarForm::eTimer, 2},
    {"CGWScoreUI", GuildWarForm::eScore, 3},
    {"CGWResultUI", GuildWarForm::eResult, 4},
    {"CGWStartUI", GuildWarForm::eStart, 5},
    {"CGWManageUI", GuildWarForm::eManage, 6},
    {"CGWRankUI", GuildWarForm::eRank, 7},
    {"CGW_ReservateCancel_MessageBoxUI", GuildWarForm::eReservateBox, 8},
    {"CGW_JoinCancel_MessageBoxUI", GuildWarForm::eJoinBox, 9},
};
// As the request window shares kind 0, opening "CGWRequestUI" asks for the territory information
// too.
constexpr std::int32_t GW_KIND_INFO = 0;
constexpr std::int32_t GW_KIND_RESULT = 4;
constexpr std::int32_t GW_KIND_MANAGE = 6;
constexpr std::int32_t GW_KIND_RANK = 7;

// The territories' request and harbour keys, 0-3.
constexpr const char* GW_REQUEST_KEYS[] = {"GW_SYSTEM_ROXBURYREQ", "GW_SYSTEM_CASTLEHALLREQ", "GW_SYSTEM_GLOSTERNREQ",
                                           "GW_SYSTEM_CHERRYTOWNREQ"};
// Indexed by territory, like the request keys above, so both tables must keep the same order and
// hold an entry for each index 0-3.
constexpr const char* GW_HARBOUR_KEYS[] = {"GW_ROXBERY_HARBOR", "GW_CASTLEHALL_HARBOR", "GW_GLOSTON_HARBOR",
                                           "GW_CHERRYTOWN_HARBOR"};

SocialCommandTarget* GuildWar()
{
    return SocialCommandTarget::Get();
}

// The existing window of the class name, null for a name no window has.
const GuildWarFormName* FindGuildWarForm(SocialCommandTarget& kWar, const std::string& kClass)
{
    // An unknown name and a known window that doesn't exist at the moment both give null, so
    // callers needn't tell them apart. The result points into the constant table and stays valid.
    for (const GuildWarFormName& kName : GW_FORM_NAMES)
        if (kClass == kName.m_pcClass)
            return kWar.HasGuildWarForm(kName.m_eForm) ? &kName : nullptr;
    return nullptr;
}

// The territory of the current map's code ("AC1", "BC1", "CC1", "EC1" in any case), 4 for none.
std::uint32_t TerritoryHere()
{
    const std::int32_t iTerritory = GetCurrentMapTerritoryIndex();
    // Negative and too large indices both become 4, so callers have a single value to test.
    return iTerritory >= 0 && iTerritory < 4 ? static_cast<std::uint32_t>(iTerritory) : GW_NO_TERRITORY;
}

// Falls back to the key itself when there is no string table, no entry or an empty text, so a box
// shows the key name rather than nothing.
std::string GuildWarText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcText && *pcText ? pcText : pcKey;
}

// The text of a format key with its "%d", "%u" and "%s" placeholders filled by the values in order; a
// placeholder without a value is left out. The values are copied as they stand, never read as formats.
std::string GuildWarFormat(const char* pcKey, const std::vector<std::string>& kValues)
{
    const std::string kFormat = GuildWarText(pcKey);
    std::string kOut;
    std::size_t uiValue = 0;
    // With the text "%d:%d" and the values "20" and "5" the result is "20:5". Values beyond the
    // last placeholder are ignored.
    for (std::size_t i = 0; i < kFormat.size(); ++i)
    {
        // Only a '%' directly followed by d, u or s is a placeholder. Anything else, such as
        // "%02d" or a '%' at the end of the text, is copied unchanged.
        if (kFormat[i] == '%' && i + 1 < kFormat.size() && std::strchr("dus", kFormat[i + 1]))
        {
            if (uiValue < kValues.size())
                kOut += kValues[uiValue++];
            // Steps over the type letter; the loop's own increment steps over the '%'.
            ++i;
            continue;
        }
        kOut += kFormat[i];
    }
    return kOut;
}

// The title is "FAILURE" in each case; callers choose only the text and whether the box is modal.
void ShowGuildWarNotice(const std::string& kText, bool bModal)
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->ShowMessageBox(GuildWarText("FAILURE").c_str(), kText.c_str(), GW_NOTICE_BOX, GW_BOX_POSITION, bModal);
}

// A refusal: the "FAILURE" box with the key's text, modal.
void RefuseGuildWar(const char* pcKey)
{
    ShowGuildWarNotice(GuildWarText(pcKey), true);
}

// A question box whose OK button fires the command.
void AskGuildWar(const char* pcTitleKey, const std::string& kText, const char* pcOK)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return;
    // The box must exist before its button can be linked, because the link needs the box number.
    const std::int32_t iBox =
        pkUI->ShowMessageBox(GuildWarText(pcTitleKey).c_str(), kText.c_str(), GW_QUESTION_BOX, GW_BOX_POSITION, false);
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // A negative number means there is no box to link. The command is resolved from its name here,
    // so it has to be registered by the time the question is asked.
    if (iBox >= 0 && pkCommands)
        pkUI->LinkMessageBoxButton(iBox, true, pkCommands->GetCommandID(pcOK), "");
}

// The "REALLY_CANCEL" question about the text of the key.
void AskReallyCancel(const char* pcWhatKey, const char* pcOK)
{
    // The inner key is translated first and then inserted as a value, so a '%' in its text isn't
    // read as a placeholder.
    AskGuildWar("WARRING", GuildWarFormat("REALLY_CANCEL", {GuildWarText(pcWhatKey)}), pcOK);
}

void CancelChosenTerritory(SocialCommandTarget& kWar)
{
    // Territory and guild are read when the cancel runs, not when the question was asked, so a
    // change in between is taken into account.
    kWar.RequestGuildWarCancel(kWar.GetGuildWarState().m_uiChosenTerritory, kWar.GetGuildWarPlayer().m_iGuildID);
}

// The first admission check the player fails, in order, or null when he may enter. The avatar is looked at
// only on land (at sea the world check answers first).
const char* FailedAdmission(const SocialCommandTarget::GuildWarAdmission& kState)
{
    // The order decides which message the player sees when several checks fail: a stunned player
    // in a party is told about the stun.
    if (!kState.m_bLandWorld)
        return "GW_NOTSEA";
    if (kState.m_bStunned)
        return "GW_NOTADMITTANCE_STUN";
    // Action states 8 and 9 both lead to the death text.
    if (kState.m_iActionState == 8 || kState.m_iActionState == 9)
        return "GW_NOTADMITTANCE_DEATH";
    if (kState.m_bSeated)
        return "GW_NOTADMITTANCE_SEATDOWN";
    if (!kState.m_bCanMove)
        return "GW_NOTADMITTANCE_NOTMOVE";
    if (kState.m_bInParty)
        return "GW_NOTADMITTANCE_PARTY";
    if (kState.m_iTradeState != 0)
        return "GW_NOTTRADING";
    // -1 stands for no duel target; any other value refuses.
    if (kState.m_iDuelTarget != -1)
        return "GW_NOTPVP";
    // An open bank window gives the same text as a running trade.
    if (kState.m_bBankShown)
        return "GW_NOTTRADING";
    return nullptr;
}
} // namespace

bool CmdGWFormCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // At most 255 characters are kept. strnlen stops at that limit, so a longer text isn't scanned
    // to its end. A null argument leaves the earlier name in place.
    m_kFormName.assign(pcArgument, strnlen(pcArgument, GW_FORM_NAME_MAX));
    return true;
}

bool CmdGWBoxCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // A text without a leading number gives box 0.
    m_iBoxID = std::atoi(pcArgument);
    return true;
}

// The window isn't shown here for any kind. The information and ranking kinds send a request for
// data, the manage kind is opened through OpenGuildWarManageForm once the owner checks pass, and
// the others do nothing.
std::int32_t CmdGWOpenUI::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    const GuildWarFormName* pkForm = pkWar ? FindGuildWarForm(*pkWar, m_kFormName) : nullptr;
    if (!pkForm)
        return 0;
    const std::uint32_t uiTerritory = TerritoryHere();
    // Sent even when the player is in none of the four towns; the territory is then 4.
    if (pkForm->m_iKind == GW_KIND_INFO)
        pkWar->RequestGuildWarTerritoryInfo(uiTerritory);
    else if (pkForm->m_iKind == GW_KIND_RANK)
        pkWar->RequestGuildWarRanking(uiTerritory);
    if (pkForm->m_iKind != GW_KIND_MANAGE)
        return 0;

    // Only the leader of the guild that owns the territory here manages its tax.
    SocialCommandTarget::GuildWarTerritory kTerritory;
    // An empty owner name means nobody holds the territory, so there is no tax to manage.
    if (uiTerritory == GW_NO_TERRITORY || !pkWar->GetGuildWarTerritory(uiTerritory, kTerritory) ||
        kTerritory.m_kOwnerGuild.empty())
    {
        RefuseGuildWar("GW_NO_AUTHORY_DRAWOUT_TAX");
        return 0;
    }
    const SocialCommandTarget::GuildWarPlayer kPlayer = pkWar->GetGuildWarPlayer();
    if (kPlayer.m_iGuildID == GW_NO_GUILD)
    {
        RefuseGuildWar("GW_NO_AUTHORY_DRAWOUT_TAX");
        return 0;
    }
    // This comes before the ownership test, so a member below leader is told about the grade even
    // when the guild doesn't own the territory.
    if (kPlayer.m_iMemberGrade != GW_LEADER_GRADE)
    {
        RefuseGuildWar("GW_NO_AUTHORY_OPEN_TAX_INFO");
        return 0;
    }
    // Ownership is decided by guild name, as the territory record is compared by its owner's name
    // and not by an id. An empty player guild name never matches.
    if (kPlayer.m_kGuildName.empty() || kPlayer.m_kGuildName != kTerritory.m_kOwnerGuild)
    {
        RefuseGuildWar("GW_NO_AUTHORY_DRAWOUT_TAX");
        return 0;
    }
    pkWar->OpenGuildWarManageForm(kTerritory.m_uiTaxRate, kTerritory.m_uiNewTaxRate, kTerritory.m_uiMoney,
                                  kTerritory.m_uiMaxTaxRate);
    return 0;
}

std::int32_t CmdGWCloseUI::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    const GuildWarFormName* pkForm = pkWar ? FindGuildWarForm(*pkWar, m_kFormName) : nullptr;
    if (!pkForm)
        return 0;
    pkWar->ShowGuildWarForm(pkForm->m_eForm, false);
    // Closing the result window also ends the stay on the battle stage. Elsewhere the window just
    // closes and the player stays where he is.
    if (pkForm->m_iKind == GW_KIND_RESULT && pkWar->IsPortWarStage())
        pkWar->WarpGuildWarHome();
    return 0;
}

// First step of a reservation: checks phase, guild, grade, territory and member count in that
// order, then swaps the information window for the request window. Nothing is sent yet;
// CmdGWRequestEnter does that.
std::int32_t CmdGWInfoRequestJoin::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    if (pkWar->GetGuildWarState().m_uiPhase != GW_PHASE_OPEN)
    {
        ShowGuildWarNotice(GuildWarText("GW_NOTRESERVATION"), false);
        return 0;
    }
    const SocialCommandTarget::GuildWarPlayer kPlayer = pkWar->GetGuildWarPlayer();
    if (kPlayer.m_iGuildID == GW_NO_GUILD)
    {
        RefuseGuildWar("NONGUILD");
        return 0;
    }
    if (kPlayer.m_iMemberGrade < GW_LOWEST_RESERVING_GRADE)
    {
        RefuseGuildWar("GW_SYSTEM_NOTAUTHORITY");
        return 0;
    }
    // Outside the four towns there is no territory to reserve.
    const std::uint32_t uiTerritory = TerritoryHere();
    SocialCommandTarget::GuildWarTerritory kTerritory;
    if (uiTerritory == GW_NO_TERRITORY || !pkWar->GetGuildWarTerritory(uiTerritory, kTerritory))
    {
        ShowGuildWarNotice(GuildWarText("GW_NOTRESERVATION"), false);
        return 0;
    }
    // Tests how many members could take part at all. The number actually chosen is tested again
    // when the request is sent.
    if (kPlayer.m_uiEligibleMembers < kTerritory.m_uiMinMembers)
    {
        RefuseGuildWar("GW_SYSTEM_NOTMEMBER");
        return 0;
    }
    pkWar->ShowGuildWarForm(GuildWarForm::eInfo, false);
    // Seconds become whole minutes by integer division: 1800 gives 30, and 90 gives 1.
    pkWar->FillGuildWarRequestForm(GuildWarText(kTerritory.m_kRequestKey.c_str()), kTerritory.m_uiMinMembers,
                                   kTerritory.m_uiMaxMembers, kTerritory.m_uiSeconds / 60);
    pkWar->ShowGuildWarForm(GuildWarForm::eRequest, true);
    return 0;
}

std::int32_t CmdGWRequestMemberListSetCur::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (pkWar && pkWar->HasGuildWarForm(GuildWarForm::eRequest))
        pkWar->SelectGuildWarRequestMember(GetSelectedIndex());
    return 0;
}

std::int32_t CmdGWRequestEnter::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    // Hidden before the checks, so the window is gone after a refusal as well and the player has
    // to start again from the information window.
    pkWar->ShowGuildWarForm(GuildWarForm::eRequest, false);
    // A player who left the town since the window opened has no territory to reserve.
    const std::uint32_t uiTerritory = TerritoryHere();
    SocialCommandTarget::GuildWarTerritory kTerritory;
    if (uiTerritory == GW_NO_TERRITORY || !pkWar->GetGuildWarTerritory(uiTerritory, kTerritory))
    {
        ShowGuildWarNotice(GuildWarText("GW_NOTRESERVATION"), false);
        return 0;
    }
    const std::vector<std::uint32_t> kMembers = pkWar->GetGuildWarChosenMembers();
    // The minimum is read again from the territory the player stands in now. With a minimum of 5,
    // four chosen members are refused and five pass; the maximum isn't tested here.
    if (kMembers.size() < kTerritory.m_uiMinMembers)
    {
        RefuseGuildWar("GW_SYSTEM_NOTMEMBER");
        return 0;
    }
    // Stored before the request goes out, because the cancel commands later take the territory
    // from this state.
    pkWar->SetGuildWarChosenTerritory(uiTerritory, kMembers);
    pkWar->RequestGuildWarJoin(uiTerritory, pkWar->GetGuildWarPlayer().m_iGuildID, kMembers);
    return 0;
}

std::int32_t CmdGWTimerEnter::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    const SocialCommandTarget::GuildWarAdmission kState = pkWar->GetGuildWarAdmission();
    // Tested ahead of the avatar, so a player at sea gets the message even without one. On land a
    // missing avatar ends the command silently.
    if (!kState.m_bLandWorld)
    {
        RefuseGuildWar("GW_NOTSEA");
        return 0;
    }
    if (!kState.m_bHasAvatar)
        return 0;
    if (const char* pcRefusal = FailedAdmission(kState))
    {
        RefuseGuildWar(pcRefusal);
        return 0;
    }
    // The timer window is reset and hidden only after all checks pass; a refused player keeps it
    // and can try again.
    pkWar->ResetGuildWarForm(GuildWarForm::eTimer);
    pkWar->ShowGuildWarForm(GuildWarForm::eTimer, false);
    pkWar->WarpGuildWarBattleField();
    return 0;
}

std::int32_t CmdGWTimerCancle::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    // Reset and hidden before the cancel is sent, without waiting for an answer.
    pkWar->ResetGuildWarForm(GuildWarForm::eTimer);
    pkWar->ShowGuildWarForm(GuildWarForm::eTimer, false);
    CancelChosenTerritory(*pkWar);
    return 0;
}

std::int32_t CmdGWTimerExit::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    // Leaving is offered only on the battle stage; the question's OK runs
    // CmdGWReallyLeaveBattleField.
    if (pkWar && pkWar->IsPortWarStage())
        AskGuildWar("GW_ABSENT_LEAVE", GuildWarText("GW_SYSTEM_MSG_WAROUT"), "CID_GW_REALLY_LEAVE_BF");
    return 0;
}

std::int32_t CmdGWReallyLeaveBattleField::Execute()
{
    // Leaving the battlefield is sent as the same cancel request that gives up a reservation; no
    // warp is started here.
    if (SocialCommandTarget* pkWar = GuildWar())
        CancelChosenTerritory(*pkWar);
    return 0;
}

std::int32_t CmdOKGWEnterMsgbox::Execute()
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->CloseMessageBox(m_iBoxID);
    // The checks run on the next queue pass, after the box is gone.
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // Created by name through the manager, so the timer's enter command must be registered;
    // otherwise the box closes and nothing follows.
    CAppCommandBase* pkEnter = pkCommands ? pkCommands->CreateCommand("CID_GW_TIMER_ENTER") : nullptr;
    if (!pkEnter)
        return 0;
    pkEnter->SetArgument(nullptr);
    CAppCommandQueue::GetInstance()->Post(0, pkEnter);
    return 0;
}

std::int32_t CmdCancelGWEnterMsgBox::Execute()
{
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->CloseMessageBox(m_iBoxID);
    return 0;
}

// Only hides the box; the reservation stays. Giving it up takes CmdGWReservateCancel and its
// question.
std::int32_t CmdGWReservateClose::Execute()
{
    if (SocialCommandTarget* pkWar = GuildWar())
        pkWar->ShowGuildWarForm(GuildWarForm::eReservateBox, false);
    return 0;
}

std::int32_t CmdGWReservateCancel::Execute()
{
    AskReallyCancel("RESERVATE", "CID_GW_REALLY_RESERVATE_CANCEL");
    return 0;
}

std::int32_t CmdGWReallyReservateCancel::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    // The reservation box stayed open behind the question, so it is closed here once the player
    // has confirmed.
    pkWar->ShowGuildWarForm(GuildWarForm::eReservateBox, false);
    CancelChosenTerritory(*pkWar);
    return 0;
}

std::int32_t CmdGWJoinClose::Execute()
{
    if (SocialCommandTarget* pkWar = GuildWar())
        pkWar->ShowGuildWarForm(GuildWarForm::eJoinBox, false);
    return 0;
}

std::int32_t CmdGWJoin::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    // Hidden first, so the box is gone even when the player is refused below.
    pkWar->ShowGuildWarForm(GuildWarForm::eJoinBox, false);
    const SocialCommandTarget::GuildWarAdmission kState = pkWar->GetGuildWarAdmission();
    // Here the avatar is tested before the world, so without one no message appears, not even at
    // sea. CmdGWTimerEnter does it the other way round.
    if (!kState.m_bHasAvatar)
        return 0;
    if (const char* pcRefusal = FailedAdmission(kState))
    {
        RefuseGuildWar(pcRefusal);
        return 0;
    }
    const SocialCommandTarget::GuildWarState kWar = pkWar->GetGuildWarState();
    // While reservations are open no battle is running, and without a chosen territory there is
    // none to join; both cases get the same text.
    if (kWar.m_uiPhase == GW_PHASE_OPEN || kWar.m_uiChosenTerritory == GW_NO_TERRITORY)
    {
        RefuseGuildWar("GW_SYSTEM_MEMBEROVER");
        return 0;
    }
    pkWar->WarpGuildWarBattleField();
    return 0;
}

std::int32_t CmdGWJoinCancel::Execute()
{
    // Asks first; the OK button runs CmdGWReallyJoinCancel, which hides the join box and sends the
    // cancel.
    AskReallyCancel("GW_START", "CID_GW_REALLY_JOIN_CANCEL");
    return 0;
}

std::int32_t CmdGWReallyJoinCancel::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    pkWar->ShowGuildWarForm(GuildWarForm::eJoinBox, false);
    CancelChosenTerritory(*pkWar);
    return 0;
}

std::int32_t CmdInstaceServerReservateInfo::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    if (!pkWar)
        return 0;
    const SocialCommandTarget::GuildWarState kState = pkWar->GetGuildWarState();
    const std::uint32_t uiTerritory = kState.m_uiChosenTerritory;
    // Guards the table lookups below. Without a territory the boxes still open, with an empty
    // territory name.
    const bool bTerritory = uiTerritory < GW_NO_TERRITORY;
    if (kState.m_uiPhase == GW_PHASE_WAITING)
    {
        // Hour and minute are inserted without padding, so 9:05 supplies "9" and "5".
        const std::string kClock = GuildWarFormat(
            "BATTLE_START_CLOCK", {std::to_string(kState.m_iStartHour), std::to_string(kState.m_iStartMinute)});
        pkWar->ShowGuildWarBox(GuildWarForm::eReservateBox,
                               bTerritory ? GuildWarText(GW_REQUEST_KEYS[uiTerritory]) : std::string(), kClock);
    }
    else if (kState.m_uiPhase == GW_PHASE_STARTED)
    {
        // The reservation box may still be open from the waiting phase; it is hidden so that only
        // the join box remains. In the open phase neither box is shown.
        pkWar->ShowGuildWarForm(GuildWarForm::eReservateBox, false);
        const std::string kHarbour = bTerritory ? GuildWarText(GW_HARBOUR_KEYS[uiTerritory]) : std::string();
        pkWar->ShowGuildWarBox(GuildWarForm::eJoinBox, GuildWarText("GW_START"),
                               GuildWarFormat("GW_SYSTEM_MSG_MATCH", {kHarbour}));
    }
    return 0;
}

std::int32_t CmdGWManageChangeTaxRate::Execute()
{
    // The dialog receives two command names: one sets the entered rate, the other fills in the
    // maximum. The rate is checked later, in CmdGWManageSetTaxRate.
    if (TradeCommandTarget* pkTrade = TradeCommandTarget::Get())
        pkTrade->OpenAmountDialog("GW_TAX_RATE", "CID_GW_MANAGE_SET_TAXRATE", "", "CID_GW_MANAGE_SET_MAX_TAXRATE", -1,
                                  false);
    return 0;
}

bool CmdGWManageSetTaxRate::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // The whole number is kept: cutting it to 8 bits would let 300 pass as 44.
    const long long llRate = std::strtoll(pcArgument, nullptr, 10);
    // A number too large for 32 bits is held at the limit instead of wrapping round to a small
    // rate that could pass the check.
    m_iRate = SaturateToInt32(llRate);
    return true;
}

std::int32_t CmdGWManageSetTaxRate::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    const std::uint32_t uiTerritory = TerritoryHere();
    SocialCommandTarget::GuildWarTerritory kTerritory;
    // Needs a territory record for the current map, as the limit tested below comes from it.
    // Without one the command ends with no message.
    if (!pkWar || !pkWar->GetGuildWarTerritory(uiTerritory, kTerritory))
        return 0;
    // The sign is tested before the cast, which would turn -1 into 4294967295. The limit itself is
    // allowed: with a maximum of 10, 10 passes and 11 is refused with the maximum in the text.
    if (m_iRate < 0 || static_cast<std::uint32_t>(m_iRate) > kTerritory.m_uiMaxTaxRate)
    {
        ShowGuildWarNotice(GuildWarFormat("GW_NO_OVER_MAX_TAX_RATE", {std::to_string(kTerritory.m_uiMaxTaxRate)}),
                           true);
        return 0;
    }
    const auto uiRate = static_cast<std::uint32_t>(m_iRate);
    // The new rate is recorded on the target at once and then requested, without waiting for an
    // answer.
    pkWar->SetGuildWarNewTaxRate(uiTerritory, uiRate);
    pkWar->RequestGuildWarTaxRate(uiTerritory, uiRate);
    return 0;
}

std::int32_t CmdGWManageSetMaxTaxRate::Execute()
{
    // Changes only the rate in the manage form; no request is sent from here.
    if (SocialCommandTarget* pkWar = GuildWar())
        pkWar->SetGuildWarManageNewRate(GW_MAX_TAX_BUTTON_RATE);
    return 0;
}

std::int32_t CmdGWManageCollectMoney::Execute()
{
    SocialCommandTarget* pkWar = GuildWar();
    const std::uint32_t uiTerritory = TerritoryHere();
    SocialCommandTarget::GuildWarTerritory kTerritory;
    // An empty treasury sends nothing. Otherwise the whole amount in the territory record is asked
    // for, never a part of it.
    if (pkWar && pkWar->GetGuildWarTerritory(uiTerritory, kTerritory) && kTerritory.m_uiMoney != 0)
        pkWar->RequestGuildWarDrawOutTax(uiTerritory, kTerritory.m_uiMoney);
    return 0;
}
