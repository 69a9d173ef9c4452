// WebPageLoader.h: fetching a page and what it uses through the Internet layer, and drawing it: the work a browser
// pane does off its window's thread.
// Threads: any; one WebPageSession per thread at a time. Failure: false with an error text; nothing throws.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "WebPageRenderer.h"

namespace detail
{

class WebPageSession
{
public:
    WebPageSession();
    ~WebPageSession();
    WebPageSession(const WebPageSession&) = delete;
    WebPageSession& operator=(const WebPageSession&) = delete;

    // GETs an http or https address. Only status 200 is a success; a redirect (301, 302, 303, 307, 308) is followed
    // when it stays on the same site (scheme, host and port), at most 5 times; a body over uiMaxBytes is refused.
    // kFinalAddress is the address that answered.
    bool Fetch(const std::string& kAddress, size_t uiMaxBytes, std::string& kBody, std::string& kFinalAddress,
               std::string& kError);

private:
    bool FetchOnce(const std::string& kAddress, size_t uiMaxBytes, std::string& kBody, std::string& kLocation,
                   unsigned& uiStatus, std::string& kError);
    void* m_hSession = nullptr;
};

struct WebPageResult
{
    std::unique_ptr<WebPageRenderer> m_pkRenderer; // the drawn page; null when the page failed
    std::string m_kAddress;                        // the address that answered
    std::string m_kError;                          // why the page failed
};

// Fetches a page (at most 4 MiB), its style sheets and images (at most 8 MiB each; an image that fails is left
// out), lays it out and draws it at the pane's size (a pane of
// size 0 leaves it undrawn). False with the error when the page itself failed.
bool LoadWebPage(const std::string& kAddress, int iWidth, int iHeight, bool bScrollAllowed, WebPageResult& kResult);

} // namespace detail
