// The world map window and its two views on a small installation: the open and close commands, the zoom
// transition, the alpha toggle, conquest marks, the ordinary transform, NPC, party, war-map and mission markers,
// tooltip lines, the click-to-move and the chart view at sea.
#include "TestPaths.h"
#include "WorldMapFixture.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAreaMapView.h"
#include "CAppCameraManager.h"
#include "CAppCommandManager.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldMapView.h"
#include "CmdWorldMap.h"
#include "ImageFixtureWriters.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "UIButton.h"
#include "UICalculator.h"
#include "UICalculatorLayout.h"
#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITooltipManager.h"
#include "winuser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The town's mini-map rectangle and the image control (Lr, Tr, R, B).
constexpr float ML = 1000.0f, MT = 9000.0f, MW = 4000.0f, MH = 8000.0f;
// The image control is 500 by 400 pixels and the town rectangle 4000 by 8000 world units, so a
// pixel spans 8 units across and 20 units down. World Y falls as screen Y grows: the top value
// 9000 is the largest Y, and the bottom edge lies at 9000 - 8000 = 1000. The expected marker
// positions in the tests follow from these numbers.
constexpr std::int16_t LR = 20, TR = 30, R = 520, B = 430;

// Packs a screen point the way mouse messages carry it, with X in the low word and Y in the high
// word: Point(143, 72) gives 72 * 65536 + 143 = 4718735. Fractions are cut off toward zero. The
// step through the unsigned 16-bit type keeps the sign bits of a negative X from spilling into Y.
// Both values have to fit a signed 16-bit integer.
std::int32_t Point(float fX, float fY)
{
    return std::int32_t((std::uint32_t(std::uint16_t(std::int16_t(fY))) << 16) | std::uint16_t(std::int16_t(fX)));
}

