// Layout files that parse but are hostile: each goes through the UI manager's LoadLayout and through the built
// layoutinfo tool, and is either loaded within the load budget or refused with the limit it passed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>

#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiScreenTexture.h"
#include "TestPaths.h"
#include "UIFrameImage.h"
#include "UILayer.h"
#include "UILayoutTestSupport.h"
#include "UILoadBudget.h"
#include "UITileImage.h"

namespace
{
struct HostileFile
{
    std::string m_kName; // under the scratch folder; the UI folder is "ui/"
    std::string m_kText;
};

struct HostileCase
{
    const char* m_pcName;
    std::vector<HostileFile> m_kFiles; // the first is the layout loaded
    // The limit passed, or NONE when the layout loads.
    UILoadBudget::Limit m_eLimit;
    // When it loads: the forms it gives.
    std::uint32_t m_uiForms;
};

std::string Form(const char* pcID, const std::string& kChildren)
{
    return std::string("<class name=\"UIForm\"><BaseInfo id=\"") + pcID + "\" ltwh=\"0, 0, 300, 200\"/>" + kChildren +
           "</class>";
}

std::string Include(const std::vector<std::string>& kNames)
{
    std::string kText = "<include name=\"UIInclude\">";
    for (const std::string& kName : kNames)
        kText += "<include name=\"" + kName + "\"/>";
    return kText + "</include>";
}

std::string TileImage(const char* pcRect)
{
    return std::string("<class name=\"UITileImage\"><BaseInfo ltwh=\"") + pcRect +
           "\"/><ImageInfo name=\"tile.png\" ltwh=\"0, 0, 1, 1\"/></class>";
}

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> kCases;

    // A file that includes itself under every spelling of its name: once read, it is never read again.
    std::vector<std::string> kSpellings;
    std::string kDots;
    for (int i = 0; i < 12; ++i)
    {
        kSpellings.push_back(kDots + "self.xml");
        kDots += "./";
    }
    for (const char* pcName : {"SELF.XML", "Self.Xml", "sub/../self.xml", ".\\self.xml", "sub\\..\\.\\SELF.xml"})
        kSpellings.push_back(pcName);
    kCases.push_back({"self include under many spellings",
                      {{"ui/self.xml", Form("UID_SELF", "") + Include(kSpellings)}},
                      UILoadBudget::Limit::NONE,
                      1});

    // Four files, each including the next 100 times: a million forms, unless the budget stops it (small files
    // count whole blocks, so the reading passes the byte limit first).
    HostileCase kFanOut{"four files each including the next 100 times", {}, UILoadBudget::Limit::BYTES, 0};
    for (int i = 1; i <= 3; ++i)
    {
        const std::vector<std::string> kNext(100, "fan" + std::to_string(i + 1) + ".xml");
        kFanOut.m_kFiles.push_back({"ui/fan" + std::to_string(i) + ".xml", Include(kNext)});
    }
    kFanOut.m_kFiles.push_back({"ui/fan4.xml", Form("UID_FAN", "<class name=\"UIButton\"/>")});
    kCases.push_back(kFanOut);

    // A padded file read 20 times over: the bytes read pass the budget first.
    const std::string kPadding = "<!--" + std::string(1u << 20, 'x') + "-->";
    kCases.push_back({"a 1 MiB file included 20 times",
                      {{"ui/big.xml", Include(std::vector<std::string>(20, "padded.xml"))},
                       {"ui/padded.xml", kPadding + Form("UID_PADDED", "")}},
                      UILoadBudget::Limit::BYTES,
                      0});

    // One form of 100,000 buttons: past the object limit.
    std::string kButtons;
    for (int i = 0; i < 100000; ++i)
        kButtons += "<class name=\"UIButton\"/>";
    kCases.push_back({"a form of 100,000 buttons",
                      {{"ui/buttons.xml", Form("UID_BUTTONS", kButtons)}},
                      UILoadBudget::Limit::OBJECTS,
                      0});

