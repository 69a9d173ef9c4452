/*
 * Runs a timed card quiz: the player presses the key whose face matches the next card, the answers
 * go to the server and a result is shown. Create finds the fixed controls, StartQuiz fills in the
 * cards and ShowQuiz makes them visible; Answer handles keys and ShowResult takes the verdict.
 * Update drives what depends on time: the limit, the delay after a wrong key, the wait before the
 * result view and its closing. Start times come from the global clock, and several times use 0 for
 * "not running". Numbers, texts and icons are passed on through named items of the data registry.
 */
#include "CAppBonusSkillQuizSystem.h"

#include <cstdio>
#include <cstring>

#include "AppIniUtil.h"
#include "AppSkillTables.h"
#include "CAppActionObjects.h"
#include "CAppBattleResultText.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppOptionsPaths.h"
#include "CAppScalarData.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppSoundManager.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIStateImage.h"
#include "UIStaticText.h"

namespace
{
const NiColor LIT_COLOR(1.0f, 1.0f, 1.0f);
const NiColor UNLIT_COLOR(0.9f, 0.3f, 0.3f);

// Null when there is no registry, which is why the users of these items test them first.
CAppDataItem* MakeItem(const char* pcName, nsDataType eType)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetOrCreate(pcName, eType) : nullptr;
}

// The cast relies on the item having been requested as eICONLIST. These lists hold a single icon,
// in slot 0.
CAppIconListData* MakeIconList(const char* pcName)
{
    auto* pkList = static_cast<CAppIconListData*>(MakeItem(pcName, eICONLIST));
    if (pkList && pkList->GetSize() != 1)
        pkList->SetSize(1);
    return pkList;
}

// Returns a counted reference, null when the UI manager is absent or finds nothing.
NiRefPtr<UIObjectBase> FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return NiRefPtr<UIObjectBase>(pkUI ? pkUI->FindObject(pcName) : nullptr);
}

void Show(UIObjectBase* pkControl, bool bShow)
{
    if (pkControl)
        pkControl->SetShow(bShow);
}

bool IsShown(const NiRefPtr<UIObjectBase>& spControl)
{
    return spControl && spControl->IsShow();
}

// Time t has passed since the start when more than the duration lies between them.
bool Elapsed(float fNow, float fStart, float fDuration)
{
    return fNow - fStart > fDuration;
}
} // namespace

// The constructor stores itself in ms_pkInstance, so the object made here is the one later calls
// return.
CAppBonusSkillQuizSystem* CAppBonusSkillQuizSystem::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppBonusSkillQuizSystem;
}

CAppBonusSkillQuizSystem::CAppBonusSkillQuizSystem()
{
    ms_pkInstance = this;
    m_pkSkillIconList = MakeIconList("DID_BONUSSKILLICONLIST");
    m_pkAvatarBonusSkillIcon = MakeIconList("DID_AVATAR_BONUSSKILLICON");
    m_pkTimeBar = MakeItem("DID_BONUSSKILLTIMEBAR", eFLOAT);
    // Float items are set through the integer setter, so the value travels as its bit pattern; a
    // plain integer here would be read as a wrong float.
    if (m_pkTimeBar)
        m_pkTimeBar->SetIntValue(CAppNumericData::FloatBits(0.0f));
    m_pkResultNumber = MakeItem("DID_BONUSRESULTNUMBER", eINT);
    if (m_pkResultNumber)
        m_pkResultNumber->SetIntValue(0);
    m_pkPlayerPlusNumber = MakeItem("DID_BONUSPCPLUSNUMBER", eINT);
    if (m_pkPlayerPlusNumber)
        m_pkPlayerPlusNumber->SetIntValue(0);
    m_pkLeftBonusSkillTime = MakeItem("DID_AVATAR_LEFTBONUSSKILLTIME", eSTRING);
    if (m_pkLeftBonusSkillTime)
        m_pkLeftBonusSkillTime->SetText("");
    m_pkExecuteIcon = MakeIconList("DID_UIBONUSSKILLEXECUTEICON");

    // A missing setting leaves its time too long ever to pass.
    if (HasOptionSettingFolder())
    {
        const std::string kFile = GetOptionSettingFile(SETTINGS_FILE);
        m_fWaitTime = GetINI_Float(kFile.c_str(), "BONUSSKILLUITIME", "WAITBONUSUITIME", MISSING_TIME);
        m_fWinLoseTime = GetINI_Float(kFile.c_str(), "BONUSSKILLUITIME", "WINLOSEUITIME", MISSING_TIME);
        m_fNotAnswerDelay = GetINI_Float(kFile.c_str(), "BONUSSKILLUITIME", "NOTANSWERDELAYTIME", MISSING_TIME);
    }

    m_pkBonusSkillObject = new CAppBonusSkillObject;
    if (m_pkExecuteIcon)
    {
        // The icon starts unlit and is lit by SetExecuteReady. The list takes it over when SetAt
        // succeeds; otherwise it is deleted here.
        CAppIconData* pkIcon = m_pkBonusSkillObject->CreateIcon();
        pkIcon->SetColor(UNLIT_COLOR);
        if (!m_pkExecuteIcon->SetAt(0, pkIcon))
            delete pkIcon;
        m_pkExecuteIcon->Notify(0, 0, nullptr);
    }
}

