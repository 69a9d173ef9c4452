// UIButtonMenuManager: the one window with a title and a column of buttons (the system menu). The window comes
// from a layout file: its child "UID_MENU_ITEM" is taken out as the button template, "UID_MENU_EXIT" hides the
// window through the command "CID_BNMENU_EXIT", "UID_MENU_TITLE" shows the title. Each use sets the title (which
// clears the buttons of the last use), adds buttons with their commands and shows the window in layer 2,
// modal when asked; the window grows by one template height per button after the first. The manager holds the
// window and its parts. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "UIRect.h"

class CAppCommandBase;
class UIForm;
class UIObjectBase;
class UIStaticText;

class UIButtonMenuManager : public AppSingletonBase<UIButtonMenuManager>
{
public:
    static constexpr std::int32_t MENU_LAYER = 2;
    // Makes the prototype registered as "CID_BNMENU_EXIT" (its Execute hides the button menu).
    using ExitCommandFactory = CAppCommandBase* (*)();

    // The manager, created on first use.
    static UIButtonMenuManager* GetInstance();
    // Set by the command library before the manager is made; without it the exit command is not registered.
    static void SetExitCommandFactory(ExitCommandFactory pfnFactory) { ms_pfnExitFactory = pfnFactory; }

    // Registers "CID_BNMENU_EXIT" when it is not registered yet.
    UIButtonMenuManager();
    ~UIButtonMenuManager() override;

    // Releases the window; reads the layout file from the UI layout folder and binds its first object when it is
    // a form. False when the file gives no form.
    bool Load(const char* pcFileName);
    // Keeps the form hidden, takes its button template out, links its exit button and finds its title.
    void BindForm(UIForm* pkForm);
    void Release();
    // Clears the buttons and shows the text; null without a title control.
    UIButtonMenuManager* SetTitle(const char* pcText);
    // A clone of the template with the text and, unless the id is -1, the command; false without a window or
    // a template.
    bool AddButton(const char* pcText, std::int32_t iCommandID, const char* pcParam);
    void ClearButtons();
    // Shown in layer 2 at (x, y), the UI manager's modal form when asked; false without a window.
    bool Show(std::int16_t sX, std::int16_t sY, bool bModal);
    void Hide();
    // Buttons from the template's position one template height apart; the window grows with two or more.
    void Layout();

    UIForm* GetForm() const;
    UIObjectBase* GetButtonTemplate() const { return m_spTemplate; }
    UIObjectBase* GetExitButton() const { return m_spExit; }
    UIStaticText* GetTitle() const;
    std::uint32_t GetButtonCount() const { return static_cast<std::uint32_t>(m_kButtons.size()); }
    UIObjectBase* GetButton(std::uint32_t uiIndex) const;
    const UIRect& GetLoadedRect() const { return m_kLoadedRect; }

private:
    NiRefPtr<UIObjectBase> m_spForm;
    NiRefPtr<UIObjectBase> m_spTemplate;
    NiRefPtr<UIObjectBase> m_spExit;
    NiRefPtr<UIObjectBase> m_spTitle;
    std::vector<NiRefPtr<UIObjectBase>> m_kButtons;
    UIRect m_kLoadedRect;

    static ExitCommandFactory ms_pfnExitFactory;
};