    // A tile image of size -1 x -1 (65535 x 65535 as unsigned sizes) with 1 x 1 tiles, and a frame image whose
    // pieces tile 1 x 1 over 32000 x 32000.
    kCases.push_back(
        {"tile and frame images of size -1, -1",
         {{"ui/tiles.xml",
           Form("UID_TILES", TileImage("0, 0, -1, -1") + "<class name=\"UIFrameImage\"><BaseInfo ltwh=\"0, 0, "
                                                         "32000, 32000\"/><ImageInfo name=\"tile.png\" ltwh=\"0, 0, "
                                                         "8, 8\" size=\"1\"/></class>")}},
         UILoadBudget::Limit::NONE,
         1});

    // Five tile images of 512 x 512 single-pixel tiles: each within its own limit, together past the budget.
    std::string kLargeTiles;
    for (int i = 0; i < 5; ++i)
        kLargeTiles += TileImage("0, 0, 512, 512");
    kCases.push_back({"five 512 x 512 tile images of 1 x 1 tiles",
                      {{"ui/large.xml", Form("UID_LARGE", kLargeTiles)}},
                      UILoadBudget::Limit::TILES,
                      0});

    // A row template of 20,000 images in 1,024 rows.
    std::string kRow = "<class name=\"UIListItem\"><BaseInfo ltwh=\"0, 0, 200, 18\"/><SubItem>";
    for (int i = 0; i < 20000; ++i)
        kRow += "<class name=\"UIStaticImage\"/>";
    kRow += "</SubItem></class>";
    kCases.push_back({"a row template of 20,000 images in 1,024 rows",
                      {{"ui/rows.xml", Form("UID_ROWS", "<class name=\"UIListControl\"><ListControlInfo "
                                                        "maxitem=\"1024\" itemgap=\"20\"/>" +
                                                            kRow + "</class>")}},
                      UILoadBudget::Limit::OBJECTS,
                      0});

    // Includes that leave the UI folder are skipped; the rest of the file loads.
    kCases.push_back({"includes leaving the UI folder",
                      {{"ui/escape.xml",
                        Form("UID_ESCAPE", "") + Include({"../outside.xml", "sub/../../outside.xml", "./../outside.xml",
                                                          "..\\outside.xml", "/outside.xml", "inside.xml"})},
                       {"outside.xml", Form("UID_OUTSIDE", "")},
                       {"ui/inside.xml", Form("UID_INSIDE", "")}},
                      UILoadBudget::Limit::NONE,
                      2});
    return kCases;
}

class UIHostileLayoutTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        m_kRoot = std::filesystem::current_path().string();
        std::filesystem::create_directories("ui/sub");
        WriteLayoutPng("tile.png", 8, 8);
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/ui/", m_kRoot.c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/", m_kRoot.c_str());
    }
    void TearDown() override
    {
        CAppPathManager::Destroy();
        UIGameLayoutTest::TearDown();
    }

    static void WriteFiles(const HostileCase& kCase)
    {
        for (const HostileFile& kFile : kCase.m_kFiles)
            std::ofstream(kFile.m_kName, std::ios::binary) << kFile.m_kText;
    }

    static std::string ReadText(const char* pcPath)
    {
        std::ifstream kFile(pcPath, std::ios::binary);
        std::stringstream kText;
        kText << kFile.rdbuf();
        return kText.str();
    }

    // The tool's exit status and what it printed.
    static int RunTool(const std::string& kTool, const std::string& kLayout, std::string& kOutput)
    {
        const std::string kCommand = "'" + kTool + "' '" + kLayout + "' 2>&1";
        FILE* pkPipe = popen(kCommand.c_str(), "r");
        if (!pkPipe)
            return -1;
        char acBuffer[4096];
        std::size_t uiRead = 0;
        while ((uiRead = std::fread(acBuffer, 1, sizeof(acBuffer), pkPipe)) > 0)
            kOutput.append(acBuffer, uiRead);
        const int iStatus = pclose(pkPipe);
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }

    std::string m_kRoot;
};

