/*
 * Turns the text arguments of quest commands into calls on the quest system, the portrait dialog
 * and the quest window's target. SetArgument parses and stores the values, and Execute uses them
 * later, so the none values set at the start of parsing are what Execute sees after a refused
 * text. Commands that get a success flag from the quest system return -1 on failure, while a none
 * value caught in Execute returns 0. Those that go to the quest target return 0 without it, except
 * the two that need the quest tree's rows, which return -1.
 */
#include "CmdQuest.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "QuestCommandTarget.h"

namespace
{
CAppQuestSystem& QuestCommandSystem()
{
    return *CAppQuestSystem::GetInstance();
}

// The argument's comma-separated tokens.
std::vector<std::string> QuestCommandTokens(const char* pcArgument)
{
    // Empty tokens are kept, so positions stay fixed: "1,,3" gives "1", "" and "3", and an empty
    // text gives one empty token.
    std::vector<std::string> kTokens;
    std::string kToken;
    for (const char* pc = pcArgument; *pc; ++pc)
    {
        if (*pc == ',')
        {
            kTokens.push_back(kToken);
            kToken.clear();
        }
        else
            kToken += *pc;
    }
    kTokens.push_back(kToken);
    return kTokens;
}

// Accepts leading digits and ignores what follows, so "12abc" reads as 12. When there are no
// digits strtoll leaves the end pointer at the start, which is how "no number" is told apart from
// a real 0.
bool QuestCommandNumber(const std::string& kToken, std::int64_t& iValue)
{
    const char* pcStart = kToken.c_str();
    while (*pcStart == ' ')
        ++pcStart;
    char* pcEnd = nullptr;
    iValue = std::strtoll(pcStart, &pcEnd, 10);
    return pcEnd != pcStart;
}

// "true" or "false" by their first four letters in any case; anything else is false.
bool QuestCommandFlag(const std::string& kToken)
{
    const char* pcStart = kToken.c_str();
    while (*pcStart == ' ')
        ++pcStart;
    static constexpr char TRUE_WORD[] = "true";
    // A token shorter than four letters fails at its terminating zero, so nothing past it is read.
    // Text after the four letters is not looked at: "TRUE1" counts as true.
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(pcStart[i])) != TRUE_WORD[i])
            return false;
    return true;
}
} // namespace

// The text is stored even when parsing fails, so GetArgument returns what was given. Tokens beyond
// iCount are ignored. A failure at a later token leaves earlier values already written, which is
// why callers read into locals and copy them to members only on success.
bool CmdQuestNumbers::ReadNumbers(const char* pcArgument, std::int64_t* piValues, std::int32_t iCount)
{
    m_kArgument = pcArgument ? pcArgument : "";
    if (!pcArgument)
        return false;
    const std::vector<std::string> kTokens = QuestCommandTokens(pcArgument);
    if (static_cast<std::int32_t>(kTokens.size()) < iCount)
        return false;
    for (std::int32_t i = 0; i < iCount; ++i)
        if (!QuestCommandNumber(kTokens[i], piValues[i]))
            return false;
    return true;
}

std::int32_t CmdCloseQuestGetForm::Execute()
{
    QuestCommandSystem().CloseOffer();
    return 0;
}

std::int32_t CmdOKQuest::Execute()
{
    return QuestCommandSystem().AcceptQuest() ? 0 : -1;
}

std::int32_t CmdRefuseQuest::Execute()
{
    QuestCommandSystem().RefuseQuest();
    return 0;
}

std::int32_t CmdSendReward::Execute()
{
    return QuestCommandSystem().SendReward() ? 0 : -1;
}

std::int32_t CmdHideRewardForm::Execute()
{
    QuestCommandSystem().HideRewardForms();
    return 0;
}

bool CmdSendQuestByNPC::SetArgument(const char* pcArgument)
{
    m_usQuest = 0xFFFF;
    std::int64_t iValue = 0;
    if (!ReadNumbers(pcArgument, &iValue, 1))
        return false;
    // Narrowing keeps the low 16 bits, so -1 becomes 65535, the none value, and Execute then sends
    // nothing.
    m_usQuest = static_cast<std::uint16_t>(iValue);
    return true;
}

