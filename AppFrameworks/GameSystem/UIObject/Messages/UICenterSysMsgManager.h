// UICenterSysMsgManager: the three short centre-screen system lines ("UID_SYS0" to "UID_SYS2" of the game's
// windows, newest on top). A new message pushes the shown lines down with their state; each line stays for the
// hold time and then fades out in ten steps. Fonts, colour and timings come from "CenterSystemMsg.ini" (sections
// FONT and TIME). It draws nothing itself: the UI manager updates it every frame and the layers draw the texts.
// An AppSingletonBase singleton created on first use; main thread only. Unbound lines ignore messages.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UICenterMsgLine.h"

class UICenterSysMsgManager : public AppSingletonBase<UICenterSysMsgManager>
{
public:
    static constexpr std::int32_t LINE_COUNT = 3;

    static UICenterSysMsgManager* GetInstance();
    UICenterSysMsgManager();
    ~UICenterSysMsgManager() override;

    // Reads the settings file and binds the lines to the current windows.
    void LoadSettings();
    void LoadSettings(const char* pcSettingsFile);
    void AddMessage(const char* pcText);
    void Update(float fDelta);
    // Unbinds the lines, so that the next windows' LoadSettings binds theirs.
    void Reset();

    const UICenterMsgLine& GetLine(std::int32_t iIndex) const { return m_akLines[iIndex]; }
    float GetHoldSetting() const { return m_fHoldSetting; }
    float GetFadeSetting() const { return m_fFadeSetting; }
    std::int32_t GetStyle() const { return m_iStyle; }

private:
    UICenterMsgLine m_akLines[LINE_COUNT];
    float m_afHold[LINE_COUNT] = {};
    float m_afHeld[LINE_COUNT] = {};
    float m_fHoldSetting = 3.0f;
    float m_fFadeSetting = 0.3f;
    std::int32_t m_iStyle = 0;
};
