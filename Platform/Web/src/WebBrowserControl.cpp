/*
 * Shows a web page in a child window by copying a bitmap that a renderer has drawn. Navigate
 * starts a worker thread that loads and draws the page, leaves the result in the shared Loads
 * under a generation number and posts a message to the pane. The window procedure passes that to
 * OnPageLoaded, which keeps the result only if no later navigation has begun. A clicked link goes
 * to the handler and then to the system browser, not into the pane. Create has to succeed before
 * Navigate loads anything; until then the address is only noted and recorded.
 */
#include "WebBrowserControl.h"

#include <windows.h>

#include <mshtmhst.h>
#include <shellapi.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "WebDetail.h"
#include "WebPageLoader.h"

namespace
{
const char* const s_pcPaneClass = "TaluvestaWebPane";
// Posted by a finished load to its pane; wParam is the load's generation.
const UINT s_uiPageLoaded = WM_APP + 0x3a1;

// The class is registered on the first call only. Later calls get the remembered outcome, even if
// it was a failure, and their pfnProc is not used.
bool RegisterPaneClass(WNDPROC pfnProc)
{
    static std::once_flag s_kOnce;
    static bool s_bRegistered = false;
    std::call_once(s_kOnce,
                   [&]
                   {
                       WNDCLASSA kClass = {};
                       kClass.lpfnWndProc = pfnProc;
                       kClass.lpszClassName = s_pcPaneClass;
                       s_bRegistered = RegisterClassA(&kClass) != 0;
                   });
    return s_bRegistered;
}

// "javascript:" in any case, as browsers read the scheme.
bool IsScriptAddress(const std::string& kAddress)
{
    // sizeof counts the closing zero, so it is 12 for these 11 characters; the size test and the
    // loop both leave that one out.
    static const char s_acScheme[] = "javascript:";
    if (kAddress.size() < sizeof(s_acScheme) - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof(s_acScheme); ++i)
    {
        char c = kAddress[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != s_acScheme[i])
            return false;
    }
    return true;
}
} // namespace

// The loads of one control: worker threads and the results they leave for the window's thread.
struct WebBrowserControl::Loads
{
    // Guards the other members here, which both the workers and the window's thread touch.
    std::mutex m_kLock;
    // The number of the latest navigation. Navigate raises it before use, so the first load is 1.
    unsigned m_uiGeneration = 0;
    // Finished loads by generation, each waiting for OnPageLoaded to take it out.
    std::map<unsigned, detail::WebPageResult> m_kResults;
    // Threads stay here, even when finished, until the control's destructor joins them.
    std::vector<std::thread> m_kThreads;
    // Raised by Navigate and lowered by OnPageLoaded, not by the worker, so IsBusy stays true
    // until the window's thread has taken the result. Replaced loads count too.
    unsigned m_uiPending = 0;
};

bool WebHtmlDocument::GetBodyAttribute(const std::string& kName, std::string& kValue) const
{
    return m_kControl.m_pkPage && m_kControl.m_pkPage->m_pkRenderer &&
           m_kControl.m_pkPage->m_pkRenderer->GetBodyAttribute(kName, kValue);
}

bool WebHtmlDocument::SetBodyAttribute(const std::string& kName, const std::string& kValue)
{
    if (!m_kControl.m_pkPage || !m_kControl.m_pkPage->m_pkRenderer ||
        !m_kControl.m_pkPage->m_pkRenderer->SetBodyAttribute(kName, kValue))
        return false;
    // The page is drawn again at once, since painting only copies the renderer's bitmap.
    m_kControl.Redraw();
    return true;
}

WebBrowserControl::WebBrowserControl(int iControlId) : m_iControlId(iControlId), m_spLoads(std::make_shared<Loads>()) {}

