// The map-information table on a small installation: the area tree, the mini-map settings from the INI files or
// the XML, the sound settings with their fallback section, the lookups and the sound hand-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CAppEnvironmentSoundManager.h"
#include "CAppSoundManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "NiAudioSystem.h"
#include "NiNode.h"
#include "NiRefString.h"

namespace
{
// Runs the map-information table against files in a temporary folder and checks what it makes of
// them. The XML below is the main input: its elements nest into areas, and some of them are
// deliberately incomplete, repeated or out of place. SetUp writes it together with INI files for
// single maps, and the table reads them once GetInstance has made it, without a separate load
// call. To read changed files a test therefore has to destroy the instance and fetch it again. The
// last test passes the table's settings on to the sound managers.
const char* const s_pcFactorial = R"(<?xml version="1.0" encoding="euc-kr"?>
<class name="MapFactorial">
  <Map AreaCode="A_SD1" id="sd1" MapType="0" Count="3">
    <MiniMapInfo MiniMapZoom="5,6,7" LTWH="0.1,0.2,0.3,0.4" MiniTextureName="Mini\sd1mini.dds"/>
    <CityNameCollisionInfo TexColXYLTWH_0="1,2,0.5,0.25,10,20,99" Wrong="1,1,1,1,1,1" TexColXYLTWH_2="3,4,1,1,1,1" TexImageName="names.png"/>
    <MiniTextInfo MiniChildTextPos_0="11,12" MiniChildTextPos_1="13,14"/>
    <MiniMapIconPos MiniInconPosXY_0="21,22"/>
    <Sub AreaCode="A_SD1_1"/>
    <Sub AreaCode="A_SD1_2" MapType="1"/>
    <Sub AreaCode="A_SD1_3" id="sd1_3" MapType="1" Count="0"/>
    <Hidden Name="no code"><Sub AreaCode="A_HIDDEN"/></Hidden>
  </Map>
  <Map AreaCode="A_BD1B" id="bd1_1b" MapType="2" Count="0"/>
  <Map AreaCode="A_NOCOUNT" id="nc" MapType="0"/>
  <Map AreaCode="A_SEA" id="sea1" MapType="3" Count="5000"/>
  <Map AreaCode="A_SD1_1" Extra="again"/>
</class>
<class other="x"><Map AreaCode="A_AFTER" id="after" MapType="0" Count="0"/></class>
)";

class CAppMapInfoTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        // Paths are derived from the location of the program, so a program in Bin is invented
        // inside the temporary folder; the files written under Data/Map beside it are then the
        // ones the table finds. The separators are turned into backslashes first, as in a Windows
        // module name.
        std::string kProgram = m_kDir.Child("Bin/gameclient.bin");
        for (char& c : kProgram)
            c = c == '/' ? '\\' : c;
        g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
        Write("MiniMapFactorial.xml", s_pcFactorial);
        // The sections are named by area code. A_SD1 is the map's own section, and the other two
        // set only some of the keys, so that the fallback to the map's section can be seen key by
        // key.
        Write("map_sd1/map_sd1_BGMSound.ini", "[A_SD1]\r\nFILE_0=town.wav\r\nFILE_1=town2.wav\r\nDELAY=2.5\r\n"
                                              "SOUNDTYPE=2\r\nEFFECT_0=wind.wav\r\n"
                                              "[A_SD1_1]\r\nFILE_0=street.wav\r\nSOUNDTYPE=-1\r\n"
                                              "[A_SD1_2]\r\nSOUNDTYPE=1\r\nEFFECTLEVEL=0.25\r\nDELAY=4\r\n");
        Write("map_sea1/map_sea1_BGMSound.ini", "[A_SEA]\r\nFILE_1=waves.wav\r\nSOUNDTYPE=0\r\n");
        Write("map_bd1_1b/map_bd1_1b_BGMSound.ini", "[A_BD1B]\r\nSOUNDTYPE=7\r\n");
        // The INI form wins over the XML; a missing rectangle leaves every mini-map value unset.
        Write("map_bd1_1b/map_bd1_1b_MiniMap.ini", "[MiniMapInfo]\r\nMiniTextureName=bd.dds\r\nLTWH=1,2,3,4\r\n"
                                                   "MiniMapZoom=1,1,1\r\n[CityNameCollisionInfo]\r\n"
                                                   "TexImageName=bdnames.png\r\n");
        Write("map_sea1/map_sea1_MiniMap.ini", "[MiniMapInfo]\r\nMiniTextureName=sea.dds\r\nMiniMapZoom=1,1,1\r\n");
    }
    void TearDown() override
    {
        // The table goes before the registries and the path object, since it publishes its map
        // list in the one and finds its files through the other.
        CAppMapInfoTable::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
    }
    void Write(const std::string& kName, const std::string& kText)
    {
        const std::filesystem::path kPath = m_kDir.Child("Data/Map/" + kName);
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath, std::ios::binary) << kText;
    }

    milestest::TempDir m_kDir;
};

