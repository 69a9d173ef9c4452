// CAppOceanTutorialSystem: the sea tutorial singleton as far as the tutorial stage needs it: Start when the
// tutorial's ship is ready, the per-frame Update, Render of its views, WndProc for its keys and whether its views
// show. The tutorial's script (its steps, hints and the stage changes that end it) is not part of this form: Start
// says so once in the log, and Render and WndProc have nothing to draw or take. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "windef.h"

class NiRenderer;

class CAppOceanTutorialSystem : public AppSingletonBase<CAppOceanTutorialSystem>
{
public:
    // The system, created on first use.
    static CAppOceanTutorialSystem* GetInstance();

    CAppOceanTutorialSystem();
    ~CAppOceanTutorialSystem() override;

    // The tutorial begins: its clock starts at 0 and its views show.
    void Start();
    bool IsStarted() const { return m_bStarted; }
    // Advances the tutorial's clock while it runs.
    void Update(float fAccumulateTime, float fDeltaTime);
    float GetElapsed() const { return m_fElapsed; }
    // Draws the tutorial's views while they show (none in this form).
    void Render(NiRenderer* pkRenderer);
    // The tutorial's keys; false: this form takes no message.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    void SetViewsShown(bool bShown) { m_bViewsShown = bShown; }
    bool AreViewsShown() const { return m_bViewsShown; }
    // The tutorial is over (stopped, clock at 0, views hidden).
    void Reset();

private:
    float m_fElapsed = 0.0f;
    bool m_bStarted = false;
    bool m_bViewsShown = false;
    bool m_bScriptLogged = false;
};