WebBrowserControl::~WebBrowserControl()
{
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
    {
        // With the pointer cleared, messages sent during DestroyWindow go to DefWindowProcA and
        // not to an object that is being destroyed.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
    std::vector<std::thread> kThreads;
    {
        // The threads are moved out under the lock and joined outside it. A worker needs the same
        // lock to store its result, so joining while holding it would deadlock.
        std::lock_guard<std::mutex> kGuard(m_spLoads->m_kLock);
        kThreads.swap(m_spLoads->m_kThreads);
    }
    // This waits for loads still running, so destroying the control can take as long as the
    // network does.
    for (std::thread& kThread : kThreads)
        kThread.join();
}

bool WebBrowserControl::Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwHostFlags)
{
    // A control has one pane, so a second Create is refused. A width or height of zero is
    // accepted; the page is then drawn once SetRect gives a size.
    if (m_hWnd != nullptr || hParent == nullptr || cx < 0 || cy < 0 || !RegisterPaneClass(&WindowProc))
        return false;
    m_hWnd = CreateWindowExA(0, s_pcPaneClass, "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, hParent,
                             reinterpret_cast<HMENU>(INT_PTR(m_iControlId)), nullptr, nullptr);
    if (m_hWnd == nullptr)
        return false;
    // Set only after creation, so the messages sent during CreateWindowExA find a null pointer and
    // get the default handling.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_dwHostFlags = dwHostFlags;
    m_iWidth = cx;
    m_iHeight = cy;
    return true;
}

bool WebBrowserControl::SetRect(int x, int y, int cx, int cy)
{
    if (m_hWnd == nullptr || cx < 0 || cy < 0)
        return false;
    MoveWindow(m_hWnd, x, y, cx, cy, FALSE);
    // Compared before the members are overwritten. A pane that only moves keeps its drawn bitmap.
    const bool bResized = cx != m_iWidth || cy != m_iHeight;
    m_iWidth = cx;
    m_iHeight = cy;
    if (bResized)
        Redraw();
    return true;
}

bool WebBrowserControl::Navigate(const std::string& kAddress)
{
    if (kAddress.empty())
        return false;
    // The handler sees script addresses too, and runs while m_kLocation still holds the previous
    // address. It returns nothing that could stop the navigation.
    if (m_pfnBeforeNavigate)
        m_pfnBeforeNavigate(*this, kAddress);
    // Pages run no scripts: a script address is handed to the handler and nothing more.
    if (IsScriptAddress(kAddress))
        return true;
    m_kLocation = kAddress;
    detail::RecordWebNavigation(m_iControlId, kAddress);
    if (m_hWnd == nullptr)
        return true;
    const bool bScrollAllowed = (m_dwHostFlags & DOCHOSTUIFLAG_SCROLL_NO) == 0;
    // The worker holds its own share of Loads and copies of the handle and size, so it reads no
    // member of the control that the window's thread may be changing.
    std::shared_ptr<Loads> spLoads = m_spLoads;
    // Held until the thread is in the list, so the generation, the pending count and the list
    // change together; a load that finishes at once waits here to store its result.
    std::lock_guard<std::mutex> kGuard(spLoads->m_kLock);
    const unsigned uiGeneration = ++spLoads->m_uiGeneration;
    ++spLoads->m_uiPending;
    HWND hWnd = m_hWnd;
    const int iWidth = m_iWidth;
    const int iHeight = m_iHeight;
    spLoads->m_kThreads.emplace_back(
        [spLoads, uiGeneration, hWnd, kAddress, iWidth, iHeight, bScrollAllowed]
        {
            detail::WebPageResult kResult;
            detail::LoadWebPage(kAddress, iWidth, iHeight, bScrollAllowed, kResult);
            {
                // The result has to be stored before the message is posted, because OnPageLoaded
                // ignores a generation it cannot find.
                std::lock_guard<std::mutex> kResultGuard(spLoads->m_kLock);
                spLoads->m_kResults[uiGeneration] = std::move(kResult);
            }
            PostMessageA(hWnd, s_uiPageLoaded, WPARAM(uiGeneration), 0);
        });
    return true;
}

// The document looks up the control's current page at each call, so one object, owned by the
// control, serves later pages too. Without a page the answer is null.
WebHtmlDocument* WebBrowserControl::GetDocument()
{
    if (!m_pkPage || !m_pkPage->m_pkRenderer)
        return nullptr;
    if (!m_pkDocument)
        m_pkDocument.reset(new WebHtmlDocument(*this));
    return m_pkDocument.get();
}

bool WebBrowserControl::IsBusy() const
{
    std::lock_guard<std::mutex> kGuard(m_spLoads->m_kLock);
    return m_spLoads->m_uiPending != 0;
}

