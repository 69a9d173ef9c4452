// WebBrowserControl: the embedded browser control reduced to what the launcher uses: a borderless child window
// that shows one web page. A navigation is recorded (WebDetail.h) and remembered as the control's address; once
// the window exists, the page, its style sheets and images are fetched through the Internet layer and drawn on a
// worker thread (WebPageLoader.h), so a slow server never holds up the window's thread. The finished page is
// taken over on the window's thread, which then raises DocumentComplete; a page that fails leaves the pane blank
// (nothing drawn over the parent), reports its address and error to the error handler and raises
// DocumentComplete without a document. Every address the pane is asked to open, by Navigate or by a click on a
// link, is first handed to the before-navigate handler, "javascript:" addresses too; pages run no scripts, so a
// "javascript:" address is handed on and otherwise left alone. A click on a web link opens it in the system browser
// (ShellExecuteA's rules); a right click shows no menu. A pane may be made or sized to nothing: its page is then
// kept and drawn once it has a size again. Host flags (mshtmhst.h): DOCHOSTUIFLAG_SCROLL_NO keeps scroll bars away.
// Owner: the window object hosting it; destroying the control waits for its loads to end (bounded by the
// Internet layer's time-outs). Threads: the window's thread. Failure: false results; nothing throws.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windef.h>

class WebBrowserControl;
namespace detail
{
struct WebPageResult;
}

// The document of a pane (the browser's HTML document interface reduced to its body's attributes).
class WebHtmlDocument
{
public:
    bool GetBodyAttribute(const std::string& kName, std::string& kValue) const;
    // Sets an attribute of the body and draws the page again (scroll="no" takes the scroll bar away).
    bool SetBodyAttribute(const std::string& kName, const std::string& kValue);

private:
    friend class WebBrowserControl;
    explicit WebHtmlDocument(WebBrowserControl& kControl) : m_kControl(kControl) {}
    WebBrowserControl& m_kControl;
};

class WebBrowserControl
{
public:
    typedef std::function<void(WebBrowserControl& kControl, const std::string& kAddress)> DocumentCompleteHandler;
    typedef std::function<void(const std::string& kAddress, const std::string& kError)> NavigateErrorHandler;
    typedef std::function<void(WebBrowserControl& kControl, const std::string& kAddress)> BeforeNavigateHandler;

    explicit WebBrowserControl(int iControlId = 0);
    ~WebBrowserControl();
    WebBrowserControl(const WebBrowserControl&) = delete;
    WebBrowserControl& operator=(const WebBrowserControl&) = delete;

    // Creates the pane window, a child of hParent with the control's identifier (a size of 0 is allowed). False
    // when it exists already, a size is negative or it cannot be made.
    bool Create(HWND hParent, int x, int y, int cx, int cy, DWORD dwHostFlags);
    // Moves and sizes the pane within its parent; the page is drawn again at the new size. False without a pane
    // or for a negative size.
    bool SetRect(int x, int y, int cx, int cy);
    HWND GetSafeHwnd() const { return m_hWnd; }
    DWORD GetHostFlags() const { return m_dwHostFlags; }

    bool Navigate(const std::string& kAddress);
    const std::string& GetLocationURL() const { return m_kLocation; }
    int GetControlId() const { return m_iControlId; }

    // The current page's document; null before the first page arrived and after a page failed.
    WebHtmlDocument* GetDocument();
    void SetDocumentCompleteHandler(DocumentCompleteHandler pfnHandler)
    {
        m_pfnDocumentComplete = std::move(pfnHandler);
    }
    void SetNavigateErrorHandler(NavigateErrorHandler pfnHandler) { m_pfnNavigateError = std::move(pfnHandler); }
    // Called on the window's thread with every address before the pane opens it (the navigation goes on).
    void SetBeforeNavigateHandler(BeforeNavigateHandler pfnHandler) { m_pfnBeforeNavigate = std::move(pfnHandler); }
    // True while a navigation has not completed.
    bool IsBusy() const;
    // Whether the drawn page shows a scroll bar.
    bool HasScrollBar() const;

private:
    struct Loads;
    friend class WebHtmlDocument;
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    void OnPageLoaded(unsigned uiGeneration);
    void OnPaint();
    void OnClick(int x, int y);
    void Redraw();

    int m_iControlId;
    std::string m_kLocation;
    HWND m_hWnd = nullptr;
    DWORD m_dwHostFlags = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::shared_ptr<Loads> m_spLoads;
    std::unique_ptr<detail::WebPageResult> m_pkPage;
    std::unique_ptr<WebHtmlDocument> m_pkDocument;
    DocumentCompleteHandler m_pfnDocumentComplete;
    NavigateErrorHandler m_pfnNavigateError;
    BeforeNavigateHandler m_pfnBeforeNavigate;
};
