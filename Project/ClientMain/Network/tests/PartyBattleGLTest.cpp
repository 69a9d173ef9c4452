// The party battle's line-up window of the demo layout drawn on the offscreen OpenGL device: each side's used rows
// show their backdrop and the class's party picture, the leader's in the first row, and the unused rows stay
// hidden over the window's own backdrop.
#include <gtest/gtest.h>

#include "CAppPartyMemberServices.h"
#include "CAppPartySystem.h"
#include "ImageFixtureWriters.h"
#include "TestPaths.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIconTestSupport.h"

namespace
{
// Builds an opaque PNG of one colour in memory and returns its file bytes as a string. The colour
// is given as 0xRRGGBB.
std::string PlainPng(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    // Four bytes per pixel; the cast comes first so that the product is formed in std::size_t.
    kSpec.kRows.resize(static_cast<std::size_t>(uiWidth) * uiHeight * 4);
    for (std::size_t i = 0; i < kSpec.kRows.size(); i += 4)
    {
        // Each cast keeps the low byte of the shifted value: 0xE02020 gives 0xE0, then 0x20 from
        // 0xE020, then 0x20.
        kSpec.kRows[i] = static_cast<std::uint8_t>(uiRGB >> 16);
        kSpec.kRows[i + 1] = static_cast<std::uint8_t>(uiRGB >> 8);
        kSpec.kRows[i + 2] = static_cast<std::uint8_t>(uiRGB);
        kSpec.kRows[i + 3] = 255;
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// Class 0's picture is red, class 1's blue; a logged-off form is never asked for.
struct BattleFaces : CAppPartyMemberServices
{
    std::string m_kFolder;
    bool m_bLoggedOffAsked = false;
    std::int32_t GetMapType(const std::string&) override { return 0; }
    bool GetBuffInfo(std::uint8_t, std::uint16_t, std::string&, std::string&) override { return false; }
    std::string GetFaceFile(std::uint8_t ucClass, std::uint8_t, bool bLoggedOff) override
    {
        // Once set, the flag stays set, so one check after both sides are filled covers every
        // earlier request.
        m_bLoggedOffAsked = m_bLoggedOffAsked || bLoggedOff;
        // The folder already ends in a slash, and the class picks the file: class 1 gives
        // "face1.png", which SetUp writes.
        return m_kFolder + "face" + std::to_string(ucClass) + ".png";
    }
};

class PartyBattleGLTest : public UIGLTest
{
protected:
    PartyBattleGLTest() : UIGLTest(400, 270) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        CAppUIManager::GetInstance();
        // Each texture has its own flat colour, so a single pixel tells what was drawn there:
        // 0x303848 for the window's backdrop, 0x101010 for a used row's, and red or blue for a
        // face.
        m_kFolder.WriteTexture("LoginPanel.png", PlainPng(8, 8, 0x303848));
        m_kFolder.WriteTexture("LoginField.png", PlainPng(8, 8, 0x101010));
        m_kFolder.WriteTexture("OptionCheck.png", PlainPng(32, 16, 0xFF6000));
        m_kFaces.m_kFolder = m_kFolder.Folder().Root() + "/";
        m_kFolder.Folder().WriteFile("face0.png", PlainPng(28, 28, 0xE02020));
        m_kFolder.Folder().WriteFile("face1.png", PlainPng(28, 28, 0x2040E0));
        // The services object is a member of this fixture, so TearDown sets the pointer back to
        // null before the fixture goes away.
        CAppPartyMember::SetServices(&m_kFaces);
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(
            (TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/PartyBattle.xml").c_str(), 3));
        m_pkView = CAppUIManager::GetInstance()->FindForm("UID_PARTYBATTLE_VIEW");
        ASSERT_NE(m_pkView, nullptr);
        // With the window at the origin, layout coordinates are also picture coordinates, which
        // the sample points in the test rely on.
        m_pkView->SetPos(0, 0);
    }
    void TearDown() override
    {
        CAppPartySystem::DestroyInstance();
        CAppPartyMember::SetServices(nullptr);
        CAppUIManager::DestroyInstance();
        UICommonUIManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    // Compares the three low bytes one by one and ignores the top byte. A difference of 8 still
    // passes: 0xD82020 is near 0xE02020, while 0xD72020 is not.
    static bool Near(std::uint32_t uiActual, std::uint32_t uiWanted)
    {
        for (int iShift : {0, 8, 16})
        {
            // Signed values let the differences below go negative; unsigned ones would wrap to
            // huge numbers.
            const int iA = static_cast<int>(uiActual >> iShift & 0xFF);
            const int iW = static_cast<int>(uiWanted >> iShift & 0xFF);
            if (iA - iW > 8 || iW - iA > 8)
                return false;
        }
        return true;
    }

    IconFolderScope m_kFolder;
    BattleFaces m_kFaces;
    UIForm* m_pkView = nullptr;
};
} // namespace

TEST_F(PartyBattleGLTest, UsedRowsShowTheirFacesLeaderFirstAndUnusedRowsStayHidden)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    // Own side (the party id -1 before any party): three records, the leader second (class 0); the others class 1.
    CAppPartySystem::BattleRecord akOwn[3];
    akOwn[0].m_ucClass = 1;
    akOwn[1].m_ucClass = 0;
    akOwn[2].m_ucClass = 1;
    for (std::uint32_t i = 0; i < 3; ++i)
        akOwn[i].m_kName = "Own" + std::to_string(i);
    // The second argument is the leader's index in the records, so the faces should run red, blue,
    // blue although the red record is listed second.
    pkParty->SetBattleMembers(pkParty->GetPartyID(), 1, 3, akOwn);
    // The other side: two records of class 1.
    CAppPartySystem::BattleRecord akOpp[2];
    akOpp[0].m_ucClass = akOpp[1].m_ucClass = 1;
    // Party id 77 differs from the own id, which sends these records to the other column.
    pkParty->SetBattleMembers(77, 0, 2, akOpp);
    ASSERT_TRUE(m_pkView->IsShow());
    EXPECT_FALSE(m_kFaces.m_bLoggedOffAsked);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkView}));
    const NiTestPicture kPicture = Picture();
    const auto At = [&](std::uint32_t uiX, std::uint32_t uiY) { return kPicture.At(uiX, uiY) & 0xFFFFFF; };
    // Row i's face at (x + 2, 28 + 34 i + 2), 28 x 28; its backdrop from x to x + 188.
    const auto FaceAt = [&](std::uint32_t uiX, std::uint32_t uiRow) { return At(uiX + 16, 28 + 34 * uiRow + 16); };
    // This point lies right of the face, which ends at x + 30, and still inside the backdrop. For
    // the own row 0 it is (178, 56).
    const auto BackAt = [&](std::uint32_t uiX, std::uint32_t uiRow) { return At(uiX + 170, 28 + 34 * uiRow + 28); };
    EXPECT_TRUE(Near(FaceAt(8, 0), 0xE02020)) << std::hex << FaceAt(8, 0) << " the leader's class-0 face first";
    EXPECT_TRUE(Near(FaceAt(8, 1), 0x2040E0)) << std::hex << FaceAt(8, 1);
    EXPECT_TRUE(Near(FaceAt(8, 2), 0x2040E0)) << std::hex << FaceAt(8, 2);
    for (std::uint32_t uiRow : {0u, 1u, 2u})
        EXPECT_TRUE(Near(BackAt(8, uiRow), 0x101010)) << std::hex << BackAt(8, uiRow) << " own row " << uiRow;
    // With the row hidden, both points must show the window's own colour; a leftover face or row
    // backdrop would change one of them.
    for (std::uint32_t uiRow : {3u, 4u, 5u})
    {
        EXPECT_TRUE(Near(FaceAt(8, uiRow), 0x303848)) << std::hex << FaceAt(8, uiRow) << " own row " << uiRow;
        EXPECT_TRUE(Near(BackAt(8, uiRow), 0x303848)) << std::hex << BackAt(8, uiRow) << " own row " << uiRow;
    }
    // The other side's column starts at x 204, so its first face is sampled at (220, 44).
    EXPECT_TRUE(Near(FaceAt(204, 0), 0x2040E0)) << std::hex << FaceAt(204, 0);
    EXPECT_TRUE(Near(FaceAt(204, 1), 0x2040E0)) << std::hex << FaceAt(204, 1);
    for (std::uint32_t uiRow : {2u, 3u, 4u, 5u})
        EXPECT_TRUE(Near(FaceAt(204, uiRow), 0x303848)) << std::hex << FaceAt(204, uiRow) << " other row " << uiRow;
}