TEST_F(CAppMapInfoTableTest, TheTreeRegistersMapsAndHidesAreasWithoutCode)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    // Maps in file order; the one without "Count" and the one in a class of another first attribute are not.
    EXPECT_EQ(pkTable->GetMapCount(), 4);
    // Ids follow the order of registration from 0: sd1 is 0, sd1_3 is 1, bd1_1b is 2 and sea1 is
    // 3. A nested area with an id, a type and a count takes a number as well.
    CAppMapInfo* pkSd1 = pkTable->FindById(0);
    ASSERT_NE(pkSd1, nullptr);
    EXPECT_STREQ(pkSd1->GetResName(), "map_sd1");
    EXPECT_STREQ(pkSd1->GetMapCode(), "sd1");
    EXPECT_EQ(pkSd1->GetType(), 0);
    EXPECT_EQ(pkTable->FindByName("map_sd1"), pkSd1);
    EXPECT_EQ(pkTable->FindByCode("A_SD1"), pkSd1);
    // The name map_bd2 leads to the record whose id is bd1_1b. The next check shows that this is
    // no search by prefix, as map_bd1 finds nothing.
    EXPECT_EQ(pkTable->FindByName("map_bd2"), pkTable->FindByCode("A_BD1B"));
    EXPECT_EQ(pkTable->FindByName("map_bd1"), nullptr);
    // Its parent element has no AreaCode, and that drops everything below it too.
    EXPECT_EQ(pkTable->FindByCode("A_HIDDEN"), nullptr);
    EXPECT_EQ(pkTable->FindByCode("A_AFTER"), nullptr);

    CAppMapInfo* pkNoCount = pkTable->FindByCode("A_NOCOUNT");
    ASSERT_NE(pkNoCount, nullptr);
    // Without a count the area still has a record and is found by its code, but it gets no map id
    // and cannot be found by name.
    EXPECT_EQ(pkNoCount->GetMapID(), CAppMapInfo::NO_MAP_ID);
    EXPECT_EQ(pkTable->FindByName("map_nc"), nullptr);

    // Children by index, bounded by the count; the second element of a code adds to the same record.
    EXPECT_EQ(pkSd1->GetSubAreaCount(), 3);
    // A_SD1_1 is named again at the top level: it leaves A_SD1's children, its index stays empty.
    CAppMapInfo* pkSub = pkTable->FindByCode("A_SD1_1");
    EXPECT_EQ(pkSd1->GetChild(0), nullptr);
    EXPECT_EQ(pkSd1->GetChild(1), pkTable->FindByCode("A_SD1_2"));
    EXPECT_EQ(pkSd1->GetChild(3), nullptr);
    // Only registered maps have a type: the shown children are the maps of types 0, 1, 3, 6 and 7.
    EXPECT_EQ(pkSd1->GetShownChild(1), nullptr);
    // A_SD1_3 has an id, a type and a count. A_SD1_2 has the type alone, so it is a child of the
    // map but not a shown one.
    EXPECT_EQ(pkSd1->GetShownChild(2), pkTable->FindByCode("A_SD1_3"));
    EXPECT_EQ(pkSub->GetParent(), nullptr); // re-read at the top level
    // Seven codes: A_SD1, its three areas, A_BD1B, A_NOCOUNT and A_SEA. The second A_SD1_1 element
    // adds no record, and A_HIDDEN and A_AFTER never get one.
    EXPECT_EQ(pkTable->GetRecordCount(), 7u);

    // A count outside 0-1024 counts as 0.
    EXPECT_EQ(pkTable->FindByCode("A_SEA")->GetSubAreaCount(), 0);
    EXPECT_EQ(pkTable->FindByCode("A_SEA")->GetChild(0), nullptr);

    // The table also publishes its registered maps as a list in the data registry, one structure
    // for each map with the resource name as member 0. The casts are unchecked, so they have to
    // match the types the table stores.
    auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_MAPLISTDATA"));
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetCount(), 4u);
    EXPECT_STREQ(static_cast<CAppStringData*>(pkList->GetAt(3)->GetMember(0))->GetText(), "map_sea1");
}

