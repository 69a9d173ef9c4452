/*
 * Checks what CAppGameOptions sends out when its options are applied. The fixture's target stands
 * in for the game and records each call as a line of text, which the tests filter by name and
 * compare, often including the order. Other results are read back from named items in the data
 * registry. The usual path is to set the target's state and the options, clear the recorded calls,
 * apply, then compare.
 */
#include "OptionsTestFixture.h"

using GO = CAppGameOptions;

namespace
{
// Reads a registry item as a float, or gives -1.0 when no item has that name. The cast is
// unchecked, so the name must belong to a numeric item; the tests create theirs as eFLOAT.
float FloatItem(const char* pcName)
{
    const CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcName);
    return pkItem ? static_cast<const CAppNumericData*>(pkItem)->GetFloat() : -1.0f;
}
} // namespace

// Each row gives a world type with option values and the calls they must cause. Worlds 0 and 1
// send shadow calls, worlds 2 and 5 send none. The receiver call follows the technique: 1 sends 0,
// 2 and 3 send 1, and 0 sends no receiver call. Only world 0 sends limits, and there the long
// range level picks them: 0 gives 80 90, 1 gives 80 140 and 2 gives 150 170.
TEST_F(OptionsTest, ApplyAllPushesEachOptionByWorldType)
{
    CAppGameOptions* pkOptions = MakeOptions();
    struct Case
    {
        std::int32_t iWorld;
        std::int32_t iShadow;
        std::int32_t iTechnique;
        std::int32_t iLongRange;
        // Matters in world 2, where AutoRevert repeats this value; world 0 sends AutoRevert 0 even
        // when it is 1.
        std::int32_t iOceanCamera;
        std::vector<std::string> kShadow; // shadow and receiver calls
        std::string kAutoRevert;          // "" when left alone
        // The distance kept in the options and the registry, which can differ from the one sent to
        // the actors: world 1 keeps 8000 but sends 40000.
        float fStoredActorDistance;
        std::vector<std::string> kActors;
    } const akCases[] = {
        {0,
         0,
         1,
         0,
         1,
         {"ShadowLevel 0", "ShadowReceiver 0"},
         "AutoRevert 0",
         8000.0f,
         {"ActorDistance 8000.0", "NpcDistance 8000.0", "UserLimit -1", "MonsterLimit -1", "RenderLimits 80 90"}},
        {0,
         1,
         2,
         1,
         0,
         {"ShadowLevel 1", "ShadowReceiver 1"},
         "AutoRevert 0",
         8000.0f,
         {"ActorDistance 8000.0", "NpcDistance 8000.0", "UserLimit -1", "MonsterLimit -1", "RenderLimits 80 140"}},
        {0,
         2,
         3,
         2,
         0,
         {"ShadowLevel 2", "ShadowReceiver 1"},
         "AutoRevert 0",
         8000.0f,
         {"ActorDistance 8000.0", "NpcDistance 8000.0", "UserLimit -1", "MonsterLimit -1", "RenderLimits 150 170"}},
        {0,
         2,
         0,
         2,
         0,
         {"ShadowLevel 2"},
         "AutoRevert 0",
         8000.0f,
         {"ActorDistance 8000.0", "NpcDistance 8000.0", "UserLimit -1", "MonsterLimit -1", "RenderLimits 150 170"}},
        {2,
         2,
         2,
         2,
         1,
         {},
         "AutoRevert 1",
         32000.0f,
         {"ActorDistance 40000.0", "NpcDistance 40000.0", "ShipDistance 40000.0"}},
        {2,
         1,
         2,
         0,
         0,
         {},
         "AutoRevert 0",
         32000.0f,
         {"ActorDistance 40000.0", "NpcDistance 40000.0", "ShipDistance 40000.0"}},
        {5, 1, 2, 1, 1, {}, "", 32000.0f, {"ActorDistance 40000.0", "NpcDistance 40000.0", "ShipDistance 40000.0"}},
        {1,
         1,
         1,
         1,
         1,
         {"ShadowLevel 1", "ShadowReceiver 0"},
         "",
         8000.0f,
         {"ActorDistance 40000.0", "NpcDistance 40000.0", "ShipDistance 40000.0"}},
    };
    // Created before the loop so that FloatItem finds an item to read instead of returning -1.0.
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_ACTORULLINGDISTANCE", eFLOAT);
    for (const Case& kCase : akCases)
    {
        // Clearing before the setters means the exact comparisons below also fail if a setter
        // sends a shadow or actor call of its own.
        m_kTarget.m_kCalls.clear();
        m_kTarget.m_iWorld = kCase.iWorld;
        m_kTarget.m_iTechnique = kCase.iTechnique;
        m_kTarget.m_bAvatar = true;
        pkOptions->SetInt(GO::eShadow, kCase.iShadow);
        pkOptions->SetInt(GO::eLongRange, kCase.iLongRange);
        pkOptions->SetInt(GO::eOceanCamera, kCase.iOceanCamera);
        pkOptions->ApplyAll();
        std::vector<std::string> kShadow = m_kTarget.Calls("Shadow");
        EXPECT_EQ(kShadow, kCase.kShadow) << kCase.iWorld;
        EXPECT_EQ(m_kTarget.Last("AutoRevert"), kCase.kAutoRevert) << kCase.iWorld;
        std::vector<std::string> kActors;
        // One pass over all calls keeps the order between the different names, which a separate
        // search for each name would lose. The rfind from position 0 tests for a prefix, and no
        // name here begins with another, so a call is added at most once.
        for (const std::string& kCall : m_kTarget.m_kCalls)
        {
            for (const char* pcPrefix :
                 {"ActorDistance", "NpcDistance", "UserLimit", "MonsterLimit", "RenderLimits", "ShipDistance"})
            {
                if (kCall.rfind(pcPrefix, 0) == 0)
                    kActors.push_back(kCall);
            }
        }
        EXPECT_EQ(kActors, kCase.kActors) << kCase.iWorld;
        EXPECT_FLOAT_EQ(pkOptions->GetActorCullingDistance(), kCase.fStoredActorDistance);
        EXPECT_FLOAT_EQ(FloatItem("DID_ACTORULLINGDISTANCE"), kCase.fStoredActorDistance);
    }
}

