/*
 * Carries a party battle through the client in two directions: player commands turn interface text
 * and the current target into war messages, and announcements update CAppPartySystem, the message
 * box system and the screen. SetArgument or Set fills a command's fields before Execute uses them.
 * The start announcement writes the arena record against which the cancel command later measures
 * the countdown. The line-up announcement stores the members that are recoloured when the avatar
 * leaves or the battle ends. Objects are kept by id and looked up again in Execute, so a command
 * copes with one that has gone.
 */
#include "CmdPartyBattle.h"

#include <algorithm>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleResultText.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppMailNotifySystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNotice.h"
#include "CAppPartySystem.h"
#include "CAppTokenizer.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CAppWarMsgProtocolManager.h"
#include "CAppWireText.h"
#include "CmdBattleShared.h"
#include "NiVector3.h"
#include "ObjectCommandTarget.h"

using namespace battlecmd;

namespace
{
// May return null, so each sender below tests the result before using it.
CAppWarMsgProtocolManager* War()
{
    return CAppWarMsgProtocolManager::Get();
}

// Every registered member of both line-ups takes its alignment colour again.
void RefreshBattleMemberNames(const CAppPartySystem& kParty)
{
    for (const CAppPartySystem::BattleSide* pkSide : {&kParty.GetOwnSide(), &kParty.GetOpponentSide()})
        for (std::int32_t i = 0; i < pkSide->m_iCount; ++i)
            if (CAppObjectBase* pkMember = Registered(pkSide->m_akRecords[i].m_uiObjectID))
                pkMember->RefreshAlignmentColor();
}

// A party id that names a side: -1 names none.
bool IsSide(std::int32_t iPartyID, std::int32_t iSideID)
{
    // Without the -1 test an unset party id would match an unset side: IsSide(-1, -1) is false,
    // IsSide(7, 7) is true.
    return iSideID != -1 && iPartyID == iSideID;
}
} // namespace

// The rate chosen in this box is what CmdWarTvtAskRequest reads when the linked button posts it.
std::int32_t CmdShowPartyPvpExpBattingbox::Execute()
{
    CAppBattleMsgBoxSystem::GetInstance()->OpenStakeBox();
    LinkRequestButton("CID_TVTREQUEST");
    return 0;
}

std::int32_t CmdWarTvtAskRequest::Execute()
{
    // With no suitable target the command ends before HideStakeBox, so the stake box stays as it
    // was.
    CAppObjectBase* pkTarget = FightableTarget();
    if (!pkTarget)
        return 0;
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    const float fRate = pkBox->GetChosenRate();
    // A rate of exactly zero means a battle without a stake. The percent text is for the message
    // only; the server gets the rate itself.
    if (fRate == 0.0f)
        Say("PARTY_BATTLEAPPLY_MSG2", {pkTarget->GetName()});
    else
        Say("PARTY_BATTLEAPPLY_MSG17", {pkTarget->GetName(), PercentText(fRate)});
    if (CAppWarMsgProtocolManager* pkWar = War())
        pkWar->SendWarTvtAskRequest(pkTarget->GetSecondID(), pkTarget->GetObjectID(), fRate);
    pkBox->HideStakeBox();
    return 0;
}

bool CmdWarTvtAnswerRequest::SetArgument(const char* pcArgument)
{
    // Cleared first, so a failed parse after an earlier good one leaves Execute with nothing to
    // send.
    m_bSet = false;
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kAnswer = kTokens.NextToken(",");
    const NiRefString kValue = kTokens.NextToken(",");
    const NiRefString kChallenger = kTokens.NextToken(",");
    const NiRefString kPercent = kTokens.NextToken(",");
    // Only the challenger token is required here. In "0,7,1234,5" the answer is "0", the value
    // "7", the challenger "1234" and the percent "5".
    if (kChallenger.IsEmpty())
        return false;
    std::uint32_t uiChallenger = 0;
    const CAppObjectBase* pkChallenger =
        FieldObjectID(kChallenger.GetText(), uiChallenger) ? Registered(uiChallenger) : nullptr;
    // The second id can only be had from the object, so the challenger must be registered now.
    // With both ids copied, the answer can still go out if the object is gone by Execute.
    if (!pkChallenger)
        return false;
    m_iAnswer = FieldAnswer(kAnswer.GetText());
    // The value goes back as the 32 bits the notice wrote.
    m_uiValue = static_cast<std::uint32_t>(FieldNumber(kValue.GetText()));
    m_uiObjectID = pkChallenger->GetObjectID();
    m_uiSecondID = pkChallenger->GetSecondID();
    m_fPercent = FieldPercent(kPercent.GetText());
    m_bSet = true;
    return true;
}

