/*
 * Carries a player duel from the challenge to the result. The player's own commands choose a
 * stake, send the request or answer, and ask about surrender; the inform commands show what became
 * of it. The phases share state outside this code: the battle message box keeps the stake state
 * and the avatar keeps its opponent's ID. The start inform records the opponent, and the finish
 * inform reads both values before clearing them, so it can choose the right text and name. Objects
 * are kept as IDs and looked up again in Execute, because a player may have left in between.
 */
#include "CmdDuel.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorHeadInfo.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleResultText.h"
#include "CAppEffectManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppNameColorTable.h"
#include "CAppNotice.h"
#include "CAppPartySystem.h"
#include "CAppTokenizer.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CAppWarMsgProtocolManager.h"
#include "CmdBattleShared.h"
#include "NiVector3.h"
#include "ObjectCommandTarget.h"

using namespace battlecmd;

namespace
{
CAppWarMsgProtocolManager* War()
{
    // May be null, so each caller tests it before sending; the local messages and notices still
    // appear without it.
    return CAppWarMsgProtocolManager::Get();
}

const char* NameOf(const CAppObjectBase* pkObject)
{
    return pkObject ? pkObject->GetName().c_str() : "";
}

// The duel notice (kind 4) answered: mode 0 shows the next one, mode 1 drops those waiting.
void CloseDuelNotice(std::int32_t iMode)
{
    CAppMailNotifySystem::GetInstance()->AnswerCurrent(CAppNotice::eBattle, iMode, 0);
}
} // namespace

std::int32_t CmdShowPvpExpBattingbox::Execute()
{
    CAppBattleMsgBoxSystem::GetInstance()->OpenStakeBox();
    LinkRequestButton("CID_PVPREQUEST");
    return 0;
}

std::int32_t CmdRadioVisiblePvpExp::Execute()
{
    CAppBattleMsgBoxSystem::GetInstance()->UpdateStakeButtons();
    return 0;
}

std::int32_t CmdWarPvpRequest::Execute()
{
    // FightableTarget gives null when there is nobody to challenge, and then neither a request nor
    // a message goes out and the stake box stays as it is.
    CAppObjectBase* pkTarget = FightableTarget();
    if (!pkTarget)
        return 0;
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    // The rate is read once, so the request sent and the text shown can't disagree. Exactly 0
    // means a duel without a bet and picks the text that has no percentage.
    const float fRate = pkBox->GetChosenRate();
    if (CAppWarMsgProtocolManager* pkWar = War())
        pkWar->SendWarPvpRequest(pkTarget->GetSecondID(), pkTarget->GetObjectID(), fRate);
    if (fRate == 0.0f)
        Say("SINGLE_BATTLEAPPLY_MSG22", {pkTarget->GetName()});
    else
        Say("SINGLE_BATTLEAPPLY_MSG3", {pkTarget->GetName(), PercentText(fRate)});
    pkBox->HideStakeBox();
    return 0;
}

bool CmdWarPvpAnswerRequest::SetArgument(const char* pcArgument)
{
    // Cleared first, so a text that fails below leaves Execute without effect instead of answering
    // an earlier challenge.
    m_bSet = false;
    if (!pcArgument)
        return false;
    // The text is "answer,challenger ID,percent", and all three parts are required: a duel without
    // a bet must still say so with a percent of 0. A challenger who isn't registered at this
    // moment makes the whole text fail.
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kAnswer = kTokens.NextToken(",");
    const NiRefString kChallenger = kTokens.NextToken(",");
    const NiRefString kPercent = kTokens.NextToken(",");
    if (kAnswer.IsEmpty() || kChallenger.IsEmpty() || kPercent.IsEmpty())
        return false;
    std::uint32_t uiChallenger = 0;
    const CAppObjectBase* pkChallenger =
        FieldObjectID(kChallenger.GetText(), uiChallenger) ? Registered(uiChallenger) : nullptr;
    if (!pkChallenger)
        return false;
    m_iAnswer = FieldAnswer(kAnswer.GetText());
    // The IDs are copied rather than the pointer, so the answer can still be sent if the
    // challenger disappears before Execute.
    m_uiObjectID = pkChallenger->GetObjectID();
    m_uiSecondID = pkChallenger->GetSecondID();
    m_fPercent = FieldPercent(kPercent.GetText());
    m_bSet = true;
    return true;
}

