/*
 * Drives the centre system message lines and the notice panel with settings written to a temporary
 * folder, and checks text, colour and visibility as time passes. The fixture registers a form with
 * three static texts under the UIDs the line manager binds to; a test then loads settings, adds
 * messages and advances time, either through the UI manager or by calling the manager's own
 * Update. A line holds at full alpha, then loses 0.1 per fade step until it is gone. Both managers
 * are singletons, so they are destroyed after each test to keep settings and lines from reaching
 * the next one.
 */
#include <cstdio>
#include <string>

#include "CAppFontManager.h"
#include "TestFolder.h"
#include "UICenterSysMsgManager.h"
#include "UIGMNoticeManager.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

class UICenterSysMsgManagerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        m_spArea = Form(0, 200, 1024, 60, "UID_CENTERSYSTEMMSG");
        for (int i = 0; i < 3; i++)
        {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "UID_SYS%d", i);
            m_apkLines[i] = Text(m_spArea, static_cast<std::int16_t>(i * 20), acName);
        }
        // The managers get no pointer to the area from the tests, so the form has to be registered
        // here before any settings are loaded.
        CAppUIManager::GetInstance()->AddForm(2, m_spArea);
    }
    void TearDown() override
    {
        // The managers go while the form is still alive, and before the base class takes the UI
        // down.
        UICenterSysMsgManager::DestroyInstance();
        UIGMNoticeManager::DestroyInstance();
        m_spArea = nullptr;
        UIWidgetTest::TearDown();
    }

    static UIStaticText* Text(UINode* pkParent, std::int16_t sY, const char* pcUID)
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetID(ID(pcUID));
        UIRect kRect;
        kRect.Set(0, sY, 400, 20);
        spText->SetRect(kRect);
        pkParent->AddChildNode(spText);
        // The parent keeps the text alive once the local smart pointer is gone, so the raw pointer
        // is valid only as long as the parent's tree.
        return spText;
    }

    // The settings file with the lines given.
    std::string Settings(const std::string& kBody)
    {
        m_kFolder.WriteFile("CenterSystemMsg.ini", kBody);
        return m_kFolder.Path("CenterSystemMsg.ini");
    }

    UICenterSysMsgManager* Lines(const std::string& kBody)
    {
        UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstance();
        // The path is a temporary string that lives until LoadSettings returns.
        pkLines->LoadSettings(Settings(kBody).c_str());
        return pkLines;
    }

    static std::string TextOf(const UIStaticText* pkText)
    {
        // Building a std::string from a null pointer is undefined, so a text that was never set
        // reads as empty.
        return pkText->GetText() != nullptr ? pkText->GetText() : "";
    }

    TestFolder m_kFolder;
    NiRefPtr<UIForm> m_spArea;
    // Not owned: the texts belong to m_spArea, and these pointers dangle once that form is
    // destroyed.
    UIStaticText* m_apkLines[3] = {};
};

TEST_F(UICenterSysMsgManagerTest, NewestLineOnTopAndTheOldestOfFourDropped)
{
    UICenterSysMsgManager* pkLines = Lines("[TIME]\r\nANISTART_TIME=3\r\n");
    // The lines go from "one" to "two, one" to "three, two, one"; the fourth message pushes "one"
    // off the end.
    for (const char* pcText : {"one", "two", "three", "four"})
        pkLines->AddMessage(pcText);
    EXPECT_EQ(TextOf(m_apkLines[0]), "four");
    EXPECT_EQ(TextOf(m_apkLines[1]), "three");
    EXPECT_EQ(TextOf(m_apkLines[2]), "two");
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(pkLines->GetLine(i).IsShown()) << i;
    // Clicks pass through the message area.
    EXPECT_TRUE(m_spArea->IsLocked());
}

