// The viewers as built programs and the scene view in the test process, on the offscreen GL device:
// - sceneview on a generated scene (a textured quad in front of a camera, its texture beside the file, no lights):
//   the quad's two texture halves and the background where expected; a camera looking away gives the background
//   only and --auto brings the quad back; missing, truncated and misnamed input fail with the loader's message;
// - sceneview on every seed of the scene fuzzer: refused or drawn, never a crash or a sanitizer report;
// - a scene animated by a controller, drawn at time 0 and time 1, differs;
// - layoutview on a generated layout (a hidden form with a background picture, a button with a caption, a text,
//   an edit box and a picture whose file is missing) from a data folder: the form is shown, the caption's pixels
//   differ from the button's face, --list names what drew and the missing picture; bad input fails; the layout
//   fuzzer's seeds are drawn or refused, never a crash or a leak.
#include "ImageFixtureWriters.h"
#include "OffscreenViewer.h"
#include "SceneDemo.h"
#include "SceneView.h"

#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMainLibrary.h"
#include "NiPNGFileReader.h"
#include "NiParticleLibrary.h"
#include "NiPixelData.h"
#include "NiPortalLibrary.h"
#include "NiSourceTexture.h"
#include "NiTimeController.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAnimationLibrary::Register, &NiPortalLibrary::Register,
                     &NiAudioLibrary::Register, &NiParticleLibrary::Register},
});

// Colours of the generated pictures.
constexpr std::uint32_t QUAD_LEFT = 0xE02010;
constexpr std::uint32_t QUAD_RIGHT = 0x10C030;
constexpr std::uint32_t SCENE_BACKGROUND = 0x203040;
constexpr std::uint32_t FORM_BACKGROUND = 0x283C8C;
constexpr std::uint32_t BUTTON_FACE = 0x808080;

std::string Environment(const char* pcName)
{
    const char* pcValue = std::getenv(pcName);
    return pcValue ? pcValue : "";
}

int Channel(std::uint32_t uiColor, int iShift)
{
    return int((uiColor >> iShift) & 0xFF);
}

// The largest difference of one channel between two colours.
int ColorDistance(std::uint32_t uiA, std::uint32_t uiB)
{
    int iMax = 0;
    for (int iShift : {16, 8, 0})
        iMax = std::max(iMax, std::abs(Channel(uiA, iShift) - Channel(uiB, iShift)));
    return iMax;
}

struct Picture
{
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::vector<std::uint32_t> kPixels; // 0xRRGGBB

    std::uint32_t At(std::uint32_t uiX, std::uint32_t uiY) const { return kPixels[std::size_t(uiY) * uiWidth + uiX]; }
    bool Uniform(std::uint32_t uiColor, int iTolerance) const
    {
        for (std::uint32_t uiPixel : kPixels)
            if (ColorDistance(uiPixel, uiColor) > iTolerance)
                return false;
        return true;
    }
};

// A PNG file read through the engine's PNG reader; empty when it cannot be read.
Picture ReadPicture(const std::string& kPath)
{
    Picture kPicture;
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    spTranscoder->RegisterReader(new NiPNGFileReader);
    NiRefPtr<NiPixelData> spData = spTranscoder->LoadImage(kPath.c_str(), nullptr);
    if (spData && !(spData->GetPixelFormat() == NiTexelFormat::RGBA32))
        spData = spTranscoder->Convert(*spData, NiTexelFormat::RGBA32, nullptr, false);
    if (!spData)
        return kPicture;
    kPicture.uiWidth = spData->LevelWidth(0);
    kPicture.uiHeight = spData->LevelHeight(0);
    const std::uint8_t* puc = spData->LevelPixels(0, 0);
    for (std::size_t i = 0; i < std::size_t(kPicture.uiWidth) * kPicture.uiHeight; ++i, puc += 4)
        kPicture.kPixels.push_back(std::uint32_t(puc[0]) << 16 | std::uint32_t(puc[1]) << 8 | puc[2]);
    return kPicture;
}

