// The launcher's news pane: a 20 KB page with a style sheet and two images, served over loopback, from the
// request to the painted pane (fetch, parse, images, layout, drawing) against the fetch of the same bytes alone,
// both timed in each iteration. And the patch thread's downloads alone against the same downloads while pages
// load beside them on another thread (wall time).
#include <benchmark/benchmark.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <WebPageLoader.h>

#include "InetTestServer.h"
#include "WebPaneSupport.h"

namespace
{

// About 20 KB of news: headings, paragraphs, a list and a table, with two pictures.
std::string TwentyKilobytePage()
{
    // The style sheet and picture names are relative, so they resolve below /news/, where
    // PageServer puts them.
    std::string kPage = "<html><head><title>News</title><link rel=\"stylesheet\" href=\"news.css\"></head><body>"
                        "<img src=\"top.png\"><h1>Patch notes</h1>";
    int i = 0;
    // Whole blocks are added until 19456 bytes are reached, so the page ends less than one block
    // above that.
    while (kPage.size() < 19 * 1024)
    {
        kPage += "<h2>Update " + std::to_string(i) + "</h2><p>Ships sail <b>faster</b> in the northern sea; ports " +
                 "open earlier and the <a href=\"/n/" + std::to_string(i) + "\">trade routes</a> pay better.</p>" +
                 "<ul><li>Cannons reload sooner</li><li>Storms last shorter</li></ul>" +
                 "<table><tr><td>Crew</td><td>" + std::to_string(i * 7) + "</td></tr></table>";
        // True only once, after the tenth block, so the page refers to exactly two pictures. The
        // painted benchmark relies on that count.
        if (++i == 10)
            kPage += "<img src=\"mid.png\">";
    }
    return kPage + "</body></html>";
}

class PageServer
{
public:
    PageServer()
    {
        m_kServer.SetFile("/news/", TwentyKilobytePage());
        m_kServer.SetFile("/news/news.css", "body { background-color: #f4f0e0; font-size: 12px; } "
                                            "h2 { color: #203060; border-bottom: 1px solid #203060; } "
                                            "td { padding: 2px; }");
        m_kServer.SetFile("/news/top.png", webtest::SolidPng(320, 80, 0x3060a0));
        m_kServer.SetFile("/news/mid.png", webtest::SolidPng(300, 150, 0xa06030));
        // Each file is one letter repeated 2048 times; file 27 is all 'b', since 27 % 26 is 1.
        for (int i = 0; i < 300; ++i)
            m_kServer.SetFile("/patch/" + std::to_string(i), std::string(2048, char('a' + i % 26)));
    }
    std::string Url(const std::string& kPath) const { return m_kServer.GetBaseUrl() + kPath; }

private:
    InetTestServer m_kServer;
};

PageServer& Server()
{
    // The server starts on the first call and serves all benchmarks until the program ends. The
    // language makes this initialisation thread-safe, and the page thread calls here too.
    static PageServer s_kServer;
    return s_kServer;
}

double Seconds(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void BM_NewsPagePaintedAgainstFetchAlone(benchmark::State& kState)
{
    const std::string kPage = Server().Url("/news/");
    double dFetch = 0;
    double dPaint = 0;
    for (auto _ : kState)
    {
        // The inner block ends the session before the clock is read, so closing it counts as fetch
        // time. The four addresses are the page and everything it refers to.
        auto kStart = std::chrono::steady_clock::now();
        {
            detail::WebPageSession kSession;
            std::string kBody, kFinal, kError;
            for (const char* pcPath : {"/news/", "/news/news.css", "/news/top.png", "/news/mid.png"})
                if (!kSession.Fetch(Server().Url(pcPath), 8u << 20, kBody, kFinal, kError))
                {
                    kState.SkipWithError(("fetch failed: " + kError).c_str());
                    return;
                }
        }
        const double dThisFetch = Seconds(kStart);
        kStart = std::chrono::steady_clock::now();
        detail::WebPageResult kResult;
        // The renderer is looked at only after a successful load. Requiring two image addresses
        // keeps a page without its pictures from passing as a fast one.
        if (!detail::LoadWebPage(kPage, 340, 385, true, kResult) ||
            kResult.m_pkRenderer->GetImageAddresses().size() != 2)
        {
            kState.SkipWithError(("page failed: " + kResult.m_kError).c_str());
            return;
        }
        const double dThisPaint = Seconds(kStart);
        // Only the painted time is reported as the iteration's time; the fetch time shows up in
        // the counters alone.
        kState.SetIterationTime(dThisPaint);
        dFetch += dThisFetch;
        dPaint += dThisPaint;
    }
    // kAvgIterations divides the sum by the number of iterations: 0.1 seconds over 20 iterations
    // is shown as 5 ms. The ratio below needs no such flag, because the count cancels out.
    kState.counters["fetch_ms"] = benchmark::Counter(dFetch * 1000, benchmark::Counter::kAvgIterations);
    kState.counters["painted_ms"] = benchmark::Counter(dPaint * 1000, benchmark::Counter::kAvgIterations);
    kState.counters["ratio_to_fetch"] = dFetch > 0 ? dPaint / dFetch : 0;
}
BENCHMARK(BM_NewsPagePaintedAgainstFetchAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// 300 files of 2 KB through one session, as the patch thread fetches them.
bool PatchDownloads()
{
    detail::WebPageSession kSession;
    std::string kBody, kFinal, kError;
    // The size is checked as well, so a short or different answer counts as a failure and does not
    // make the downloads look quick.
    for (int i = 0; i < 300; ++i)
        if (!kSession.Fetch(Server().Url("/patch/" + std::to_string(i)), 1u << 20, kBody, kFinal, kError) ||
            kBody.size() != 2048)
            return false;
    return true;
}

// Each iteration first times the downloads alone and then again beside the page loads, so both
// figures come from the same conditions on the machine.
void BM_PatchDownloadsBesidePageLoads(benchmark::State& kState)
{
    double dAlone = 0;
    double dBeside = 0;
    for (auto _ : kState)
    {
        auto kStart = std::chrono::steady_clock::now();
        if (!PatchDownloads())
        {
            kState.SkipWithError("downloads failed");
            return;
        }
        dAlone += Seconds(kStart);
        std::atomic<bool> bStop{false};
        std::atomic<int> iPages{0};
        std::atomic<bool> bPageFailed{false};
        // The thread uses the three atomics by reference, so it must be joined before they go out
        // of scope. No return may be placed between here and the join: destroying a joinable
        // thread ends the program.
        std::thread kPages(
            [&]
            {
                // The flag is tested only between pages, so a page already begun is finished
                // first.
                while (!bStop)
                {
                    detail::WebPageResult kResult;
                    if (!detail::LoadWebPage(Server().Url("/news/"), 340, 385, true, kResult))
                        bPageFailed = true;
                    ++iPages;
                }
            });
        kStart = std::chrono::steady_clock::now();
        const bool bOk = PatchDownloads();
        // Taken before the stop and the join, so waiting for the last page does not count as
        // download time.
        const double dThis = Seconds(kStart);
        bStop = true;
        kPages.join();
        // bPageFailed is read after the join, when the page thread can no longer change it.
        if (!bOk || bPageFailed)
        {
            kState.SkipWithError("downloads or pages failed");
            return;
        }
        kState.SetIterationTime(dThis);
        dBeside += dThis;
        // Overwritten in each iteration, so the report shows the page count of the last one,
        // failed loads included.
        kState.counters["pages_beside"] = double(iPages.load());
    }
    kState.counters["alone_ms"] = benchmark::Counter(dAlone * 1000, benchmark::Counter::kAvgIterations);
    kState.counters["beside_ms"] = benchmark::Counter(dBeside * 1000, benchmark::Counter::kAvgIterations);
    kState.counters["ratio_to_alone"] = dAlone > 0 ? dBeside / dAlone : 0;
}
BENCHMARK(BM_PatchDownloadsBesidePageLoads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
