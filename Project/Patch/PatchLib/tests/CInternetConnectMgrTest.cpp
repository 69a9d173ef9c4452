/*
 * Runs the download class against a test server and checks both sides: what arrived in the game
 * folder and what the server was asked for. A test usually places content under its full server
 * path with SetFile, opens the connection through Open and then downloads by a path relative to
 * the opened base path. The server's records of requests and connections show retries, reuse and
 * refusals that the bool results alone would not.
 */
#include <gtest/gtest.h>

#include "CInternetConnectMgr.h"
#include "PatchServerFixture.h"

class CInternetConnectMgrTest : public PatchServerFixture
{
protected:
    bool Open(const std::string& kPath = "/a/b/", const std::string& kUser = "")
    {
        // The result is handed on instead of being asserted here, because one test expects the
        // opening to be refused.
        return m_kConnect.OpenServer(m_kServer.GetBaseUrl() + kPath, kUser, "", 0, false);
    }
    CInternetConnectMgr m_kConnect;
};

TEST_F(CInternetConnectMgrTest, ParsesAddressesAsTheServerListGivesThem)
{
    struct Case
    {
        const char* m_pcUrl;
        bool m_bOk;
        CInternetConnectMgr::ServiceType m_eService;
        bool m_bSecure;
        const char* m_pcServer;
        const char* m_pcPath;
        int m_iPort;
    };
    // Where the address names no port, the scheme's usual one is expected: 80 for HTTP, 21 for
    // FTP. A port in the address, such as 8443, wins.
    const Case akCases[] = {
        {"http://patch.example/a/b/", true, CInternetConnectMgr::eServiceHttp, false, "patch.example", "/a/b/", 80},
        {"https://patch.example:8443/", true, CInternetConnectMgr::eServiceHttp, true, "patch.example", "/", 8443},
        {"ftp://patch.example/up/", true, CInternetConnectMgr::eServiceFtp, false, "patch.example", "/up/", 21},
        // Without a scheme the address is taken as FTP.
        {"patch.example/up/", true, CInternetConnectMgr::eServiceFtp, false, "patch.example", "/up/", 21},
        {"bad host/x", false, CInternetConnectMgr::eServiceNone, false, "", "", 0},
    };
    for (const Case& kCase : akCases)
    {
        CInternetConnectMgr::ServiceType eService = CInternetConnectMgr::eServiceNone;
        bool bSecure = false;
        std::string kServer;
        std::string kPath;
        uint16_t usPort = 0;
        const bool bOk = CInternetConnectMgr::ParseServerUrl(kCase.m_pcUrl, eService, bSecure, kServer, kPath, usPort);
        ASSERT_EQ(bOk, kCase.m_bOk) << kCase.m_pcUrl;
        // For a refused address only the result counts; the output values are not compared.
        if (!bOk)
            continue;
        EXPECT_EQ(eService, kCase.m_eService) << kCase.m_pcUrl;
        EXPECT_EQ(bSecure, kCase.m_bSecure) << kCase.m_pcUrl;
        EXPECT_EQ(kServer, kCase.m_pcServer) << kCase.m_pcUrl;
        EXPECT_EQ(kPath, kCase.m_pcPath) << kCase.m_pcUrl;
        EXPECT_EQ(usPort, kCase.m_iPort) << kCase.m_pcUrl;
    }
}

TEST_F(CInternetConnectMgrTest, RequestsBelowTheBasePathAndReportsProgress)
{
    const std::string kBody(3000, 'v');
    m_kServer.SetFile("/a/b/Patch/Update/versionhead.bin", kBody);
    std::vector<uint32_t> kTotals;
    uint32_t uiLast = 0;
    m_kConnect.SetProgressCallback(
        [&](uint32_t uiTotal, uint32_t uiReceived, uint32_t)
        {
            kTotals.push_back(uiTotal);
            uiLast = uiReceived;
        });
    ASSERT_TRUE(Open());
    // The trailing "/" is dropped because the paths asked for start with one: "/a/b" and
    // "/Patch/Update/versionhead.bin" join into the request checked below.
    EXPECT_EQ(m_kConnect.GetBasePath(), "/a/b");
    ASSERT_TRUE(m_kConnect.DownloadFile("/Patch/Update/versionhead.bin", Game() + "t/versionhead.bin"));
    EXPECT_EQ(Read(Game() + "t/versionhead.bin"), kBody);
    EXPECT_EQ(m_kServer.GetRequests(), std::vector<std::string>{"/a/b/Patch/Update/versionhead.bin"});
    ASSERT_FALSE(kTotals.empty());
    // The full size is known from the first report on, so a progress bar can be scaled at once.
    EXPECT_EQ(kTotals.front(), 3000u);
    EXPECT_EQ(uiLast, 3000u);
}

TEST_F(CInternetConnectMgrTest, MissingFileCostsThreeRequests)
{
    ASSERT_TRUE(Open());
    EXPECT_FALSE(m_kConnect.DownloadFile("/Patch/Update/gone.zip", Game() + "gone.zip"));
    // A missing file is tried three times before DownloadFile gives up, unlike an answer over the
    // size limit, which is asked for once.
    EXPECT_EQ(m_kServer.GetRequests().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(Game() + "gone.zip"));
}