std::int32_t CmdWarTvtAnswerRequest::Execute()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!m_bSet || !pkAvatar)
        return 0;
    const CAppObjectBase* pkChallenger = Registered(m_uiObjectID);
    const bool bBet = m_fPercent != 0.0f;
    // A working copy, because an acceptance may still become a refusal below. Zero accepts and any
    // other value refuses.
    std::int32_t iAnswer = m_iAnswer;
    CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstance();
    if (iAnswer != 0)
    {
        if (pkChallenger)
            Say(bBet ? "PARTY_BATTLEAPPLY_MSG14" : "PARTY_BATTLEAPPLY_MSG6", {pkChallenger->GetName()});
        pkNotices->AnswerCurrent(CAppNotice::eBattle, IsUnfit(*pkAvatar) ? 0 : 1, 0);
    }
    else
    {
        if (IsUnfit(*pkAvatar))
        {
            // An unfit avatar cannot accept: an answer of 0 is sent as 1, and the stake settings
            // are left untouched.
            Say("BATTLENOTSTATE");
            iAnswer = 1;
        }
        else
        {
            if (pkChallenger)
                Say(bBet ? "PARTY_BATTLEAPPLY_MSG15" : "PARTY_BATTLEAPPLY_MSG7", {pkChallenger->GetName()});
            CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
            // Written only on a real acceptance. Without a bet both settings go back to zero, so
            // no stake from an earlier battle remains.
            pkBox->SetStakePercent(bBet ? m_fPercent : 0.0f);
            pkBox->SetStakeState(bBet ? 1 : 0);
        }
        pkNotices->AnswerCurrent(CAppNotice::eBattle, 1, 0);
    }
    if (CAppWarMsgProtocolManager* pkWar = War())
        pkWar->SendWarTvtAnswer(static_cast<std::uint32_t>(iAnswer), m_uiSecondID, m_uiObjectID, m_uiValue);
    return 0;
}

bool CmdWarTvtCancelRequest::SetArgument(const char* pcArgument)
{
    m_bSet = pcArgument != nullptr;
    // Every number other than 1 becomes 0, which makes Execute close the view without trying to
    // cancel.
    m_iValue = FieldNumber(pcArgument) == 1 ? 1 : 0;
    return m_bSet;
}

std::int32_t CmdWarTvtCancelRequest::Execute()
{
    if (!m_bSet)
        return 0;
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    if (m_iValue == 1)
    {
        const CAppPartySystem::BattleArena& kArena = pkParty->GetBattleRecord();
        // Both times come from the same accumulated clock. With a duration of 10.0, a cancel at
        // 4.0 after the start is sent, while one at exactly 10.0 only gets the message.
        const float fSinceStart = CAppFrameTimer::GetGlobal().GetAccumTime() - kArena.m_fStartTime;
        if (fSinceStart < kArena.m_fDuration)
        {
            if (CAppWarMsgProtocolManager* pkWar = War())
                pkWar->SendWarTvtCancel();
        }
        else
            Say("PARTYBATTLESTART");
    }
    // Only the view closes here. The party battle flag stays as it is; CmdTvtFinishInform clears
    // it.
    pkParty->ShowBattleView(false);
    return 0;
}

std::int32_t CmdWarTvtSurrenderRequest::Execute()
{
    if (m_eAnswer == Answer::eYes)
        if (CAppWarMsgProtocolManager* pkWar = War())
            pkWar->SendWarTvtSurrender();
    return 0;
}

std::int32_t CmdWarTvtAnswerInform::Execute()
{
    const CAppObjectBase* pkLeader = Registered(m_uiLeaderID);
    if (!pkLeader || m_uiResult > 2)
        return 0;
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    // The announcement carries no percent, so the stake box's own type decides between the bet and
    // plain messages. Results 1 and 2 share a text: 2 with a stake gives MSG19, without one MSG18.
    const bool bBet = pkBox->GetStakeType() != 0;
    pkBox->SetStakeState(bBet ? 1 : 0);
    const char* pcKey = m_uiResult == 0 ? (bBet ? "PARTY_BATTLEAPPLY_MSG16" : "PARTY_BATTLEAPPLY_MSG8")
                                        : (bBet ? "PARTY_BATTLEAPPLY_MSG19" : "PARTY_BATTLEAPPLY_MSG18");
    Say(pcKey, {pkLeader->GetName()});
    return 0;
}

