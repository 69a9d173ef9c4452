/*
 * Checks how the XML elements of an edit box become a live UIEditBox and how that box is written
 * back as text. Most cases wrap a fragment with Box, create the object with Build, then compare
 * its getters or search the text that RoundTrip returns. The focus case loads a whole form through
 * a UIStream instead, since it needs several boxes competing for the focus and the IME. Those
 * states live in singletons, so the fixture drops the IME manager after each test.
 */
#include "UIEditBoxDescriptor.h"
#include "UIEditBox.h"
#include "UIImeManager.h"
#include "UILayoutTestSupport.h"
#include "UIStream.h"

namespace
{
std::string Box(const char* pcInner)
{
    // The wrapper already carries a BaseInfo with the focus flag, so a caller that passes its own
    // BaseInfo gives the box two of them. The focus test relies on both taking effect: one
    // supplies the focus, the other the id.
    return std::string("<class name=\"UIEditBox\"><BaseInfo focus=\"TRUE\"/>") + pcInner + "</class>";
}
} // namespace

class UIEditBoxDescriptorTest : public UIGameLayoutTest
{
protected:
    void TearDown() override
    {
        // The IME manager remembers a current and a default edit box, so it is dropped here to
        // keep one test's boxes out of the next.
        UIImeManager::DestroyInstance();
        UIGameLayoutTest::TearDown();
    }
};

TEST_F(UIEditBoxDescriptorTest, EditBoxInfoIsWrittenBareOfDefaults)
{
    const struct
    {
        const char* m_pcInfo;
        // This is searched for as one piece of text, so attribute order and spacing count as well
        // as the values.
        const char* m_pcWritten;
    } akCases[] = {
        {"<EditBoxInfo style=\"password\" maxstring=\"12\"/>", "<EditBoxInfo style=\"password\" maxstring=\"12\" />"},
        {"<EditBoxInfo maxstring=\"-1\" readonly=\"TRUE\"/>",
         "<EditBoxInfo style=\"normal\" readonly=\"TRUE\" maxstring=\"4294967295\" />"},
        {"<EditBoxInfo align=\"LEFT\" maxstring=\"x\"/>", "<EditBoxInfo style=\"normal\" maxstring=\"0\" />"},
        {"<EditBoxInfo align=\"CENTER\" style=\"Password\"/>",
         "<EditBoxInfo style=\"normal\" maxstring=\"512\" align=\"CENTER\" />"},
        {"<EditBoxInfo clearfocus=\"TRUE\"/>",
         "<EditBoxInfo style=\"normal\" maxstring=\"512\" clearfocus=\"TRUE\" />"},
        {"", "<EditBoxInfo style=\"normal\" maxstring=\"512\" />"},
    };
    // The rows separate absent from unreadable values: no maxstring gives 512, while "x" gives 0.
    // Style names are exact, so "Password" leaves the style normal. LEFT is dropped on writing and
    // CENTER is kept.
    for (const auto& kCase : akCases)
    {
        NiRefPtr<UIObjectBase> spBox = Build(Box(kCase.m_pcInfo).c_str());
        ASSERT_TRUE(spBox) << kCase.m_pcInfo;
        const std::string kWritten = RoundTrip(spBox);
        EXPECT_NE(PosOf(kWritten, kCase.m_pcWritten), std::string::npos) << kWritten;
    }
    NiRefPtr<UIObjectBase> spPassword = Build(Box("<EditBoxInfo style=\"password\" maxstring=\"12\"/>").c_str());
    UIEditBox* pkPassword = static_cast<UIEditBox*>(spPassword.Get());
    EXPECT_EQ(pkPassword->GetStyle(), 2);
    EXPECT_EQ(pkPassword->GetMaxLength(), 12);
    NiRefPtr<UIObjectBase> spAll = Build(Box("<EditBoxInfo maxstring=\"-1\"/>").c_str());
    // The text "-1" fills all 32 bits, which read as unsigned is 4294967295. The cast makes the
    // comparison independent of the getter's signedness.
    EXPECT_EQ(static_cast<std::uint32_t>(static_cast<UIEditBox*>(spAll.Get())->GetMaxLength()), 4294967295u);
}

