// CAppBonusSkillQuizSystem: the card game the server offers for a bonus skill. The execute icon lights for a while
// (ArmExecuteIcon); the server then opens the quiz (StartQuiz) with up to four cards and the faces of the four answer
// keys; the player presses the key matching each card in turn against a time bar (Answer); the answers go to the
// server (6, 78), whose result (ShowResult) is shown for the settings file's wait time, then the result view with a
// win or lose banner. A wrong key before the last card, a lit icon running out or the bar running out before the
// last card cancel the quiz (6, 80); running out on the last card sends the answers as timed out.
//
// Cards and keys are state images whose state is the face (8 an answered card, face + 4 a wrongly answered one); a
// number card's state is its number minus 1. Times are the global time of the skill services. Requests go through
// CAppSkillServices. Missing controls are skipped. An AppSingletonBase singleton, main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "UIObjectBase.h"

class CAppBonusSkillObject;
class CAppDataItem;
class CAppIconListData;
struct CAppSkillActionRecord;

class CAppBonusSkillQuizSystem : public AppSingletonBase<CAppBonusSkillQuizSystem>
{
public:
    static constexpr std::uint32_t MAX_CARDS = 4;
    static constexpr std::uint32_t KEY_COUNT = 4;
    static constexpr std::uint8_t ANSWERED_STATE = 8;
    static constexpr std::uint8_t WRONG_STATE_OFFSET = 4;
    static constexpr std::uint8_t NO_RESULT_CARD = 255;
    // The time a setting missing from the settings file stands for: results and wrong answers never time out.
    static constexpr float MISSING_TIME = 4294967296.0f;
    static constexpr const char* SETTINGS_FILE = "BonusSkillTimeSetting.ini";

    static CAppBonusSkillQuizSystem* GetInstance();
    CAppBonusSkillQuizSystem();
    ~CAppBonusSkillQuizSystem() override;

    // The layout was loaded: the quiz controls are looked up and hidden, the bonus-skill row locked.
    void Create();
    // The control references are forgotten (log-out, destruction).
    void ResetControls();

    // The server offers the quiz: the execute icon lights for the seconds.
    void ArmExecuteIcon(float fSeconds);
    // The execute icon (and the bonus skill's icon) white while lit, red otherwise.
    void SetExecuteReady(bool bOn);
    bool IsExecuteReady() const { return m_ucExecuteReady != 0; }

    // The quiz opens: pairs of {face, number} per card (at most MAX_CARDS; the card count is iLastIndex + 1) and the
    // faces of the first three keys. False for more cards than MAX_CARDS or fewer pairs than cards: nothing changes,
    // but a quiz that is not shown is forgotten (card count 0), so the start's answer shows nothing.
    bool StartQuiz(float fSeconds, std::int32_t iActType, std::int32_t iRow, std::int32_t iLastIndex,
                   const std::uint8_t* pucCards, std::uint32_t uiCardBytes, const std::uint8_t (&aucKeys)[3]);
    void BuildCards(std::int32_t iCount, const std::uint8_t* pucCards, const std::uint8_t (&aucKeys)[3]);
    void ShowQuiz(bool bOn);
    void SetQuizSkillIcon();
    // A key (0-3) pressed.
    void Answer(std::int32_t iKey);
    void ShowResult(bool bWon, std::uint8_t ucResultCard, std::uint8_t ucServerTotal, float fSeconds);
    void ShowResultView(bool bOn);
    // Tells the server and closes everything.
    void Cancel();
    void Update(float fNow, float fDelta);

    void ClearBonusSkill();
    void SetQuickAnswer(bool bOn) { m_ucQuickAnswer = bOn ? 1 : 0; }
    // The "allwin" mark a game master's cheat leaves for the quiz.
    void SetAllWin(bool bOn) { m_ucAllWin = bOn ? 1 : 0; }
    bool IsAllWin() const { return m_ucAllWin != 0; }

    bool IsQuizShown() const;
    bool IsResultViewShown() const;
    // Never set by this client: always false.
    static bool IsQuizActive();
    CAppBonusSkillObject* GetBonusSkillObject() const { return m_pkBonusSkillObject; }
    const CAppSkillActionRecord* GetCurrentRecord() const { return m_pkCurrentRecord; }
    std::int32_t GetActType() const { return m_iActType; }
    std::int32_t GetRow() const { return m_iRow; }
    const CAppSkillActionRecord* GetHeldRecord() const { return m_pkHeldRecord; }