bool WebBrowserControl::HasScrollBar() const
{
    return m_pkPage && m_pkPage->m_pkRenderer && m_pkPage->m_pkRenderer->HasScrollBar();
}

void WebBrowserControl::OnPageLoaded(unsigned uiGeneration)
{
    detail::WebPageResult kResult;
    bool bCurrent = false;
    {
        std::lock_guard<std::mutex> kGuard(m_spLoads->m_kLock);
        const auto it = m_spLoads->m_kResults.find(uiGeneration);
        if (it == m_spLoads->m_kResults.end())
            return;
        kResult = std::move(it->second);
        m_spLoads->m_kResults.erase(it);
        // Counted down for replaced loads as well. After navigations 1 and 2, the message for 1
        // lowers the count from 2 to 1, and its result is then dropped because 1 is not the
        // current generation.
        --m_spLoads->m_uiPending;
        bCurrent = uiGeneration == m_spLoads->m_uiGeneration;
    }
    if (!bCurrent)
        return; // a later navigation replaced this one
    // A copy, because a handler may call Navigate and change m_kLocation while it still reads this
    // address.
    const std::string kAddress = m_kLocation;
    if (!kResult.m_pkRenderer)
    {
        // A failed load also removes the page shown before. The completion handler below still
        // runs, after the error handler.
        m_pkPage.reset();
        if (m_pfnNavigateError)
            m_pfnNavigateError(kAddress, kResult.m_kError);
    }
    else
    {
        m_pkPage = std::make_unique<detail::WebPageResult>(std::move(kResult));
        // The pane may have been sized while the page loaded.
        Redraw();
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
    if (m_pfnDocumentComplete)
        m_pfnDocumentComplete(*this, kAddress);
}

void WebBrowserControl::Redraw()
{
    if (!m_pkPage || !m_pkPage->m_pkRenderer || m_iWidth <= 0 || m_iHeight <= 0)
        return;
    m_pkPage->m_pkRenderer->Draw(m_iWidth, m_iHeight, (m_dwHostFlags & DOCHOSTUIFLAG_SCROLL_NO) == 0);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void WebBrowserControl::OnPaint()
{
    PAINTSTRUCT kPaint;
    // BeginPaint and EndPaint run even without a page; they mark the area as painted, and without
    // them Windows would keep sending WM_PAINT.
    HDC hDc = BeginPaint(m_hWnd, &kPaint);
    HBITMAP hBitmap = m_pkPage && m_pkPage->m_pkRenderer ? m_pkPage->m_pkRenderer->GetBitmap() : nullptr;
    if (hDc != nullptr && hBitmap != nullptr)
    {
        HDC hMemory = CreateCompatibleDC(hDc);
        HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
        BitBlt(hDc, 0, 0, m_iWidth, m_iHeight, hMemory, 0, 0, SRCCOPY);
        // The bitmap belongs to the renderer, so it is taken out of the memory context before that
        // is deleted, and is not deleted itself.
        SelectObject(hMemory, hOld);
        DeleteDC(hMemory);
    }
    EndPaint(m_hWnd, &kPaint);
}

void WebBrowserControl::OnClick(int x, int y)
{
    if (!m_pkPage || !m_pkPage->m_pkRenderer)
        return;
    const std::string kLink = m_pkPage->m_pkRenderer->LinkAt(x, y);
    if (kLink.empty())
        return;
    if (m_pfnBeforeNavigate)
        m_pfnBeforeNavigate(*this, kLink);
    // The pane keeps its page while the link opens outside. A script link ends with the handler.
    if (!IsScriptAddress(kLink))
        ShellExecuteA(m_hWnd, "open", kLink.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CALLBACK WebBrowserControl::WindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    WebBrowserControl* pkControl = reinterpret_cast<WebBrowserControl*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (pkControl == nullptr)
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    switch (uiMessage)
    {
    case WM_PAINT:
        pkControl->OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // a pane without a page leaves what is under it
    case WM_LBUTTONUP:
        pkControl->OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return 0; // no context menu
    default:
        if (uiMessage == s_uiPageLoaded)
        {
            pkControl->OnPageLoaded(unsigned(wParam));
            return 0;
        }
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    }
}