TEST_F(UIEditBoxDescriptorTest, TheLastDefaultBoxHoldsTheFocus)
{
    UIStream kStream;
    // All three boxes ask for the focus through Box, but only the first two are default boxes.
    // Expecting the second shows that neither the first default box nor the last box read wins.
    const std::string kLayout = "<class name=\"UIForm\">" +
                                Box("<BaseInfo id=\"UID_FIRST\"/><EditBoxInfo "
                                    "default=\"TRUE\"/>") +
                                Box("<BaseInfo id=\"UID_SECOND\"/><EditBoxInfo default=\"TRUE\"/>") +
                                Box("<BaseInfo id=\"UID_THIRD\"/><EditBoxInfo clearfocus=\"TRUE\"/>") + "</class>";
    ASSERT_TRUE(kStream.LoadFromMemory(kLayout.data(), kLayout.size(), "boxes.xml"));
    ASSERT_EQ(kStream.GetNumObject(), 1u);
    UIObjectBase* pkFocus = UIFocusManager::GetInstance()->GetFocus();
    ASSERT_NE(pkFocus, nullptr);
    EXPECT_EQ(pkFocus->GetID(), ID("UID_SECOND"));
    UIImeManager* pkIme = UIImeManager::GetInstance();
    ASSERT_NE(pkIme->GetEditBox(), nullptr);
    EXPECT_EQ(pkIme->GetEditBox()->GetID(), ID("UID_SECOND"));
    ASSERT_NE(pkIme->GetDefaultEditBox(), nullptr);
    EXPECT_EQ(pkIme->GetDefaultEditBox()->GetID(), ID("UID_SECOND"));

    // Both default boxes write "default" back; the restoring box does not.
    const std::string kWritten = Write(kStream.GetObjectAt(0));
    std::size_t uiCount = 0;
    // Each search starts one character past the last hit, so every occurrence is counted once and
    // the loop ends at npos.
    for (std::size_t uiAt = kWritten.find("default=\"TRUE\""); uiAt != std::string::npos;
         uiAt = kWritten.find("default=\"TRUE\"", uiAt + 1))
        ++uiCount;
    EXPECT_EQ(uiCount, 2u) << kWritten;
}

TEST_F(UIEditBoxDescriptorTest, FontInfoTakesTheDefaultFontAndIsWrittenFirst)
{
    NiRefPtr<UIObjectBase> spBox = Build(Box("<FontInfo style=\"bold\" other=\"1\"/>").c_str());
    ASSERT_TRUE(spBox);
    UIEditBox* pkBox = static_cast<UIEditBox*>(spBox.Get());
    EXPECT_EQ(pkBox->GetFont(), CAppFontManager::GetInstance()->GetDefaultFont());
    EXPECT_EQ(pkBox->GetFontStyle(), 1);
    const std::string kWritten = RoundTrip(pkBox);
    // The expected text stops inside the colour, so its numbers are left open. Style follows the
    // element name directly, which shows that the default font is written without a name.
    EXPECT_NE(PosOf(kWritten, "<FontInfo style=\"bold\" color=\"#RGBA("), std::string::npos) << kWritten;
    // Box puts BaseInfo ahead of FontInfo in the source, so the reversed order here comes from the
    // writer and not from the input.
    EXPECT_LT(PosOf(kWritten, "FontInfo"), PosOf(kWritten, "BaseInfo"));

    NiRefPtr<UIObjectBase> spNamed = Build(Box("<FontInfo name=\"TestFace\" size=\"16\"/>").c_str());
    ASSERT_TRUE(spNamed);
    ASSERT_NE(static_cast<UIEditBox*>(spNamed.Get())->GetFont(), nullptr);
    EXPECT_EQ(static_cast<UIEditBox*>(spNamed.Get())->GetFont()->GetHeight(), 16);
    EXPECT_NE(PosOf(RoundTrip(spNamed), "<FontInfo name=\"TestFace\" size=\"16\" style="), std::string::npos);

    // A new box gets the default font.
    NiRefPtr<UIObjectBase> spNew;
    Registry()->CreateNamedObject(spNew, "UIEditBox", -1, "input");
    ASSERT_TRUE(spNew);
    EXPECT_EQ(static_cast<UIEditBox*>(spNew.Get())->GetFont(), CAppFontManager::GetInstance()->GetDefaultFont());
}