// The lists are looked up in the registry, so their pointers are followed only while it still
// exists. They are emptied before the bonus skill object is deleted because the execute icon was
// made from it.
CAppBonusSkillQuizSystem::~CAppBonusSkillQuizSystem()
{
    ResetControls();
    // The icons made from the bonus skill object go with it.
    if (CAppDataRegistry::GetInstancePointer())
    {
        if (m_pkExecuteIcon)
            m_pkExecuteIcon->RemoveAll();
        if (m_pkSkillIconList)
            m_pkSkillIconList->RemoveAll();
    }
    delete m_pkBonusSkillObject;
    m_pkBonusSkillObject = nullptr;
}

// The running sum is kept in the data item itself, not in a member of its own; without the item it
// counts as 0.
std::int32_t CAppBonusSkillQuizSystem::PlusNumber() const
{
    return m_pkPlayerPlusNumber ? static_cast<const CAppNumericData*>(m_pkPlayerPlusNumber)->GetInt() : 0;
}

float CAppBonusSkillQuizSystem::Now() const
{
    return CAppSkillWorldServices::Get().GetGlobalTime();
}

// Finds the controls that do not depend on the number of cards and hides the four views; the type
// view and the cards are looked up by BuildCards. It must run before a quiz is shown, since
// IsQuizShown asks the background found here.
void CAppBonusSkillQuizSystem::Create()
{
    m_ucQuickAnswer = 0;
    NiRefPtr<UIObjectBase>* apspViews[] = {&m_spBackground, &m_spActionKeyView, &m_spProgressBarView, &m_spResultView};
    const char* apcViews[] = {"UID_BONUSQUIZ_BG_IMG", "UID_BONUSQUIZ_1_ACTIONKEY_VIEW",
                              "UID_BONUSQUIZ_1_PROGRESSBAR_VIEW", "UID_BONUSQUIZRESULT_1_VIEW"};
    for (std::size_t i = 0; i < 4; ++i)
    {
        *apspViews[i] = FindControl(apcViews[i]);
        // A missing view ends the search, so the views after it in the list are not looked up
        // either.
        if (!*apspViews[i])
            break;
        (*apspViews[i])->SetShow(false);
    }
    for (std::uint32_t i = 0; i < KEY_COUNT; ++i)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "UID_BONUSQUIZ_SLOT_%u", i);
        m_aspAnswerKeys[i] = FindControl(acName);
    }
    if (FindControl("UID_PCBONUSSSKILLINFO_VIEW"))
    {
        if (NiRefPtr<UIObjectBase> spFixed = FindControl("UID_ICONBONUSFIXEDARRAY"))
            spFixed->Lock();
        m_spBonusSkillLimit = FindControl("UID_BONUSSKILLLIMIT");
    }
    if (m_pkExecuteIcon)
        m_pkExecuteIcon->Notify(0, 0, nullptr);
}