std::int32_t CmdSendQuestByNPC::Execute()
{
    if (m_usQuest == 0xFFFF)
        return 0;
    return QuestCommandSystem().SendQuestByNPC(m_usQuest) ? 0 : -1;
}

bool CmdSendQuestGiveup::SetArgument(const char* pcArgument)
{
    m_usSlot = 0xFFFF;
    std::int64_t iValue = 0;
    if (!ReadNumbers(pcArgument, &iValue, 1))
        return false;
    m_usSlot = static_cast<std::uint16_t>(iValue);
    return true;
}

std::int32_t CmdSendQuestGiveup::Execute()
{
    return QuestCommandSystem().GiveUp(m_usSlot) ? 0 : -1;
}

// All three numbers are required: "12,345,2" gives second id 12, object id 345 and slot 2, while
// "12,345" is refused and leaves the none values in place.
bool CmdSendRequestNPCDialog::SetArgument(const char* pcArgument)
{
    m_iSecondID = m_iObjectID = -1;
    m_usSlot = 0xFFFF;
    std::int64_t aiValues[3] = {};
    if (!ReadNumbers(pcArgument, aiValues, 3))
        return false;
    m_iSecondID = static_cast<std::int32_t>(aiValues[0]);
    m_iObjectID = static_cast<std::int32_t>(aiValues[1]);
    m_usSlot = static_cast<std::uint16_t>(aiValues[2]);
    return true;
}

std::int32_t CmdSendRequestNPCDialog::Execute()
{
    return QuestCommandSystem().SendRequestNPCDialog(m_iSecondID, m_iObjectID, m_usSlot) ? 0 : -1;
}

// Unlike the other number commands this accepts a missing or unreadable text, so the command can
// still run with row -1. The derived Execute methods decide what a negative row means.
bool CmdQuestListRow::SetArgument(const char* pcArgument)
{
    m_iRow = -1;
    std::int64_t iValue = 0;
    if (ReadNumbers(pcArgument, &iValue, 1))
        m_iRow = static_cast<std::int32_t>(iValue);
    return true;
}

std::int32_t CmdShowQuestGetForm::Execute()
{
    if (m_iRow < 0)
        return 0;
    return QuestCommandSystem().OfferNpcQuest(m_iRow) ? 0 : -1;
}

std::int32_t CmdSelectCompeleteQuest::Execute()
{
    if (m_iRow < 0)
        return 0;
    return QuestCommandSystem().SelectCompletableQuest(m_iRow) ? 0 : -1;
}

bool CmdShowRewardForm::SetArgument(const char* pcArgument)
{
    m_iSlot = -1;
    std::int64_t iValue = 0;
    if (!ReadNumbers(pcArgument, &iValue, 1))
        return false;
    m_iSlot = static_cast<std::int32_t>(iValue);
    return true;
}

std::int32_t CmdShowRewardForm::Execute()
{
    // The none value is tested on the full int, before the slot is narrowed to 16 bits.
    if (m_iSlot == -1)
        return 0;
    return QuestCommandSystem().ShowRewardForm(static_cast<std::uint16_t>(m_iSlot)) ? 0 : -1;
}

bool CmdSendJoint::SetArgument(const char* pcArgument)
{
    m_iValue = 16777215;
    std::int64_t iValue = 0;
    if (!ReadNumbers(pcArgument, &iValue, 1))
        return false;
    m_iValue = static_cast<std::int32_t>(iValue);
    return true;
}

std::int32_t CmdSendJoint::Execute()
{
    // The whole value is compared before the mask, because the low byte of 16777215 is 255, which
    // is also a byte that can be sent. A value of 258 goes out as 2.
    if (m_iValue == 16777215)
        return 0;
    return QuestCommandSystem().SendJoint(static_cast<std::uint8_t>(m_iValue & 0xFF)) ? 0 : -1;
}

// Parses by itself because the first token is a word, which ReadNumbers would refuse. "true,12"
// answers yes for quest 12; any other first word with a number after it answers no.
bool CmdSendJointAskReply::SetArgument(const char* pcArgument)
{
    m_bAnswer = false;
    m_usQuest = 0xFFFF;
    m_kArgument = pcArgument ? pcArgument : "";
    if (!pcArgument)
        return false;
    const std::vector<std::string> kTokens = QuestCommandTokens(pcArgument);
    std::int64_t iQuest = 0;
    if (kTokens.size() < 2 || !QuestCommandNumber(kTokens[1], iQuest))
        return false;
    m_bAnswer = QuestCommandFlag(kTokens[0]);
    m_usQuest = static_cast<std::uint16_t>(iQuest);
    return true;
}