TEST_F(CInternetConnectMgrTest, OnlyWholeBodiesReplaceTheLocalFile)
{
    struct Case
    {
        const char* m_pcWhat;
        InetTestServer::Mode m_eMode;
        std::string m_kBody;
        bool m_bOk;
    };
    // A body counts as whole only if its end can be told, by a length or by the closing chunk.
    // Without either, a finished answer looks like a broken connection and is refused, even if all
    // 2500 bytes came. An empty body is refused too.
    const Case akCases[] = {
        {"length", InetTestServer::Mode::eNormal, std::string(2500, 'n'), true},
        {"chunked", InetTestServer::Mode::eChunked, std::string(2500, 'c'), true},
        {"cut short", InetTestServer::Mode::eTruncated, std::string(2500, 't'), false},
        {"chunks cut", InetTestServer::Mode::eChunkedCut, std::string(2500, 'u'), false},
        {"no length", InetTestServer::Mode::eNoLength, std::string(2500, 'l'), false},
        {"empty", InetTestServer::Mode::eNormal, std::string(), false},
    };
    ASSERT_TRUE(Open());
    for (const Case& kCase : akCases)
    {
        // Written anew in each round, since a successful download has replaced it.
        Write(Game() + "version.bin", "the good old list");
        m_kServer.SetFile("/a/b/version.bin", kCase.m_kBody, kCase.m_eMode);
        EXPECT_EQ(m_kConnect.DownloadFile("/version.bin", Game() + "version.bin"), kCase.m_bOk) << kCase.m_pcWhat;
        EXPECT_EQ(Read(Game() + "version.bin"), kCase.m_bOk ? kCase.m_kBody : "the good old list") << kCase.m_pcWhat;
        // The partial file must be gone after success and after failure alike.
        EXPECT_FALSE(std::filesystem::exists(Game() + "version.bin.part")) << kCase.m_pcWhat;
    }
}

TEST_F(CInternetConnectMgrTest, KeepsOneConnectionForManyFiles)
{
    for (int i = 0; i < 5; ++i)
        m_kServer.SetFile("/a/b/f" + std::to_string(i) + ".bin", "file " + std::to_string(i));
    ASSERT_TRUE(Open());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_kConnect.DownloadFile("/f" + std::to_string(i) + ".bin", Game() + "f.bin"));
    // Five downloads in a row over one connection; a reconnect for each file would count 5.
    EXPECT_EQ(m_kServer.GetConnectionCount(), 1);
}

TEST_F(CInternetConnectMgrTest, AnAccountIsNeverSentOverPlainHttp)
{
    m_kServer.SetFile("/a/b/x.bin", "x");
    // The server's address is plain HTTP, so naming a user makes the opening fail. The download
    // after it must fail as well, and the empty request list shows that nothing went out.
    EXPECT_FALSE(Open("/a/b/", "player"));
    EXPECT_FALSE(m_kConnect.DownloadFile("/x.bin", Game() + "x.bin"));
    EXPECT_TRUE(m_kServer.GetRequests().empty());
}

TEST_F(CInternetConnectMgrTest, AnAnswerLargerThanTheListAllowsIsStoppedEarly)
{
    // A file listed as 10 bytes, answered with 1 MB: with a length, or in chunks that must be counted.
    const uint64_t uiLimit = CInternetConnectMgr::ZipDownloadLimit(10, "x.dds");
    // The limit for 10 listed bytes must leave room for the ZIP format's own data around them,
    // hence at least the size of a real archive, yet stay far below the 1 MB answer.
    EXPECT_LT(uiLimit, 2048u);
    EXPECT_GE(uiLimit, MakeTestZip("x.dds", "0123456789").size());
    const std::string kHuge(1 << 20, 'h');
    uint64_t uiMostReceived = 0;
    // Keeps the highest count reported, so a later, smaller report cannot hide that the limit was
    // passed.
    m_kConnect.SetProgressCallback([&](uint32_t, uint32_t uiReceived, uint32_t)
                                   { uiMostReceived = std::max<uint64_t>(uiMostReceived, uiReceived); });
    ASSERT_TRUE(Open());
    for (InetTestServer::Mode eMode : {InetTestServer::Mode::eNormal, InetTestServer::Mode::eChunked})
    {
        SCOPED_TRACE(int(eMode));
        // Cleared in each round, so that the request count below belongs to one mode only.
        m_kServer.ClearRequests();
        uiMostReceived = 0;
        m_kServer.SetFile("/a/b/x.dds.zip", kHuge, eMode);
        EXPECT_FALSE(m_kConnect.DownloadFile("/x.dds.zip", Game() + "x.dds.zip", uiLimit));
        EXPECT_FALSE(std::filesystem::exists(Game() + "x.dds.zip"));
        EXPECT_FALSE(std::filesystem::exists(Game() + "x.dds.zip.part"));
        EXPECT_LE(uiMostReceived, uiLimit);
        // Refused once, not asked for again.
        EXPECT_EQ(m_kServer.GetRequests().size(), 1u);
    }
    // The same answer within its limit arrives.
    m_kServer.SetFile("/a/b/x.dds.zip", kHuge, InetTestServer::Mode::eChunked);
    // The limit is inclusive: an answer of exactly that size is accepted.
    EXPECT_TRUE(m_kConnect.DownloadFile("/x.dds.zip", Game() + "x.dds.zip", kHuge.size()));
    EXPECT_EQ(std::filesystem::file_size(Game() + "x.dds.zip"), kHuge.size());
}
