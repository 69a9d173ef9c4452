// UICenterMultiLineSysMsgManager: the two centre-screen broadcast tickers (speaker and reinforcement), each a
// queue of texts run one after the other through a flow text box in a panel of its own, and the hidden multi-line
// notice box. The controls come from the game's windows or, when one is missing, from the layout
// "CenterSystemMultiLineMsg.xml" loaded into layer 0. Colours and timings come from "CenterSystemMsg.ini".
//
// Each queue keeps at most MAX_QUEUED texts; a further one drops the oldest waiting text. Controls are held by
// handle or reference; a missing control leaves its part idle. An AppSingletonBase singleton created on first use;
// main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "AppSingletonBase.h"
#include "NiColorA.h"
#include "NiRefPtr.h"
#include "UIFlowTextBox.h"
#include "UIObjectHandle.h"

class UIForm;
class UITextBox;

// The multi-line notice line: a text box shown at full alpha in its colour.
class UICenterMsgBoxLine
{
public:
    UICenterMsgBoxLine();
    void SetTarget(UITextBox* pkBox, const NiColorA& kColor);
    UITextBox* GetTarget() const;
    // Shown, the colour at full alpha, the text set (wrapped by the box), not fading; false when unbound.
    bool ShowAgain(const char* pcText);
    bool IsShown() const { return m_bShown; }

private:
    UIObjectHandle m_kTarget;
    float m_fFadeInterval = 0.0f;
    float m_fFadeTimer = 0.0f;
    float m_fAlpha = 1.0f;
    bool m_bShown = false;
    NiColorA m_kColor;
};

class UICenterMultiLineSysMsgManager : public AppSingletonBase<UICenterMultiLineSysMsgManager>
{
public:
    static constexpr std::size_t MAX_QUEUED = 100;

    static UICenterMultiLineSysMsgManager* GetInstance();
    UICenterMultiLineSysMsgManager();
    ~UICenterMultiLineSysMsgManager() override;

    void LoadSettings();
    // The same with the settings file and the fallback layout named.
    void LoadSettings(const char* pcSettingsFile, const char* pcLayoutFile);
    void AddSpeakerMessage(const char* pcText);
    void AddReinforceMessage(const char* pcText);
    void Update(float fDelta);
    // The notice shows two spaces, both tickers stop, the queues are emptied and both panels hidden.
    void Clear();
    // The tickers take their panels' rectangles again.
    void OnScreenResized();

    const UIFlowTextBox& GetSpeakerTicker() const { return m_kSpeaker; }
    const UIFlowTextBox& GetReinforceTicker() const { return m_kReinforce; }
    const std::deque<std::string>& GetSpeakerQueue() const { return m_kSpeakerQueue; }
    const std::deque<std::string>& GetReinforceQueue() const { return m_kReinforceQueue; }
    const UICenterMsgBoxLine& GetNoticeLine() const { return m_kNoticeLine; }
    UIForm* GetNoticeForm() const { return m_spNoticeForm; }
    UIForm* GetSpeakerPanel() const { return m_spSpeakerPanel; }
    UIForm* GetReinforcePanel() const { return m_spReinforcePanel; }

private:
    static void Enqueue(std::deque<std::string>& kQueue, UIForm* pkPanel, const char* pcText);
    static void Step(UIFlowTextBox& kTicker, std::deque<std::string>& kQueue, float fDelta);

    NiRefPtr<UIForm> m_spNoticeForm;
    UICenterMsgBoxLine m_kNoticeLine;
    NiRefPtr<UIForm> m_spSpeakerPanel;
    NiRefPtr<UIForm> m_spReinforcePanel;
    UIFlowTextBox m_kSpeaker;
    UIFlowTextBox m_kReinforce;
    std::deque<std::string> m_kSpeakerQueue;
    std::deque<std::string> m_kReinforceQueue;
};