TEST_F(CAppMapInfoTableTest, MiniMapSettingsComeFromTheIniOrTheXml)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    const CAppMapInfo* pkSd1 = pkTable->FindByCode("A_SD1");
    NiRefString kExpected;
    // The expected name comes from the path object itself, so the check does not depend on how
    // that object builds the path.
    ASSERT_TRUE(g_pkAppPathManager->GetMiniMapImageName("Mini\\sd1mini.dds", kExpected));
    EXPECT_STREQ(pkSd1->GetMiniTextureName(), kExpected.GetText());
    float afRect[4];
    ASSERT_TRUE(pkSd1->GetMiniMapRect(afRect));
    EXPECT_FLOAT_EQ(afRect[3], 0.4f);
    EXPECT_FLOAT_EQ(pkSd1->GetMiniMapZoom()[2], 7.0f);
    // By position: 0 matches, 1 is named otherwise and skipped; the attribute after the count is the image.
    EXPECT_EQ(pkSd1->GetNameRect(0)->m_iY, 2);
    // From "1,2,0.5,0.25,10,20,99" come X 1, Y 2, top 0.25 and height 20; the seventh number has
    // no effect.
    EXPECT_FLOAT_EQ(pkSd1->GetNameRect(0)->m_fTop, 0.25f);
    EXPECT_FLOAT_EQ(pkSd1->GetNameRect(0)->m_fHeight, 20.0f);
    // The second attribute is named Wrong, so this entry exists but keeps its zeros, while the
    // third is still read into index 2. Index 3 is outside the count of 3 and gives null.
    EXPECT_EQ(pkSd1->GetNameRect(1)->m_iX, 0);
    EXPECT_EQ(pkSd1->GetNameRect(2)->m_iX, 3);
    EXPECT_EQ(pkSd1->GetNameRect(3), nullptr);
    EXPECT_STREQ(pkSd1->GetCityNameImage(), "names.png"); // the attribute after the three positions
    EXPECT_FLOAT_EQ(pkSd1->GetChildTextPos(1)->m_fY, 14.0f);
    EXPECT_FLOAT_EQ(pkSd1->GetIconPos(0)->m_fX, 21.0f);
    // A position the file does not give reads as -1, unlike the skipped name rectangle above,
    // which reads as 0.
    EXPECT_FLOAT_EQ(pkSd1->GetIconPos(1)->m_fX, -1.0f);

    const CAppMapInfo* pkBd = pkTable->FindByCode("A_BD1B");
    ASSERT_TRUE(pkBd->GetMiniMapRect(afRect));
    // This rectangle can only come from the INI file, since the map's XML element has no mini-map
    // settings.
    EXPECT_FLOAT_EQ(afRect[0], 1.0f);
    EXPECT_STREQ(pkBd->GetCityNameImage(), "bdnames.png");
    const CAppMapInfo* pkSea = pkTable->FindByCode("A_SEA");
    EXPECT_FALSE(pkSea->GetMiniMapRect(afRect));
    EXPECT_STREQ(pkSea->GetMiniTextureName(), "");
}

TEST_F(CAppMapInfoTableTest, SoundSettingsFallBackToTheMapsSection)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    struct Case
    {
        const char* m_pcCode;
        std::vector<std::string> m_kMusic;
        float m_fDelay;
        std::int32_t m_iType;
        std::vector<std::string> m_kEffects;
        // Without an EFFECTLEVEL key the level follows from the sound type: in these cases type 2
        // gives 1, type 0 gives 0 and type 7 gives -1. A_SD1_2 has its own key and gets 0.25.
        float m_fLevel;
    };
    const Case akCases[] = {
        {"A_SD1", {"town.wav", "town2.wav"}, 2.5f, 2, {"wind.wav"}, 1.0f},
        // Own FILE_0; FILE_1, DELAY, the type (-1 reads on) and EFFECT_0 from the map's section.
        {"A_SD1_1", {"street.wav", "town2.wav"}, 2.5f, 2, {"wind.wav"}, 1.0f},
        {"A_SD1_2", {"town.wav", "town2.wav"}, 4.0f, 1, {"wind.wav"}, 0.25f},
        // FILE_0 missing everywhere: no music although FILE_1 exists; type 0 gives level 0.
        {"A_SEA", {}, 0.0f, 0, {}, 0.0f},
        {"A_BD1B", {}, 0.0f, 7, {}, -1.0f},
        // No map above it with a code: nothing read.
        {"A_NOCOUNT", {}, 0.0f, 0, {}, 0.0f},
    };
    // A_SD1_1 has no parent once the tree is read, because its second element stands at the top
    // level, yet it is expected to hold the settings it drew from the section of A_SD1.
    for (const Case& kCase : akCases)
    {
        const CAppMapInfo* pkArea = pkTable->FindByCode(kCase.m_pcCode);
        ASSERT_NE(pkArea, nullptr) << kCase.m_pcCode;
        EXPECT_EQ(pkArea->GetMusicFiles(), kCase.m_kMusic) << kCase.m_pcCode;
        EXPECT_FLOAT_EQ(pkArea->GetMusicDelay(), kCase.m_fDelay) << kCase.m_pcCode;
        EXPECT_EQ(pkArea->GetSoundType(), kCase.m_iType) << kCase.m_pcCode;
        EXPECT_EQ(pkArea->GetEffectFiles(), kCase.m_kEffects) << kCase.m_pcCode;
        EXPECT_FLOAT_EQ(pkArea->GetEffectLevel(), kCase.m_fLevel) << kCase.m_pcCode;
    }
}