std::int32_t CmdSendJointAskReply::Execute()
{
    if (m_usQuest == 0xFFFF)
        return 0;
    return QuestCommandSystem().SendJointAskReply(m_bAnswer ? 1 : 0, m_usQuest) ? 0 : -1;
}

// Only a null text is refused. A text without a number is accepted and sends 0, and larger numbers
// keep their low byte: 300 becomes 44.
bool CmdSendPartyQuest::SetArgument(const char* pcArgument)
{
    m_ucValue = 0;
    std::int64_t iValue = 0;
    if (ReadNumbers(pcArgument, &iValue, 1))
        m_ucValue = static_cast<std::uint8_t>(iValue);
    return pcArgument != nullptr;
}

std::int32_t CmdSendPartyQuest::Execute()
{
    return QuestCommandSystem().SendPartyJoint(m_ucValue) ? 0 : -1;
}

// The panel and its quests come from two separate objects, so either step still runs when the
// other object is absent.
std::int32_t CmdShowQuestList::Execute()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->ShowQuestList(true);
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ShowNpcQuests();
    return 0;
}

std::int32_t CmdHideQuestList::Execute()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->ShowQuestList(false);
    return 0;
}

std::int32_t CmdShowSelectPCUIData::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ShowQuestDetails(m_iRow, 0);
    return 0;
}

std::int32_t CmdQuestIndexShowData::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ShowQuestIndexData(m_iRow);
    return 0;
}

std::int32_t CmdShowQuestGiveupMsgbox::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->AskGiveUpQuest();
    return 0;
}

std::int32_t CmdPushJointBtn::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->JoinSelectedQuest();
    return 0;
}

// The order is the reverse of the joint reply: number first, then flag, as in "7,true". Both
// tokens must be present, but a flag that is not "true" is still accepted and makes Execute do
// nothing.
bool CmdShiftAndLButtonDown::SetArgument(const char* pcArgument)
{
    m_iQuest = -1;
    m_bFlag = false;
    m_kArgument = pcArgument ? pcArgument : "";
    if (!pcArgument)
        return false;
    const std::vector<std::string> kTokens = QuestCommandTokens(pcArgument);
    std::int64_t iQuest = 0;
    if (kTokens.size() < 2 || !QuestCommandNumber(kTokens[0], iQuest))
        return false;
    m_iQuest = static_cast<std::int32_t>(iQuest);
    m_bFlag = QuestCommandFlag(kTokens[1]);
    return true;
}

std::int32_t CmdShiftAndLButtonDown::Execute()
{
    if (!m_bFlag || m_iQuest < 0)
        return 0;
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ToggleGoalRecord(m_iQuest);
    return 0;
}

std::int32_t CmdQuestShowMiniviewBtn::Execute()
{
    QuestCommandTarget* pkQuest = QuestCommandTarget::Get();
    std::int32_t iSelected = -1, iFirstVisible = 0;
    if (!pkQuest || !pkQuest->GetQuestTreeRows(iSelected, iFirstVisible))
        return -1;
    pkQuest->ToggleGoalRecord(iSelected);
    return 0;
}

std::int32_t CmdQuestAutoMove::Execute()
{
    QuestCommandTarget* pkQuest = QuestCommandTarget::Get();
    std::int32_t iSelected = -1, iFirstVisible = 0;
    if (!pkQuest || !pkQuest->GetQuestTreeRows(iSelected, iFirstVisible))
        return -1;
    // The row passed on is the sum of both: selected 3 with first visible 10 gives 13.
    pkQuest->AutoMoveToQuest(iSelected + iFirstVisible);
    return 0;
}

std::int32_t CmdQuestLevelSearch::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->SearchQuestIndexByLevel();
    return 0;
}

std::int32_t CmdQuestAllSearch::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->SearchQuestIndexAll();
    return 0;
}

std::int32_t CmdQuestListUITab::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->SwitchQuestListTab();
    return 0;
}