void CmdWarTvtStartInform::Set(std::int32_t iOpponentPartyID, const char* pcMapCode, float fX, float fY, float fZ,
                               std::uint32_t uiValue, std::uint32_t uiMilliseconds, float fPercent)
{
    m_iOpponentPartyID = iOpponentPartyID;
    // strnlen stops after seven bytes, so a code without a terminator is not read beyond them. A
    // null code becomes an empty string.
    m_kMapCode.assign(pcMapCode ? pcMapCode : "", pcMapCode ? strnlen(pcMapCode, 7) : 0);
    m_afFlag[0] = fX;
    m_afFlag[1] = fY;
    m_afFlag[2] = FlagHeight(fX, fY, fZ);
    m_uiValue = uiValue;
    m_uiMilliseconds = uiMilliseconds;
    m_fPercent = fPercent;
}

std::int32_t CmdWarTvtStartInform::Execute()
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    pkParty->SetPartyBattle(true);
    pkParty->SetOpponentPartyID(m_iOpponentPartyID);
    CAppPartySystem::BattleArena kArena;
    kArena.m_kMapCode = m_kMapCode;
    std::copy(m_afFlag, m_afFlag + 3, kArena.m_afCentre);
    // The countdown is timed from execution, not from Set. Milliseconds become seconds to match
    // the cancel check: 5000 gives 5.0.
    kArena.m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime();
    kArena.m_fDuration = static_cast<float>(m_uiMilliseconds) / 1000.0f;
    pkParty->SetBattleRecord(kArena);
    StartCountdown(m_uiMilliseconds, 0);
    const CAppMapInfo* pkMap = CAppMapInfoTable::GetInstance()->GetCurrentMapInfo();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The battle state above is recorded on any map, but the flag effect is created only when the
    // current map is the battle's.
    if (pkEffects && pkMap && m_kMapCode == pkMap->GetMapCode())
        pkEffects->CreateEffectAt(FLAG_EFFECT, NiVector3(m_afFlag[0], m_afFlag[1], m_afFlag[2]), false);
    PlaySound("DUELSTART");
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    // The percent from the announcement replaces whatever the answer command stored earlier.
    pkBox->SetStakeState(m_fPercent != 0.0f ? 1 : 0);
    pkBox->SetStakePercent(m_fPercent);
    return 0;
}

bool CmdWarTvtMemberInform::Set(std::int32_t iPartyID, std::int32_t iValue, std::uint32_t uiCount,
                                const char* pcRecords, std::uint32_t uiBytes)
{
    // Clamping before the multiplication keeps the size check from overflowing. A count of 9 keeps
    // 6 records and needs 6 * 62 = 372 bytes; a body of 371 is refused.
    const std::uint32_t uiKept = std::min(uiCount, MAX_RECORDS);
    if (!pcRecords || uiBytes < uiKept * RECORD_SIZE)
    {
        m_uiCount = 0;
        return false;
    }
    m_iPartyID = iPartyID;
    m_iValue = iValue;
    m_uiCount = uiKept;
    // The records are copied, so the caller's buffer need not outlive this call.
    std::memcpy(m_acRecords, pcRecords, uiKept * RECORD_SIZE);
    return true;
}

std::int32_t CmdWarTvtMemberInform::Execute()
{
    // Record: u8 class, u8 face, u16 level, the name in 27 UTF-16 units, u32 object id at 58.
    CAppPartySystem::BattleRecord akRecords[MAX_RECORDS];
    for (std::uint32_t i = 0; i < m_uiCount; ++i)
    {
        const char* pcRecord = m_acRecords + i * RECORD_SIZE;
        CAppPartySystem::BattleRecord& kRecord = akRecords[i];
        kRecord.m_ucClass = static_cast<std::uint8_t>(pcRecord[0]);
        kRecord.m_ucFace = static_cast<std::uint8_t>(pcRecord[1]);
        // memcpy is used because the packed records give no alignment: the second record's id lies
        // at 62 + 58 = 120 in a plain char array. The name's 27 units fill 54 bytes, from 4 up to
        // the id at 58.
        std::memcpy(&kRecord.m_usLevel, pcRecord + 2, 2);
        kRecord.m_kName = ReadWireText(pcRecord + 4, 27);
        std::memcpy(&kRecord.m_uiObjectID, pcRecord + 58, 4);
    }
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    const auto iCount = static_cast<std::int32_t>(m_uiCount);
    pkParty->SetBattleMembers(m_iPartyID, m_iValue, iCount, akRecords);
    // A new line-up counts as fully alive until CmdTvtCountLiveMemberInform replaces the number.
    pkParty->SetLiveCount(m_iPartyID, iCount);
    return 0;
}