// Drops the references to the controls. With no background or result view held, both count as not
// shown, and Update leaves out their parts until Create has found them again.
void CAppBonusSkillQuizSystem::ResetControls()
{
    m_spBackground = nullptr;
    m_spTypeView = nullptr;
    m_spActionKeyView = nullptr;
    m_spProgressBarView = nullptr;
    m_spResultView = nullptr;
    for (std::uint32_t i = 0; i < MAX_CARDS; ++i)
    {
        m_aspQuestionNumbers[i] = nullptr;
        m_aspQuestionCards[i] = nullptr;
        m_aspAnswerAnimations[i] = nullptr;
    }
    for (NiRefPtr<UIObjectBase>& spKey : m_aspAnswerKeys)
        spKey = nullptr;
    m_spBonusSkillLimit = nullptr;
}

// Starts the period in which the bonus skill can be used. Armed at time 100 for 30 seconds, it is
// cancelled by the first Update later than 130.
void CAppBonusSkillQuizSystem::ArmExecuteIcon(float fSeconds)
{
    m_fReadyDuration = fSeconds;
    m_fReadyStart = Now();
    SetExecuteReady(true);
}

// Switching on leaves the countdown alone, as ArmExecuteIcon has just set it. Switching off zeroes
// the start time, which Update reads as no countdown.
void CAppBonusSkillQuizSystem::SetExecuteReady(bool bOn)
{
    m_ucExecuteReady = bOn ? 1 : 0;
    if (!bOn)
    {
        m_fReadyStart = 0.0f;
        m_fReadyDuration = 0.0f;
    }
    if (m_pkExecuteIcon)
    {
        if (CAppIconData* pkIcon = m_pkExecuteIcon->GetAt(0))
            pkIcon->SetColor(bOn ? LIT_COLOR : UNLIT_COLOR);
        m_pkExecuteIcon->Notify(0, 0, nullptr);
    }
}

// Prepares a quiz without showing it; ShowQuiz does that. iLastIndex is the index of the last
// card, so 2 means three cards and needs 6 bytes in pucCards: a face and a number for each card.
// The three key faces go to the first three answer keys.
bool CAppBonusSkillQuizSystem::StartQuiz(float fSeconds, std::int32_t iActType, std::int32_t iRow,
                                         std::int32_t iLastIndex, const std::uint8_t* pucCards,
                                         std::uint32_t uiCardBytes, const std::uint8_t (&aucKeys)[3])
{
    // Only as many cards as there are card controls and answer places; every card needs its pair.
    const std::int32_t iCount = iLastIndex + 1;
    if (iLastIndex < 0 || iCount > std::int32_t(MAX_CARDS) || !pucCards || uiCardBytes < std::uint32_t(iCount) * 2)
    {
        // The refused start leaves no quiz to show.
        if (!IsQuizShown())
            m_iCardCount = 0;
        return false;
    }
    m_iCardCount = iCount;
    BuildCards(iCount, pucCards, aucKeys);
    m_iActType = iActType;
    m_iRow = iRow;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // A negative row stands for no skill; it has to be caught before the cast to 16 bits would
    // turn it into a valid-looking row number.
    m_pkCurrentRecord = pkTables && iRow >= 0 ? pkTables->GetSkillActionRecord(iActType, std::uint16_t(iRow)) : nullptr;
    m_fTimeLimit = fSeconds;
    m_fQuizStart = Now();
    if (m_pkTimeBar)
    {
        // The bar runs from 0 to the full time and starts full; Update lowers it.
        m_pkTimeBar->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(fSeconds),
                              CAppNumericData::FloatBits(0.3f));
        m_pkTimeBar->SetIntValue(CAppNumericData::FloatBits(fSeconds));
    }
    // Three cards (last index 2) give 21, other counts 31.
    if (m_pkResultNumber)
        m_pkResultNumber->SetIntValue(iLastIndex == 2 ? 21 : 31);
    if (m_pkPlayerPlusNumber)
        m_pkPlayerPlusNumber->SetIntValue(0);
    // A wrong-answer time left from the last quiz would make Answer refuse the keys, so it is
    // cleared with the answers.
    m_iAnsweredCount = 0;
    m_fWrongAnswerTime = 0.0f;
    std::memset(m_aucAnswers, 0, sizeof m_aucAnswers);
    return true;
}

// Negative states become 0, so a card number of 0, passed on as -1, shows the first image.
// Controls that are not state images are left alone.
void CAppBonusSkillQuizSystem::SetStateOf(UIObjectBase* pkControl, std::int32_t iState) const
{
    if (auto* pkImage = NiCastTo<UIStateImage>(pkControl))
        pkImage->SetState(std::uint32_t(iState < 0 ? 0 : iState));
}

