// The popup-menu table on arbitrary documents: what Load accepts is built as menus by every name it defines,
// each menu shown, hovered item by item (opening the submenus), laid out again, cloned and hidden, and
// everything destroyed before the next input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIButton.h"
#include "UIIDRegistry.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIMouseOverManager.h"
#include "UIPopupMenuManager.h"
#include "UIStaticText.h"

namespace
{
// Registered as "CID_MENU", so a document can name a command that exists while running it changes
// nothing.
class CmdNothing : public CAppCommandBase
{
public:
    CAppCommandBase* Clone() const override { return new CmdNothing; }
    std::int32_t Execute() override { return 0; }
};

// Values are narrowed to 16 bits, so callers must stay within -32768 to 32767.
UIRect Rect(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}

// Builds a fresh bar on each call, so the two templates handed to the manager share no objects.
// The 100 by 20 item sits at (2, 2) in a 104 by 24 bar, which leaves a margin of 2 on every side.
NiRefPtr<UIMenuBar> MenuTemplate()
{
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    spBar->SetRect(Rect(0, 0, 104, 24));
    spBar->SetBaseRect(Rect(0, 0, 104, 24));
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    spItem->SetRect(Rect(2, 2, 100, 20));
    NiRefPtr<UIButton> spButton = new UIButton;
    spButton->SetRect(Rect(0, 0, 100, 20));
    spButton->SetCaption(new UIStaticText);
    spItem->SetButton(spButton);
    spBar->SetItemTemplate(spItem);
    return spBar;
}

// The menu is shown before its items are hovered, because the mouse position is taken from each
// item's screen rectangle.
std::uint32_t UseMenu(UIMenuBar* pkMenu)
{
    std::uint32_t uiSum = pkMenu->GetItemCount();
    pkMenu->Show(10, 10);
    for (std::uint32_t i = 0; i < pkMenu->GetItemCount(); ++i)
    {
        UIMenuItem* pkItem = pkMenu->GetItem(i);
        const UIRect& kRect = pkItem->GetScreenRect();
        // Message 0x200 is WM_MOUSEMOVE, with y in the high word and x in the low word. The mask
        // keeps a negative left from spilling into y: left -1 and top 5 give 0x0005FFFF.
        pkItem->OnMouseMove(nullptr, 0x200, 0, static_cast<LPARAM>((kRect.m_sTop << 16) | (kRect.m_sLeft & 0xFFFF)));
        // Read after the hover, so that the sum also shows whether the move opened the submenu.
        if (UIMenuBar* pkSub = pkItem->GetSubMenu())
            uiSum += pkSub->GetItemCount() + (pkSub->IsShow() ? 1 : 0);
        uiSum += pkMenu->FindItem(pkItem->GetItemName()) ? 1 : 0;
    }
    pkMenu->UpdateRect();
    pkMenu->Draw(nullptr);
    NiRefPtr<UIObjectBase> spCopy;
    // Cloned while still shown, so the copy is made from a menu in use; spCopy releases it on
    // return.
    pkMenu->Clone(spCopy);
    pkMenu->Hide();
    return uiSum + (spCopy ? 1 : 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    CAppCommandManager::Create();
    // Done once for the process: the teardown after each input leaves the command manager alone.
    CAppCommandManager::GetInstance()->Register("CID_MENU", new CmdNothing);
    UIObjectBase::SetScreenSize(1024, 768);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    {
        // The inner block ends the life of the name list and the menu pointers before the
        // singletons below are destroyed.
        UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
        pkManager->SetMenuTemplates(MenuTemplate(), MenuTemplate());
        std::uint32_t uiSum = 0;
        if (pkManager->LoadFromMemory(reinterpret_cast<const char*>(pucData), uiSize))
        {
            std::vector<NiRefString> kNames;
            pkManager->GetMenuNames(kNames);
            for (const NiRefString& kName : kNames)
            {
                NiRefPtr<UIMenuBar> spMenu;
                pkManager->CreateMenu(spMenu, kName.GetText());
                // A name from the list need not yield a menu, so the pointer is tested before use.
                if (spMenu)
                    uiSum += UseMenu(spMenu);
            }
        }
        // Gives the sum a use, so the calls that feed it are kept.
        if (uiSum == 0xFFFFFFFFu)
            std::abort();
    }
    // Destroying these after each input, accepted or not, keeps menus, hover state and ids from
    // reaching the next one, so a failure can be reproduced from its input alone.
    CAppUIManager::DestroyInstance();
    UIPopupMenuManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    return 0;
}