std::int32_t CmdWarPvpAnswerRequest::Execute()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!m_bSet || !pkAvatar)
        return 0;
    const CAppObjectBase* pkChallenger = Registered(m_uiObjectID);
    const bool bBet = m_fPercent != 0.0f;
    std::int32_t iAnswer = m_iAnswer;
    // Answer 0 accepts and any other value refuses. A missing challenger changes only the text
    // shown, not whether the answer is sent.
    if (iAnswer != 0)
    {
        if (!pkChallenger)
            Say("PVPREFUSE2");
        else if (bBet)
            Say("SINGLE_BATTLEAPPLY_MSG5", {NameOf(pkChallenger), PercentText(m_fPercent / 100.0f)});
        else
            Say("SINGLE_BATTLEAPPLY_MSG27", {NameOf(pkChallenger)});
        // After a refusal the next waiting challenge comes up, unless the avatar is unfit to
        // fight; then the waiting ones are dropped too.
        CloseDuelNotice(IsUnfit(*pkAvatar) ? 1 : 0);
    }
    else
    {
        if (IsUnfit(*pkAvatar))
        {
            Say("BATTLENOTSTATE");
            // An acceptance by an unfit avatar is turned into a refusal, so the challenger
            // receives 1 and no stake is stored. The notices are closed with mode 1 on this path
            // as well.
            iAnswer = 1;
        }
        else
        {
            if (!pkChallenger)
                Say("BATTLEACCEPTMY2");
            else
                Say(bBet ? "SINGLE_BATTLEAPPLY_MSG28" : "SINGLE_BATTLEAPPLY_MSG25", {NameOf(pkChallenger)});
            CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
            // The stake agreed here is kept for the end of the duel, when CmdWarPvpFinishInform
            // reads the state to choose between the bet and the plain texts.
            pkBox->SetStakePercent(m_fPercent);
            pkBox->SetStakeState(bBet ? 1 : 0);
        }
        CloseDuelNotice(1);
    }
    // Sent last, because the fitness check above may have changed the answer. The second ID comes
    // before the object ID, as in the request.
    if (CAppWarMsgProtocolManager* pkWar = War())
        pkWar->SendWarPvpAnswer(static_cast<std::uint32_t>(iAnswer), m_uiSecondID, m_uiObjectID);
    return 0;
}

std::int32_t CmdSurrenderMessageBox::Execute()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    // A surrender in a party battle goes through another command than one in a single duel, so the
    // box's follow-up is chosen when the question is asked.
    AskSurrender(pkParty && pkParty->IsInPartyBattle() ? "CID_PARTYPVPSURRENDERREQYEST" : "CID_PVPSURRENDERREQYEST");
    return 0;
}

bool CmdSurrenderAnswer::SetArgument(const char* pcArgument)
{
    m_eAnswer = Answer::eNone;
    if (!pcArgument)
        return false;
    // The question box's texts, compared exactly (so spelled).
    if (std::strcmp(pcArgument, "Yse") == 0)
        m_eAnswer = Answer::eYes;
    else if (std::strcmp(pcArgument, "No") == 0)
        m_eAnswer = Answer::eNo;
    // An unknown text is accepted but leaves eNone, so only the exact "Yse" can lead to a
    // surrender; a lower-case "yse" sends nothing.
    return true;
}

std::int32_t CmdSurrenderRequest::Execute()
{
    if (m_eAnswer == Answer::eYes)
        if (CAppWarMsgProtocolManager* pkWar = War())
            pkWar->SendSurrender();
    return 0;
}

std::int32_t CmdWarAlterHTTCode::Execute()
{
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(Registered(m_uiObjectID)))
        pkActor->SetCamp(m_iCampCode, m_iCampID);
    return 0;
}

