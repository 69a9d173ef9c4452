/*
 * Runs the ranking page through three states: idle, opening and shown. Open arms the delay, Update
 * counts it out and hands over to OpenPage, and Close returns to idle. A positive m_fDelay means
 * the countdown runs, while m_bOpening and m_bPageOpen decide what Open does. The services pointer
 * is shared by the whole file and has to be set before Open, which does nothing without it.
 */
#include "CAppRankingSystem.h"

#include <string>

#include "CAppRankingServices.h"

namespace
{
CAppRankingServices* s_pkRankingServices = nullptr;
} // namespace

CAppRankingSystem* CAppRankingSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppRankingSystem;
    return ms_pkInstance;
}

CAppRankingSystem::~CAppRankingSystem()
{
    if (m_bPageOpen)
        Close();
}

void CAppRankingSystem::SetServices(CAppRankingServices* pkServices)
{
    s_pkRankingServices = pkServices;
}

CAppRankingServices* CAppRankingSystem::GetServices()
{
    return s_pkRankingServices;
}

void CAppRankingSystem::Open()
{
    CAppRankingServices* pkServices = GetServices();
    if (!pkServices || m_bOpening)
        return;
    if (m_bPageOpen)
    {
        Close();
        return;
    }
    m_bOpening = true;
    if (m_fDelay <= 0.0f)
    {
        pkServices->ShowNotice("OPEN_RANKING_MSG");
        m_fDelay = OPENING_DELAY;
        m_fElapsed = 0.0f;
    }
}

void CAppRankingSystem::Update(float fDeltaSeconds)
{
    // The negated comparison also turns away a NaN delta, which would otherwise stay in m_fElapsed
    // for good.
    if (m_fDelay <= 0.0f || !(fDeltaSeconds > 0.0f))
        return;
    m_fElapsed += fDeltaSeconds;
    if (m_fElapsed <= m_fDelay)
        return;
    m_fDelay = 0.0f;
    m_fElapsed = 0.0f;
    if (CAppRankingServices* pkServices = GetServices())
    {
        pkServices->CloseNotice();
        OpenPage();
    }
}

void CAppRankingSystem::GetPlace(std::int32_t& iX, std::int32_t& iY) const
{
    bool bWindowed = false;
    std::int32_t iCaption = 0, iWidth = m_iScreenWidth, iHeight = m_iScreenHeight;
    if (CAppRankingServices* pkServices = GetServices())
        pkServices->GetScreen(iWidth, iHeight, bWindowed, iCaption);
    // The offset's initial -1 marks "none given": the page then sits in the middle.
    const std::int32_t iOffsetX = m_bOffsetSet ? m_iOffsetX : 0, iOffsetY = m_bOffsetSet ? m_iOffsetY : 0;
    // On a 1024 x 768 full screen without offset this gives 512 - 376 = 136 and 384 - 200 = 184.
    // In a window with a caption of 20 it gives 139 and 207.
    iX = iWidth / 2 - PAGE_WIDTH / 2 + iOffsetX + (bWindowed ? 3 : 0);
    iY = iHeight / 2 - PAGE_HEIGHT / 2 + iOffsetY + (bWindowed ? iCaption + 3 : 0);
}

void CAppRankingSystem::OpenPage()
{
    CAppRankingServices* pkServices = GetServices();
    // Cleared before the early returns, so that Open can start again after a missing address or a
    // page that could not be made.
    m_bOpening = false;
    const std::string kAddress = pkServices->GetPageAddress();
    // No ranking server is set: the notice was the whole answer.
    if (kAddress.empty())
        return;
    bool bWindowed = false;
    std::int32_t iCaption = 0;
    pkServices->GetScreen(m_iScreenWidth, m_iScreenHeight, bWindowed, iCaption);
    std::int32_t iX = 0, iY = 0;
    GetPlace(iX, iY);
    if (!pkServices->OpenPage(iX, iY, PAGE_WIDTH, PAGE_HEIGHT, kAddress))
        return;
    m_bPageOpen = true;
    pkServices->ShowFrame(true);
    pkServices->PauseGame(true);
}

void CAppRankingSystem::SetOffset(std::int32_t iX, std::int32_t iY)
{
    // The flag is tested too, because a first offset of -1, -1 equals the initial values and still
    // has to count.
    if (m_bOffsetSet && iX == m_iOffsetX && iY == m_iOffsetY)
        return;
    m_bOffsetSet = true;
    m_iOffsetX = iX;
    m_iOffsetY = iY;
    if (m_bPageOpen && m_bReposition && GetServices())
    {
        std::int32_t iPageX = 0, iPageY = 0;
        GetPlace(iPageX, iPageY);
        GetServices()->MovePage(iPageX, iPageY);
    }
}

void CAppRankingSystem::Close()
{
    CAppRankingServices* pkServices = GetServices();
    if (!pkServices || !m_bPageOpen)
        return;
    pkServices->ClosePage();
    pkServices->PauseGame(false);
    pkServices->ShowFrame(false);
    m_bPageOpen = false;
}
