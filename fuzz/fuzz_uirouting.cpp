// The UI manager's message routing under arbitrary input: bytes become window messages (moves, the three
// buttons, double clicks, the wheel, keys) and operations on a small tree of forms and controls (hide, remove,
// destroy, modal form, popup, focus, capture, new children, clones, sub-forms, resizes, frames). Controls that
// take the capture, open popups or remove their own form when pressed make the routing meet the changes it
// causes. Everything the tree held is checked for consistency and torn down at the end of each input.
//
// One operation per byte: a letter, followed by its argument bytes (positions scaled to the screen, object
// indices taken modulo the number of objects made so far); other bytes are skipped.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CAppMouseState.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UIMenuBar.h"
#include "UIMouseOverManager.h"
#include "UISubForm.h"
#include "windows.h"

namespace
{
HWND s_hWnd = nullptr;

// A control whose press does one of the things real controls do from inside the routing.
class ActiveControl : public UIObjectBase
{
public:
    explicit ActiveControl(int iKind) : m_iKind(iKind) {}
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new ActiveControl(m_iKind); }
    bool OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM) override
    {
        switch (m_iKind % 4)
        {
        case 0: // a button: captures until the release
            UIFocusManager::GetInstance()->SetCapture(hWnd, this);
            UIMouseOverManager::GetInstance()->SetMouseOver(this);
            return true;
        case 1: // a combo box: opens its list as the popup
            CAppUIManager::GetInstance()->SetPopup(this);
            return true;
        case 2: // a close button: removes its own form from every layer
            if (UIForm* pkForm = GetParentForm())
            {
                NiRefPtr<UIForm> spForm = pkForm;
                for (std::int32_t i = 0; i < CAppUIManager::LAYER_COUNT; i++)
                    CAppUIManager::GetInstance()->RemoveForm(i, pkForm);
            }
            return true;
        default:
            return false;
        }
    }
    bool OnLButtonUp(HWND, UINT, WPARAM, LPARAM) override
    {
        if (UIFocusManager::GetInstance()->IsCapture(this))
            UIFocusManager::GetInstance()->ReleaseCapture();
        return m_iKind % 2 == 0;
    }
    bool OnMouseMove(HWND, UINT, WPARAM, LPARAM) override
    {
        UIMouseOverManager::GetInstance()->SetMouseOver(this);
        return m_iKind % 3 == 0;
    }
    bool OnKeyDown(std::int32_t) override { return m_iKind % 2 == 1; }

private:
    int m_iKind;
};

struct Reader
{
    const std::uint8_t* pucData;
    size_t uiSize;
    size_t uiPos = 0;
    bool More() const { return uiPos < uiSize; }
    std::uint8_t Next() { return uiPos < uiSize ? pucData[uiPos++] : 0; }
};

struct Tree
{
    std::vector<UIObjectHandle> kObjects;
    std::vector<NiRefPtr<UIObjectBase>> kHeld; // what "game code" keeps alive besides the tree

    UIObjectBase* At(std::uint8_t ucIndex) const
    {
        return kObjects.empty() ? nullptr : kObjects[ucIndex % kObjects.size()].Get();
    }
    void Track(UIObjectBase* pkObject) { kObjects.emplace_back(pkObject); }
};

UIRect RectAt(Reader& kIn)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(kIn.Next() * 4), static_cast<std::int16_t>(kIn.Next() * 3),
              static_cast<std::int16_t>(kIn.Next()), static_cast<std::int16_t>(kIn.Next()));
    return kRect;
}