TEST_F(UIHostileLayoutTest, EachFileLoadsWithinTheBudgetOrIsRefused)
{
    const std::string kTool = TestPath("TALUVESTA_LAYOUTINFO", "build:tools/layoutinfo");
    const char* pcTool = kTool.c_str();
    for (const HostileCase& kCase : HostileCases())
    {
        SCOPED_TRACE(kCase.m_pcName);
        WriteFiles(kCase);
        const std::string kLayout = m_kRoot + "/" + kCase.m_kFiles[0].m_kName;
        const bool bLoads = kCase.m_eLimit == UILoadBudget::Limit::NONE;

        // Through the UI manager: a refused layout leaves the layer as it was and says why in "UIError.txt".
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        const auto kStart = std::chrono::steady_clock::now();
        EXPECT_EQ(pkUI->LoadLayout(kLayout.c_str(), 2), bLoads);
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        // The time is reported, not checked: a busy machine varies it many times over. Unbounded growth would take
        // far longer than the test's time-out, which is what stops it.
        std::printf("[ %-50s ] LoadLayout %.3f s\n", kCase.m_pcName, dSeconds);
        EXPECT_EQ(pkUI->GetLayer(2)->GetFormCount(), bLoads ? kCase.m_uiForms : 0u);
        const std::string kLog = ReadText("Logs/UIError.txt");
        if (bLoads)
            EXPECT_EQ(kLog, "");
        else
            EXPECT_EQ(kLog, kLayout + " Too Large!! (more than " + UILoadBudget::Describe(kCase.m_eLimit) + ")\r\n");
        // The next case starts from an empty layer and log.
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();

        // Through the tool, as a user runs it.
        std::string kOutput;
        const int iStatus = RunTool(pcTool, kLayout, kOutput);
        if (bLoads)
        {
            EXPECT_EQ(iStatus, 0) << kOutput;
            EXPECT_NE(kOutput.find(": " + std::to_string(kCase.m_uiForms) + " objects\n"), std::string::npos)
                << kOutput;
        }
        else
        {
            EXPECT_EQ(iStatus, 1) << kOutput;
            EXPECT_NE(kOutput.find(std::string("over the load budget (more than ") +
                                   UILoadBudget::Describe(kCase.m_eLimit) + ")"),
                      std::string::npos)
                << kOutput;
        }
    }
}

TEST_F(UIHostileLayoutTest, FormsOfIncludesOutsideTheFolderAndHugeTileImagesStayOut)
{
    for (const HostileCase& kCase : HostileCases())
        WriteFiles(kCase);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout((m_kRoot + "/ui/escape.xml").c_str(), 2));
    EXPECT_NE(pkUI->FindForm("UID_INSIDE"), nullptr);
    EXPECT_EQ(pkUI->FindForm("UID_OUTSIDE"), nullptr);

    // The huge tile images build no tiles; the frame's pieces stay within their limit.
    ASSERT_TRUE(pkUI->LoadLayout((m_kRoot + "/ui/tiles.xml").c_str(), 3));
    UIForm* pkForm = pkUI->FindForm("UID_TILES");
    ASSERT_NE(pkForm, nullptr);
    UITileImage* pkTile = NiCastTo<UITileImage>(pkForm->GetChildAt(0));
    ASSERT_NE(pkTile, nullptr);
    ASSERT_NE(pkTile->GetScreenImage(), nullptr);
    EXPECT_EQ(pkTile->GetScreenImage()->GetRectCount(), 0u);
    UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(pkForm->GetChildAt(1));
    ASSERT_NE(pkFrame, nullptr);
    const UITileImage* pkEdge = NiCastTo<UITileImage>(pkFrame->GetPiece(UIFrameImage::LEFT_EDGE));
    const UITileImage* pkCentre = NiCastTo<UITileImage>(pkFrame->GetPiece(UIFrameImage::CENTER));
    ASSERT_TRUE(pkEdge && pkCentre);
    EXPECT_EQ(pkEdge->GetScreenImage()->GetRectCount(), 31998u);
    EXPECT_EQ(pkCentre->GetScreenImage()->GetRectCount(), 0u);
}
} // namespace