TEST_F(CAppMapInfoTableTest, CurrentMapAndExploredAreas)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    // -1 means that no map has been set, and the type queries then answer false.
    EXPECT_EQ(pkTable->GetCurrentMapID(), -1);
    EXPECT_FALSE(pkTable->IsCurrentMapType3());
    pkTable->SetCurrentMap("map_sea1");
    EXPECT_EQ(pkTable->GetCurrentMapID(), 3);
    pkTable->SetCurrentMap("map_unknown");
    // An unknown name does not clear the current map; the one set before stays.
    EXPECT_EQ(pkTable->GetCurrentMapID(), 3);
    EXPECT_TRUE(pkTable->IsCurrentMapType3());
    EXPECT_FALSE(pkTable->IsCurrentMapType0());
    EXPECT_TRUE(pkTable->IsCurrentMapCode("sea1"));
    EXPECT_TRUE(pkTable->FindByCode("A_SD1")->IsLandType());
    EXPECT_TRUE(pkTable->FindByCode("A_SEA")->IsType3());

    // A code without a record is refused, so the explored list holds known areas only and has one
    // entry at the end.
    EXPECT_FALSE(pkTable->AddExploredArea("A_NONE"));
    EXPECT_FALSE(pkTable->IsAreaExplored("A_SD1_2"));
    EXPECT_TRUE(pkTable->AddExploredArea("A_SD1_2"));
    EXPECT_TRUE(pkTable->IsAreaExplored("A_SD1_2"));
    ASSERT_EQ(pkTable->GetExploredAreas().size(), 1u);
    EXPECT_EQ(pkTable->GetExploredAreas()[0].first, " "); // no area-name table: one blank
}

TEST_F(CAppMapInfoTableTest, BrokenFilesLeaveTheTableEmpty)
{
    // The inputs are a file cut off inside an element, an empty file, and a complete file in which
    // one code is nested inside itself twice.
    for (const char* pcText : {"<class name=\"MapFactorial\"><Map AreaCode=\"A\" id=\"a\"", "",
                               "<class name=\"MapFactorial\"><Map AreaCode=\"A\" id=\"a\" MapType=\"0\" "
                               "Count=\"0\"><Map AreaCode=\"A\"><Map AreaCode=\"A\"/></Map></Map></class>"})
    {
        Write("MiniMapFactorial.xml", pcText);
        // The instance of the pass before has to go, or GetInstance would return the table read
        // from the earlier text.
        CAppMapInfoTable::DestroyInstance();
        CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
        // Any lookup answers, and a record named inside its own subtree does not become its own ancestor.
        if (CAppMapInfo* pkArea = pkTable->FindByCode("A"))
        {
            // Walks up to the root. If the record had become its own ancestor, the walk would come
            // back to it and the assertion would end the loop.
            for (CAppMapInfo* pkUp = pkArea->GetParent(); pkUp; pkUp = pkUp->GetParent())
                ASSERT_NE(pkUp, pkArea);
        }
        // A map is expected just for the text with a closing class tag, which is the third. The
        // cut file must not leave behind the map it had begun.
        EXPECT_EQ(pkTable->FindById(0) != nullptr,
                  pcText[0] != 0 && std::string(pcText).find("</class>") != std::string::npos);
    }
    // Two areas named inside each other in turn: the children stay a tree.
    Write("MiniMapFactorial.xml", "<class name=\"MapFactorial\"><Y AreaCode=\"Y\" id=\"y\" MapType=\"0\" Count=\"1\">"
                                  "<X AreaCode=\"X\"/></Y><X AreaCode=\"X\" id=\"x\" MapType=\"0\" Count=\"1\">"
                                  "<Y AreaCode=\"Y\"/></X></class>");
    CAppMapInfoTable::DestroyInstance();
    CAppMapInfo* pkX = CAppMapInfoTable::GetInstance()->FindByCode("X");
    CAppMapInfo* pkY = CAppMapInfoTable::GetInstance()->FindByCode("Y");
    ASSERT_TRUE(pkX && pkY);
    // The first element puts X below Y. The second names X at the top level, which takes it out of
    // Y, and then names Y inside it, which moves Y below X. The last mention decides, so X ends as
    // the root with Y as its child and no ring remains.
    EXPECT_EQ(pkX->GetChild(0), pkY);
    EXPECT_EQ(pkY->GetChild(0), nullptr);
    EXPECT_EQ(pkY->GetParent(), pkX);
    EXPECT_EQ(pkX->GetParent(), nullptr);

    // Nesting deeper than any data file is refused whole.
    std::string kDeep = "<class name=\"MapFactorial\">";
    for (int i = 0; i < 200; ++i)
        kDeep += "<A AreaCode=\"D" + std::to_string(i) + "\">";
    Write("MiniMapFactorial.xml", kDeep);
    CAppMapInfoTable::DestroyInstance();
    // Not even the outer areas, such as D0, may stay behind.
    EXPECT_EQ(CAppMapInfoTable::GetInstance()->GetRecordCount(), 0u);
}