TEST_F(OptionsTest, ApplyAllSendsVolumesWaterAndTheRestInOrder)
{
    CAppGameOptions* pkOptions = MakeOptions();
    // With a water base of 1, ocean level 0 gives water level 3 and ocean level 2 gives water
    // level 1, so a higher option lowers the level sent.
    m_kTarget.m_iWaterBase = 1;
    pkOptions->SetFloat(GO::eBgmVolume, 0.7f);
    pkOptions->SetFloat(GO::eEffectVolume, 0.3f);
    pkOptions->SetFloat(GO::eEnvironmentVolume, 0.4f);
    pkOptions->SetBool(GO::eBgmOn, false);
    pkOptions->SetInt(GO::eOcean, 0);
    pkOptions->SetBool(GO::eShowKeyMap, true);
    pkOptions->SetBool(GO::eShowDocument, false);
    pkOptions->SetBool(GO::eShowFlag, true);
    // Cleared after the setters, because a call sent by an option's observer would otherwise join
    // the exact lists below.
    m_kTarget.m_kCalls.clear();
    pkOptions->ApplyAll();
    EXPECT_EQ(m_kTarget.Calls("WaterLevel"), (std::vector<std::string>{"WaterLevel 3"}));
    // Music off sends 0.0 whatever its volume item holds.
    const std::vector<std::string> kVolumes = {"EffectVolume 0.3", "EnvironmentVolume 0.4", "BgmVolume 0.0"};
    // The three channels share only the ending of their call names, so they are gathered by it and
    // compared as one sequence: effects, environment, then music.
    std::vector<std::string> kSent;
    for (const std::string& kCall : m_kTarget.m_kCalls)
    {
        if (kCall.find("Volume ") != std::string::npos)
            kSent.push_back(kCall);
    }
    EXPECT_EQ(kSent, kVolumes);
    EXPECT_EQ(m_kTarget.Last("Show UID_ALLKEYMAP"), "Show UID_ALLKEYMAP_ICONVIEW 1");
    EXPECT_EQ(m_kTarget.Last("HelpVisible"), "HelpVisible 0");
    EXPECT_TRUE(pkOptions->GetShowFlagSnapshot());
    // Without a client no screen or texture switch is asked for.
    EXPECT_TRUE(m_kTarget.Calls("ChangeScreenMode").empty());
    EXPECT_TRUE(m_kTarget.Calls("SetTextureDetail").empty());

    pkOptions->SetInt(GO::eOcean, 2);
    pkOptions->ApplyOcean();
    EXPECT_EQ(m_kTarget.Last("WaterLevel"), "WaterLevel 1");
}

// Distances come as three values per kind, with tier 1 second and tier 0 last, and the vision
// range option picks the tier. The expected values show which kind each number stands for: 2 is
// objects, 3 trees, 11 buildings and 12 effects, while the tree switch distance has its own
// setter.
TEST_F(OptionsTest, CullingDistancesComeFromTheMapTiers)
{
    CAppGameOptions* pkOptions = MakeOptions();
    const char* const apcItems[] = {"DID_OBJECTCULLINGDISTANCE", "DID_TREECULLINGDISTANCE", "DID_TREESWITCHDISTANCE",
                                    "DID_BUILDINGCULLINGDISTANCE", "DID_EFFECTCULLINGDISTANCE"};
    for (const char* pcName : apcItems)
        CAppDataRegistry::GetInstance()->GetOrCreate(pcName, eFLOAT);
    // No map has given distances yet, so all five items must take the fallback of 90000.
    pkOptions->SetInt(GO::eVisionRange, 1);
    pkOptions->ApplyCullingDistances();
    for (const char* pcName : apcItems)
        EXPECT_FLOAT_EQ(FloatItem(pcName), 90000.0f) << pcName;

    pkOptions->SetCullingDistances(2, 3000.0f, 0.0f, 1000.0f); // object: tier 1 is 0.0
    pkOptions->SetCullingDistances(3, 6000.0f, 5000.0f, 4000.0f);
    pkOptions->SetCullingDistances(11, 9000.0f, 8000.0f, 7000.0f);
    pkOptions->SetCullingDistances(12, 600.0f, 500.0f, 400.0f);
    pkOptions->SetCullingDistances(7, 1.0f, 1.0f, 1.0f); // ignored
    pkOptions->SetTreeSwitchDistances(300.0f, 200.0f, 100.0f);
    pkOptions->ApplyCullingDistances();
    // Second values throughout, except for objects: their tier 1 is 0.0, so the first value, 3000,
    // is used instead.
    const float afTier1[] = {3000.0f, 5000.0f, 200.0f, 8000.0f, 500.0f};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(FloatItem(apcItems[i]), afTier1[i]) << apcItems[i];
    pkOptions->SetInt(GO::eVisionRange, 0);
    pkOptions->ApplyCullingDistances();
    EXPECT_FLOAT_EQ(FloatItem("DID_OBJECTCULLINGDISTANCE"), 1000.0f);
    EXPECT_FLOAT_EQ(FloatItem("DID_BUILDINGCULLINGDISTANCE"), 7000.0f);
}

