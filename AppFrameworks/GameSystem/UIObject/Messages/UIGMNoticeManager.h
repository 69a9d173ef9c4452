// UIGMNoticeManager: the game-master notice line ("UID_GMSYS0") in its panel ("UID_GMNOTICE_VIEW"). A notice is
// shown with its panel, held and faded like a centre line (sections GMFONT and GMTIME of "CenterSystemMsg.ini");
// the panel hides when the line has faded. An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "UICenterMsgLine.h"
#include "UIObjectHandle.h"

class UIForm;

class UIGMNoticeManager : public AppSingletonBase<UIGMNoticeManager>
{
public:
    static UIGMNoticeManager* GetInstance();
    UIGMNoticeManager();
    ~UIGMNoticeManager() override;

    void LoadSettings();
    void LoadSettings(const char* pcSettingsFile);
    void AddMessage(const char* pcText);
    void Update(float fDelta);

    const UICenterMsgLine& GetLine() const { return m_kLine; }
    UIForm* GetPanel() const;
    float GetHoldSetting() const { return m_fHoldSetting; }
    float GetFadeSetting() const { return m_fFadeSetting; }

private:
    UICenterMsgLine m_kLine;
    UIObjectHandle m_kPanel;
    float m_fHold = 0.0f;
    float m_fHeld = 0.0f;
    float m_fHoldSetting = 3.0f;
    float m_fFadeSetting = 0.3f;
};