void Build(Tree& kTree)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    for (int iForm = 0; iForm < 4; iForm++)
    {
        NiRefPtr<UIForm> spForm = iForm == 3 ? new UIMenuBar : new UIForm;
        spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(iForm == 0 ? "UID_PCBUFFINFO_VIEW" : "UID_FORM"));
        UIRect kRect;
        kRect.Set(static_cast<std::int16_t>(100 * iForm), static_cast<std::int16_t>(80 * iForm), 300, 200);
        spForm->SetRect(kRect);
        spForm->SetMoveRect(UIRect(0, 0, 300, 20));
        spForm->SetFocusEnable(iForm % 2 == 0);
        pkUI->AddForm(iForm % 5, spForm);
        kTree.Track(spForm);
        for (int iChild = 0; iChild < 4; iChild++)
        {
            NiRefPtr<UIObjectBase> spChild;
            if (iChild == 3)
            {
                spChild = new UIEditBox;
                spChild->SetFocusEnable(true);
            }
            else
                spChild = new ActiveControl(iForm + iChild);
            UIRect kChildRect;
            kChildRect.Set(static_cast<std::int16_t>(10 + 70 * iChild), 30, 60, 40);
            spChild->SetRect(kChildRect);
            spForm->AddChildNode(spChild);
            kTree.Track(spChild);
        }
        NiRefPtr<UISubForm> spSub = new UISubForm;
        spForm->SetSubForm(spSub);
        kTree.Track(spSub);
    }
}

void Send(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_MOUSEMOVE)
        CAppMouseState::GetInstance()->OnMouseMove(lParam);
    CAppUIManager::GetInstance()->WndProc(s_hWnd, uiMsg, wParam, lParam);
}

void Step(Reader& kIn, Tree& kTree)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const std::uint8_t ucOp = kIn.Next();
    const auto Point = [&kIn]() { return MAKELPARAM(kIn.Next() * 4, kIn.Next() * 3); };
    switch (ucOp)
    {
    case 'm':
        Send(WM_MOUSEMOVE, 0, Point());
        break;
    case 'd':
        Send(WM_LBUTTONDOWN, MK_LBUTTON, Point());
        break;
    case 'u':
        Send(WM_LBUTTONUP, 0, Point());
        break;
    case 'D':
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point());
        break;
    case 'r':
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Point());
        break;
    case 'R':
        Send(WM_RBUTTONUP, 0, Point());
        break;
    case 'q':
        Send(WM_RBUTTONDBLCLK, MK_RBUTTON, Point());
        break;
    case 'M':
        Send(WM_MBUTTONDOWN, MK_MBUTTON, Point());
        break;
    case 'w':
    {
        const LPARAM lPoint = Point();
        Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(kIn.Next() - 128))), lPoint);
        break;
    }
    case 't':
        Send(WM_KEYDOWN, VK_TAB, 0);
        break;
    case 'e':
        Send(WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    case 'k':
        Send(WM_KEYDOWN, kIn.Next(), 0);
        break;
    case 'h':
        if (UIObjectBase* pkObject = kTree.At(kIn.Next()))
            pkObject->SetShow(!pkObject->IsShow());
        break;
    case 'x': // removed from its parent or layer, destroyed when nothing else holds it
    {
        NiRefPtr<UIObjectBase> spObject = kTree.At(kIn.Next());
        if (!spObject)
            break;
        if (UINode* pkParent = NiCastTo<UINode>(spObject->GetParent()))
        {
            NiRefPtr<UIObjectBase> spRemoved;
            pkParent->RemoveChildNode(spRemoved, spObject);
        }
        if (UIForm* pkForm = NiCastTo<UIForm>(spObject.Get()))
        {
            for (std::int32_t i = 0; i < CAppUIManager::LAYER_COUNT; i++)
                pkUI->RemoveForm(i, pkForm);
        }
        std::erase(kTree.kHeld, spObject);
        break;
    }
    case 'o':
        pkUI->SetModalForm(kIn.Next() % 3 == 0 ? nullptr : kTree.At(kIn.Next()));
        break;
    case 'p':
        pkUI->SetPopup(kIn.Next() % 3 == 0 ? nullptr : kTree.At(kIn.Next()));
        break;
    case 'f':
        UIFocusManager::GetInstance()->SetFocus(kTree.At(kIn.Next()));
        break;
    case 'S':
        UIFocusManager::GetInstance()->SaveFocus(kTree.At(kIn.Next()));
        break;
    case 'c':
        UIFocusManager::GetInstance()->SetCapture(s_hWnd, kTree.At(kIn.Next()));
        break;
    case 'a': // a new child of a node, or a new form
    {
        UINode* pkParent = NiCastTo<UINode>(kTree.At(kIn.Next()));
        NiRefPtr<UIObjectBase> spChild = new ActiveControl(kIn.Next());
        spChild->SetRect(RectAt(kIn));
        if (pkParent != nullptr)
            pkParent->AddChildNode(spChild);
        else
            kTree.kHeld.push_back(spChild);
        kTree.Track(spChild);
        break;
    }
    case 'l': // a clone of any object; forms go to a layer
    {
        UIObjectBase* pkSource = kTree.At(kIn.Next());
        const std::uint8_t ucLayer = kIn.Next();
        if (pkSource == nullptr)
            break;
        NiRefPtr<UIObjectBase> spCopy;
        pkSource->Clone(spCopy);
        if (!spCopy)
            break;
        if (UIForm* pkForm = NiCastTo<UIForm>(spCopy.Get()))
            pkUI->AddForm(ucLayer % CAppUIManager::LAYER_COUNT, pkForm);
        kTree.kHeld.push_back(spCopy);
        kTree.Track(spCopy);
        break;
    }
    case 's':
        if (UIForm* pkForm = NiCastTo<UIForm>(kTree.At(kIn.Next())))
            pkForm->ShowSubForm(!pkForm->IsSubFormShown());
        break;
    case 'T':
        if (UIForm* pkForm = NiCastTo<UIForm>(kTree.At(kIn.Next())))
            pkForm->SetAlwaysOnTop(!pkForm->IsAlwaysOnTop());
        break;
    case 'P':
        if (UIForm* pkForm = NiCastTo<UIForm>(kTree.At(kIn.Next())))
            pkForm->SetPassThrough(!pkForm->IsPassThrough());
        break;
    case 'z':
        pkUI->OnResize(kIn.Next() * 8, kIn.Next() * 6);
        break;
    case 'U':
        pkUI->Update(static_cast<float>(kIn.Next()) / 8.0f, 0.1f);
        pkUI->Render(nullptr);
        break;
    case 'Z':
        pkUI->ResetStage();
        break;
    case 'F':
        pkUI->FindObject("UID_FORM");
        pkUI->FindObject("UID_NONE");
        break;
    default:
        break;
    }
}