// Gives -1 for a control that is no state image; Answer treats that as a face that matches
// nothing.
std::int32_t CAppBonusSkillQuizSystem::StateOf(UIObjectBase* pkControl) const
{
    const auto* pkImage = NiCastTo<UIStateImage>(pkControl);
    return pkImage ? std::int32_t(pkImage->GetState()) : -1;
}

// The control names contain the card count: a quiz of three uses UID_QUESTIONCARD3_0 to
// UID_QUESTIONCARD3_2, so each count has its own set of controls. Cards begin face up with their
// numbers and animations hidden.
void CAppBonusSkillQuizSystem::BuildCards(std::int32_t iCount, const std::uint8_t* pucCards,
                                          const std::uint8_t (&aucKeys)[3])
{
    if (iCount < 0 || iCount > std::int32_t(MAX_CARDS))
        return;
    char acName[48];
    std::snprintf(acName, sizeof acName, "UID_BONUSQUIZ_TYPE_%d", iCount);
    m_spTypeView = FindControl(acName);
    Show(m_spTypeView, false);
    for (std::int32_t i = 0; i < std::int32_t(MAX_CARDS); ++i)
    {
        m_aspQuestionCards[i] = nullptr;
        m_aspQuestionNumbers[i] = nullptr;
        m_aspAnswerAnimations[i] = nullptr;
        // Places beyond the count stay null, so controls of an earlier, longer quiz are not kept.
        if (i >= iCount)
            continue;
        const bool bLast = i == iCount - 1;
        std::snprintf(acName, sizeof acName, "UID_QUESTIONCARD%d_%d", iCount, i);
        m_aspQuestionCards[i] = FindControl(acName);
        Show(m_aspQuestionCards[i], true);
        // The last card has the fixed face 3 whatever its pair says, and its number is not known
        // until ShowResult.
        SetStateOf(m_aspQuestionCards[i], bLast ? 3 : pucCards[2 * i]);
        std::snprintf(acName, sizeof acName, "UID_QUESTIONNUMBER%d_%d", iCount, i);
        m_aspQuestionNumbers[i] = FindControl(acName);
        Show(m_aspQuestionNumbers[i], false);
        // Number images count from 0, so number 7 is state 6. Answer adds the 1 back when it sums
        // up.
        SetStateOf(m_aspQuestionNumbers[i], bLast ? 0 : std::int32_t(pucCards[2 * i + 1]) - 1);
        std::snprintf(acName, sizeof acName, "UID_ANSWERANI%d_%d", iCount, i);
        m_aspAnswerAnimations[i] = FindControl(acName);
        Show(m_aspAnswerAnimations[i], false);
    }
    // The fourth key has the fixed face 3, which is the one that answers the last card.
    const std::uint8_t aucFaces[KEY_COUNT] = {aucKeys[0], aucKeys[1], aucKeys[2], 3};
    for (std::uint32_t i = 0; i < KEY_COUNT; ++i)
        SetStateOf(m_aspAnswerKeys[i], aucFaces[i]);
}

// Hiding also clears the wrong-answer time, so that its delay cannot cancel a later quiz. Showing
// first ends an area cursor, a selected skill and a cast in progress, so none of them runs on
// beneath the quiz.
void CAppBonusSkillQuizSystem::ShowQuiz(bool bOn)
{
    Show(m_spBackground, bOn);
    Show(m_spActionKeyView, bOn);
    Show(m_spProgressBarView, bOn);
    Show(m_spTypeView, bOn);
    if (!bOn)
    {
        if (m_pkTimeBar)
            m_pkTimeBar->SetIntValue(CAppNumericData::FloatBits(0.0f));
        m_fWrongAnswerTime = 0.0f;
        return;
    }
    if (CAppSkillCursorServices::Get().IsAreaCursorOn())
        CAppSkillCursorServices::Get().SetAreaCursor(false, 0.0f);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
    {
        pkSkills->ClearSelectedSkill();
        if (pkSkills->IsCasting())
            pkSkills->CancelCasting();
    }
    PlayAtAvatar("BonusOpen.wav");
    SetQuizSkillIcon();
}

