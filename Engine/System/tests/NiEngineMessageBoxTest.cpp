/*
 * Checks the replaceable message box function by putting a counting hook below it, so no real box
 * appears. Both the hook and the function are global, which is why the test puts the old ones back
 * at the end.
 */
#include <gtest/gtest.h>

#include "NiEngineMessageBox.h"
#include "Win32Detail.h"
#include "winuser.h"

namespace
{
int s_iBoxes = 0;
std::string s_kLast;

int CountBox(HWND, const char* pcText, const char* pcCaption, UINT uiType)
{
    ++s_iBoxes;
    s_kLast = std::string(pcText) + "|" + pcCaption + "|" + std::to_string(uiType);
    return IDOK;
}
} // namespace

TEST(NiEngineMessageBoxTest, DefaultShowsATopMostBoxAndANullHookNothing)
{
    detail::MessageBoxHook pfnOld = detail::SetMessageBoxHook(&CountBox);
    s_iBoxes = 0;
    // The hook answers IDOK, but the default function returns 0 regardless.
    EXPECT_EQ(NiEngineMessageBox("text", "caption"), 0);
    EXPECT_EQ(s_iBoxes, 1);
    EXPECT_EQ(s_kLast, "text|caption|" + std::to_string(MB_TOPMOST));
    NiEngineMessageBoxFunction pfnDefault = NiSetEngineMessageBox(nullptr);
    EXPECT_EQ(pfnDefault, &NiDefaultEngineMessageBox);
    EXPECT_EQ(NiEngineMessageBox("text", "caption"), 0);
    EXPECT_EQ(s_iBoxes, 1);
    NiSetEngineMessageBox(pfnDefault);
    detail::SetMessageBoxHook(pfnOld);
}
