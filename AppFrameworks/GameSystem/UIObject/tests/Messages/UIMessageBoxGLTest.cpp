// A message box and an edit box drawn on the offscreen GL device through the renderer, against a golden picture:
// the box opened from a template (panel, title, text, two buttons) over an edit box whose Korean composition shows
// the block caret over the syllable being composed.
#include <cstdint>
#include <string>
#include <vector>

#include "CAppScreenSettings.h"
#include "CAppServiceRegion.h"
#include "CAppStringTable.h"
#include "ImmDetail.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIGLTestSupport.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIStaticText.h"
#include "UITextBox.h"
#include "Win32WindowDetail.h"
#include "imm.h"
#include "windows.h"

namespace
{
LRESULT CALLBACK ImeGLTestProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        if (pkIme->HandleMessage(hWnd, uiMsg, wParam, lParam))
            return 0;
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

// Button pictures of 60 x 20: normal, pushed, mouse-over, disabled.
NiTestPicture ButtonStrip()
{
    NiTestPicture kPicture(240, 20, 0);
    const float afColors[4][3] = {{0.55f, 0.4f, 0.2f}, {0.3f, 0.2f, 0.1f}, {0.75f, 0.6f, 0.3f}, {0.4f, 0.4f, 0.4f}};
    for (int i = 0; i < 4; ++i)
    {
        kPicture.FillRect(60 * i, 0, 60, 20, afColors[i][0] * 0.5f, afColors[i][1] * 0.5f, afColors[i][2] * 0.5f);
        kPicture.FillRect(60 * i + 1, 1, 58, 18, afColors[i][0], afColors[i][1], afColors[i][2]);
    }
    return kPicture;
}

class UIMessageBoxGLTest : public UIGLTest
{
protected:
    void SetUp() override
    {
        UIGLTest::SetUp();
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tOK\tOkay\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        ASSERT_TRUE(ButtonStrip().WritePNG("uiboxbuttons.png"));
        UIMessageBoxManager::GetInstance()->SetTemplates(Template(), nullptr);
        detail::ResetImm();
        detail::SetImmScript(detail::ImmScript::Korean);
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &ImeGLTestProc;
        kClass.lpszClassName = "UIImeGLTestWindow";
        RegisterClassA(&kClass);
        m_hWnd = CreateWindowExA(0, "UIImeGLTestWindow", "ime", WS_POPUP, 0, 0, 256, 192, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override
    {
        UIMessageBoxManager::DestroyInstance();
        // Placing a box made the screen settings; later tests of other classes would read their screen size.
        CAppScreenSettings::DestroyInstance();
        UIImeManager::DestroyInstance();
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
        Pump();
        detail::ResetImm();
        CAppServiceRegion::GetInstance()->SetRegion(CAppServiceRegion::REGION_UNSET);
        CAppStringTable::DestroyInstance();
        UIGLTest::TearDown();
        std::remove("uiboxbuttons.png");
    }

    static void Pump()
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    }

    // A 200 x 100 box: a dark panel, the title, the text, the count-down line and two buttons.
    NiRefPtr<UIForm> Template()
    {
        NiRefPtr<UIForm> spForm = Form(0, 0, 200, 100);
        NiRefPtr<UIStaticImage> spPanel = new UIStaticImage;
        spPanel->CreateSolid(200, 100, 0.12f, 0.14f, 0.2f, 0.9f);
        spForm->AddChildNode(spPanel);
        const auto Text = [&](const char* pcUID, std::int16_t sY)
        {
            NiRefPtr<UIStaticText> spText = new UIStaticText;
            spText->SetID(ID(pcUID));
            UIRect kRect;
            kRect.Set(10, sY, 180, 16);
            spText->SetRect(kRect);
            spText->SetFont("TestSans", 12);
            spForm->AddChildNode(spText);
        };
        Text(UIMessageBox::TITLE_NAME, 4);
        Text(UIMessageBox::COUNTDOWN_NAME, 56);
        NiRefPtr<UITextBox> spBody = new UITextBox;
        spBody->SetID(ID(UIMessageBox::TEXT_NAME));
        UIRect kRect;
        kRect.Set(10, 24, 180, 32);
        spBody->SetRect(kRect);
        spBody->SetFontName("TestSans");
        spBody->SetFontSize(12);
        spBody->LoadFont();
        spForm->AddChildNode(spBody);
        for (const char* pcUID : {UIMessageBox::OK_NAME, UIMessageBox::CANCEL_NAME})
        {
            NiRefPtr<UIButton> spButton = new UIButton;
            spButton->SetID(ID(pcUID));
            kRect.Set(pcUID == UIMessageBox::OK_NAME ? 24 : 116, 74, 60, 20);
            spButton->SetRect(kRect);
            NiRefPtr<UIStateImage> spStates = new UIStateImage;
            EXPECT_TRUE(spStates->SetImageFile("uiboxbuttons.png"));
            for (std::int16_t s = 0; s < 4; ++s)
                spStates->AddStateRect(static_cast<std::int16_t>(60 * s), 0, static_cast<std::int16_t>(60 * (s + 1)),
                                       20);
            kRect.Set(0, 0, 60, 20);
            spStates->SetRect(kRect);
            spStates->SetState(0);
            spButton->SetStateImage(spStates);
            NiRefPtr<UIStaticText> spCaption = new UIStaticText;
            kRect.Set(0, 0, 60, 20);
            spCaption->SetRect(kRect);
            spCaption->SetFont("TestSans", 12);
            spCaption->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
            spCaption->SetText(pcUID == UIMessageBox::OK_NAME ? "OK" : "Cancel", true);
            spButton->SetCaption(spCaption);
            spForm->AddChildNode(spButton);
        }
        return spForm;
    }

    HWND m_hWnd = nullptr;
};

TEST_F(UIMessageBoxGLTest, AMessageBoxAndAnEditBoxWithABlockCaret)
{
    // The edit box near the top, "ab" typed and a Korean syllable being composed after it.
    NiRefPtr<UIEditBox> spEdit = new UIEditBox;
    UIRect kRect;
    kRect.Set(20, 12, 200, 16);
    spEdit->SetRect(kRect);
    spEdit->SetFont("TestSans", 12);
    UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_NULL, 0, 0);
    UIImeManager::GetInstance()->SetEditBox(spEdit);
    for (const char c : std::string("ab"))
        UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC00", 1));
    Pump();
    ASSERT_EQ(spEdit->GetComposing(), 1);
    ASSERT_NE(spEdit->GetCaret(), nullptr);
    const UIRect kCaret = spEdit->GetCaret()->GetScreenRect();
    ASSERT_EQ(kCaret.GetWidth(), kCaret.GetHeight()) << "a block caret";

    // The box (placed for the game's screen), moved into the middle of the 256 x 192 picture.
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox("Notice", "Save the changes?", 1, 1, true);
    ASSERT_NE(pkBox, nullptr);
    pkBox->GetForm()->SetPos(28, 46);
    UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(0);
    ASSERT_EQ(pkLayer->GetFormCount(), 1u);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spEdit, pkBox->GetForm()}));
    const NiTestPicture kActual = Picture();
    ASSERT_EQ(kActual.GetWidth(), 256u);
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_messagebox_editbox"), 4));
    // The box's panel covers its corner.
    EXPECT_NE(kActual.At(30, 48), 0x000040u);
    // The block caret covers its square: its centre differs from the background.
    EXPECT_NE(kActual.At(std::uint32_t(kCaret.m_sLeft + kCaret.GetWidth() / 2),
                         std::uint32_t(kCaret.m_sTop + kCaret.GetHeight() / 2)),
              0x000040u);
    spEdit = nullptr;
}
} // namespace
