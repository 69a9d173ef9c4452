// CAppRankingServices: what the ranking window asks of the client: the notice box, the screen, the embedded web
// page over the game screen, the frame form "UID_RANKING_VIEW", the pause of the game's input, target panel and
// quick-slot bar while the page shows, and the ranking page's address from the settings. Every operation is pure:
// the client answers them with its ranking link (Links/); tests install a recording fake. Not owned; main thread.
#pragma once

#include <cstdint>
#include <string>

class CAppRankingServices
{
public:
    virtual ~CAppRankingServices() = default;

    // The button-less modal notice box with the string table's text of the key (an earlier one closed first).
    virtual void ShowNotice(const char* pcKey) = 0;
    // Closes the notice box and ends the UI manager's modal state.
    virtual void CloseNotice() = 0;
    // The screen: its size, whether the client runs in a window and the caption height of that window.
    virtual void GetScreen(std::int32_t& iWidth, std::int32_t& iHeight, bool& bWindowed, std::int32_t& iCaption) = 0;
    // The ranking page's address from the settings ("" when none is set).
    virtual std::string GetPageAddress() = 0;
    // Creates the web window on the main window at (x, y) with the page's size and navigates it; false when it
    // cannot be made.
    virtual bool OpenPage(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight,
                          const std::string& kAddress) = 0;
    virtual void MovePage(std::int32_t iX, std::int32_t iY) = 0;
    virtual void ClosePage() = 0;
    // "UID_RANKING_VIEW" (loaded from "Ranking.xml" when missing) shown modal and on top, or hidden.
    virtual void ShowFrame(bool bShow) = 0;
    // While the page shows: the input controller blocked, the target panel paused, the quick-slot forms hidden;
    // false undoes it (the quick-slot forms stay hidden in a port).
    virtual void PauseGame(bool bPause) = 0;
};