TEST_F(UICenterSysMsgManagerTest, LineHoldsThenFadesInTenStepsThroughTheUIManager)
{
    UICenterSysMsgManager* pkLines = Lines("[TIME]\r\nANISTART_TIME=3\r\nALPHAHIDE_TIME=0.3\r\n");
    pkLines->AddMessage("hello");
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    // Three frames of 1 s reach exactly the 3 s hold, which does not end it yet.
    for (int i = 0; i < 3; i++)
        pkUI->Update(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_apkLines[0]->GetColor().a, 1.0f);
    // The hold ends past 3 s; the fade timer starts with that frame.
    pkUI->Update(0.0f, 0.25f);
    // The frame's own time counts towards the fade: 0.25 s is short of the 0.3 s interval, so the
    // fade is running but no step has been made.
    EXPECT_FLOAT_EQ(pkLines->GetLine(0).GetFadeInterval(), 0.3f);
    EXPECT_FLOAT_EQ(m_apkLines[0]->GetColor().a, 1.0f);
    for (int iStep = 1; iStep <= 9; iStep++)
    {
        // Each frame is a little longer than the 0.3 s interval and so makes one step: 0.9 after
        // the first, 0.1 after the ninth.
        pkUI->Update(0.0f, 0.31f);
        EXPECT_NEAR(m_apkLines[0]->GetColor().a, 1.0f - 0.1f * iStep, 1e-4f) << iStep;
        EXPECT_TRUE(pkLines->GetLine(0).IsShown()) << iStep;
    }
    // The tenth step takes the alpha below 0: the line is gone 3 s after its hold.
    pkUI->Update(0.0f, 0.31f);
    EXPECT_FALSE(pkLines->GetLine(0).IsShown());
    // The alpha has to end at 0 itself; the comparison leaves practically no room for a rounding
    // remainder or a negative value.
    EXPECT_FLOAT_EQ(m_apkLines[0]->GetColor().a, 0.0f);
    // An interval of 0 marks a line with no fade running.
    EXPECT_FLOAT_EQ(pkLines->GetLine(0).GetFadeInterval(), 0.0f);
}