std::int32_t CmdWarPvpAskInform::Execute()
{
    const CAppObjectBase* pkOther = Registered(m_uiObjectID);
    if (!pkOther || m_uiResult > 2)
        return 0;
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    const bool bBet = pkBox->GetStakeType() != 0;
    // The challenger's side records here whether the duel has a bet, as the answering side does
    // when it accepts. Both need it for the texts at the end.
    pkBox->SetStakeState(bBet ? 1 : 0);
    // Result 0 has texts of its own, while 1 and 2 share the other pair; the percentage appears
    // only in the bet text of that pair.
    if (m_uiResult == 0)
        Say(bBet ? "SINGLE_BATTLEAPPLY_MSG30" : "SINGLE_BATTLEAPPLY_MSG29", {pkOther->GetName()});
    else if (bBet)
        Say("SINGLE_BATTLEAPPLY_MSG4", {pkOther->GetName(), PercentText(pkBox->GetChosenRate())});
    else
        Say("SINGLE_BATTLEAPPLY_MSG24", {pkOther->GetName()});
    return 0;
}

void CmdWarPvpStartInform::Set(std::uint32_t uiOpponentID, float fX, float fY, float fZ, std::uint32_t uiValue,
                               std::uint32_t uiMilliseconds)
{
    m_uiOpponentID = uiOpponentID;
    m_afFlag[0] = fX;
    m_afFlag[1] = fY;
    // The height is worked out by FlagHeight from the position, so the received Z is only an input
    // and may differ from where the flag stands.
    m_afFlag[2] = FlagHeight(fX, fY, fZ);
    m_uiValue = uiValue;
    m_uiMilliseconds = uiMilliseconds;
}

std::int32_t CmdWarPvpStartInform::Execute()
{
    // Without a registered opponent nothing starts: no name colour, recorded opponent, countdown,
    // flag or sound.
    CAppObjectBase* pkOpponent = Registered(m_uiOpponentID);
    if (!pkOpponent)
        return 0;
    if (CAppActorHeadInfo* pkHead = pkOpponent->GetHeadInfo())
        pkHead->SetNameColor(CAppNameColorTable::GetInstance().GetColor(1));
    CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    if (!pkAvatar)
        return 0;
    // The finish inform depends on this ID, since its own data names only the winner.
    pkAvatar->SetDuelOpponent(m_uiOpponentID);
    StartCountdown(m_uiMilliseconds, 0);
    // No handle of the flag effect is kept; it is found again by its name FLAG_EFFECT when the
    // duel finishes, so both places must use the same name.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(FLAG_EFFECT, NiVector3(m_afFlag[0], m_afFlag[1], m_afFlag[2]), false);
    PlaySound("DUELCOUNTDOWN");
    return 0;
}

namespace
{
// The index order matters: Execute takes 0 for a bet, 1 for a plain duel and 2 when the other
// player can't be found. The first two texts are given that player's name, the third takes no
// argument.
struct FinishTexts
{
    const char* apcWinner[3]; // bet, plain, the other player gone
    const char* apcLoser[3];
};

// Groups the finish kinds by their texts: 0, 1 and 6 normal, 2 and 3 escape, 4 surrender. Kind 5,
// the draw, gets null because Execute handles it before asking. The tables are static, so the
// returned pointer stays valid.
const FinishTexts* FinishTextsOf(std::uint32_t uiKind)
{
    static const FinishTexts s_kNormal = {{"SINGLE_BATTLEAPPLY_MSG11", "SINGLE_BATTLEAPPLY_MSG9", "BATTLEWINNERMSG2"},
                                          {"SINGLE_BATTLEAPPLY_MSG18", "SINGLE_BATTLEAPPLY_MSG15", "BATTLELOSERMSG1"}};
    static const FinishTexts s_kEscape = {{"SINGLE_BATTLEAPPLY_MSG12", "SINGLE_BATTLEAPPLY_MSG10", "BATTLEESCAPEMSG2"},
                                          {"SINGLE_BATTLEAPPLY_MSG19", "SINGLE_BATTLEAPPLY_MSG16", "BATTLEESCAPEMSG4"}};
    static const FinishTexts s_kSurrender = {
        {"SINGLE_BATTLEAPPLY_MSG13", "SINGLE_BATTLEAPPLY_MSG26", "BATTLEGIVEUPMSG2"},
        {"SINGLE_BATTLEAPPLY_MSG20", "SINGLE_BATTLEAPPLY_MSG17", "BATTLEGIVEUPMSG4"}};
    switch (uiKind)
    {
    case 0:
    case 1:
    case 6:
        return &s_kNormal;
    case 2:
    case 3:
        return &s_kEscape;
    case 4:
        return &s_kSurrender;
    default:
        return nullptr;
    }
}
} // namespace

