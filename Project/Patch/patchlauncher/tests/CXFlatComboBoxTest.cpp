// The flat combo box: its frame follows the focus, and typing completes to the first matching item.
#include "CXFlatComboBox.h"

#include "SkinTestSupport.h"

namespace
{
TEST(CXFlatComboBoxTest, FrameFollowsTheFocusAndTypingCompletes)
{
    skintest::HostDialog kDialog;
    ASSERT_TRUE(kDialog.Create(200, 60));
    CXFlatComboBox kBox;
    kDialog.AddButton(kBox, 1021, CBS_DROPDOWN, 5, 5, 120, 20, "ComboBox");
    for (const char* pcItem : {"ENGLISH", "GERMAN", "GREEK"})
        kBox.AddString(pcItem);

    kBox.SetFocus();
    EXPECT_EQ(kBox.GetFrameState(), CXFlatComboBox::eRaised);
    // Raised: the outer frame's bottom edge in the highlight colour.
    EXPECT_EQ(skintest::PixelAt(kDialog.m_hWnd, 60, 24), GetSysColor(COLOR_BTNHIGHLIGHT));
    ::SetFocus(kDialog.m_hWnd);
    EXPECT_EQ(kBox.GetFrameState(), CXFlatComboBox::eFlat);

    const struct
    {
        char m_cKey;
        int m_iSelected;
        const char* m_pcCompletion;
    } akTyping[] = {{'g', 1, "ERMAN"}, {'r', 2, "EEK"}, {'x', -1, ""}, {'\b', 2, "EEK"}};
    for (const auto& kCase : akTyping)
    {
        kBox.SendMessage(WM_CHAR, WPARAM(kCase.m_cKey));
        EXPECT_EQ(kBox.GetCurSel(), kCase.m_iSelected) << kBox.GetTypedText();
        EXPECT_EQ(kBox.GetCompletion(), kCase.m_pcCompletion) << kBox.GetTypedText();
    }
    // System characters are swallowed.
    EXPECT_EQ(kBox.SendMessage(WM_SYSCHAR, 'a'), 0);
    EXPECT_EQ(kBox.GetTypedText(), "gr");
}
} // namespace