// Without a resource record for the skill the icon in the list stays as it was, and the list is
// still notified.
void CAppBonusSkillQuizSystem::SetQuizSkillIcon()
{
    if (!m_pkSkillIconList)
        return;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionResRecord* pkRes =
        pkTables && m_iRow >= 0 ? pkTables->GetSkillActionResRecord(m_iActType, std::uint16_t(m_iRow)) : nullptr;
    if (pkRes)
    {
        auto* pkIcon = new CAppIconData(-1);
        // The code in the record is a fixed-width field that may fill its whole length, so the
        // copy has one more zero byte as terminator.
        char acCode[sizeof pkRes->m_acIconCode + 1] = {};
        std::memcpy(acCode, pkRes->m_acIconCode, sizeof pkRes->m_acIconCode);
        pkIcon->SetIcon(acCode, 1, -1, 0);
        pkIcon->SetSelected(false);
        // The icon only shows which skill the quiz is for.
        pkIcon->SetBlocked(true);
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iKind = 2;
        kInfo.m_ausWords[0] = std::uint16_t(pkRes->m_kHead.m_iNumber);
        kInfo.m_iValue = m_iActType;
        pkIcon->SetItemInfo(kInfo);
        // As with the execute icon, the list owns the icon only if SetAt accepts it.
        if (!m_pkSkillIconList->SetAt(0, pkIcon))
            delete pkIcon;
    }
    m_pkSkillIconList->Notify(0, 0, nullptr);
}

// Cards are answered strictly in order, so m_iAnsweredCount is also the index of the next card.
// Keys are ignored without an avatar or a quiz, after a wrong answer, while a result is pending
// and once the cards are done. A key is right when its image state equals that of the card.
void CAppBonusSkillQuizSystem::Answer(std::int32_t iKey)
{
    if (!CAppSkillAvatarServices::Get().HasAvatar() || m_iCardCount <= 0 || m_fWrongAnswerTime != 0.0f ||
        m_ucResultShowing || m_iAnsweredCount >= m_iCardCount || iKey < 0 || iKey >= std::int32_t(KEY_COUNT))
        return;
    const std::int32_t iCard = m_iAnsweredCount;
    const bool bLast = iCard == m_iCardCount - 1;
    const std::int32_t iKeyFace = StateOf(m_aspAnswerKeys[iKey]);
    const std::int32_t iCardFace = StateOf(m_aspQuestionCards[iCard]);
    if (iKeyFace < 0 || iKeyFace != iCardFace)
    {
        // A wrong key on the last card is ignored.
        if (bLast)
            return;
        // With quick answer on, a wrong key marks nothing and goes on to the sending below, where
        // the card is not counted: a wrong first key sends 0 answers.
        if (!m_ucQuickAnswer)
        {
            SetStateOf(m_aspQuestionCards[iCard], iCardFace + WRONG_STATE_OFFSET);
            // The quiz is not closed at once: Update cancels it after m_fNotAnswerDelay, so the
            // failed card can be seen. The limit of 0 stops the countdown meanwhile.
            m_fWrongAnswerTime = Now();
            m_fTimeLimit = 0.0f;
            PlayAtAvatar("CardFail.wav");
            return;
        }
    }
    else
    {
        if (UIObjectBase* pkAnimation = m_aspAnswerAnimations[iCard])
        {
            pkAnimation->SetShow(true);
            if (auto* pkAni = NiCastTo<UIAniStateImage>(pkAnimation))
                pkAni->Play(0.0f);
        }
        // The face goes into the answer list from the value read above, because the card's own
        // state is about to become ANSWERED_STATE.
        m_aucAnswers[iCard] = std::uint8_t(iCardFace);
        // The last card has no number yet, so nothing is shown or added for it here; ShowResult
        // does both.
        if (!bLast)
        {
            Show(m_aspQuestionNumbers[iCard], true);
            if (m_pkPlayerPlusNumber)
                m_pkPlayerPlusNumber->SetIntValue(
                    std::uint32_t(PlusNumber() + StateOf(m_aspQuestionNumbers[iCard]) + 1));
            PlayAtAvatar("CardSuccess.wav");
        }
        SetStateOf(m_aspQuestionCards[iCard], ANSWERED_STATE);
        ++m_iAnsweredCount;
    }
    if (m_ucQuickAnswer)
    {
        // Quick answer sends after a single key. Raising the count to the full number afterwards
        // makes Answer refuse more keys.
        SendAnswers(true, m_iAnsweredCount);
        m_iAnsweredCount = m_iCardCount;
        m_fTimeLimit = 0.0f;
    }
    else if (m_iAnsweredCount == m_iCardCount)
    {
        // With the answers sent, the limit is cleared so that Update does not treat the quiz as
        // run out of time.
        SendAnswers(true, m_iCardCount);
        m_fTimeLimit = 0.0f;
    }
}

