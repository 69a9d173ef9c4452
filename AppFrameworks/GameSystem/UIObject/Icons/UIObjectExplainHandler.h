// UIObjectExplainHandler: base of the control-information handlers, one per explain type (0 to 22). Before each
// use the control-information manager gives the handler the target control, the window and the window's loaded
// width; Build writes the target's information into the window and answers false when there is nothing to show.
// Handlers are owned by the manager they are registered with. Main thread only.
#pragma once

#include <cstdint>

class UIExplainWindow;
class UIObjectBase;

class UIObjectExplainHandler
{
public:
    UIObjectExplainHandler() = default;
    virtual ~UIObjectExplainHandler() = default;
    UIObjectExplainHandler(const UIObjectExplainHandler&) = delete;
    UIObjectExplainHandler& operator=(const UIObjectExplainHandler&) = delete;

    virtual bool Build(std::int32_t iExtra) = 0;

    void SetWindow(UIExplainWindow* pkWindow) { m_pkWindow = pkWindow; }
    void SetWindowWidth(std::int32_t iWidth) { m_iWindowWidth = iWidth; }
    void SetTarget(UIObjectBase* pkTarget) { m_pkTarget = pkTarget; }
    UIExplainWindow* GetWindow() const { return m_pkWindow; }
    std::int32_t GetWindowWidth() const { return m_iWindowWidth; }
    UIObjectBase* GetTarget() const { return m_pkTarget; }

protected:
    UIExplainWindow* m_pkWindow = nullptr;
    std::int32_t m_iWindowWidth = 0;
    UIObjectBase* m_pkTarget = nullptr;
};
