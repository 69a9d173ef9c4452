// The cash mall on a recording web window: the key request and the 3-s opening, the address with its parts
// percent-encoded and its host checked, the placement after the client's window, the modal hold, and the 5-s
// close during which a toggle does nothing.
#include "CAppCashMallSystem.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "CAppCashMallServices.h"

namespace
{
class RecordingCashMallServices : public CAppCashMallServices
{
public:
    std::vector<std::string> m_kLines;
    std::string m_kHost = "https://shop.test";
    bool m_bWindowed = false;
    bool SendWebKeyRequest() override
    {
        m_kLines.push_back("100");
        return true;
    }
    void ShowLoadingBox(const char* pcKey) override { m_kLines.push_back(std::string("loading ") + pcKey); }
    void CloseLoadingBox() override { m_kLines.push_back("loading closed"); }
    void ShowMessage(const char* pcKey) override { m_kLines.push_back(std::string("msg ") + pcKey); }
    void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) override
    {
        iWidth = 1024;
        iHeight = 768;
    }
    bool IsWindowed() override { return m_bWindowed; }
    bool CreateWebWindow() override
    {
        m_kLines.push_back("create");
        return true;
    }
    void MoveWebWindow(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight) override
    {
        m_kLines.push_back("move " + std::to_string(iX) + "," + std::to_string(iY) + "," + std::to_string(iWidth) +
                           "," + std::to_string(iHeight));
    }
    void NavigateWebWindow(const std::string& kAddress) override { m_kLines.push_back("go " + kAddress); }
    void DestroyWebWindow() override { m_kLines.push_back("destroy"); }
    void RepaintScreen() override { m_kLines.push_back("repaint"); }
    std::string GetShopHost() override { return m_kHost; }
    std::string GetAccountID() override { return "ann e/1"; }
    std::uint32_t GetServerID() override { return 3; }
    std::uint32_t GetAvatarIdentity() override { return 4000000000u; }
    void SetModalHold(bool bHold) override { m_kLines.push_back(bHold ? "hold" : "release"); }
};
} // namespace

class CashMallTest : public ::testing::Test
{
protected:
    RecordingCashMallServices m_kServices;
    CAppCashMallSystem* m_pkMall = nullptr;
    void SetUp() override
    {
        CAppCashMallSystem::SetServices(&m_kServices);
        m_pkMall = CAppCashMallSystem::GetInstance();
    }
    void TearDown() override
    {
        CAppCashMallSystem::DestroyInstance();
        CAppCashMallSystem::SetServices(nullptr);
    }
};

TEST_F(CashMallTest, TheMallOpensThreeSecondsAfterAGrantedKeyAndFollowsTheClientWindow)
{
    m_pkMall->SetWindowOffset(10, 20);
    m_pkMall->Toggle();
    m_pkMall->Toggle();
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"100", "loading CASHDATALODING"}))
        << "a second toggle while the key is asked does nothing";
    m_pkMall->OnWebKey(0, "k/y+1");
    m_pkMall->Update(2.9f);
    EXPECT_FALSE(m_pkMall->IsOpen());
    m_kServices.m_kLines.clear();
    m_pkMall->Update(0.2f);
    ASSERT_TRUE(m_pkMall->IsOpen());
    // The web window is the main window's child: it sits over the client's middle wherever the main window is.
    EXPECT_EQ(m_kServices.m_kLines,
              (std::vector<std::string>{"loading closed", "create", "move 111,97,800,600",
                                        "go https://shop.test/api/ingame/k%2Fy%2B1/ann%20e%2F1/3/4000000000", "hold"}));
    // The main window moved: the open mall is placed again in the client area and the client repainted; an
    // unchanged place does nothing.
    m_kServices.m_kLines.clear();
    m_pkMall->SetWindowOffset(10, 20);
    m_pkMall->SetWindowOffset(300, 200);
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"move 111,97,800,600", "repaint"}));
    EXPECT_EQ(m_pkMall->GetWindowOffsetX(), 300);
    EXPECT_EQ(m_pkMall->GetWindowOffsetY(), 200);

    // Closing collapses the window, releases the hold and destroys the window 5 s later; toggles in between do
    // nothing.
    m_kServices.m_kLines.clear();
    m_pkMall->Toggle();
    m_pkMall->Toggle();
    m_pkMall->Update(4.0f);
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"loading CASHDATACLOSING", "move 0,0,0,0", "release"}));
    m_pkMall->Update(1.5f);
    EXPECT_EQ(m_kServices.m_kLines.back(), "loading closed");
    EXPECT_EQ(m_kServices.m_kLines[m_kServices.m_kLines.size() - 2], "destroy");
    m_kServices.m_kLines.clear();
    m_pkMall->Toggle();
    EXPECT_EQ(m_kServices.m_kLines.front(), "100") << "the next toggle asks afresh";
}

TEST_F(CashMallTest, WindowedTheMallSitsFurtherAndWithoutAFreshKeyItStaysShut)
{
    m_kServices.m_bWindowed = true;
    m_pkMall->SetWindowOffset(0, 0);
    m_pkMall->Toggle();
    m_pkMall->OnWebKey(0, "key");
    m_pkMall->Update(3.5f);
    EXPECT_NE(std::find(m_kServices.m_kLines.begin(), m_kServices.m_kLines.end(), "move 114,122,800,600"),
              m_kServices.m_kLines.end());
    m_pkMall->DestroyWebWindow();

    // A refused key: "WEBKEY_ERROR" and no window, even with the previous key at hand.
    m_kServices.m_kLines.clear();
    m_pkMall->Toggle();
    m_pkMall->OnWebKey(5, "");
    m_pkMall->Update(3.5f);
    EXPECT_FALSE(m_pkMall->IsOpen());
    EXPECT_EQ(m_kServices.m_kLines,
              (std::vector<std::string>{"100", "loading CASHDATALODING", "msg WEBKEY_ERROR", "loading closed"}));
    // No answer at all within the wait: no window either.
    m_kServices.m_kLines.clear();
    m_pkMall->Toggle();
    m_pkMall->Update(3.5f);
    EXPECT_FALSE(m_pkMall->IsOpen());
}

TEST_F(CashMallTest, TheKeyGoesOnlyToASecureOrLoopbackHost)
{
    struct Case
    {
        const char* m_pcHost;
        const char* m_pcAddress;
    };
    const Case akCases[] = {
        {"https://shop.test/", "https://shop.test/api/ingame/k/a/1/2"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/ingame/k/a/1/2"},
        {"http://localhost", "http://localhost/api/ingame/k/a/1/2"},
        {"http://shop.test", ""},
        {"http://127.0.0.1.evil.test", ""},
        {"ftp://shop.test", ""},
        {"https://", ""},
        {"https://shop.test/x?y=", ""},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppCashMallSystem::MakeShopAddress(kCase.m_pcHost, "k", "a", 1, 2), kCase.m_pcAddress)
            << kCase.m_pcHost;

    m_kServices.m_kHost = "http://shop.test";
    m_pkMall->Toggle();
    m_pkMall->OnWebKey(0, "key");
    m_pkMall->Update(3.5f);
    EXPECT_FALSE(m_pkMall->IsOpen());
    EXPECT_EQ(m_kServices.m_kLines.back(), "msg WEBKEY_ERROR");
}