TEST_F(UICenterSysMsgManagerTest, AMessageDuringAFadeMovesTheFadingLineDown)
{
    UICenterSysMsgManager* pkLines = Lines("[TIME]\r\nANISTART_TIME=1\r\nALPHAHIDE_TIME=0.3\r\n");
    pkLines->AddMessage("old");
    // Here the frame is longer than the 0.3 s interval, so it ends the hold and makes a step. It
    // makes just one, although 1.1 s would cover three: the alpha goes 0.9, 0.8, 0.7 over the
    // three updates.
    pkLines->Update(1.1f); // the hold ends and the first step follows at once
    pkLines->Update(0.31f);
    pkLines->Update(0.31f);
    ASSERT_NEAR(pkLines->GetLine(0).GetAlpha(), 0.7f, 1e-4f);

    // The shift has to carry the alpha and the fade interval along with the text; otherwise the
    // old line would light up again or start a new hold one place lower.
    pkLines->AddMessage("new");
    EXPECT_EQ(TextOf(m_apkLines[0]), "new");
    EXPECT_FLOAT_EQ(m_apkLines[0]->GetColor().a, 1.0f);
    EXPECT_EQ(TextOf(m_apkLines[1]), "old");
    EXPECT_NEAR(m_apkLines[1]->GetColor().a, 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(pkLines->GetLine(1).GetFadeInterval(), 0.3f);

    // The lines run on separate timers: the old one takes its next step while the new one is 0.31
    // s into its 1 s hold.
    pkLines->Update(0.31f);
    EXPECT_NEAR(m_apkLines[1]->GetColor().a, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(m_apkLines[0]->GetColor().a, 1.0f);
}

TEST_F(UICenterSysMsgManagerTest, StyleAndColourFromTheSettings)
{
    // Colour channels are given as 0 to 255 and divided by 255. Without COLOR the lines are mid
    // grey, and a STYLE that is not recognised, such as eITALIC, falls back to normal.
    struct Case
    {
        const char* m_pcBody;
        std::int32_t m_iStyle;
        NiColorA m_kColor;
    } const akCases[] = {
        {"[TIME]\r\nANISTART_TIME=3\r\n", UIStaticText::STYLE_NORMAL, NiColorA(0.5f, 0.5f, 0.5f, 1.0f)},
        {"[FONT]\r\nSTYLE=eBOLD\r\nCOLOR=255,0,0\r\n", UIStaticText::STYLE_BOLD, NiColorA(1.0f, 0.0f, 0.0f, 1.0f)},
        {"[FONT]\r\nSTYLE=eUNDERLINE\r\n", UIStaticText::STYLE_UNDERLINE, NiColorA(0.5f, 0.5f, 0.5f, 1.0f)},
        {"[FONT]\r\nSTYLE=eOUTLINE\r\n", UIStaticText::STYLE_OUTLINE, NiColorA(0.5f, 0.5f, 0.5f, 1.0f)},
        {"[FONT]\r\nSTYLE=eITALIC\r\n", UIStaticText::STYLE_NORMAL, NiColorA(0.5f, 0.5f, 0.5f, 1.0f)},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh instance for each case, so that a default is not hidden by a value loaded in the
        // case before.
        UICenterSysMsgManager::DestroyInstance();
        UICenterSysMsgManager* pkLines = Lines(kCase.m_pcBody);
        EXPECT_EQ(pkLines->GetStyle(), kCase.m_iStyle) << kCase.m_pcBody;
        // The last line is checked without any message added: loading alone must style the texts,
        // and down to the last of them.
        EXPECT_EQ(m_apkLines[2]->GetStyle(), kCase.m_iStyle) << kCase.m_pcBody;
        EXPECT_EQ(m_apkLines[2]->GetColor(), kCase.m_kColor) << kCase.m_pcBody;
        EXPECT_NE(m_apkLines[2]->GetFont(), nullptr);
        // The same values hold for the cases that have no [TIME] section, so 3 s and 0.3 s are the
        // defaults.
        EXPECT_FLOAT_EQ(pkLines->GetHoldSetting(), 3.0f);
        EXPECT_FLOAT_EQ(pkLines->GetFadeSetting(), 0.3f);
    }
}

TEST_F(UICenterSysMsgManagerTest, UnboundOrDestroyedLinesIgnoreMessages)
{
    UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstance();
    // No settings have been loaded yet, so the lines have no texts to write to.
    pkLines->AddMessage("nowhere");
    pkLines->Update(5.0f);
    EXPECT_FALSE(pkLines->GetLine(0).IsShown());

    // An empty file is enough to bind the lines; the times and the font then come from the
    // defaults.
    pkLines->LoadSettings(Settings("").c_str());
    pkLines->AddMessage("shown");
    // The form is held by the UI manager and by the fixture; both have to let go before the texts
    // are destroyed. m_apkLines must not be used from here on.
    CAppUIManager::GetInstance()->ClearAll();
    m_spArea = nullptr;
    EXPECT_FALSE(pkLines->GetLine(0).IsBound());
    pkLines->AddMessage("after the windows went");
    // Ten seconds in all, more than the 3 s hold and the 3 s fade, so each phase is passed without
    // a text. The check is that nothing touches the destroyed one.
    for (int i = 0; i < 20; i++)
        pkLines->Update(0.5f);
}

TEST_F(UICenterSysMsgManagerTest, NoticePanelShowsWithItsLineAndHidesAfterTheFade)
{
    NiRefPtr<UIForm> spPanel = Form(0, 100, 1024, 30, "UID_GMNOTICE_VIEW");
    UIStaticText* pkText = Text(spPanel, 0, "UID_GMSYS0");
    // Hidden at first, so that the later check proves that the message itself shows the panel.
    spPanel->SetShow(false);
    CAppUIManager::GetInstance()->AddForm(2, spPanel);

    UIGMNoticeManager* pkNotice = UIGMNoticeManager::GetInstance();
    // The notice reads its own sections, [GMFONT] and [GMTIME]. No fade time is given, so the
    // frames below count on the default 0.3 s.
    pkNotice->LoadSettings(Settings("[GMFONT]\r\nCOLOR=0,255,0\r\nSIZE=14\r\n[GMTIME]\r\nANISTART_TIME=2\r\n").c_str());
    EXPECT_EQ(pkNotice->GetPanel(), spPanel.Get());
    EXPECT_TRUE(spPanel->IsLocked());
    EXPECT_EQ(pkText->GetColor(), NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
    // Without a NAME the notice takes the font manager's default face.
    ASSERT_NE(pkText->GetFont(), nullptr);
    EXPECT_STREQ(pkText->GetFont()->GetFaceName(), CAppFontManager::GetInstance()->GetDefaultFont()->GetFaceName());
    EXPECT_EQ(pkText->GetFont()->GetHeight(), 14);

    pkNotice->AddMessage("Server maintenance soon");
    EXPECT_TRUE(spPanel->IsShow());
    EXPECT_STREQ(pkText->GetText(), "Server maintenance soon");
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    pkUI->Update(0.0f, 2.1f); // the hold ends and the first fade step follows at once
    for (int i = 0; i < 8; i++)
    {
        // Steps two to nine: the alpha falls from 0.9 to 0.1, and the panel must stay up as long
        // as the line is visible.
        pkUI->Update(0.0f, 0.31f);
        EXPECT_TRUE(spPanel->IsShow()) << i;
    }
    // The tenth step ends the line, and the panel goes with it in the same frame.
    pkUI->Update(0.0f, 0.31f);
    EXPECT_FALSE(pkNotice->GetLine().IsShown());
    EXPECT_FALSE(spPanel->IsShow());
}