// A PNG of solid colour.
void WriteSolidPNG(const std::string& kPath, std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiColor)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    for (std::uint32_t i = 0; i < uiWidth * uiHeight; ++i)
        kSpec.kRows.insert(kSpec.kRows.end(),
                           {std::uint8_t(uiColor >> 16), std::uint8_t(uiColor >> 8), std::uint8_t(uiColor), 255});
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    std::ofstream(kPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(kFile.data()), std::streamsize(kFile.size()));
}

// The quad's texture: left half QUAD_LEFT, right half QUAD_RIGHT.
std::vector<std::uint8_t> QuadTexels()
{
    std::vector<std::uint8_t> kTexels;
    for (std::uint32_t i = 0; i < 16 * 16; ++i)
    {
        const std::uint32_t uiColor = i % 16 < 8 ? QUAD_LEFT : QUAD_RIGHT;
        kTexels.insert(kTexels.end(),
                       {std::uint8_t(uiColor >> 16), std::uint8_t(uiColor >> 8), std::uint8_t(uiColor), 255});
    }
    return kTexels;
}

struct ToolRun
{
    int iExit = -1; // the exit code, or 128 + signal
    std::string kOut;
    std::string kErr;
};

class ViewerToolsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    // Runs a tool, in the test's folder when asked; its output goes to <stem>.out.txt and <stem>.err.txt there, so
    // runs with their own stems may go side by side.
    ToolRun Run(const std::string& kTool, const std::string& kArguments, bool bInFolder = false,
                const std::string& kStem = "run") const
    {
        ToolRun kRun;
        const std::string kOut = m_kDir + "/" + kStem + ".out.txt";
        const std::string kErr = m_kDir + "/" + kStem + ".err.txt";
        const std::string kCommand = (bInFolder ? "cd '" + m_kDir + "' && '" : std::string("'")) + kTool + "' " +
                                     kArguments + " >'" + kOut + "' 2>'" + kErr + "'";
        const int iStatus = std::system(kCommand.c_str());
        kRun.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
        kRun.kOut = ReadText(kOut);
        kRun.kErr = ReadText(kErr);
        return kRun;
    }
    static std::string ReadText(const std::string& kPath)
    {
        std::ifstream kFile(kPath, std::ios::binary);
        std::stringstream kText;
        kText << kFile.rdbuf();
        return kText.str();
    }

    // The quad scene file (and its texture "quad.png" beside it); its bytes.
    std::vector<std::uint8_t> WriteQuadScene(const std::string& kName, bool bLookAway) const
    {
        ImageFixtures::PNGSpec kSpec;
        kSpec.uiWidth = 16;
        kSpec.uiHeight = 16;
        kSpec.kRows = QuadTexels();
        const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
        std::ofstream(m_kDir + "/quad.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(kFile.data()), std::streamsize(kFile.size()));
        // Named, not loaded: no renderer in this process makes its data, and the viewer finds it beside the file.
        NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("quad.png");
        EXPECT_TRUE(spTexture);
        NiRefPtr<NiNode> spScene = BuildSceneDemoQuad(spTexture, bLookAway);
        std::vector<std::uint8_t> kBytes = SaveSceneDemo(spScene);
        std::ofstream(m_kDir + "/" + kName, std::ios::binary)
            .write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
        return kBytes;
    }

    // Runs the tool over every seed of a fuzzer's corpus: each is drawn (exit 0) or refused with the tool's message
    // (exit 1), never a crash or a sanitizer report. The number drawn.
    // The tool runs over the seeds at once (ToolViewer_seeds reserves as many processors).
    static constexpr unsigned kSeedWorkers = 4;
    int RunOverSeeds(const char* pcTool, const char* pcSeeds, const std::string& kArguments, const char* pcPrefix) const
    {
        const std::string kSeeds = Environment(pcSeeds);
        DIR* pkDir = opendir(kSeeds.c_str());
        EXPECT_NE(pkDir, nullptr) << kSeeds;
        std::vector<std::string> kFiles;
        while (const dirent* pkEntry = pkDir ? readdir(pkDir) : nullptr)
        {
            if (pkEntry->d_name[0] != '.')
                kFiles.emplace_back(pkEntry->d_name);
        }
        if (pkDir)
            closedir(pkDir);
        EXPECT_GT(kFiles.size(), 20u);
        // The seeds are independent runs of the tool: a few go side by side (the test reserves as many processors
        // with CTest), each with its own output files and picture.
        const std::string kTool = Environment(pcTool);
        std::vector<ToolRun> kRuns(kFiles.size());
        std::atomic<size_t> uiNext{0};
        auto Work = [&](unsigned uiWorker)
        {
            const std::string kStem = "seed" + std::to_string(uiWorker);
            for (size_t i = uiNext++; i < kFiles.size(); i = uiNext++)
                kRuns[i] =
                    Run(kTool,
                        "'" + kSeeds + "/" + kFiles[i] + "' " + kArguments + " --out " + m_kDir + "/" + kStem + ".png",
                        false, kStem);
        };
        std::vector<std::thread> kWorkers;
        for (unsigned uiWorker = 0; uiWorker < kSeedWorkers; ++uiWorker)
            kWorkers.emplace_back(Work, uiWorker);
        for (std::thread& kWorker : kWorkers)
            kWorker.join();
        int iDrawn = 0;
        for (size_t i = 0; i < kFiles.size(); ++i)
        {
            const std::string& kFile = kFiles[i];
            const ToolRun& kRun = kRuns[i];
            EXPECT_TRUE(kRun.iExit == 0 || kRun.iExit == 1) << kFile << ": exit " << kRun.iExit << "\n" << kRun.kErr;
            EXPECT_EQ(kRun.kErr.find("Sanitizer"), std::string::npos) << kFile << "\n" << kRun.kErr;
            EXPECT_EQ(kRun.kErr.find("runtime error"), std::string::npos) << kFile << "\n" << kRun.kErr;
            if (kRun.iExit == 1)
            {
                EXPECT_EQ(kRun.kErr.rfind(pcPrefix, 0), 0u) << kFile << "\n" << kRun.kErr;
            }
            iDrawn += kRun.iExit == 0;
        }
        return iDrawn;
    }

    TestFolder m_kFolder;
    const std::string m_kDir = m_kFolder.Root();
};