    // Read back by tests and the fuzz driver.
    std::int32_t GetCardCount() const { return m_iCardCount; }
    std::int32_t GetAnsweredCount() const { return m_iAnsweredCount; }
    const std::uint8_t* GetAnswers() const { return m_aucAnswers; }
    bool IsResultShowing() const { return m_ucResultShowing != 0; }
    bool IsWon() const { return m_ucWon != 0; }
    float GetWaitTime() const { return m_fWaitTime; }
    float GetWinLoseTime() const { return m_fWinLoseTime; }
    float GetNotAnswerDelay() const { return m_fNotAnswerDelay; }
    float GetTimeLimit() const { return m_fTimeLimit; }
    float GetWrongAnswerTime() const { return m_fWrongAnswerTime; }
    std::int32_t GetPlayerPlusNumber() const { return PlusNumber(); }

private:
    float Now() const;
    void SendAnswers(bool bAnswered, std::int32_t iCount);
    void PlayAtAvatar(const char* pcSound) const;
    void SetStateOf(UIObjectBase* pkControl, std::int32_t iState) const;
    std::int32_t StateOf(UIObjectBase* pkControl) const;
    std::int32_t PlusNumber() const;

    std::uint8_t m_ucExecuteReady = 0;
    std::uint8_t m_ucExecuteReadyPending = 0;
    std::uint8_t m_ucResultShowing = 0;
    std::uint8_t m_ucWon = 0;
    std::uint8_t m_ucQuizActive = 0;
    std::uint8_t m_ucAllWin = 0;
    std::uint8_t m_ucBonusSkillRequested = 0;
    std::int32_t m_iActType = 0;
    std::int32_t m_iRow = -1;
    std::uint8_t m_aucAnswers[6] = {};
    std::int32_t m_iCardCount = 0;
    std::int32_t m_iAnsweredCount = 0;
    float m_fReadyStart = 0.0f;
    float m_fReadyDuration = 0.0f;
    float m_fNotAnswerDelay = MISSING_TIME;
    float m_fWrongAnswerTime = 0.0f;
    float m_fQuizStart = 0.0f;
    float m_fTimeLimit = 0.0f;
    float m_fResultLimit = 0.0f;
    float m_fResultStart = 0.0f;
    float m_fWaitTime = MISSING_TIME;
    float m_fResultViewStart = 0.0f;
    float m_fWinLoseTime = MISSING_TIME;
    float m_fBonusSkillStart = 0.0f;
    float m_fBonusSkillDuration = 0.0f;

    CAppIconListData* m_pkSkillIconList = nullptr;
    CAppIconListData* m_pkAvatarBonusSkillIcon = nullptr;
    CAppDataItem* m_pkTimeBar = nullptr;
    CAppDataItem* m_pkResultNumber = nullptr;
    CAppDataItem* m_pkPlayerPlusNumber = nullptr;
    CAppDataItem* m_pkLeftBonusSkillTime = nullptr;
    CAppIconListData* m_pkExecuteIcon = nullptr;

    // The controls are held while known, so a layout unloaded under the quiz leaves nothing dangling.
    NiRefPtr<UIObjectBase> m_spBackground;
    NiRefPtr<UIObjectBase> m_spTypeView;
    NiRefPtr<UIObjectBase> m_spActionKeyView;
    NiRefPtr<UIObjectBase> m_spProgressBarView;
    NiRefPtr<UIObjectBase> m_spResultView;
    NiRefPtr<UIObjectBase> m_aspQuestionNumbers[MAX_CARDS];
    NiRefPtr<UIObjectBase> m_aspQuestionCards[MAX_CARDS];
    NiRefPtr<UIObjectBase> m_aspAnswerAnimations[MAX_CARDS];
    NiRefPtr<UIObjectBase> m_aspAnswerKeys[KEY_COUNT];
    NiRefPtr<UIObjectBase> m_spBonusSkillLimit;

    const CAppSkillActionRecord* m_pkCurrentRecord = nullptr;
    CAppBonusSkillObject* m_pkBonusSkillObject = nullptr;
    const CAppSkillActionRecord* m_pkHeldRecord = nullptr;
    std::uint8_t m_ucQuickAnswer = 0;
};