TEST_F(CAppMapInfoTableTest, AreaMusicGoesToTheSoundManagers)
{
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    // Without a sound manager nothing happens.
    pkTable->PlayAreaBgm("A_SD1");
    CAppEnvironmentSoundManager* pkEnvironment = CAppEnvironmentSoundManager::GetInstance();
    CAppSoundManager* pkSound = CAppSoundManager::GetInstance();
    // The tones are real files of the names used in the INI sections, because the music and
    // ambience lists are expected to hold an entry for each of them.
    for (const char* pcTone : {"town.wav", "town2.wav", "street.wav", "wind.wav"})
        ASSERT_TRUE(milestest::WriteFile(m_kDir.Child(std::string("Data/Sound/") + pcTone),
                                         milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.1)));
    // The sound system's provider records room types.
    detail::MilesSetProviders({{"Miles Fast 2D Positional Audio", 0x3, true}});
    ASSERT_TRUE(pkSound->InitAudio(nullptr));
    // The provider list is needed during InitAudio and is emptied again afterwards, so it does not
    // stay set for later tests.
    detail::MilesSetProviders({});
    NiAudioSystem* pkAudio = NiAudioSystem::GetAudioSystem();
    ASSERT_NE(pkAudio, nullptr);
    struct Case
    {
        const char* m_pcCode;
        int m_iRoom;
        float m_fLevel;
        std::uint32_t m_uiMusic;
    };
    // Both starting values differ from what the first case expects, so the case passes only if the
    // call really sets them.
    pkAudio->SetRoomType(1);
    pkEnvironment->SetEffectsLevel(0.5f);
    // The cases share the sound managers, so each starts from what the one before left, and A_SEA
    // has to empty the list of two tracks. The level of -1 stored for A_BD1B is not what the
    // manager shows afterwards: it reads 0, as after A_SEA.
    for (const Case& kCase : {Case{"A_SD1", 12, 1.0f, 2}, Case{"A_SD1_2", 8, 0.25f, 2}, Case{"A_SEA", 9, 0.0f, 0},
                              Case{"A_BD1B", 9, 0.0f, 0}, Case{"A_NONE", 9, 0.0f, 0}})
    {
        pkTable->PlayAreaBgm(kCase.m_pcCode);
        EXPECT_EQ(pkAudio->GetRoomType(), kCase.m_iRoom) << kCase.m_pcCode;
        EXPECT_FLOAT_EQ(pkEnvironment->GetEffectsLevel(), kCase.m_fLevel) << kCase.m_pcCode;
        EXPECT_EQ(pkSound->GetMusicList()->GetChildCount(), kCase.m_uiMusic) << kCase.m_pcCode;
    }
    pkTable->PlayAreaBgm("A_SD1_2");
    // The DELAY of 4 in the area's own section arrives as the pause between tracks, not the 2.5 of
    // its map.
    EXPECT_FLOAT_EQ(pkSound->GetMusicPause(), 4.0f);
    pkTable->PlayAreaEffects("A_SEA"); // no effects: the list stays
    pkTable->PlayAreaEffects("A_SD1");
    EXPECT_EQ(pkSound->GetAmbienceList()->GetChildCount(), 1u);
    // TearDown does not cover the sound managers, so the test that made them destroys them here,
    // while the paths and the table still exist.
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
}
} // namespace
