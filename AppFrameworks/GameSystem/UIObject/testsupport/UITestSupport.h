// Shared pieces of the UI tests: a control that records what reaches it, a form that records what reaches it
// after its own handling, and a fixture with a 1024 x 768 UI screen that removes the UI singletons afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppUIManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UIMouseOverManager.h"
#include "UITextureCache.h"
#include "winuser.h"

// A leaf control: records every call; its handlers answer m_bAnswer.
class UITestControl : public UIObjectBase
{
    NiDeclareTypeRecord(UITestControl, UIObjectBase)

public:
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new UITestControl; }
    bool CopyTo(UIObjectBase* pkTarget) override
    {
        if (!UIObjectBase::CopyTo(pkTarget))
            return false;
        static_cast<UITestControl*>(pkTarget)->m_bAnswer = m_bAnswer;
        return true;
    }
    bool OnLButtonDown(HWND, UINT, WPARAM, LPARAM) override { return Record("ldown"); }
    bool OnLButtonUp(HWND, UINT, WPARAM, LPARAM) override { return Record("lup"); }
    bool OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM) override { return Record("ldbl"); }
    bool OnRButtonDown(HWND, UINT, WPARAM, LPARAM) override { return Record("rdown"); }
    bool OnRButtonUp(HWND, UINT, WPARAM, LPARAM) override { return Record("rup"); }
    bool OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam) override
    {
        const UIPoint kPoint = UIPoint::FromLParam(lParam);
        return Record("move " + std::to_string(kPoint.x) + "," + std::to_string(kPoint.y));
    }
    bool OnMouseWheel(HWND, UINT, WPARAM wParam, LPARAM lParam) override
    {
        const UIPoint kPoint = UIPoint::FromLParam(lParam);
        return Record("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)) + " at " + std::to_string(kPoint.x) +
                      "," + std::to_string(kPoint.y));
    }
    bool OnKeyDown(std::int32_t iKey) override { return Record("key " + std::to_string(iKey)); }
    void OnFocusIn() override
    {
        UIObjectBase::OnFocusIn();
        m_kCalls.push_back("focusin");
    }
    void OnFocusOut() override
    {
        UIObjectBase::OnFocusOut();
        m_kCalls.push_back("focusout");
    }
    void OnPopupOpen() override { m_kCalls.push_back("popupopen"); }
    void ClosePopup() override { m_kCalls.push_back("closepopup"); }
    void SetAlpha(float fAlpha) override { m_kAlphas.push_back(fAlpha); }

    // The number of recorded calls equal to the text.
    int Count(const std::string& kCall) const
    {
        int iCount = 0;
        for (const std::string& kEach : m_kCalls)
            iCount += kEach == kCall ? 1 : 0;
        return iCount;
    }

    bool m_bAnswer = true;
    std::vector<std::string> m_kCalls;
    std::vector<float> m_kAlphas;

private:
    bool Record(const std::string& kCall)
    {
        m_kCalls.push_back(kCall);
        return m_bAnswer;
    }
};

class UITest : public ::testing::Test
{
protected:
    void SetUp() override { UIObjectBase::SetScreenSize(1024, 768); }
    void TearDown() override
    {
        CAppUIManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        UIMouseOverManager::DestroyInstance();
        // The mouse-over manager's outline pictures made the texture cache.
        UITextureCache::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        // Focused edit boxes start the input method and make their caret pictures.
        UIImeManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
    }

    static std::int32_t ID(const char* pcName)
    {
        const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcName);
        return iID != -1 ? iID : UIIDRegistry::GetInstance()->RegisterID(pcName);
    }

    // A control at (x, y, w, h) in its parent (null: none).
    static UITestControl* Control(UINode* pkParent, std::int16_t sX, std::int16_t sY, std::int16_t sW, std::int16_t sH,
                                  const char* pcUID = nullptr)
    {
        UITestControl* pkControl = new UITestControl;
        if (pcUID != nullptr)
            pkControl->SetID(ID(pcUID));
        UIRect kRect;
        kRect.Set(sX, sY, sW, sH);
        pkControl->SetRect(kRect);
        if (pkParent != nullptr)
            pkParent->AddChildNode(pkControl);
        return pkControl;
    }

    // A form at (x, y, w, h) on the screen, held by the caller's reference.
    static NiRefPtr<UIForm> Form(std::int16_t sX, std::int16_t sY, std::int16_t sW, std::int16_t sH,
                                 const char* pcUID = nullptr)
    {
        NiRefPtr<UIForm> spForm = new UIForm;
        if (pcUID != nullptr)
            spForm->SetID(ID(pcUID));
        UIRect kRect;
        kRect.Set(sX, sY, sW, sH);
        spForm->SetRect(kRect);
        return spForm;
    }

    static LPARAM At(int iX, int iY) { return MAKELPARAM(iX, iY); }
};

// A headless top-level window at (x, y) for the capture and the wheel's screen position.
inline HWND MakeTestWindow(int iX, int iY, int iWidth, int iHeight)
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.lpszClassName = "UITestWindow";
        RegisterClassA(&kClass);
        s_bRegistered = true;
    }
    return CreateWindowExA(0, "UITestWindow", "UI", WS_POPUP, iX, iY, iWidth, iHeight, nullptr, nullptr, nullptr,
                           nullptr);
}