void Startup()
{
    NiMainLibrary::Register();
    NiEngineStartup();
    WNDCLASSA kClass{};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.lpszClassName = "FuzzUIRouting";
    RegisterClassA(&kClass);
    s_hWnd = CreateWindowExA(0, "FuzzUIRouting", "", WS_POPUP, 100, 50, 1024, 768, nullptr, nullptr, nullptr, nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, size_t uiSize)
{
    static const bool s_bStarted = (Startup(), true);
    (void)s_bStarted;
    UIObjectBase::SetScreenSize(1024, 768);
    {
        Tree kTree;
        Build(kTree);
        Reader kIn{pucData, uiSize};
        while (kIn.More())
            Step(kIn, kTree);
        // Whatever survived is still a consistent tree.
        for (const UIObjectHandle& kHandle : kTree.kObjects)
        {
            UIObjectBase* pkObject = kHandle.Get();
            if (pkObject == nullptr)
                continue;
            UINode* pkParent = NiCastTo<UINode>(pkObject->GetParent());
            if (pkParent && pkParent->IsChild(pkObject) && pkObject->GetParent() != pkParent)
                std::abort();
            pkObject->UpdateRect();
        }
        CAppUIManager::DestroyInstance();
    }
    UIIDRegistry::DestroyInstance();
    ReleaseCapture();
    return 0;
}
