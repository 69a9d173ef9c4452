// An open combo box drawn on the offscreen GL device through the renderer, against a golden picture: its frame in
// the open state, the selected entry's text, the pushed arrow and the list of four rows below it with the selected
// entry highlighted, drawn by the form as its top object over a control the list covers. The frame and arrow
// pictures are PNG files of our own written by the test.
#include <cstdio>
#include <memory>
#include <string>

#include "CAppStructData.h"
#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticText.h"

namespace
{
// Two states side by side, each w x h with a 1-pixel light edge: closed (dark) and open (lighter); for the arrow
// four button states, the pushed one second.
bool ComboGLWriteStates(const char* pcPath, std::uint32_t uiWidth, std::uint32_t uiHeight,
                        std::initializer_list<std::uint32_t> kColours)
{
    NiTestPicture kPicture(uiWidth * static_cast<std::uint32_t>(kColours.size()), uiHeight, 0);
    std::uint32_t uiState = 0;
    for (std::uint32_t uiRGB : kColours)
    {
        const std::int32_t iLeft = static_cast<std::int32_t>(uiWidth * uiState++);
        kPicture.FillRect(iLeft, 0, static_cast<std::int32_t>(uiWidth), static_cast<std::int32_t>(uiHeight), 0.8f, 0.8f,
                          0.7f);
        kPicture.FillRect(iLeft + 1, 1, static_cast<std::int32_t>(uiWidth) - 2, static_cast<std::int32_t>(uiHeight) - 2,
                          float(uiRGB >> 16) / 255.0f, float((uiRGB >> 8) & 0xFF) / 255.0f,
                          float(uiRGB & 0xFF) / 255.0f);
    }
    return kPicture.WritePNG(pcPath);
}

NiRefPtr<UIStateImage> ComboGLStates(const char* pcPath, std::int16_t sWidth, std::int16_t sHeight, int iStates)
{
    NiRefPtr<UIStateImage> spImage = new UIStateImage;
    EXPECT_TRUE(spImage->SetImageFile(pcPath));
    for (int i = 0; i < iStates; ++i)
        spImage->AddStateRect(static_cast<std::int16_t>(sWidth * i), 0, static_cast<std::int16_t>(sWidth * (i + 1)),
                              sHeight);
    spImage->SetRect(UIRect(0, 0, sWidth, sHeight));
    spImage->SetState(0);
    return spImage;
}

NiRefPtr<UIStaticText> ComboGLText(std::int16_t sWidth, std::int16_t sHeight)
{
    NiRefPtr<UIStaticText> spText = new UIStaticText;
    spText->SetRect(UIRect(4, 0, sWidth, sHeight));
    spText->SetFont("TestSans", 12);
    spText->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_LEFT);
    spText->SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    spText->SetText(" ", true); // the rows' texts take the entries' strings
    return spText;
}
} // namespace

class UIComboBoxGLTest : public UIGLTest
{
protected:
    void TearDown() override
    {
        m_spForm = nullptr;
        m_spBox = nullptr;
        m_spEntries.reset();
        UICommonUIManager::DestroyInstance();
        UIGLTest::TearDown();
        for (const char* pcFile : {"uicomboframe.png", "uicomboarrow.png"})
            std::remove(pcFile);
    }

    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIComboBox> m_spBox;
    std::unique_ptr<CAppStructListData> m_spEntries;
};

TEST_F(UIComboBoxGLTest, AnOpenBoxWithItsSelectionHighlighted)
{
    ASSERT_TRUE(ComboGLWriteStates("uicomboframe.png", 120, 20, {0x283040, 0x3C5070}));
    ASSERT_TRUE(ComboGLWriteStates("uicomboarrow.png", 20, 20, {0x606060, 0xC08020, 0x808080, 0x404040}));
    m_spForm = Form(0, 0, 256, 192);
    // A block the open list covers.
    NiRefPtr<UIStaticImage> spCovered = new UIStaticImage;
    ASSERT_TRUE(spCovered->CreateSolid(60, 60, 0.7f, 0.1f, 0.1f, 1.0f));
    spCovered->SetPos(60, 60);
    m_spForm->AddChildNode(spCovered);

    m_spBox = new UIComboBox;
    m_spBox->SetRect(UIRect(30, 30, 170, 50));
    m_spForm->AddChildNode(m_spBox);
    m_spBox->SetFrameImage(ComboGLStates("uicomboframe.png", 120, 20, 2));
    m_spBox->SetText(ComboGLText(96, 20));
    NiRefPtr<UICheckButton> spArrow = new UICheckButton;
    spArrow->SetStateImage(ComboGLStates("uicomboarrow.png", 20, 20, 4));
    spArrow->SetRect(UIRect(120, 0, 140, 20));
    m_spBox->SetButton(spArrow);

    // Four rows of 120 x 18, 20 apart, below the box, over six entries "Option 0" .. "Option 5".
    NiRefPtr<UIListControl> spList = new UIListControl;
    spList->SetRect(UIRect(0, 20, 120, 100));
    NiRefPtr<UIListItem> spRow = new UIListItem;
    spRow->SetRect(UIRect(0, 0, 120, 18));
    spRow->AddColumn(ComboGLText(110, 18));
    NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
    ASSERT_TRUE(spSelection->CreateSolid(120, 18, 0.2f, 0.3f, 0.8f, 1.0f));
    spList->SetSelectionImage(spSelection);
    spList->SetItemGap(20);
    spList->SetRowTemplate(spRow);
    spList->SetRowCount(4);
    CAppStructLayout* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eSTRING);
    m_spEntries = std::make_unique<CAppStructListData>(-1);
    m_spEntries->SetLayout(pkLayout);
    for (int i = 0; i < 6; ++i)
        m_spEntries->AddStruct()->SetString(0, ("Option " + std::to_string(i)).c_str());
    UIListControlDataLink* pkLink = new UIListControlDataLink;
    spList->SetDataLink(pkLink);
    m_spEntries->AddObserver(pkLink);
    spList->RefreshRows();
    m_spBox->SetList(spList);

    m_spBox->Select(3);
    m_spBox->Open(true);
    ASSERT_TRUE(m_spBox->IsOpen());
    ASSERT_EQ(m_spForm->GetTopObject(), spList.Get());
    m_spForm->UpdateRect();

    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_spForm}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_combo_open"), 4));
    EXPECT_EQ(kActual.At(31, 35), 0x3C5070u);  // the frame's open state
    EXPECT_EQ(kActual.At(151, 35), 0xC08020u); // the pushed arrow
    EXPECT_EQ(kActual.At(30, 30), 0xCCCCB3u);  // the frame's edge
    // The covered block shows beside the rows' texts, which the list draws over it.
    EXPECT_EQ(kActual.At(118, 62), kActual.At(118, 100));
    EXPECT_NE(kActual.At(118, 62), kActual.At(10, 10));
    EXPECT_NE(kActual.At(60, 120), kActual.At(118, 100)); // the selected row over the block
}