TEST_F(ViewerToolsTest, SceneviewDrawsTheTexturedQuadThroughTheFilesCameraWithDefaultLights)
{
    WriteQuadScene("quad.nif", false);
    const ToolRun kRun =
        Run(Environment("SCENEVIEW_PATH"),
            m_kDir + "/quad.nif --size 64x48 --camera front --background 203040 --out " + m_kDir + "/quad_view.png");
    ASSERT_EQ(kRun.iExit, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("objects drawn: 1\ntriangles: 2\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("lights: default ambient and directional"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("load: "), std::string::npos);
    EXPECT_NE(kRun.kOut.find("draw: "), std::string::npos);

    const Picture kPicture = ReadPicture(m_kDir + "/quad_view.png");
    ASSERT_EQ(kPicture.uiWidth, 64u);
    ASSERT_EQ(kPicture.uiHeight, 48u);
    // The quad covers pixels 19..44 x 11..36; lit by the default ambient light and the light along the view
    // (together full light on its white material), its texels appear as stored.
    EXPECT_LE(ColorDistance(kPicture.At(25, 24), QUAD_LEFT), 8) << std::hex << kPicture.At(25, 24);
    EXPECT_LE(ColorDistance(kPicture.At(39, 24), QUAD_RIGHT), 8) << std::hex << kPicture.At(39, 24);
    for (auto [uiX, uiY] : {std::pair{2u, 2u}, std::pair{61u, 45u}, std::pair{32u, 5u}, std::pair{10u, 24u}})
        EXPECT_LE(ColorDistance(kPicture.At(uiX, uiY), SCENE_BACKGROUND), 2) << uiX << ", " << uiY;

    // The file's first camera is taken without --camera, and the default picture is named after the file.
    const ToolRun kDefault = Run(Environment("SCENEVIEW_PATH"), "quad.nif --size 64x48 --background 203040", true);
    ASSERT_EQ(kDefault.iExit, 0) << kDefault.kErr;
    EXPECT_EQ(ReadPicture(m_kDir + "/quad.png").kPixels, kPicture.kPixels);
}

TEST_F(ViewerToolsTest, ACameraLookingAwayShowsTheBackgroundAndAutoFramesTheQuad)
{
    WriteQuadScene("away.nif", true);
    const std::string kScene = m_kDir + "/away.nif --size 64x48 --background 203040 --out " + m_kDir + "/away.png";
    const ToolRun kAway = Run(Environment("SCENEVIEW_PATH"), kScene + " --camera front");
    ASSERT_EQ(kAway.iExit, 0) << kAway.kErr;
    EXPECT_NE(kAway.kOut.find("objects drawn: 0\n"), std::string::npos) << kAway.kOut;
    EXPECT_TRUE(ReadPicture(m_kDir + "/away.png").Uniform(SCENE_BACKGROUND, 2));

    const ToolRun kAuto = Run(Environment("SCENEVIEW_PATH"), kScene + " --auto");
    ASSERT_EQ(kAuto.iExit, 0) << kAuto.kErr;
    EXPECT_NE(kAuto.kOut.find("camera: sceneview auto"), std::string::npos) << kAuto.kOut;
    EXPECT_NE(kAuto.kOut.find("objects drawn: 1\n"), std::string::npos) << kAuto.kOut;
    const Picture kFramed = ReadPicture(m_kDir + "/away.png");
    ASSERT_EQ(kFramed.kPixels.size(), 64u * 48u);
    // Both halves of the texture show (seen from behind the quad, lit by the ambient light alone).
    int iLeft = 0, iRight = 0;
    for (std::uint32_t uiPixel : kFramed.kPixels)
    {
        const int iRed = Channel(uiPixel, 16), iGreen = Channel(uiPixel, 8);
        iLeft += iRed > 0x30 && iRed > 2 * iGreen + 0x10;
        iRight += iGreen > 0x30 && iGreen > 2 * iRed + 0x10;
    }
    EXPECT_GT(iLeft, 20);
    EXPECT_GT(iRight, 20);
    EXPECT_LE(ColorDistance(kFramed.At(0, 0), SCENE_BACKGROUND), 2);
}

TEST_F(ViewerToolsTest, SceneviewRefusesBadInputWithTheLoadersMessage)
{
    const std::vector<std::uint8_t> kBytes = WriteQuadScene("quad.nif", false);
    std::ofstream(m_kDir + "/cut.nif", std::ios::binary)
        .write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size() / 2));
    std::ofstream(m_kDir + "/text.nif") << "not a scene file\n";
    const std::string kTool = Environment("SCENEVIEW_PATH");
    const struct
    {
        std::string kArguments;
        int iExit;
        const char* pcMessage;
    } akCases[] = {
        {m_kDir + "/missing.nif", 1, "missing.nif: 1 "},
        {m_kDir + "/cut.nif", 1, "cut.nif: 7 "},
        {m_kDir + "/text.nif", 1, "text.nif: 2 "},
        {m_kDir + "/quad.nif --camera nobody", 1, "no camera \"nobody\""},
        {m_kDir + "/quad.nif --camera front --auto", 2, "usage"},
        {m_kDir + "/quad.nif --size 0x10", 2, "usage"},
        {m_kDir + "/quad.nif --background 12345", 2, "usage"},
        {m_kDir + "/quad.nif --background 0x1234", 2, "usage"},
        {m_kDir + "/quad.nif --time soon", 2, "usage"},
        {"", 2, "usage"},
    };
    for (const auto& kCase : akCases)
    {
        const ToolRun kRun = Run(kTool, kCase.kArguments + " --out " + m_kDir + "/bad.png");
        EXPECT_EQ(kRun.iExit, kCase.iExit) << kCase.kArguments << "\n" << kRun.kErr;
        EXPECT_NE(kRun.kErr.find(kCase.pcMessage), std::string::npos) << kCase.kArguments << "\n" << kRun.kErr;
        EXPECT_EQ(kRun.kErr.find("Sanitizer"), std::string::npos) << kRun.kErr;
    }
}