std::int32_t CmdTvtCountLiveMemberInform::Execute()
{
    CAppPartySystem::GetInstance()->SetLiveCount(m_iPartyID, m_iCount);
    return 0;
}

std::int32_t CmdTvtMemberOutInform::Execute()
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    CAppObjectBase* pkMember = Registered(m_uiMemberID);
    if (pkParty->IsInPartyBattle() && pkMember)
    {
        // When the avatar itself is out, both line-ups are recoloured; for anyone else that one
        // object is enough.
        if (pkMember == GetAvatar())
            RefreshBattleMemberNames(*pkParty);
        else
            pkMember->RefreshAlignmentColor();
    }
    // Empty when the member is not registered, in which case reasons 0, 1 and 3 pick a different
    // message key.
    const std::vector<std::string> kName =
        pkMember ? std::vector<std::string>{pkMember->GetName()} : std::vector<std::string>{};
    // Called only after pkMember has been tested. It acts on user actors and user ships and leaves
    // other kinds of object alone.
    auto DuelStanceOn = [pkMember]
    {
        CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkMember);
        ObjectCommandTarget* pkObjects = ObjectCommandTarget::Get();
        if (pkActor && pkObjects &&
            (NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkMember) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkMember)))
            pkObjects->SetDuelStance(*pkActor, true);
    };
    switch (m_uiReason)
    {
    case 0:
        Say(pkMember ? "PARTYMEMBEROUTMSG1" : "PARTYMEMBEROUTMSG2", kName);
        break;
    case 1:
        Say(pkMember ? "PARTYMEMBEROUTMSG3" : "PARTYMEMBEROUTMSG4", kName);
        break;
    case 2:
        if (pkMember)
        {
            DuelStanceOn();
            Say("PARTYMEMBEROUTMSG5", kName);
        }
        else
            Say(pkParty->IsMember(m_uiMemberID) ? "PARTYMEMBEROUTMSG6" : "PARTYMEMBEROUTMSG9");
        // An unregistered member gets no name here; whether the id belongs to the player's own
        // party picks the message.
        break;
    case 3:
        if (pkMember)
            DuelStanceOn();
        Say(pkMember ? "PARTYMEMBEROUTMSG7" : "PARTYMEMBEROUTMSG8", kName);
        break;
    case 4:
        Say("PARTYMEMBEROUTMSG6", kName);
        break;
    // Unknown reasons show no message, though the colours have already been refreshed above.
    default:
        break;
    }
    return 0;
}

std::int32_t CmdTvtFinishInform::Execute()
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    const bool bOwn = IsSide(m_iPartyID, pkParty->GetPartyID());
    const bool bOpponent = IsSide(m_iPartyID, pkParty->GetOpponentPartyID());
    // For kind 0 the id names the winning party. With own party 12 and opponent 34, id 12 shows
    // the win, 34 the defeat, and any other id neither.
    if (m_uiKind == 0)
    {
        if (bOwn)
        {
            ShowResultBanner(CAppBattleResultText::RESULT_WIN);
            Say("BATTLEWINNERPARTYMSG2");
            PlaySound("DUELVICTORY");
        }
        else if (bOpponent)
        {
            ShowResultBanner(CAppBattleResultText::RESULT_LOSE);
            Say("BATTLELOSEPARTYMSG2");
            PlaySound("DUELDEFEAT");
        }
    }
    else if (m_uiKind == 1)
    {
        pkParty->ShowBattleView(false);
        RemoveCountdown();
        if (bOwn)
            Say("MYPARTYBOSSCANCEL");
        else if (bOpponent)
            Say("DISTPARTYBOSSCANCEL");
    }
    RefreshBattleMemberNames(*pkParty);
    // Reached for every kind, so even an unlisted one ends the battle state and removes the flag
    // effect that the start created.
    pkParty->SetPartyBattle(false);
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsByName(FLAG_EFFECT);
    return 0;
}