TEST_F(OptionsTest, ResolutionAndTextureReachTheClientOnlyWhenItExists)
{
    CAppGameOptions* pkOptions = MakeOptions();
    m_kTarget.m_bClient = true;
    m_kTarget.m_bFullScreen = true;
    pkOptions->SetText(GO::eResolution, "1280 * 1024 * 32");
    // True leads out of full screen here: the target starts in full screen and must receive
    // SetFullScreen 0.
    pkOptions->SetBool(GO::eFullModeChange, true);
    pkOptions->SetInt(GO::eTextureDetail, 0);
    pkOptions->ApplyAll();
    EXPECT_EQ(m_kTarget.Calls("ChangeScreenMode"), (std::vector<std::string>{"ChangeScreenMode 1280 1024 1"}));
    EXPECT_EQ(m_kTarget.Calls("SetFullScreen"), (std::vector<std::string>{"SetFullScreen 0"}));
    EXPECT_EQ(m_kTarget.Calls("SetTextureDetail"), (std::vector<std::string>{"SetTextureDetail 0"}));

    // A text missing from the list becomes mode 0's, which the next save writes.
    pkOptions->SetText(GO::eResolution, "999 * 999 * 32");
    pkOptions->ApplyResolution();
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1024 * 768 * 16");
    EXPECT_EQ(m_kTarget.Last("ChangeScreenMode"), "ChangeScreenMode 1024 768 1");
    pkOptions->Save();
    EXPECT_NE(Setting("CommonOption.ini").find("RESOLUTION=1024 * 768 * 16"), std::string::npos);
}

TEST_F(OptionsTest, CharacterSelectionResetsFlagsBeforeVolumes)
{
    // The effect volume and its switch are left out on purpose: the missing switch reads as off,
    // the missing volume as 1.0. The environment volume of 3.0 is above the range and must come
    // back as 1.0.
    WriteSetting("CommonOption.ini", "[GRAPHIC]\r\nGLOWEFFECT=TRUE\r\n[SOUND]\r\nENABLEBACKGROUNDSOUND=TRUE\r\n"
                                     "BACKGROUNDSOUND=0.25\r\nENVIRONMENTSOUND=3.0\r\n");
    CAppGameOptions* pkOptions = MakeOptions();
    CAppDataItem* pkGlow = CAppDataRegistry::GetInstance()->GetOrCreate("DID_GLOWSCREENON", eBOOL);
    // Both options are moved away from their reset values, so the checks below cannot pass on
    // values that were already there.
    pkOptions->SetInt(GO::eShadow, 2);
    pkOptions->SetBool(GO::eShowGuildName, false);
    m_kTarget.m_kCalls.clear();
    pkOptions->ResetForCharacterSelect();
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 1);
    EXPECT_TRUE(pkOptions->IsGuildNameShown());
    EXPECT_TRUE(static_cast<CAppBoolData*>(pkGlow)->GetValue());
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eBgmVolume), 0.25f);
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEffectVolume), 1.0f);
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEnvironmentVolume), 1.0f);
    // The flags' observers ran first (effects off: 0.0), then the volumes switched the effect channel on.
    std::vector<std::string> kSound;
    for (const std::string& kCall : m_kTarget.m_kCalls)
    {
        if (kCall.find("Volume ") != std::string::npos)
            kSound.push_back(kCall);
    }
    // Stops the test before the fixed indexes below could read past the end of a short list.
    ASSERT_GE(kSound.size(), 4u);
    EXPECT_EQ(kSound[0], "EffectVolume 0.0");
    // The target writes volumes with one decimal, so the stored 0.25 shows up as 0.2.
    EXPECT_EQ(kSound[1], "BgmVolume 0.2");
    EXPECT_TRUE(pkOptions->IsEffectSoundOn());
    EXPECT_EQ(m_kTarget.Calls("ShadowLevel"), (std::vector<std::string>{"ShadowLevel 1"}));
}