TEST_F(ViewerToolsTest, TheSceneFuzzersSeedsAreDrawnOrRefusedNeverCrash)
{
    EXPECT_GT(RunOverSeeds("SCENEVIEW_PATH", "SCENE_SEEDS_DIR", "--auto --size 32x24", "sceneview: "), 40);
}

// Slides its target along +z by 3 units a second.
class SlideController : public NiTimeController
{
    NiDeclareTypeRecord(SlideController, NiTimeController)

public:
    void Update(float fTime) override
    {
        if (auto* pkTarget = NiCastTo<NiAVObject>(GetTarget()))
            pkTarget->SetTranslate(NiVector3(0.0f, 0.0f, 3.0f * fTime));
    }
};

TEST_F(ViewerToolsTest, AnAnimatedSceneDiffersBetweenTimes)
{
    OffscreenViewer kViewer;
    ASSERT_TRUE(kViewer.Start(64, 48)) << kViewer.GetError();
    auto DrawAt = [&](float fTime)
    {
        std::vector<std::uint8_t> kTexels = QuadTexels();
        NiPixelData* pkPixels = new NiPixelData(16, 16, NiTexelFormat::RGBA32);
        std::copy(kTexels.begin(), kTexels.end(), pkPixels->GetPixels());
        NiRefPtr<NiNode> spScene = BuildSceneDemoQuad(NiSourceTexture::CreateFromPixelData(pkPixels), false);
        NiAVObject* pkQuad = spScene->FindObjectNamed(NiInternedString("quad"));
        EXPECT_TRUE(pkQuad);
        NiRefPtr<NiTimeController> spSlide = new SlideController;
        spSlide->SetTarget(pkQuad);

        SceneView kView;
        kView.AddSceneRoot(spScene);
        SceneViewSettings kSettings;
        kSettings.kCamera = "front";
        kSettings.fTime = fTime;
        std::string kError;
        EXPECT_TRUE(kView.Prepare(kSettings, 64.0f / 48.0f, kError)) << kError;
        EXPECT_TRUE(kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        SceneViewStats kStats;
        kView.Draw(kViewer.GetRenderer(), kStats);
        EXPECT_TRUE(kViewer.EndFrame());
        return std::pair{kViewer.GetPixel(25, 24), kViewer.GetPixel(39, 24)};
    };
    const auto [uiLeft0, uiRight0] = DrawAt(0.0f);
    const auto [uiLeft1, uiRight1] = DrawAt(1.0f);
    kViewer.Stop();
    // At time 1 the quad has moved 3 units right (12 pixels): the right-hand pixel sees its left half, the
    // left-hand one the background.
    EXPECT_LE(ColorDistance(uiLeft0, QUAD_LEFT), 0x20) << std::hex << uiLeft0;
    EXPECT_LE(ColorDistance(uiRight0, QUAD_RIGHT), 0x20) << std::hex << uiRight0;
    EXPECT_LE(ColorDistance(uiLeft1, 0x000000), 2) << std::hex << uiLeft1;
    EXPECT_LE(ColorDistance(uiRight1, QUAD_LEFT), 0x20) << std::hex << uiRight1;
}

// The layout of the layout tests: a hidden form with a background picture, a button with a caption, a text, an
// edit box and a picture whose file is missing.
std::string ViewLayout()
{
    std::string kFace = "<class name=\"UIStateImage\"><ImageInfo name=\"button.png\" ltwh=\"0, 0, 80, 24\"/>";
    for (int i = 0; i < 4; ++i)
        kFace += "<RectInfo ltwh=\"" + std::to_string(80 * i) + ", 0, 80, 24\"/>";
    kFace += "</class>";
    const std::string kCaption = "<class name=\"UIStaticText\"><BaseInfo ltwh=\"0, 0, 80, 24\" />"
                                 "<TextInfo data=\"OK\" size=\"16\" color=\"#RGBA(1, 1, 1, 1)\" />"
                                 "<AlignInfo hor=\"CENTER\" ver=\"CENTER\" /></class>";
    const std::string kButton = "<class name=\"UIButton\">\n"
                                "  <BaseInfo id=\"UID_VIEWOK\" name=\"ok\" ltwh=\"20, 110, 80, 24\" />\n" +
                                kFace + "\n" + kCaption + "\n</class>\n";
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<class name=\"UIForm\">\n"
           "  <BaseInfo id=\"UID_VIEWFORM\" name=\"viewform\" ltwh=\"20, 20, 200, 150\" show=\"FALSE\" />\n"
           "  <class name=\"UIStaticImage\">\n"
           "    <BaseInfo name=\"background\" ltwh=\"0, 0, 200, 150\" />\n"
           "    <ImageInfo name=\"formbg.png\" ltwh=\"0, 0, 200, 150\" />\n"
           "  </class>\n" +
           kButton +
           "  <class name=\"UIStaticText\">\n"
           "    <BaseInfo name=\"label\" ltwh=\"10, 10, 180, 20\" />\n"
           "    <TextInfo data=\"Hello layout\" />\n"
           "  </class>\n"
           "  <class name=\"UIEditBox\">\n"
           "    <BaseInfo name=\"entry\" ltwh=\"10, 50, 180, 20\" />\n"
           "    <EditBoxInfo maxstring=\"12\" />\n"
           "  </class>\n"
           "  <class name=\"UIStaticImage\">\n"
           "    <BaseInfo name=\"nothing\" ltwh=\"170, 80, 16, 16\" />\n"
           "    <ImageInfo name=\"absent.png\" ltwh=\"0, 0, 16, 16\" />\n"
           "  </class>\n"
           "</class>\n";
}

class LayoutviewTest : public ViewerToolsTest
{
protected:
    void SetUp() override
    {
        ViewerToolsTest::SetUp();
        ASSERT_EQ(mkdir((m_kDir + "/Data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_kDir + "/Data/UI").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_kDir + "/Data/UI/Texture").c_str(), 0755), 0);
        WriteSolidPNG(m_kDir + "/Data/UI/Texture/formbg.png", 200, 150, FORM_BACKGROUND);
        WriteSolidPNG(m_kDir + "/Data/UI/Texture/button.png", 320, 24, BUTTON_FACE);
        std::ofstream(m_kDir + "/view.xml", std::ios::binary) << ViewLayout();
    }
    std::string Arguments(const std::string& kLayout) const
    {
        return m_kDir + "/" + kLayout + " --size 256x192 --data " + m_kDir + "/Data --out " + m_kDir + "/view.png";
    }
};

TEST_F(LayoutviewTest, ShowsTheFormWithItsPicturesAndTheButtonsCaption)
{
    const ToolRun kRun = Run(Environment("LAYOUTVIEW_PATH"), Arguments("view.xml") + " --list");
    ASSERT_EQ(kRun.iExit, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("view.xml: 1 forms"), std::string::npos) << kRun.kOut;
    for (const char* pcLine :
         {"\ndrawn UIForm UID_VIEWFORM \"viewform\"", "\n  drawn UIButton UID_VIEWOK \"ok\"",
          "\n  drawn UIStaticText - \"label\"", "\n  drawn UIEditBox - \"entry\"", "\nmissing image: "})
        EXPECT_NE(kRun.kOut.find(pcLine), std::string::npos) << pcLine << "\n" << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("absent.png"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find("formbg.png"), std::string::npos) << "an existing picture listed as missing";

    const Picture kPicture = ReadPicture(m_kDir + "/view.png");
    ASSERT_EQ(kPicture.uiWidth, 256u);
    ASSERT_EQ(kPicture.uiHeight, 192u);
    EXPECT_LE(ColorDistance(kPicture.At(5, 5), 0x000000), 2);
    EXPECT_LE(ColorDistance(kPicture.At(200, 30), FORM_BACKGROUND), 3) << std::hex << kPicture.At(200, 30);
    // The button's face at its corner; inside it, the caption's pixels stand out from the face.
    EXPECT_LE(ColorDistance(kPicture.At(42, 132), BUTTON_FACE), 3) << std::hex << kPicture.At(42, 132);
    int iCaption = 0;
    for (std::uint32_t uiY = 130; uiY < 154; ++uiY)
        for (std::uint32_t uiX = 40; uiX < 120; ++uiX)
            iCaption += ColorDistance(kPicture.At(uiX, uiY), BUTTON_FACE) > 60;
    EXPECT_GE(iCaption, 10);
    // The label's text over the form's background.
    int iLabel = 0;
    for (std::uint32_t uiY = 30; uiY < 50; ++uiY)
        for (std::uint32_t uiX = 30; uiX < 210; ++uiX)
            iLabel += ColorDistance(kPicture.At(uiX, uiY), FORM_BACKGROUND) > 60;
    EXPECT_GE(iLabel, 10);
}

TEST_F(LayoutviewTest, WithoutADataFolderTheDemoInstallationsPicturesAreLookedFor)
{
    const ToolRun kRun =
        Run(Environment("LAYOUTVIEW_PATH"), m_kDir + "/view.xml --size 256x192 --list --out " + m_kDir + "/demo.png");
    ASSERT_EQ(kRun.iExit, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("missing image: "), std::string::npos);
    EXPECT_NE(kRun.kOut.find("formbg.png"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find(m_kDir + "/Data"), std::string::npos) << kRun.kOut;
    // The caption still draws with the default font.
    const Picture kPicture = ReadPicture(m_kDir + "/demo.png");
    ASSERT_EQ(kPicture.kPixels.size(), 256u * 192u);
    EXPECT_FALSE(kPicture.Uniform(0x000000, 2));
}

TEST_F(LayoutviewTest, TheLayoutFuzzersSeedsAreDrawnOrRefusedNeverCrash)
{
    EXPECT_GT(RunOverSeeds("LAYOUTVIEW_PATH", "LAYOUT_SEEDS_DIR", "--list --size 320x240", "layoutview: "), 5);
}

TEST_F(LayoutviewTest, RefusesMissingTruncatedAndMisusedInput)
{
    const std::string kLayout = ViewLayout();
    std::ofstream(m_kDir + "/cut.xml", std::ios::binary) << kLayout.substr(0, kLayout.size() / 2);
    const struct
    {
        std::string kArguments;
        int iExit;
    } akCases[] = {
        {Arguments("missing.xml"), 1},
        {Arguments("cut.xml"), 1},
        {Arguments("view.xml") + " --data " + m_kDir + "/nowhere", 1},
        {Arguments("view.xml") + " --size 10", 2},
        {"--list", 2},
    };
    for (const auto& kCase : akCases)
    {
        const ToolRun kRun = Run(Environment("LAYOUTVIEW_PATH"), kCase.kArguments);
        EXPECT_EQ(kRun.iExit, kCase.iExit) << kCase.kArguments << "\n" << kRun.kErr;
        EXPECT_NE(kRun.kErr.find(kCase.iExit == 2 ? "usage" : "layoutview: "), std::string::npos) << kRun.kErr;
        EXPECT_EQ(kRun.kErr.find("Sanitizer"), std::string::npos) << kRun.kErr;
    }
}
} // namespace
