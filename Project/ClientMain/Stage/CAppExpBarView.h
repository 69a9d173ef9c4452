// CAppExpBarView: which of the six experience-bar forms is shown: the land or the sea bar, each laid out for
// screens 1024, 1280 and 1600 pixels wide. The stage manager refreshes it when the world type changes, the client
// when the display size changes; the log-out hides every one.
//
// Function-static object without data. Main thread only; forms the loaded layouts lack are skipped.
#pragma once

#include <cstdint>

class CAppExpBarView
{
public:
    static CAppExpBarView* GetInstance();

    void HideAll();
    // Nothing before the game's layouts are loaded; else the one bar of the world type (land 0, sea 2) and the
    // widest layout the screen holds, none below 1024 pixels or in any other world.
    void ShowForScreen();
    // The bar's form name for the world type and screen width, or null when none is shown.
    static const char* GetFormFor(int32_t iWorldType, uint32_t uiScreenWidth);

private:
    CAppExpBarView() = default;
};