// The count is kept within the answer array, since it decides how many bytes are sent. The flag is
// 1 for answers given by key and 0 when the time ran out.
void CAppBonusSkillQuizSystem::SendAnswers(bool bAnswered, std::int32_t iCount)
{
    if (iCount < 0)
        iCount = 0;
    if (iCount > std::int32_t(sizeof m_aucAnswers))
        iCount = std::int32_t(sizeof m_aucAnswers);
    CAppSkillNetServices::Get().SendBonusAnswers(bAnswered ? 1 : 0, m_aucAnswers, std::uint32_t(iCount));
}

// Plays nothing when there is no sound manager or no avatar position.
void CAppBonusSkillQuizSystem::PlayAtAvatar(const char* pcSound) const
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    if (pkSound && CAppSkillAvatarServices::Get().GetAvatarPosition(fX, fY, fZ))
        pkSound->PlaySound3D(pcSound, fX, fY, fZ);
}

// Takes the verdict but does not open the result view: it sets m_ucResultShowing, and Update opens
// the view after m_fWaitTime, so the last card's number can be seen first.
void CAppBonusSkillQuizSystem::ShowResult(bool bWon, std::uint8_t ucResultCard, std::uint8_t ucServerTotal,
                                          float fSeconds)
{
    m_ucWon = bWon ? 1 : 0;
    if (bWon)
        CAppSkillRequestServices::Get().ClearReservation();
    m_ucResultShowing = 1;
    std::int32_t iPlus = PlusNumber();
    // NO_RESULT_CARD leaves the last card and the sum unchanged. Otherwise the number is shown on
    // the last card and added: 11 and a card of 8 make 19, shown as state 18.
    if (ucResultCard != NO_RESULT_CARD)
    {
        if (m_iCardCount > 0)
        {
            UIObjectBase* pkNumber = m_aspQuestionNumbers[m_iCardCount - 1];
            Show(pkNumber, true);
            SetStateOf(pkNumber, std::int32_t(ucResultCard) - 1);
        }
        iPlus += ucResultCard;
        if (m_pkPlayerPlusNumber)
            m_pkPlayerPlusNumber->SetIntValue(std::uint32_t(iPlus));
    }
    if (m_spResultView)
    {
        if (NiRefPtr<UIObjectBase> spCard = FindControl("UID_BONUSRESULTNUMBERCARD"))
            SetStateOf(spCard.Get(), iPlus - 1);
        if (NiRefPtr<UIObjectBase> spCard = FindControl("UID_BONUSPCRESULTNUMBERCARD"))
            SetStateOf(spCard.Get(), std::int32_t(ucServerTotal) - 1);
    }
    m_fResultStart = Now();
    m_fResultLimit = fSeconds;
}

// Opening also hands a win or lose banner to the time-limit object manager. The banner gets the
// same m_fWinLoseTime after which Update closes the view.
void CAppBonusSkillQuizSystem::ShowResultView(bool bOn)
{
    Show(m_spResultView, bOn);
    if (!bOn)
        return;
    auto* pkBanner = new CAppBattleResultText;
    pkBanner->Start(m_ucWon ? CAppBattleResultText::RESULT_WIN : CAppBattleResultText::RESULT_LOSE, m_fWinLoseTime);
    CAppTimeLimitObjectManager::GetInstance()->Add(pkBanner, CAppBattleResultText::REGISTRY_NAME, 2, true);
    m_fResultViewStart = Now();
}

