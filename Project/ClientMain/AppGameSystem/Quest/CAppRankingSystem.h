// CAppRankingSystem: the ranking window: a web page framed by the form "UID_RANKING_VIEW" over the game screen.
// Open starts a 3-second opening behind a button-less notice box (or closes the page when it shows); Update
// advances the opening every frame and then opens the page, placed in the middle of the screen (752 x 400) plus
// an offset, while the game's input, the target panel and the quick-slot bar are paused. Without a page address
// in the settings the opening ends at the notice, which closes.
//
// Everything outside goes through CAppRankingServices (SetServices). An AppSingletonBase singleton created on
// first use; main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppRankingServices;

class CAppRankingSystem : public AppSingletonBase<CAppRankingSystem>
{
public:
    static constexpr std::int32_t PAGE_WIDTH = 752, PAGE_HEIGHT = 400;
    static constexpr float OPENING_DELAY = 3.0f;

    static CAppRankingSystem* GetInstance();
    CAppRankingSystem() = default;
    ~CAppRankingSystem() override;

    static void SetServices(CAppRankingServices* pkServices);
    static CAppRankingServices* GetServices();

    // Starts the opening; nothing while one runs; closes the page when it shows.
    void Open();
    // Every frame: the opening delay runs; once past it the notice closes and the page opens.
    void Update(float fDeltaSeconds);
    // Moves the page by the offset (placed again when it shows).
    void SetOffset(std::int32_t iX, std::int32_t iY);
    void Close();

    bool IsOpening() const { return m_bOpening; }
    bool IsPageOpen() const { return m_bPageOpen; }
    // Where the page sits on the screen.
    void GetPlace(std::int32_t& iX, std::int32_t& iY) const;

private:
    void OpenPage();

    bool m_bOpening = false;
    bool m_bPageOpen = false;
    bool m_bReposition = true;
    float m_fDelay = 0.0f;
    float m_fElapsed = 0.0f;
    std::int32_t m_iOffsetX = -1, m_iOffsetY = -1;
    bool m_bOffsetSet = false;
    std::int32_t m_iScreenWidth = 0, m_iScreenHeight = 0;
};