std::int32_t CmdWarPvpFinishInform::Execute()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsByName(FLAG_EFFECT);
    // The duel is over in every case: no bet agreed any more.
    CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    // Read before the next line resets the state, or each duel would end with the same choice of
    // text.
    const bool bBet = pkBox->GetStakeState() != 0;
    pkBox->SetStakeState(CAppBattleMsgBoxSystem::NO_BATTLE);
    CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    if (!pkAvatar)
        return 0;
    // The ID must be taken before it is cleared, because a winner finds the loser's name through
    // it. 0xFFFFFFFF stands for no opponent.
    const AppObjectID uiOpponentID = pkAvatar->GetDuelOpponent();
    pkAvatar->SetDuelOpponent(0xFFFFFFFFu);
    RemoveCountdown();
    // A kind above 6 still gets the clean-up above but no banner, text or sound.
    if (m_uiKind > 6)
        return 0;
    // For avatar 100 against 200 with winner 200, bWon is false and the other player is looked up
    // as 200. A surrender (kind 4) without a bet then shows "SINGLE_BATTLEAPPLY_MSG17".
    const bool bWon = m_uiWinnerID == pkAvatar->GetObjectID();
    // The winner names the opponent it recorded, the loser the winner.
    const CAppObjectBase* pkOther = Registered(bWon ? uiOpponentID : m_uiWinnerID);
    if (m_uiKind == 5)
    {
        ShowResultBanner(CAppBattleResultText::RESULT_DRAW);
        if (pkOther)
            Say("BATTLEDRAWMSG1", {pkOther->GetName()});
        else
            Say("BATTLEDRAWMSG2");
        PlaySound("DUELDRAW");
        return 0;
    }
    ShowResultBanner(bWon ? CAppBattleResultText::RESULT_WIN : CAppBattleResultText::RESULT_LOSE);
    // Never null here: kinds above 6 and kind 5 have already returned, and the ones left each have
    // a table.
    const FinishTexts* pkTexts = FinishTextsOf(m_uiKind);
    const char* const* apcTexts = bWon ? pkTexts->apcWinner : pkTexts->apcLoser;
    if (!pkOther)
        Say(apcTexts[2]);
    else
        Say(apcTexts[bBet ? 0 : 1], {pkOther->GetName()});
    PlaySound(bWon ? "DUELVICTORY" : "DUELDEFEAT");
    return 0;
}

std::int32_t CmdWarDieInform::Execute()
{
    // The death itself arrives with the object's own state; the duel needs nothing more.
    return 0;
}

std::int32_t CmdWarFinishInform::Execute()
{
    CAppObjectBase* pkObject = Registered(m_uiObjectID);
    if (!pkObject)
        return 0;
    // The colour is refreshed ahead of the checks below, so dead players and other objects get it
    // too.
    pkObject->RefreshAlignmentColor();
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    const bool bLand = NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject);
    const bool bShip = NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject);
    // Only a living land character or ship goes on to leave the duel stance and play the end pose;
    // a dead one keeps its state.
    if (!pkActor || (!bLand && !bShip) || pkObject->TestFlags(OBJ_STATE_DEAD))
        return 0;
    ObjectCommandTarget* pkObjects = ObjectCommandTarget::Get();
    if (pkObjects)
        pkObjects->SetDuelStance(*pkActor, false);
    // On land only the player's own avatar is stopped, and other characters keep moving. A ship
    // gets a win or lose effect on its head node instead, provided it has one.
    if (bLand)
    {
        if (pkObject == GetAvatar())
            pkActor->StopMove();
    }
    else if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
             pkEffects && pkActor->GetHeadNode())
        pkEffects->CreateEffectOnNodeUnowned(m_bWon ? "pvp_se_win.nif" : "pvp_se_lose.nif", pkActor->GetHeadNode(),
                                             false);
    if (pkObjects)
        pkObjects->PlayDuelEndPose(*pkActor, m_bWon);
    return 0;
}