// Tells the server, then closes whatever is open. Switching the execute icon off also zeroes its
// countdown; otherwise Update would cancel again on the next frame.
void CAppBonusSkillQuizSystem::Cancel()
{
    CAppSkillNetServices::Get().SendBonusCancel();
    if (m_ucExecuteReady)
        SetExecuteReady(false);
    if (IsQuizShown())
        ShowQuiz(false);
    if (IsResultViewShown())
        ShowResultView(false);
    m_ucResultShowing = 0;
    if (CAppSkillCursorServices::Get().IsAreaCursorOn())
        CAppSkillCursorServices::Get().SetAreaCursor(false, 0.0f);
}

// Expects fNow on the same clock as Now(), because the start times it is compared with come from
// there.
void CAppBonusSkillQuizSystem::Update(float fNow, float fDelta)
{
    if (m_fReadyStart != 0.0f && Elapsed(fNow, m_fReadyStart, m_fReadyDuration))
        Cancel();
    if (IsQuizShown())
    {
        // A limit of 0 means that no countdown is running: the answers are sent, a key was wrong
        // or the time has already run out.
        if (m_fTimeLimit != 0.0f)
        {
            if (Elapsed(fNow, m_fQuizStart, m_fTimeLimit))
            {
                // If only the last card is open, the answers so far are sent with the flag 0
                // instead of giving up: with three cards, two answers. With fewer answered the
                // quiz is cancelled, unless a result is already waiting to be shown.
                if (m_iCardCount > 0 && m_iAnsweredCount == m_iCardCount - 1)
                    SendAnswers(false, m_iAnsweredCount);
                else if (!m_ucResultShowing)
                    Cancel();
                m_fTimeLimit = 0.0f;
            }
            else if (m_pkTimeBar)
                m_pkTimeBar->SetIntValue(CAppNumericData::FloatBits(m_fTimeLimit - (fNow - m_fQuizStart)));
        }
        // The animations that Answer started are advanced here and hidden once they reach state 2.
        for (std::int32_t i = 0; i < m_iAnsweredCount && i < std::int32_t(MAX_CARDS); ++i)
        {
            UIObjectBase* pkAnimation = m_aspAnswerAnimations[i];
            if (!pkAnimation || !pkAnimation->IsShow())
                continue;
            pkAnimation->Update(fNow, fDelta);
            if (StateOf(pkAnimation) == 2)
                pkAnimation->SetShow(false);
        }
        // Cancel hides the quiz, and ShowQuiz(false) clears the wrong-answer time, so this fires
        // once per wrong answer.
        if (m_fWrongAnswerTime != 0.0f && Elapsed(fNow, m_fWrongAnswerTime, m_fNotAnswerDelay))
            Cancel();
    }
    // Swaps the quiz for the result view. Clearing the flag afterwards keeps the view and its
    // banner from being started again on the next frame.
    if (m_ucResultShowing && Elapsed(fNow, m_fResultStart, m_fWaitTime))
    {
        ShowQuiz(false);
        ShowResultView(true);
        m_ucResultShowing = 0;
    }
    if (IsResultViewShown() && Elapsed(fNow, m_fResultViewStart, m_fWinLoseTime))
        ShowResultView(false);
}

// Forgets the held skill without deleting its record and returns its display to the empty state:
// white text colour, no remaining time and no icon.
void CAppBonusSkillQuizSystem::ClearBonusSkill()
{
    m_pkHeldRecord = nullptr;
    m_fBonusSkillStart = 0.0f;
    if (auto* pkText = NiCastTo<UIStaticText>(m_spBonusSkillLimit.Get()))
        pkText->SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    if (m_pkLeftBonusSkillTime)
        m_pkLeftBonusSkillTime->SetText("");
    if (m_pkAvatarBonusSkillIcon)
        m_pkAvatarBonusSkillIcon->RemoveAll();
}

// The background stands for the whole quiz: if it was not found or is hidden, the quiz counts as
// not shown.
bool CAppBonusSkillQuizSystem::IsQuizShown() const
{
    return IsShown(m_spBackground);
}

bool CAppBonusSkillQuizSystem::IsResultViewShown() const
{
    return IsShown(m_spResultView);
}

// Can be asked before the system exists, since it does not create the instance. It reads a flag of
// its own and does not depend on whether the controls are visible.
bool CAppBonusSkillQuizSystem::IsQuizActive()
{
    return ms_pkInstance && ms_pkInstance->m_ucQuizActive != 0;
}
