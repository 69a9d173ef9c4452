// CAppBattleStartCountdown: seconds counted down on the screen, a short-lived screen object in one of three forms:
// mode 0 the battle-start counter of the countdown window ("UID_BATTLESTARTCOUNT_MSG_VIEW", its value in
// "DID_PVPSTARTCOUNT"), mode 1 the battle-area warning with its counter and "Ring Out" for the last frame, mode 2
// the guild-war resurrection timer. The battle commands register it (owned) under "TimeLimitObjPvpFontSystem".
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppTimeLimitBaseObject.h"
#include "NiRefPtr.h"

class UIObjectBase;
class UIStaticText;

class CAppBattleStartCountdown : public CAppTimeLimitBaseObject
{
    NiDeclareTypeRecord(CAppBattleStartCountdown, CAppTimeLimitBaseObject)

public:
    static constexpr const char* REGISTRY_NAME = "TimeLimitObjPvpFontSystem";

    CAppBattleStartCountdown();
    ~CAppBattleStartCountdown() override;

    void Start(float fSeconds, std::int32_t iMode);
    void SetCountText(std::uint32_t uiSeconds, std::int32_t iMode);

    void Draw(NiRenderer* pkRenderer) override;
    // False once the time had run out on the previous frame: the last count stays one frame.
    bool Update(float fCurrentTime, float fElapsed) override;

    float GetRemainingTime() const { return m_fRemaining; }
    std::int32_t GetMode() const { return m_iMode; }
    UIStaticText* GetFirstText() const;
    UIStaticText* GetSecondText() const;
    // The texts last written (the controls show nothing without a font).
    const char* GetFirstLine() const;
    const char* GetSecondLine() const;

private:
    void HideWindow();
    void CentreFirstText();

    float m_fRemaining = 0.0f;
    std::int32_t m_iMode = 0;
    NiRefPtr<UIStaticText> m_spFirst;
    NiRefPtr<UIStaticText> m_spSecond;
    NiRefPtr<UIObjectBase> m_spWindow;
    std::string m_kFirstLine;
    std::string m_kSecondLine;
};
