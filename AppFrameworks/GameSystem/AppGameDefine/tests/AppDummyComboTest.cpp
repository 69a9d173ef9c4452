/*
 * Runs the two fill functions against real, never shown Win32 combo boxes and reads the entries
 * back with window messages.
 */
#include "AppDummyCombo.h"

#include <string>

#include <gtest/gtest.h>

#include <windows.h>

TEST(AppDummyComboTest, FillsTheNamedComboAndSelectsTheFirst)
{
    HWND hDialog =
        CreateWindowExA(0, "Static", "dialog", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hDialog, nullptr);
    // For a WS_CHILD window the menu argument carries the control id, so 7 and 8 are the ids
    // passed to the fill calls below.
    HWND hActors = CreateWindowExA(0, "ComboBox", "", WS_CHILD, 0, 0, 100, 20, hDialog, reinterpret_cast<HMENU>(7),
                                   nullptr, nullptr);
    HWND hShips = CreateWindowExA(0, "ComboBox", "", WS_CHILD, 0, 30, 100, 20, hDialog, reinterpret_cast<HMENU>(8),
                                  nullptr, nullptr);
    ASSERT_TRUE(hActors && hShips);
    FillActorDummyCombo(hDialog, 7);
    FillShipDummyCombo(hDialog, 8);
    FillShipDummyCombo(hDialog, 9); // no such control: nothing happens
    EXPECT_EQ(SendMessageA(hActors, CB_GETCOUNT, 0, 0), 59);
    EXPECT_EQ(SendMessageA(hShips, CB_GETCOUNT, 0, 0), 41);
    EXPECT_EQ(SendMessageA(hActors, CB_GETCURSEL, 0, 0), 0);
    char acText[32] = {};
    // Entry indexes start at 0, so 40 is the last of 41. CB_GETLBTEXT takes no buffer size; acText
    // must be large enough for the name.
    SendMessageA(hShips, CB_GETLBTEXT, 40, reinterpret_cast<LPARAM>(acText));
    EXPECT_STREQ(acText, "temp");
    SendMessageA(hActors, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(acText));
    EXPECT_STREQ(acText, "fire1");
    // Destroying the parent destroys both child combos too.
    DestroyWindow(hDialog);
}
