// CAppBattleResultText: one of the four animated battle result banners (0 win, 1 lose, 2 draw, 3 fight) shown for
// a given time, a short-lived screen object the battle commands register (owned, replace) under
// "TimeLimitObjWinLoseUISystem". Win and lose play "Win.wav" at the avatar. The banners are controls of the
// loaded layouts; a missing one shows nothing. A banner started again while the previous object of its type still
// exists stays shown when that object goes. Main thread only.
#pragma once

#include <cstdint>

#include "CAppTimeLimitBaseObject.h"
#include "NiRefPtr.h"

class UIObjectBase;

class CAppBattleResultText : public CAppTimeLimitBaseObject
{
    NiDeclareTypeRecord(CAppBattleResultText, CAppTimeLimitBaseObject)

public:
    static constexpr const char* REGISTRY_NAME = "TimeLimitObjWinLoseUISystem";
    enum
    {
        RESULT_WIN = 0,
        RESULT_LOSE = 1,
        RESULT_DRAW = 2,
        RESULT_FIGHT = 3
    };

    CAppBattleResultText();
    ~CAppBattleResultText() override;

    void Start(std::int32_t iType, float fDuration);
    // False (both controls hidden) once the duration has passed.
    bool Update(float fCurrentTime, float fElapsed) override;

    UIObjectBase* GetBanner() const;
    UIObjectBase* GetStateChild() const;

private:
    void Hide();

    std::int32_t m_iType = -1;
    NiRefPtr<UIObjectBase> m_spBanner;
    NiRefPtr<UIObjectBase> m_spState;
    float m_fStart = 0.0f;
    float m_fDuration = 0.0f;
};
