// Effect preloading: the class list from the class rows' skill files, the ship weapon names from the settings
// file, the fixed names and the purge of the model cache.
#include <algorithm>
#include <string>
#include <vector>

#include "CAppCombatServicesStub.h"
#include "EffectTestFixture.h"
#include "NiNode.h"

namespace
{
// The comparison is exact, including upper and lower case, and duplicates are counted, so a result
// of 1 also proves that a name was not listed twice.
std::size_t Count(const std::vector<std::string>& kList, const std::string& kName)
{
    return std::size_t(std::count(kList.begin(), kList.end(), kName));
}
} // namespace

class EffectPreloadTest : public EffectTest
{
protected:
    // The body goes into the file as it is, so a caller can also produce a file that is not well
    // formed.
    void WriteSkill(const std::string& kCode, const std::string& kBody) const
    {
        m_kFolder.WriteFile("Data/DataTable/SkillTableClient/" + kCode + ".xml",
                            "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><Skill Code=\"" + kCode + "\">" + kBody +
                                "</Skill>");
    }
};

TEST_F(EffectPreloadTest, ClassRowsReadTheirSkillFilesOnce)
{
    // The order of the codes is part of the test: names are listed in the order in which the files
    // are read, so the first and last codes here must turn up at positions 0 and 29.
    const char* const apcWarrior[] = {"ck003900", "ck000100", "ck000400", "ck004600", "ck004700", "ck004200",
                                      "ck004400", "ck000000", "ck004000", "ck004100", "ck004800", "ck004500",
                                      "ck004300", "ck000500", "ck000200", "ck000300", "ck005100", "ck005000",
                                      "ck004900", "ck000600", "ck500000", "ck008900", "ck007500", "ck007600",
                                      "ck007000", "ck007100", "ck007400", "ck007800", "ck007700", "ck007200"};
    for (const char* pcCode : apcWarrior)
        WriteSkill(pcCode, "<SkillInfo class=\"Activity\"><Effect><EffectInfo EffectName=\"" + std::string(pcCode) +
                               ".nif\"/></Effect></SkillInfo>");
    // Twice the same name, a name without ".nif" and one with ".NIF" in the first file of the PIRATE row.
    WriteSkill("ck001600", "<Projectile><ProjectileInfo ProjectileName=\"p.nif\" ShotEffect=\"p.nif\" "
                           "DefaultResultEffect=\"boom\" TargetResultEffect=\"BIG.NIF\"/></Projectile>");
    // The tag is left open, so this file cannot be parsed. It must add no name and must not spoil
    // what the other files gave.
    WriteSkill("ck001700", "<Skill><Broken");

    // The fixed names follow the names from the skill files in the class list. Taking their number
    // from the land list keeps the test valid when fixed names are added.
    const std::size_t uiFixed = Manager().GetLandPreloadList().size();
    Manager().RebuildClassList(13); // a WARRIOR class of the third stage
    const std::vector<std::string>& kWarrior = Manager().GetClassPreloadList();
    ASSERT_EQ(kWarrior.size(), 30u + uiFixed);
    EXPECT_EQ(kWarrior.front(), "ck003900.nif");
    EXPECT_EQ(kWarrior[29], "ck007200.nif");
    EXPECT_EQ(kWarrior[30], "Mon_Damage_Melee.nif");

    // A rebuild replaces the names of the former class. Of the four names in the PIRATE file only
    // p.nif counts, and only once, which gives 1 plus the fixed names.
    Manager().RebuildClassList(1);
    const std::vector<std::string>& kPirate = Manager().GetClassPreloadList();
    EXPECT_EQ(kPirate.size(), 1u + uiFixed);
    EXPECT_EQ(Count(kPirate, "p.nif"), 1u);
    EXPECT_EQ(Count(kPirate, "ck003900.nif"), 0u);
}

class ShipLetterServices : public CAppCombatServicesStub
{
public:
    bool RunDeferredKey() override { return false; }
    bool RunDeferredWeaponSet() override { return false; }
    char m_cKind = 0;
    char m_cSize = 0;
    // Both letters are written even when the answer is false. A kind of 0 stands for a ship
    // without the part, which is the state the test starts in.
    bool GetShipWeaponLetters(char& cKind, char& cSize) override
    {
        cKind = m_cKind;
        cSize = m_cSize;
        return m_cKind != 0;
    }
};

TEST_F(EffectPreloadTest, ShipWeaponNamesJoinTheSeaList)
{
    // The value with the ".NIF" ending and the one without an ending are there to be left out, as
    // in the skill files.
    m_kFolder.WriteFile("Bin/Setting/DevDataSetting.ini", "[RAMMER_EFFECT]\nBOOST_EFFECT_M=boost_m.nif\n"
                                                          "RAM_EFFECT_S=ram_s.nif\nRAM_EFFECT_M=ram_m.nif\n"
                                                          "FIRE_EFFECT_M=fire_m.NIF\nDAMAGE_EFFECT_M=dmg_m.nif\n"
                                                          "MODE_OPEN_EFFECT_M=open\n");
    const std::vector<std::string> kFixed = {"ship_fire.nif", "ES_Nhit000.nif", "ship_projectile_particle.nif",
                                             "ship_columofwater.nif"};
    EXPECT_EQ(Manager().GetSeaPreloadList(), kFixed);

    ShipLetterServices kServices;
    SetCombatServices(&kServices);
    // Both letters are still 0, so the services answer false and the list must keep just its fixed
    // names.
    Manager().PreloadShipEffects(); // no slot-0 part
    EXPECT_EQ(Manager().GetSeaPreloadList(), kFixed);

    kServices.m_cKind = 'R';
    kServices.m_cSize = 'M';
    Manager().PreloadShipEffects();
    std::vector<std::string> kExpected = kFixed;
    // Names from the settings go behind the fixed ones, in this order.
    kExpected.insert(kExpected.end(), {"boost_m.nif", "ram_s.nif", "dmg_m.nif"});
    EXPECT_EQ(Manager().GetSeaPreloadList(), kExpected);

    kServices.m_cKind = 'Z'; // another kind letter adds nothing
    Manager().PreloadShipEffects();
    EXPECT_EQ(Manager().GetSeaPreloadList(), kExpected);
    // The services object is local to this test, so it has to be detached before it goes out of
    // scope.
    SetCombatServices(nullptr);
}

TEST_F(EffectPreloadTest, PurgeKeepsOnlyTheLandListsModels)
{
    NiRefPtr<NiNode> spModel = new NiNode;
    // The spelling differs from the fixed name "Mon_Damage_Melee.nif" on purpose, since the purge
    // and the lookup must both ignore case. The same node is stored under both names, so only the
    // name can decide what stays.
    Manager().AddModel("mon_damage_MELEE.nif", spModel);
    Manager().AddModel("sea_only.nif", spModel);
    Manager().PurgeModelCache();
    EXPECT_NE(Manager().FindModel("MON_DAMAGE_MELEE.NIF"), nullptr);
    EXPECT_EQ(Manager().FindModel("sea_only.nif"), nullptr);
    EXPECT_EQ(Manager().GetModelCount(), 1u);
}