// Answers the map's questions about the game from plain fields that a test fills in, and records
// what the map asks the game to do. The data has to be set before the window is opened where the
// markers are built on opening, as the NPC, party and mission tests do.
struct MapHooks : public RecordingWorldMapHooks
{
    bool HasAvatar() const override { return true; }
    bool MoveAvatar(const NiVector3& kTo) override
    {
        m_kMoves.push_back(kTo);
        return true;
    }
    // Gives the same answer for every pair of points and counts the question. The method is const,
    // so the counter has to be mutable.
    bool HasPath(const NiVector3&, const NiVector3&) const override
    {
        ++m_iPathQueries;
        return m_bPaths;
    }
    bool IsOceanStage() const override { return m_bOcean; }
    // Codes starting with "me" are of type 2 and the others of type 10; codes outside the small
    // table get job -1. The outputs are filled in even for "me00", where the result is false,
    // which lets a test tell a missing record from a record with an odd job.
    bool GetNpcInfo(const char* pcCode, std::int32_t& iType, std::int32_t& iJob, std::string& kName) const override
    {
        const std::string kCode = pcCode;
        iType = kCode.rfind("me", 0) == 0 ? 2 : 10;
        iJob = kCode == "me24"   ? 24
               : kCode == "me25" ? 25
               : kCode == "me33" ? 33
               : kCode == "me05" ? 5
               : kCode == "me99" ? 99
                                 : -1;
        kName = "Npc " + kCode;
        return kCode != "me00";
    }
    // Returns the key itself in angle brackets, so a tooltip shows which text key was asked for:
    // "PORT_NPC" becomes "<PORT_NPC>". A null key gives "<>".
    std::string GetText(const char* pcKey) const override { return std::string("<") + (pcKey ? pcKey : "") + ">"; }
    void GetRunningQuests(std::vector<CAppMapQuest>& kQuests) const override { kQuests = m_kQuests; }
    void GetPartyMemberRecords(std::vector<CAppMapPartyMember>& kMembers) const override { kMembers = m_kMembers; }
    // Hands out the same three lists whatever map is asked for, so switching the current map alone
    // does not change the NPCs.
    void GetNpcLists(const char*, std::vector<CAppMapNpcEntry> (&akLists)[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            akLists[i] = m_akLists[i];
    }
    // Only object 60 counts as a war object, with job 36. Any other object gets -1, which lies
    // outside the jobs 35 to 37 that are marked.
    std::int32_t GetWarObjectJob(const CAppObjectBase* pkObject) const override
    {
        return pkObject->GetObjectID() == 60 ? 36 : -1;
    }
    // The town number indexes an array of four without a check, so it has to be 0 to 3. The order
    // is the one of the control names: Ruxbery, Castlehall, Glostern, Cherrytown. An empty name
    // stands for a town without an owner.
    std::string GetTerritoryOwner(std::int32_t iTown) const override { return m_akOwners[iTown]; }
    std::uint32_t GetTerritoryMark(std::int32_t iTown) const override { return m_auiMarks[iTown]; }
    void SetWorldPickBlocked(bool bBlocked) override { m_bPickBlocked = bBlocked; }

    bool m_bPickBlocked = false;
    std::vector<NiVector3> m_kMoves;
    mutable int m_iPathQueries = 0;
    bool m_bPaths = true;
    bool m_bOcean = false;
    std::vector<CAppMapQuest> m_kQuests;
    std::vector<CAppMapPartyMember> m_kMembers;
    std::vector<CAppMapNpcEntry> m_akLists[3];
    std::string m_akOwners[4];
    // The default key is one GetEmblemIndex does not know, so a town whose mark a test leaves
    // alone ends up with index -1 and no picture.
    std::uint32_t m_auiMarks[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

// One object stands in for both the resource and the world services, and the fixture installs it
// under both. Only the three calls overridden here do something of their own; the rest comes from
// the two base classes.
struct WindowMessageServices : public CAppObjectResourceServicesAbsent, public CAppObjectWorldServicesAbsent
{
    void DispatchMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    // The guild system knows mark key 0x00050001 as mark 5 and holds its picture; key 0x00060001 is mark 600.
    int32_t GetEmblemIndex(uint32_t uiKey) override
    {
        return uiKey == 0x00050001u ? 5 : uiKey == 0x00060001u ? 600 : -1;
    }
    // Index 600 gets a picture just as index 5 does. If an icon for mark 600 stays without one,
    // the index was turned down by the caller and not by a failed lookup here. The result is null
    // for both until a test sets the picture.
    NiTexture* GetEmblemTexture(int32_t iIndex) override
    {
        return iIndex == 5 || iIndex == 600 ? m_spMark.Get() : nullptr;
    }
    std::vector<std::string> m_kMessages;
    NiRefPtr<NiTexture> m_spMark;
};

// Builds a list entry from a code and a world position. At most four characters of the code are
// copied, and a shorter code copies only its own length, without a terminator.
CAppMapNpcEntry Npc(const char* pcCode, float fX, float fY)
{
    CAppMapNpcEntry kEntry;
    kEntry.m_fX = fX;
    kEntry.m_fY = fY;
    std::memcpy(kEntry.m_acCode, pcCode, std::min<std::size_t>(4, std::strlen(pcCode)));
    return kEntry;
}

class CAppWorldMapSystemTest : public WorldMapFixture
{
protected:
    // Lays out a small installation on disk and then builds the objects that read it. The paths
    // are set before anything looks for a file, the pictures and settings are written before the
    // map table, and the form and avatar exist before a test opens the window. A test that needs
    // another map, file or hook value changes it after this and before it calls OpenOn.
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        CAppWorldMapHooks::SetHooks(&m_kMapHooks);
        CAppObjectWorldServices::Set(&m_kServices);
        CAppObjectResourceServices::Set(&m_kServices);
        UIObjectBase::SetScreenSize(1024, 768);
        std::snprintf(g_pkAppPathManager->m_szMiniMapPath, sizeof g_pkAppPathManager->m_szMiniMapPath,
                      "%s/Map/MiniMap/", m_kRoot.c_str());
        std::snprintf(g_pkAppPathManager->m_szSettingPath, sizeof g_pkAppPathManager->m_szSettingPath, "%s/Setting/",
                      m_kRoot.c_str());
        std::snprintf(g_pkAppPathManager->m_szMiniMapValue, sizeof g_pkAppPathManager->m_szMiniMapValue, "En");
        // The settings ask for the half-transparent picture; every build starts opaque all the same.
        WriteFile("Setting/UI.ini", "[WORLDMAP]\nALPHAMODE=TRUE\n");
        // The settings below name "town.png" while the file on disk is "town_En.png": the value
        // "En" set above goes in between the name and the extension.
        WritePicture("Map/MiniMap/town_En.png", 64, 64);
        WritePicture("Map/MiniMap/chart_En.png", 64, 64);
        WritePicture("Map/MiniMapNpc.png", 51, 17);
        WritePicture("Map/MiniMapNpc_Weapon.png", 51, 17);
        WritePicture("Map/MiniMapParty.png", 51, 17);
        WritePicture("Map/worldmap_pcpoint.png", 16, 16);
        for (const char* pcMark : {"Map/MiniMapQuest.png", "Map/MiniMapClear.png", "Map/MiniMapMission.png"})
            WritePicture(pcMark, 24, 24);
        // The four LTWH numbers are ML, MT, MW and MH, so the expected positions computed from the
        // constants hold for every map that gets these settings. The three maps also share one
        // picture, and removing that file takes it from all of them.
        const std::string kTown =
            "[MiniMapInfo]\nMiniTextureName=town.png\nLTWH=1000,9000,4000,8000\nMiniMapZoom=1,1,2\n";
        for (const char* pcMap : {"town", "other", "aw1"})
            WriteFile(std::string("Map/map_") + pcMap + "/map_" + pcMap + "_MiniMap.ini", kTown);
        const std::string kChart =
            "[MiniMapInfo]\nMiniTextureName=chart.png\nLTWH=0,20000,20000,20000\nMiniMapZoom=1,1,2\n";
        // The charts cover a larger square: X from 0 to 20000 and Y from 20000 down to 0.
        for (const char* pcMap : {"as1", "sd1"})
            WriteFile(std::string("Map/map_") + pcMap + "/map_" + pcMap + "_MiniMap.ini", kChart);
        // The number beside each map is its type: 0 for the land maps and 3 for the two charts.
        // The maps of type 3 are the ones the tests expect in the area view.
        WriteMapTable({{"town", 0}, {"other", 0}, {"aw1", 0}, {"as1", 3}, {"sd1", 3}});
        BuildForm();
        // The avatar stands in the middle of the town rectangle: X 3000 is halfway from 1000 to
        // 5000, and Y 5000 halfway from 9000 to 1000.
        m_spAvatar = MakeActor(1, 0, NiVector3(3000.0f, 5000.0f, 0.0f), 0);
        SetAvatar(m_spAvatar.get());
        CAppMapInfoTable::GetInstance()->SetCurrentMap("map_town");
    }
    // The map window goes first, while the form, the objects, the registry and the services it
    // works with still exist. The avatar pointer is cleared before the avatar itself is destroyed,
    // so nothing global is left pointing at it. The services are taken out last because they live
    // in the fixture and end with it.
    void TearDown() override
    {
        CAppWorldMapSystem::DestroyInstance();
        SetAvatar(nullptr);
        m_kObjects.clear();
        m_spAvatar.reset();
        CAppObjectRegistry::DestroyInstance();
        UITooltipManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
        CAppObjectWorldServices::Set(nullptr);
        CAppObjectResourceServices::Set(nullptr);
        WorldMapFixture::TearDown();
    }

    // Writes a plain white picture of the given size, four bytes a pixel and all of them 0xFF: 64
    // by 64 pixels take 16384 bytes. Only its presence and size matter to the tests, not what it
    // shows.
    void WritePicture(const std::string& kName, std::uint32_t uiWidth, std::uint32_t uiHeight)
    {
        ImageFixtures::PNGSpec kSpec;
        kSpec.uiWidth = uiWidth;
        kSpec.uiHeight = uiHeight;
        kSpec.kRows.assign(std::size_t(uiWidth) * uiHeight * 4, 0xFF);
        const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
        WriteFile(kName, std::string(kFile.begin(), kFile.end()));
    }
    // Creates a control, gives it the ID registered for its name and hangs it into the form. The
    // ID has to be registered under the same text the window looks for, or the lookup by name does
    // not find the control. The returned pointer is for looking at the control only; the fixture
    // does not delete it.
    template <class C> C* Add(UIForm* pkForm, const char* pcUID)
    {
        auto* pkObject = new C;
        pkObject->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
        pkForm->AddChildNode(pkObject);
        return pkObject;
    }
    // Builds by hand the controls the window looks up by name: two combo boxes, the map image, the
    // alpha button, and a mark and a guild icon set for each of the four towns. The form goes into
    // layer 2, the layer the demo layout test later empties and refills.
    void BuildForm()
    {
        m_pkForm = new UIForm;
        m_pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_WORLDMAP_FORM"));
        m_pkForm->SetRect(UIRect(0, 0, 1024, 768));
        for (const char* pcCombo : {"UID_WORLDMAP_ISLAND_COMBO", "UID_WORLDMAP_AREA_COMBO"})
        {
            UIComboBox* pkCombo = Add<UIComboBox>(m_pkForm, pcCombo);
            // A combo box made in code has no list of its own, so one is attached here; the tests
            // on list rows and on the open list depend on it.
            pkCombo->SetList(new UIListControl);
        }
        m_pkImage = Add<UIStaticImage>(m_pkForm, "UID_WORLDMAP_IMAGE");
        m_pkImage->SetRect(UIRect(LR, TR, R, B));
        m_pkAlpha = Add<UICheckButton>(m_pkForm, "UID_WORLDMAP_ALPHA_BT");
        // Starts out checked on purpose: a build that left the button alone would then be caught,
        // since the window has to come up opaque and unchecked.
        m_pkAlpha->SetCheck(true);
        for (const char* pcTown : {"RUXBERY", "CASTLEHALL", "GLOSTERN", "CHERRYTOWN"})
        {
            Add<UIStaticImage>(m_pkForm, (std::string("UID_") + pcTown + "_CONQUEST").c_str());
            UIIconSet* pkGuild = Add<UIIconSet>(m_pkForm, (std::string("UID_") + pcTown + "_CONQUEST_GUILD").c_str());
            // The slot is 16 by 11 pixels, the size of the guild mark picture made in the conquest
            // test, and one icon is all it holds.
            pkGuild->AddSlotRect(UIRect(0, 0, 16, 11));
            pkGuild->SetIconCapacity(1);
        }
        CAppUIManager::GetInstance()->AddForm(2, m_pkForm);
        m_pkForm->UpdateRect();
    }
    // Makes an object with a node at the given place and enters it into the registry. The caller
    // owns the object while the registry holds a bare pointer, so an object that dies before the
    // registry has to be unregistered first. The node is updated once so that its world position
    // matches the one just set.
    std::unique_ptr<CAppObjectBase> MakeActor(std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt,
                                              std::int32_t iCamp)
    {
        auto spActor = std::make_unique<CAppActorBase>(uiID, iType);
        spActor->SetNode(new NiNode);
        spActor->SetPosition(kAt);
        spActor->GetNode()->Update(0.0f);
        spActor->SetName(("object " + std::to_string(uiID)).c_str());
        spActor->SetCamp(0, iCamp);
        CAppObjectRegistry::GetInstance()->Register(uiID, spActor.get());
        return spActor;
    }
    // Builds the window and opens it in one go: mode 0 asks for the chart and mode 1 for the
    // current map, and the mode has to be chosen before Open. The window may still be closed
    // afterwards, for instance when a control is missing, so callers check IsShown where it
    // matters.
    CAppWorldMapSystem* OpenOn(std::uint8_t ucMode)
    {
        CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
        pkMap->Create();
        pkMap->Toggle(ucMode);
        pkMap->Open();
        return pkMap;
    }
    // Runs a command as the command system would, with the argument set before the call. Taking
    // the command by rvalue reference lets a test pass a temporary.
    static void Run(CmdWorldMapArgument&& kCommand, const char* pcArgument)
    {
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    UIObjectBase* Control(const std::string& kName) const
    {
        return CAppUIManager::GetInstance()->FindObject(kName.c_str());
    }

    MapHooks m_kMapHooks;
    WindowMessageServices m_kServices;
    // These three only point at controls the form tree holds. They are no longer to be used once
    // the form has been taken out of the UI manager, as the demo layout test does.
    UIForm* m_pkForm = nullptr;
    UIStaticImage* m_pkImage = nullptr;
    UICheckButton* m_pkAlpha = nullptr;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    // Keeps further objects of a test alive until TearDown, after the map window is gone. Objects
    // that have to die in the middle of a test are held in local pointers instead.
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

// Each case opens the window with one argument and closes it with another one, because an open
// window closes whatever the text says. An empty argument opens the current map. "07" opens the
// chart although its value as a number is 7, so the leading zero decides.
TEST_F(CAppWorldMapSystemTest, TheOpenCloseCommandOpensTheChartOrTheCurrentMapAndAnyTextCloses)
{
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    pkMap->Create();
    struct Case
    {
        const char* m_pcOpen;
        const char* m_pcShown;
        // Whether a current view exists after opening. The chart opened with "0" has a name but no
        // view, so code that asks for the view has to expect null there.
        bool m_bView;
    } const akCases[] = {
        {"0", "map_as1", false}, {"1", "map_town", true}, {"", "map_town", true}, {"07", "map_as1", false}};
    for (const Case& kCase : akCases)
    {
        Run(CmdMiniMapOpenClose(), kCase.m_pcOpen);
        ASSERT_TRUE(pkMap->IsShown()) << kCase.m_pcOpen;
        EXPECT_TRUE(m_pkForm->IsShow());
        EXPECT_STREQ(pkMap->GetShownMapName(), kCase.m_pcShown) << kCase.m_pcOpen;
        EXPECT_EQ(pkMap->GetCurrentView() != nullptr, kCase.m_bView) << kCase.m_pcOpen;
        // The argument is the opposite of the one that opened the window. If the command opened a
        // map by its argument here, the window would still be shown.
        Run(CmdMiniMapOpenClose(), kCase.m_pcOpen[0] == '0' ? "1" : "0");
        EXPECT_FALSE(pkMap->IsShown()) << kCase.m_pcOpen;
        EXPECT_FALSE(m_pkForm->IsShow());
        // Building the window anew keeps a case from inheriting the map or view of the one before.
        pkMap->Release();
        pkMap->Create();
    }
    // No picture for the current map: the window stays closed.
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_other");
    // "map_other" names the same picture as the town, so removing the town's file leaves the
    // current map without one.
    std::filesystem::remove(m_kRoot + "/Map/MiniMap/town_En.png");
    Run(CmdMiniMapOpenClose(), "1");
    EXPECT_FALSE(pkMap->IsShown());
}

// With the image control gone, the window is built but does not open and loads no NPC pictures.
// List commands that arrive all the same must leave the island and area at -1, the value for no
// choice.
TEST_F(CAppWorldMapSystemTest, AWindowWhoseControlsAreMissingStaysClosedAndListRowsOutsideTheListAreIgnored)
{
    // Holds the removed image, so the control stays alive after leaving the form and m_pkImage
    // does not dangle.
    NiRefPtr<UIObjectBase> spRemoved;
    m_pkForm->RemoveChildNode(spRemoved, m_pkImage);
    CAppWorldMapSystem* pkMap = OpenOn(1);
    EXPECT_FALSE(pkMap->IsShown());
    EXPECT_EQ(pkMap->GetNpcImageCount(), 0u);
    // The row comes first in the argument. The rows tried are text that is no number, a negative
    // row and a row past the end; the combo lists have no entries in this test, so no row is
    // valid.
    Run(CmdWorldMapIslandList(), "x,1");
    Run(CmdWorldMapAreaList(), "-1,1");
    Run(CmdWorldMapAreaList(), "5,1");
    EXPECT_EQ(pkMap->GetIsland(), -1);
    EXPECT_EQ(pkMap->GetArea(), -1);
}

// The settings file asks for the half-transparent picture, and the value is taken over only until
// Create, which sets the window to opaque.
TEST_F(CAppWorldMapSystemTest, EveryBuildStartsOpaqueAndTheToggleNeverWritesTheSettings)
{
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    EXPECT_TRUE(pkMap->IsAlphaMode()); // as "UI.ini" says, until the window is built
    // The first round leaves its mark on the second: three toggles go on, off and on again, and
    // the button is checked by hand, so alpha mode is on when the window is released. The second
    // Create therefore has something to reset.
    for (int iBuild = 0; iBuild < 2; ++iBuild)
    {
        pkMap->Create();
        EXPECT_FALSE(pkMap->IsAlphaMode());
        EXPECT_FALSE(m_pkAlpha->GetCheck());
        Run(CmdWorldMapAlpha(), "");
        EXPECT_TRUE(pkMap->IsAlphaMode());
        Run(CmdWorldMapAlpha(), "");
        EXPECT_FALSE(pkMap->IsAlphaMode());
        Run(CmdWorldMapAlpha(), "");
        m_pkAlpha->SetCheck(true);
        pkMap->Release();
    }
    // The whole file is compared with the text SetUp wrote, so a changed value as well as an added
    // or reordered line would show.
    std::ifstream kIni(m_kRoot + "/Setting/UI.ini");
    const std::string kText((std::istreambuf_iterator<char>(kIni)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kText, "[WORLDMAP]\nALPHAMODE=TRUE\n");
}

// Checks the zoom in both directions. Without a target nothing starts; with one, the transition
// runs for a while and takes no further command until it is over.
TEST_F(CAppWorldMapSystemTest, ASecondZoomDuringTheTransitionIsIgnoredAndTheCursorShowsTheDirection)
{
    // "map_town" is a child of nothing: give the view a parent to zoom out to by opening a chart's child.
    CAppWorldMapSystem* pkMap = OpenOn(1);
    ASSERT_TRUE(pkMap->IsShown());
    // The world view zooms out only to a parent record; the town has none, so nothing starts.
    pkMap->Update(1.0f);
    Run(CmdMiniMapZoom(), "0");
    EXPECT_FALSE(pkMap->IsZoomPending());

    // On a chart the area view zooms in to the hovered area once the left button has picked it.
    WriteFile("Map/MiniMapFactorial.xml",
              "<class name=\"MapFactorial\"><Map AreaCode=\"A_AS1\" id=\"as1\" MapType=\"3\" Count=\"1\">"
              "<Map AreaCode=\"A_TOWN\" id=\"town\" MapType=\"0\" Count=\"0\"/></Map></class>");
    // The new map tree is read only by a new table, so the old one has to go. The window goes
    // before it, since its views refer to the table's records, and pkMap is invalid until OpenOn
    // returns the new instance.
    CAppWorldMapSystem::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_as1");
    pkMap = OpenOn(1);
    ASSERT_TRUE(pkMap->IsShown());
    // A map of type 3 is shown in the area view, the one view that can zoom in to a child.
    ASSERT_EQ(pkMap->GetCurrentView(), pkMap->GetAreaView());
    pkMap->Update(2.0f);
    // The zoom goes to the area picked by this button press. Without a hovered area there would be
    // no target, hence the hard check before the zoom command.
    pkMap->OnWindowMessage(nullptr, WM_LBUTTONDOWN, 0, 0);
    ASSERT_NE(pkMap->GetAreaView()->GetHoveredArea(), nullptr);
    pkMap->Update(3.0f);
    Run(CmdMiniMapZoom(), "1");
    EXPECT_TRUE(pkMap->IsZoomPending());
    // The update values rise from 3.0 to 3.2 and 3.6. At 3.2 the transition still runs and asks
    // for cursor 5, the one for zooming in; by 3.6 it has ended and the view has changed.
    pkMap->Update(3.2f);
    EXPECT_EQ(pkMap->GetRequestedCursor(), 5);
    Run(CmdMiniMapZoom(), "0"); // ignored: the transition runs
    // The direction is still 1 from the first command: the "0" sent during the transition neither
    // turned it round nor was kept for later.
    EXPECT_EQ(pkMap->GetZoomDirection(), 1);
    Run(CmdMiniMapZoom(), ""); // no direction
    pkMap->Update(3.6f);
    EXPECT_FALSE(pkMap->IsZoomPending());
    // Zooming in to a land map changes over from the area view to the world view, which now shows
    // the picked child instead of the chart.
    EXPECT_EQ(pkMap->GetCurrentView(), pkMap->GetWorldView());
    EXPECT_STREQ(pkMap->GetCurrentView()->GetMapInfo()->GetResName(), "map_town");
}

// Shows the marks on one chart only, and there only for towns with an owner. The fourth town keeps
// its empty owner name and so stays hidden on every map.
TEST_F(CAppWorldMapSystemTest, ConquestMarksShowOnlyOwnedTownsOnSeaCharts)
{
    m_kMapHooks.m_akOwners[0] = "Guild A";
    m_kMapHooks.m_akOwners[1] = "Guild B";
    m_kMapHooks.m_akOwners[2] = "Guild C";
    // Guild A's mark is known with a picture, Guild B's lies outside the 512 marks, Guild C's is unknown.
    m_kMapHooks.m_auiMarks[0] = 0x00050001u;
    // Key 0x00060001 leads to index 600, for which the services do have a picture. The missing
    // image on Guild B's icon therefore comes from the limit of 512 marks.
    m_kMapHooks.m_auiMarks[1] = 0x00060001u;
    m_kServices.m_spMark = NiSourceTexture::CreateFromPixelData(new NiPixelData(16, 11, NiTexelFormat::RGBA32));
    struct Case
    {
        // "map_sd1" has the same type 3 as "map_as1" and yet shows no marks, so the map type alone
        // does not decide.
        const char* m_pcMap;
        bool m_bShown;
    } const akCases[] = {{"map_as1", true}, {"map_sd1", false}, {"map_town", false}};
    const char* apcTowns[4] = {"RUXBERY", "CASTLEHALL", "GLOSTERN", "CHERRYTOWN"};
    for (const Case& kCase : akCases)
    {
        // OpenOn(1) shows the current map, so it has to be set before the window is built.
        CAppMapInfoTable::GetInstance()->SetCurrentMap(kCase.m_pcMap);
        CAppWorldMapSystem* pkMap = OpenOn(1);
        ASSERT_TRUE(pkMap->IsShown()) << kCase.m_pcMap;
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(std::string(kCase.m_pcMap) + " " + apcTowns[i]);
            const bool bExpected = kCase.m_bShown && !m_kMapHooks.m_akOwners[i].empty();
            EXPECT_EQ(Control(std::string("UID_") + apcTowns[i] + "_CONQUEST")->IsShow(), bExpected);
            auto* pkGuild = NiCastTo<UIIconSet>(Control(std::string("UID_") + apcTowns[i] + "_CONQUEST_GUILD"));
            ASSERT_NE(pkGuild, nullptr);
            EXPECT_EQ(pkGuild->IsShow(), bExpected);
            if (!bExpected)
                continue;
            // The owner's guild icon: kind 7, the guild's name, the mark's picture only for a known mark.
            UIIcon* pkIcon = pkGuild->GetIconAt(0);
            ASSERT_NE(pkIcon, nullptr);
            EXPECT_EQ(pkIcon->GetIconInfo()->m_iKind, 7);
            EXPECT_STREQ(pkIcon->GetIconInfo()->m_acText, m_kMapHooks.m_akOwners[i].c_str());
            // All three owned towns have an icon with the guild's name, but only the first has a
            // picture. An icon without an image is a normal state, not a failed one.
            EXPECT_EQ(pkIcon->GetImage() != nullptr, i == 0);
        }
        // The next case opens another map, and a new instance keeps it from seeing marks that an
        // earlier one left visible.
        CAppWorldMapSystem::DestroyInstance();
    }
}

// The result is the point on the image less 8 pixels each way. World (1400, 8200) gives X = 20 +
// 400 / 4000 * 500 - 8 = 62 and Y = 30 + 800 / 8000 * 400 - 8 = 62. Points past the left or top
// edge use the size of the distance without its sign, so (600, 9800) lands on the same (62, 62).
TEST_F(CAppWorldMapSystemTest, TheTransformPlacesCornersAndMirrorsPointsOutsideTheRectangle)
{
    CAppWorldMapSystem* pkMap = OpenOn(1);
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    ASSERT_NE(pkView, nullptr);
    const float afRect[4] = {ML, MT, MW, MH};
    struct Case
    {
        float m_fX, m_fY, m_fPX, m_fPY;
    } const akCases[] = {
        {ML, MT, LR - 8.0f, TR - 8.0f},                                   // the top-left corner
        {ML + MW, MT - MH, R - 8.0f, B - 8.0f},                           // the bottom-right corner
        {ML - 400.0f, MT + 800.0f, LR + 50.0f - 8.0f, TR + 40.0f - 8.0f}, // mirrored back inside
        {ML + 400.0f, MT - 800.0f, LR + 50.0f - 8.0f, TR + 40.0f - 8.0f},
    };
    for (const Case& kCase : akCases)
    {
        float fPX = 0.0f, fPY = 0.0f;
        ASSERT_TRUE(pkView->Transform(kCase.m_fX, kCase.m_fY, afRect, fPX, fPY));
        EXPECT_FLOAT_EQ(fPX, kCase.m_fPX) << kCase.m_fX;
        EXPECT_FLOAT_EQ(fPY, kCase.m_fPY) << kCase.m_fY;
    }
    // A width of zero would be divided by, so Transform reports failure. Callers have to look at
    // the result before they use the two coordinates.
    const float afEmpty[4] = {ML, MT, 0.0f, MH};
    float fPX = 0.0f, fPY = 0.0f;
    EXPECT_FALSE(pkView->Transform(0.0f, 0.0f, afEmpty, fPX, fPY));
}

// Follows the NPC lists into markers, then moves the mouse onto some of them to read the tooltips.
// The positions along X are 400 units or 50 pixels apart, far enough that the pointer touches one
// marker at a time.
TEST_F(CAppWorldMapSystemTest, NpcMarkersPickTheirPictureAndTooltipByJob)
{
    // Six entries with "me05" twice leave five markers, because this list is keyed by the code
    // alone. "me00" has no record, "me99" has a job outside the table and "xx01" is of another
    // type.
    m_kMapHooks.m_akLists[0] = {Npc("me05", 1400.0f, 8200.0f), Npc("me05", 2000.0f, 7000.0f),
                                Npc("me24", 1800.0f, 8200.0f), Npc("me00", 2200.0f, 8200.0f),
                                Npc("me99", 2600.0f, 8200.0f), Npc("xx01", 3000.0f, 8200.0f)};
    // The same code at two places gives two markers here: the position becomes part of the key, so
    // "me33" at (3400, 8200) is stored as "me3334008200". Together with the five of the first list
    // that makes seven.
    m_kMapHooks.m_akLists[1] = {Npc("me33", 3400.0f, 8200.0f), Npc("me33", 3800.0f, 8200.0f)};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    ASSERT_NE(pkView, nullptr);
    // The first list keeps one marker per code; the second keys by code and position.
    const auto& kMarkers = pkView->GetNpcMarkers();
    EXPECT_EQ(kMarkers.size(), 7u);
    EXPECT_EQ(kMarkers.count("me3334008200"), 1u);
    EXPECT_EQ(kMarkers.count("me3338008200"), 1u);
    // A missing record and a job outside the table show the first job's picture (the common one here).
    EXPECT_EQ(kMarkers.at("me00").m_iJob, 0);
    EXPECT_EQ(kMarkers.at("me99").m_iJob, 0);
    EXPECT_EQ(kMarkers.at("me05").m_iJob, 5);
    EXPECT_EQ(pkMap->GetNpcImageFile(5), m_kRoot + "/Map/MiniMapNpc_Weapon.png");
    EXPECT_EQ(pkMap->GetNpcImageFile(0), m_kRoot + "/Map/MiniMapNpc.png");

    struct Case
    {
        // A text key in angle brackets appears where the job has a label of its own. "me00" falls
        // back to job 0 and takes that label along, while "me24", "me33" and "xx01" show the bare
        // name.
        const char* m_pcKey;
        std::string m_kText;
    } const akCases[] = {{"me05", "<WEAPONSHOP_NPC> Npc me05"},
                         {"me24", "Npc me24"},
                         {"me3334008200", "Npc me33"},
                         {"me00", "<PORT_NPC> Npc me00"},
                         {"xx01", "Npc xx01"}};
    for (const Case& kCase : akCases)
    {
        const auto& kMarker = kMarkers.at(kCase.m_pcKey);
        // Clears the line of the marker before, so the count of one speaks for this marker alone.
        pkView->ClearTooltipLines();
        // The markers' own screen positions are used, so the test does not depend on which of the
        // two "me05" entries was kept. Three pixels inward puts the pointer on the marker and not
        // on its edge.
        pkView->OnMouseMove(Point(kMarker.m_fScreenX + 3.0f, kMarker.m_fScreenY + 3.0f));
        const auto& kLines = pkView->GetTooltipLines();
        ASSERT_EQ(kLines.size(), 1u) << kCase.m_pcKey;
        EXPECT_EQ(kLines.begin()->second.m_kText, kCase.m_kText);
        // The kind tells the tooltip lines apart: 1 for an NPC here, 0 for a party member and 5
        // for a mission in the tests below.
        EXPECT_EQ(kLines.begin()->second.m_uiKind, 1u);
        EXPECT_EQ(kMarker.m_spButton->GetState(), 2);
    }
}

// A member on another map keeps a marker that is merely flagged as not on this map. The marker is
// not dropped, and the flag is worked out in UpdatePartyHover, so it has to run before the flag
// means anything.
TEST_F(CAppWorldMapSystemTest, PartyMembersOnOtherMapsAreNotDrawnAndReappear)
{
    m_kMapHooks.m_kMembers = {{7, "Mate", "other", 2000.0f, 8000.0f}};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    ASSERT_EQ(pkView->GetPartyMarkers().size(), 1u);
    pkView->UpdatePartyHover(Point(0, 0));
    EXPECT_FALSE(pkView->GetPartyMarkers().at(7).m_bOnThisMap);

    CAppMapPartyMember kMember = {7, "Mate", "town", 2000.0f, 8000.0f};
    // The member is taken out and added again with the new map. The reference to the marker is
    // fetched only afterwards, since one taken before the removal would refer to a destroyed
    // entry.
    pkView->RemovePartyMember(7);
    pkMap->AddPartyMember(kMember);
    const auto& kMarker = pkView->GetPartyMarkers().at(7);
    pkView->UpdatePartyHover(Point(LR + 125.0f - 8.0f + 2.0f, TR + 50.0f - 8.0f + 2.0f));
    EXPECT_TRUE(kMarker.m_bOnThisMap);
    // World (2000, 8000) lies 1000 units from the left and from the top: 1000 / 4000 * 500 = 125
    // and 1000 / 8000 * 400 = 50 pixels. Less the 8 pixels the marker stands at (137, 72).
    EXPECT_FLOAT_EQ(kMarker.m_fScreenX, LR + 125.0f - 8.0f);
    EXPECT_FLOAT_EQ(kMarker.m_fScreenY, TR + 50.0f - 8.0f);
    ASSERT_EQ(pkView->GetTooltipLines().count("Mate"), 1u);
    EXPECT_EQ(pkView->GetTooltipLines().at("Mate").m_uiKind, 0u);
    // Unlike an NPC marker, which goes to state 2 under the mouse, a party marker keeps state 0
    // and only adds its tooltip line.
    EXPECT_EQ(kMarker.m_spButton->GetState(), 0);
    Run(CmdMiniMapRemoveObject(), "7,1");
    EXPECT_TRUE(pkView->GetPartyMarkers().empty());
}

// On a war map the view marks players of the avatar's own side and war objects of jobs 35 to 37.
// The colour follows the side: blue for side 0, red for side 1 and yellow for any other.
TEST_F(CAppWorldMapSystemTest, WarMapsMarkTheOwnSideAndWarObjectsInSideColours)
{
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_aw1");
    // The avatar's side decides which players are marked, so it is set before the view first
    // updates.
    static_cast<CAppActorBase*>(m_spAvatar.get())->SetCamp(0, 0);
    m_kObjects.push_back(MakeActor(50, 0, NiVector3(2000.0f, 8000.0f, 0.0f), 0));  // own side
    m_kObjects.push_back(MakeActor(51, 0, NiVector3(2000.0f, 8000.0f, 0.0f), 1));  // other side: never marked
    m_kObjects.push_back(MakeActor(60, 9, NiVector3(3000.0f, 7000.0f, 0.0f), 1));  // guild-war tower, side 1
    m_kObjects.push_back(MakeActor(61, 9, NiVector3(3000.0f, 7000.0f, 0.0f), -1)); // job outside 35-37
    auto spNeutral = MakeActor(62, 9, NiVector3(3000.0f, 6000.0f, 0.0f), 5);
    m_kMapHooks.m_kMembers.clear();
    CAppWorldMapSystem* pkMap = OpenOn(1);
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    ASSERT_EQ(pkView->GetMapCase(), CAppMapViewBase::eWarMap);
    // The object markers are made in Update and not on opening, so the checks below need this call
    // first.
    pkView->Update(0.0f, Point(0, 0));
    // The reference stays valid across the later updates because the view changes this container
    // in place, and the check for object 63 relies on that.
    const auto& kColors = pkView->GetObjectColors();
    EXPECT_EQ(pkView->GetObjectMarkers().count(1), 0u);  // oneself
    EXPECT_EQ(pkView->GetObjectMarkers().count(51), 0u); // the other side
    EXPECT_EQ(pkView->GetObjectMarkers().count(61), 0u);
    ASSERT_EQ(kColors.count(50), 1u);
    ASSERT_EQ(kColors.count(60), 1u);
    EXPECT_EQ(kColors.at(50), (std::array<float, 4>{0.07f, 0.52f, 0.92f, 1.0f}));
    EXPECT_EQ(kColors.at(60), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    // Taken out of the registry before it is destroyed, or the next Update would read a dead
    // object.
    CAppObjectRegistry::GetInstance()->Unregister(62);
    spNeutral.reset();
    // A war object of no side is yellow.
    struct NoSideHooks : public MapHooks
    {
        std::int32_t GetWarObjectJob(const CAppObjectBase*) const override { return 37; }
    } kNoSide;
    // Swapped while the window is open: the view asks the hooks again on each Update, so no
    // rebuild is needed.
    CAppWorldMapHooks::SetHooks(&kNoSide);
    auto spYellow = MakeActor(63, 9, NiVector3(3000.0f, 6000.0f, 0.0f), 7);
    pkView->Update(0.0f, Point(0, 0));
    ASSERT_EQ(kColors.count(63), 1u);
    EXPECT_EQ(kColors.at(63), (std::array<float, 4>{1.0f, 1.0f, 0.0f, 1.0f}));
    CAppObjectRegistry::GetInstance()->Unregister(63);
    spYellow.reset();
    // kNoSide ends with this test, but TearDown still works with the window afterwards. The
    // fixture's hooks have to be back in place before that.
    CAppWorldMapHooks::SetHooks(&m_kMapHooks);
}

// New objects are picked up by the next Update, while a departing one loses its marker at once,
// without waiting for an update. That difference is what lets the owner destroy an object straight
// after unregistering it.
TEST_F(CAppWorldMapSystemTest, WarMapMarkersFollowObjectsEnteringAndLeavingTheRegistry)
{
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_aw1");
    static_cast<CAppActorBase*>(m_spAvatar.get())->SetCamp(0, 0);
    m_kObjects.push_back(MakeActor(50, 0, NiVector3(2000.0f, 8000.0f, 0.0f), 0));
    m_kMapHooks.m_kMembers.clear();
    CAppMapViewBase* pkView = OpenOn(1)->GetCurrentView();
    ASSERT_EQ(pkView->GetMapCase(), CAppMapViewBase::eWarMap);
    pkView->Update(0.0f, Point(0, 0));
    ASSERT_EQ(pkView->GetObjectMarkers().count(50), 1u);

    // Objects arriving after the first update are marked on the next one; a monster never is.
    auto spLate = MakeActor(52, 0, NiVector3(2500.0f, 7500.0f, 0.0f), 0);
    // Type 1 is the monster; it has the same side and place as object 52, so only the type keeps
    // it unmarked.
    auto spMonster = MakeActor(53, 1, NiVector3(2500.0f, 7500.0f, 0.0f), 0);
    pkView->Update(0.0f, Point(0, 0));
    EXPECT_EQ(pkView->GetObjectMarkers().count(52), 1u);
    EXPECT_EQ(pkView->GetObjectMarkers().count(53), 0u);

    // A departed object takes its marker and colour along, and is never read again once destroyed.
    CAppObjectRegistry::GetInstance()->Unregister(52);
    spLate.reset();
    // Checked before the next Update on purpose: the marker has to be gone through the
    // unregistering itself.
    EXPECT_EQ(pkView->GetObjectMarkers().count(52), 0u);
    EXPECT_EQ(pkView->GetObjectColors().count(52), 0u);
    pkView->Update(0.0f, Point(0, 0));
    EXPECT_EQ(pkView->GetObjectMarkers().count(52), 0u);

    // Leaving the world empties the registry and the markers with it.
    CAppObjectRegistry::GetInstance()->Clear();
    EXPECT_TRUE(pkView->GetObjectMarkers().empty());
    pkView->Update(0.0f, Point(0, 0));
    EXPECT_TRUE(pkView->GetObjectMarkers().empty());

    // A registry made anew is followed from its own objects; the old one's going leaves the view nothing to read.
    CAppObjectRegistry::DestroyInstance();
    // MakeActor asks for the registry and thereby creates the new one. Object 50 is still alive
    // but is not entered there, so it must not come back as a marker.
    auto spNext = MakeActor(54, 0, NiVector3(2000.0f, 8000.0f, 0.0f), 0);
    // The avatar was registered only in the old registry and has to be entered into the new one by
    // hand.
    CAppObjectRegistry::GetInstance()->Register(1, m_spAvatar.get());
    pkView->Update(0.0f, Point(0, 0));
    EXPECT_EQ(pkView->GetObjectMarkers().count(54), 1u);
    EXPECT_EQ(pkView->GetObjectMarkers().count(50), 0u);
    // spNext dies at the end of this test, before TearDown removes the window and the registry, so
    // it has to be unregistered here.
    CAppObjectRegistry::GetInstance()->Unregister(54);
    spMonster.reset();
}

// Mission markers are made on opening, so the quest has to be in the hooks before OpenOn.
TEST_F(CAppWorldMapSystemTest, MissionMarkersFollowTheirStepsAndTheShownMap)
{
    CAppMapQuest kQuest;
    kQuest.m_iID = 4;
    kQuest.m_kName = "q4";
    kQuest.m_kTitle = "Lost cargo";
    // Of the three steps the first is done and the third belongs to another map. "TOWN" and "Town"
    // differ from the map's "town" only in case, so step 0 is left out for being done and not for
    // its code.
    kQuest.m_kSteps = {{"TOWN", "Crate", 2000.0f, 8000.0f, true},
                       {"Town", "Captain", 2400.0f, 8000.0f, false},
                       {"other", "Harbour", 0.0f, 0.0f, false}};
    m_kMapHooks.m_kQuests = {kQuest};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    CAppMapViewBase* pkView = pkMap->GetCurrentView();
    // The done step and the step of another map get none; the goal code in other letters is this map.
    const auto& kMissions = pkView->GetMissionMarkers();
    ASSERT_EQ(kMissions.size(), 1u);
    // The key is the quest's name with the step's index counted from zero, so "q4[1]" is the
    // second step. The tooltip uses the same key and joins the quest's title and the step's name.
    ASSERT_EQ(kMissions.count("q4[1]"), 1u);
    const auto& kMarker = kMissions.at("q4[1]");
    EXPECT_TRUE(kMarker.m_spImage->IsShow());
    pkView->ClearTooltipLines();
    pkView->OnMouseMove(Point(kMarker.m_fScreenX + 1.0f, kMarker.m_fScreenY + 1.0f));
    ASSERT_EQ(pkView->GetTooltipLines().count("q4[1]"), 1u);
    EXPECT_EQ(pkView->GetTooltipLines().at("q4[1]").m_kText, "Lost cargo - Captain");
    EXPECT_EQ(pkView->GetTooltipLines().at("q4[1]").m_uiKind, 5u);
    // The update goes by the quest's number 4, whereas RemoveMission takes the name "q4" and the
    // step index.
    pkMap->UpdateQuestMissions(4, true); // the same step again adds nothing
    EXPECT_EQ(kMissions.size(), 1u);
    pkMap->RemoveMission("q4", 1);
    EXPECT_TRUE(kMissions.empty());
}

// A right click on an NPC looks for a reachable goal around it and walks to the first one that has
// a path.
TEST_F(CAppWorldMapSystemTest, ARightClickWalksBesideTheNpcWithAtMostTenPathQueries)
{
    m_kMapHooks.m_akLists[0] = {Npc("me05", 2000.0f, 8000.0f)};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    const auto& kMarker = pkMap->GetCurrentView()->GetNpcMarkers().at("me05");
    const LPARAM lPoint = Point(kMarker.m_fScreenX + 2.0f, kMarker.m_fScreenY + 2.0f);
    // With no path anywhere the search gives up after ten tries and the avatar stays put, which
    // bounds the cost of a click on an unreachable NPC.
    m_kMapHooks.m_bPaths = false;
    EXPECT_FALSE(pkMap->OnWindowMessage(nullptr, WM_RBUTTONDOWN, 0, lPoint));
    EXPECT_EQ(m_kMapHooks.m_iPathQueries, 10);
    EXPECT_TRUE(m_kMapHooks.m_kMoves.empty());
    m_kMapHooks.m_bPaths = true;
    m_kMapHooks.m_iPathQueries = 0;
    pkMap->OnWindowMessage(nullptr, WM_RBUTTONDOWN, 0, lPoint);
    // The first goal tried has a path, so the search stops there. The counter was reset above, or
    // the ten failed tries would still be in it.
    EXPECT_EQ(m_kMapHooks.m_iPathQueries, 1);
    ASSERT_EQ(m_kMapHooks.m_kMoves.size(), 1u);
    // The goal lies at the approach distance from the NPC.
    const float fDX = m_kMapHooks.m_kMoves[0].x - 2000.0f, fDY = m_kMapHooks.m_kMoves[0].y - 8000.0f;
    // Only the distance is checked, so the side of the NPC on which the goal lies is left open.
    EXPECT_NEAR(std::sqrt(fDX * fDX + fDY * fDY), 100.0f, 0.01f);
    // Off every marker nothing walks.
    pkMap->OnWindowMessage(nullptr, WM_RBUTTONDOWN, 0, Point(1000.0f, 700.0f));
    EXPECT_EQ(m_kMapHooks.m_kMoves.size(), 1u);
}

// On a chart a right click on a marker does not walk at all. In the ocean stage it sends a
// message, and outside it nothing happens.
TEST_F(CAppWorldMapSystemTest, TheChartAtSeaSaysSoAndNeverWalks)
{
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_as1");
    m_kMapHooks.m_akLists[0] = {Npc("me05", 2000.0f, 8000.0f)};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    ASSERT_EQ(pkMap->GetCurrentView(), pkMap->GetAreaView());
    for (bool bOcean : {true, false})
    {
        m_kServices.m_kMessages.clear();
        m_kMapHooks.m_bOcean = bOcean;
        // The loop would pass without doing anything if the chart had no markers; the one message
        // expected in the first round also proves that the NPC is there.
        for (const auto& [kKey, kMarker] : pkMap->GetCurrentView()->GetNpcMarkers())
            pkMap->OnWindowMessage(nullptr, WM_RBUTTONDOWN, 0, Point(kMarker.m_fScreenX + 2, kMarker.m_fScreenY + 2));
        EXPECT_EQ(m_kServices.m_kMessages.size(), bOcean ? 1u : 0u);
    }
    EXPECT_EQ(m_kServices.m_kMessages.size(), 0u);
    EXPECT_TRUE(m_kMapHooks.m_kMoves.empty());
    // Not even a path is looked for, so the click is turned away before the search that the land
    // map runs.
    EXPECT_EQ(m_kMapHooks.m_iPathQueries, 0);
}

// Counts the renderer's calls around Draw. The first Draw has to add some, or the unchanged count
// after the list is opened would prove nothing.
TEST_F(CAppWorldMapSystemTest, NothingIsDrawnWhileAComboListIsOpen)
{
    m_kMapHooks.m_akLists[0] = {Npc("me05", 2000.0f, 8000.0f)};
    CAppWorldMapSystem* pkMap = OpenOn(1);
    pkMap->Update(0.0f);
    const std::size_t stBefore = m_spRenderer->GetCalls().size();
    pkMap->Draw(m_spRenderer);
    const std::size_t stDrawn = m_spRenderer->GetCalls().size();
    EXPECT_GT(stDrawn, stBefore);
    // One open list is enough to hold back the entire drawing: the count stays equal, so not a
    // single call is made.
    NiCastTo<UIComboBox>(Control("UID_WORLDMAP_AREA_COMBO"))->Open(true);
    pkMap->Draw(m_spRenderer);
    EXPECT_EQ(m_spRenderer->GetCalls().size(), stDrawn);
}
// Follows three things the window shares with the rest of the game: the amount dialog, the
// camera's input and the picking in the world.
TEST_F(CAppWorldMapSystemTest, OpeningClosesTheAmountDialogAndClosingGivesTheCameraAndTheWorldTheMouseBack)
{
    CAppCommandManager::Create();
    // The layout goes into the test's own folder, so the dialog is built from a known file.
    WriteFile("Calculator.xml", UI_TEST_CALCULATOR_LAYOUT);
    UICalculator* pkCalculator = UICalculator::GetInstance();
    ASSERT_TRUE(pkCalculator->LoadPath((m_kRoot + "/Calculator.xml").c_str()));
    ASSERT_TRUE(pkCalculator->Show(false));
    ASSERT_TRUE(pkCalculator->IsOpen());

    // The map looked at with the mouse held by something else: the camera's input is off.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, true);
    pkCameras->SetCurrent(0);
    // The input is off before the map opens. Opening leaves it so, and the change seen after Close
    // can only come from closing.
    pkCameras->DisableInput();
    ASSERT_TRUE(pkCameras->IsInputDisabled());

    CAppWorldMapSystem* pkMap = OpenOn(1);
    ASSERT_TRUE(pkMap->IsShown());
    EXPECT_FALSE(pkCalculator->IsOpen());
    EXPECT_TRUE(pkCameras->IsInputDisabled());
    // The world under the window is not picked while the mouse rests on it, and is again beside it.
    pkMap->OnWindowMessage(nullptr, WM_MOUSEMOVE, 0, Point(500.0f, 300.0f));
    EXPECT_TRUE(m_kMapHooks.m_bPickBlocked);
    pkMap->OnWindowMessage(nullptr, WM_MOUSEMOVE, 0, Point(1100.0f, 800.0f));
    EXPECT_FALSE(m_kMapHooks.m_bPickBlocked);
    // Blocks picking once more, so that Close has something to release.
    pkMap->OnWindowMessage(nullptr, WM_MOUSEMOVE, 0, Point(10.0f, 10.0f));
    ASSERT_TRUE(m_kMapHooks.m_bPickBlocked);
    pkMap->Close();
    EXPECT_FALSE(pkCameras->IsInputDisabled());
    EXPECT_FALSE(m_kMapHooks.m_bPickBlocked);
    // A closed window holds nothing back.
    pkMap->OnWindowMessage(nullptr, WM_MOUSEMOVE, 0, Point(10.0f, 10.0f));
    EXPECT_FALSE(m_kMapHooks.m_bPickBlocked);

    // Closing through the toggle leaves a dialog opened over the map alone.
    pkMap->Toggle(1);
    pkMap->Open();
    ASSERT_TRUE(pkMap->IsShown());
    // Opened after the map this time. Only opening the map closes the dialog; closing the map must
    // not touch it.
    ASSERT_TRUE(pkCalculator->Show(false));
    pkMap->Toggle(1);
    EXPECT_FALSE(pkMap->IsShown());
    EXPECT_TRUE(pkCalculator->IsOpen());

    // These three are created by this test alone and are not part of the fixture's TearDown, so
    // they are destroyed here.
    UICalculator::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}
// A label needs both an explored area and a label byte that is set. The first child is explored
// and changes its byte between the cases; the second has its byte set throughout but stays
// unexplored.
TEST_F(CAppWorldMapSystemTest, AreaLabelsNameTheExploredLabelledChildrenAtTheirTextPositions)
{
    // The town with two child areas and their text positions.
    CAppMapInfoTable::DestroyInstance();
    WriteFile("Map/MiniMapFactorial.xml",
              "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<class name=\"MapFactorial\">\n"
              "  <Map AreaCode=\"A_town\" id=\"town\" MapType=\"0\" Count=\"2\">\n"
              "    <Area AreaCode=\"A_c1\"/>\n    <Area AreaCode=\"A_c2\"/>\n  </Map>\n</class>\n");
    // Replaces the settings from SetUp with the same map plus one text position for each child,
    // numbered in the order of the children.
    WriteFile("Map/map_town/map_town_MiniMap.ini",
              "[MiniMapInfo]\nMiniTextureName=town.png\nLTWH=1000,9000,4000,8000\nMiniMapZoom=1,1,2\n"
              "[MiniTextInfo]\nMiniChildTextPos_0=10,20\nMiniChildTextPos_1=30,40\n");
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->SetCurrentMap("map_town");
    CAppMapInfo* pkTown = pkMaps->FindByName("map_town");
    ASSERT_NE(pkTown, nullptr);
    // The second child is checked because its presence also proves the first; both are used
    // without a further check below.
    ASSERT_NE(pkTown->GetChild(1), nullptr);
    pkTown->GetChild(0)->SetLabelFlag(1);
    pkTown->GetChild(1)->SetLabelFlag(1);
    // Only the first area is explored, so one label is the most that any case can show.
    ASSERT_TRUE(pkMaps->AddExploredArea("A_c1"));

    struct Case
    {
        std::uint8_t m_ucFirstLabel;
        std::size_t m_stLabels;
    } const akCases[] = {{1, 1}, {0, 0}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(int(kCase.m_ucFirstLabel));
        // Set before the window is built, because the labels are made on opening.
        pkTown->GetChild(0)->SetLabelFlag(kCase.m_ucFirstLabel);
        CAppWorldMapSystem* pkMap = OpenOn(1);
        ASSERT_NE(pkMap->GetCurrentView(), nullptr);
        // Only the explored child with its label byte set; the unexplored one never.
        const auto& kLabels = pkMap->GetCurrentView()->GetAreaLabels();
        ASSERT_EQ(kLabels.size(), kCase.m_stLabels);
        if (!kLabels.empty())
        {
            EXPECT_STREQ(kLabels[0]->GetText(), pkTown->GetChild(0)->GetDisplayName());
            // (W L' + 10, T' H + 20) on the 1024 x 768 screen, with L' = 20 / 1040 and T' = 30 / 860.
            EXPECT_EQ(kLabels[0]->GetPos().x, 29);
            EXPECT_EQ(kLabels[0]->GetPos().y, 46);
        }
        CAppWorldMapSystem::DestroyInstance();
    }
}
// Runs the window on the demo's layout files instead of the form built in code, so a control
// renamed or dropped there shows up here.
TEST_F(CAppWorldMapSystemTest, TheDemoLayoutHoldsEveryControlTheWindowIsBuiltFrom)
{
    const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
    const char* pcFolder = kFolderPath.c_str();
    // The demo's top layer in place of the fixture's form.
    ASSERT_TRUE(CAppUIManager::GetInstance()->RemoveForm(2, m_pkForm));
    ASSERT_TRUE(
        CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/GameUIInclude_Top.xml").c_str(), 2));
    // Index 3 is Cherrytown, the only owned town. Its mark key stays at the default, so the icon
    // is expected with the guild's name and its picture is not checked.
    m_kMapHooks.m_akOwners[3] = "Guild D";
    CAppWorldMapSystem* pkMap = OpenOn(0);
    ASSERT_TRUE(pkMap->IsShown());
    EXPECT_STREQ(pkMap->GetShownMapName(), "map_as1");
    EXPECT_TRUE(Control("UID_WORLDMAP_FORM")->IsShow());
    EXPECT_TRUE(Control("UID_CHERRYTOWN_CONQUEST")->IsShow());
    EXPECT_FALSE(Control("UID_RUXBERY_CONQUEST")->IsShow());
    // The guild icon set has the slot the owner's icon goes into.
    auto* pkGuild = NiCastTo<UIIconSet>(Control("UID_CHERRYTOWN_CONQUEST_GUILD"));
    // A layout whose icon set had no slot would leave the owner's icon nowhere to go, so the icon
    // is checked before its text is read.
    ASSERT_NE(pkGuild, nullptr);
    ASSERT_NE(pkGuild->GetIconAt(0), nullptr);
    EXPECT_STREQ(pkGuild->GetIconAt(0)->GetIconInfo()->m_acText, "Guild D");
    pkMap->ToggleAlpha();
    EXPECT_TRUE(pkMap->IsAlphaMode());
}
} // namespace
