/*
 * Checks the text key events of animations in memory and as XML: defaults for missing attributes,
 * names of weapons and event kinds, replacing, copying and cutting. The tests build a binding with
 * Read or by hand, and several compare two bindings by the text that Write gives for them. Round
 * trips compare a written text with the text written after reading it back, since the first input
 * may leave out attributes that the writer adds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "AppTextKeyXml.h"
#include "TestPaths.h"
#include "TextKeySeeds.h"

namespace AppTextKeyXml
{
namespace
{
std::unique_ptr<CAppTextKeyEventBinding> Read(const char* pcXml)
{
    TiXmlDocument kDocument;
    kDocument.Parse(pcXml);
    // AniInfo must be the top element of the text. The document dies on return, so a test works
    // only with the binding, which the smart pointer frees.
    return std::unique_ptr<CAppTextKeyEventBinding>(ReadAniInfo(kDocument.FirstChildElement("AniInfo")));
}

std::string Write(const CAppTextKeyEventBinding& kBinding)
{
    TiXmlDocument kDocument;
    kBinding.WriteXml(&kDocument);
    TiXmlPrinter kPrinter;
    // Stream printing leaves out line breaks and indentation, so the tests can search for whole
    // runs of elements and attributes.
    kPrinter.SetStreamPrinting();
    kDocument.Accept(&kPrinter);
    return kPrinter.CStr();
}

TEST(TextKeyXml, AnEventWithOnlyAnEffectNameTakesTheDefaultsAndWritesItsValues)
{
    auto pkBinding = Read("<AniInfo AniID=\"6110\" WeaponType=\"RIFLE\"><TextKey name=\"shot00\">"
                          "<Event EffectName=\"muzzle.nif\"/>"
                          "<Event EffectType=\"Shake\" EffectName=\"\" DummyName=\"camera\" TargetType=\"Area\" "
                          "ShakeType=\"Zoom\" Time=\"0.25\" Impact=\"3\" Frequency=\"1.5\" Extra=\"x\"/>"
                          "<Event EffectType=\"Blast\" TargetType=\"Nobody\" ShakeType=\"Spin\"/>"
                          "<NotAnEvent/></TextKey></AniInfo>");
    ASSERT_NE(pkBinding, nullptr);
    EXPECT_EQ(pkBinding->GetSequenceId(), 6110);
    EXPECT_EQ(pkBinding->GetWeaponType(), 6000);
    const CAppTextKeyEventList* pkList = pkBinding->GetList("shot00");
    ASSERT_NE(pkList, nullptr);
    // Three Event elements count; the NotAnEvent element beside them is passed over.
    ASSERT_EQ(pkList->GetCount(), 3);
    const CAppTextKeyEvent& kPlain = *pkList->GetEvent(0);
    // A missing EffectType reads as an effect on the actor itself, with no shake and all times at
    // 0.
    EXPECT_EQ(kPlain.m_iEventType, CAppTextKeyEvent::EFFECT);
    EXPECT_STREQ(kPlain.m_acEffectName, "muzzle.nif");
    EXPECT_EQ(kPlain.m_iTargetType, CAppTextKeyEvent::SELF);
    EXPECT_EQ(kPlain.m_iShakeType, CAppTextKeyEvent::NO_SHAKE);
    EXPECT_EQ(kPlain.m_fTime, 0.0f);
    EXPECT_EQ(kPlain.m_fImpact, 0.0f);
    EXPECT_EQ(kPlain.m_fFrequency, 0.0f);
    const CAppTextKeyEvent& kShake = *pkList->GetEvent(1);
    EXPECT_EQ(kShake.m_iEventType, CAppTextKeyEvent::SHAKE);
    EXPECT_EQ(kShake.m_iTargetType, CAppTextKeyEvent::AREA);
    EXPECT_EQ(kShake.m_iShakeType, 2);
    EXPECT_FLOAT_EQ(kShake.m_fTime, 0.25f);
    EXPECT_FLOAT_EQ(kShake.m_fFrequency, 1.5f);
    // Names that are not known do not drop the event: the type and the target fall back to 0,
    // while the shake type becomes 5.
    const CAppTextKeyEvent& kUnknown = *pkList->GetEvent(2);
    EXPECT_EQ(kUnknown.m_iEventType, 0);
    EXPECT_EQ(kUnknown.m_iTargetType, 0);
    EXPECT_EQ(kUnknown.m_iShakeType, 5);

    const std::string kText = Write(*pkBinding);
    EXPECT_NE(kText.find("<AniInfo AniID=\"6110\" WeaponType=\"RIFLE\">"), std::string::npos) << kText;
    // The defaults are written out in full, except that an event without a shake gets no ShakeType
    // attribute. Numbers have three decimals, so 0.25 is written as 0.250.
    EXPECT_NE(kText.find("<Event EffectType=\"Effect\" EffectName=\"muzzle.nif\" DummyName=\"\" TargetType=\"Self\" "
                         "Time=\"0.000\" Impact=\"0.000\" Frequency=\"0.000\" />"),
              std::string::npos)
        << kText;
    EXPECT_NE(kText.find("ShakeType=\"Zoom\" Time=\"0.250\" Impact=\"3.000\" Frequency=\"1.500\""), std::string::npos)
        << kText;
    // Written and read back, the binding writes the same text.
    EXPECT_EQ(Write(*Read(kText.c_str())), kText);
}

TEST(TextKeyXml, WeaponNamesBothWays)
{
    // The numbers run in steps of 1000, and each pair is checked in both directions, so a name
    // that moved in only one of the two look-ups is caught.
    const std::pair<int32_t, const char*> akCases[] = {{0, "HAND"},      {1000, "DAGGER"}, {2000, "SWORD"},
                                                       {3000, "TSWORD"}, {4000, "CARIAD"}, {5000, "TPISTOL"},
                                                       {6000, "RIFLE"},  {7000, "DSWORD"}, {8000, "RAPIER"}};
    for (const auto& kCase : akCases)
    {
        EXPECT_STREQ(GetWeaponTypeName(kCase.first), kCase.second);
        EXPECT_EQ(FindWeaponType(kCase.second), kCase.first);
    }
    // 9 is the weapon type of a binding that was given none, and it has no name; 9000 is one step
    // past the last weapon.
    EXPECT_EQ(GetWeaponTypeName(9), nullptr);
    EXPECT_EQ(GetWeaponTypeName(9000), nullptr);
    // The look-up respects case, and -1 means not found, because 0 is already HAND.
    EXPECT_EQ(FindWeaponType("rifle"), -1);
    CAppTextKeyEventBinding kNoWeapon;
    EXPECT_EQ(kNoWeapon.GetWeaponType(), 9);
    // A weapon type without a name is written as an empty attribute, not left out.
    EXPECT_NE(Write(kNoWeapon).find("WeaponType=\"\""), std::string::npos);
}

TEST(TextKeyXml, TextKeysReplaceByNameAndAnUnnamedOneStopsTheRead)
{
    auto pkBinding = Read("<AniInfo AniID=\"1\" WeaponType=\"SWORD\">"
                          "<TextKey name=\"impact00\"><Event EffectName=\"a.nif\"/></TextKey>"
                          "<Other name=\"x\"/>"
                          "<TextKey name=\"impact00\"><Event EffectName=\"b.nif\"/><Event EffectName=\"c.nif\"/>"
                          "</TextKey>"
                          "<TextKey id=\"2\" name=\"swing00\"/>"
                          "<TextKey name=\"end\"/></AniInfo>");
    // The second impact00 replaces the first list as a whole, which leaves two events and not
    // three. The Other element is skipped, but the key that has an id before its name ends the
    // read, so neither swing00 nor the end key after it gets a list.
    ASSERT_EQ(pkBinding->GetListCount(), 1u);
    const CAppTextKeyEventList* pkList = pkBinding->GetList("impact00");
    ASSERT_EQ(pkList->GetCount(), 2);
    EXPECT_STREQ(pkList->GetEvent(0)->m_acEffectName, "b.nif");
    EXPECT_EQ(pkBinding->GetList("end"), nullptr);
}

TEST(TextKeyXml, EqualEventsAreAddedOnceAndClonesResetShakeValues)
{
    CAppTextKeyEventList kList("r_ton");
    EXPECT_TRUE(kList.AddEvent(2, "", "camera", 0));
    kList.GetEvent(0)->m_iShakeType = 1;
    kList.GetEvent(0)->m_fImpact = 9.0f;
    // Equality looks at the type, the two names and the target only: the shake type and impact
    // changed above do not make this a new event, while target 1 on the next line does.
    EXPECT_FALSE(kList.AddEvent(2, "", "camera", 0));
    EXPECT_TRUE(kList.AddEvent(2, "", "camera", 1));
    EXPECT_EQ(kList.FindEvent(2, "", "camera", 1), 1);
    // Two events have the indices 0 and 1; an index past the end gives null.
    EXPECT_EQ(kList.GetEvent(2), nullptr);
    std::unique_ptr<CAppTextKeyEventList> pkCopy(kList.Clone());
    EXPECT_STREQ(pkCopy->GetName(), "r_ton");
    ASSERT_EQ(pkCopy->GetCount(), 2);
    // The clone keeps the events but not the shake type and impact that were set on the first one.
    EXPECT_EQ(pkCopy->GetEvent(0)->m_iShakeType, CAppTextKeyEvent::NO_SHAKE);
    EXPECT_EQ(pkCopy->GetEvent(0)->m_fImpact, 0.0f);
    EXPECT_TRUE(kList.RemoveEvent(2, "", "camera", 0));
    EXPECT_FALSE(kList.RemoveEvent(2, "", "camera", 0));
    // Removing event 0 moves the later one down from index 1 to 0, so an index kept across a
    // removal is out of date.
    EXPECT_EQ(kList.FindEvent(2, "", "camera", 1), 0);
    EXPECT_EQ(pkCopy->GetCount(), 2);
}

TEST(TextKeyXml, BindingsCopyIndependentListsAndCutLongNames)
{
    CAppTextKeyEventBinding kSource(30126, 6000);
    auto* pkList = new CAppTextKeyEventList("shot00");
    pkList->AddEvent(0, "bolt.nif", "fire1", 1);
    kSource.SetList(pkList);
    kSource.SetList(new CAppTextKeyEventList("end"));
    CAppTextKeyEventBinding kTarget;
    // The target already has an end list, so copying shot00 and end into it gives two lists, not
    // three. The copy also takes over the sequence id and the weapon type.
    kTarget.SetList(new CAppTextKeyEventList("end"));
    kSource.CopyListsTo(kTarget);
    EXPECT_EQ(kTarget.GetSequenceId(), 30126);
    EXPECT_EQ(kTarget.GetWeaponType(), 6000);
    EXPECT_EQ(kTarget.GetListCount(), 2u);
    EXPECT_NE(kTarget.GetList("shot00"), kSource.GetList("shot00"));
    // Clearing the source list shows that the target holds its own events and not just another
    // list object.
    kSource.GetList("shot00")->Clear();
    EXPECT_EQ(kTarget.GetList("shot00")->GetCount(), 1);
    std::unique_ptr<CAppTextKeyEventBinding> pkClone(kTarget.Clone());
    EXPECT_EQ(Write(*pkClone), Write(kTarget));
    EXPECT_TRUE(kTarget.RemoveList("end"));
    EXPECT_FALSE(kTarget.RemoveList("end"));

    const std::string kLong(400, 'n');
    CAppTextKeyEventList kLongList(kLong.c_str());
    // Names of 400 characters are cut to 259, for the list as well as for the effect.
    EXPECT_EQ(std::string(kLongList.GetName()).size(), 259u);
    EXPECT_TRUE(kLongList.AddEvent(0, kLong.c_str(), kLong.c_str(), 0));
    EXPECT_EQ(std::string(kLongList.GetEvent(0)->m_acEffectName).size(), 259u);
    // The full names are compared with the stored cut ones and still count as equal, so a long
    // name does not slip in twice.
    EXPECT_FALSE(kLongList.AddEvent(0, kLong.c_str(), kLong.c_str(), 0));
}
// The committed seeds of fuzz_textkeyxml are the fixture's elements, and each reads into a binding that writes
// back the same text after a round trip.
TEST(TextKeyXml, CorpusMatchesTheSeedFixtureAndEachSeedRoundTrips)
{
    const std::string kDirPath = TestPath("TALUVESTA_TEXTKEY_SEEDS", "source:fuzz/corpus/fuzz_textkeyxml");
    const char* pcDir = kDirPath.c_str();
    for (const auto& kSeed : BuildTextKeySeeds())
    {
        std::ifstream kFile(std::string(pcDir) + "/" + kSeed.first, std::ios::binary);
        const std::string kRead{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        // A seed file that is missing reads as empty and fails here under its name. Both sides are
        // compared byte for byte, which is why the file is opened in binary mode.
        EXPECT_EQ(kRead, kSeed.second) << kSeed.first;
        TiXmlDocument kDocument;
        kDocument.Parse(kSeed.second.c_str());
        // The seeds wrap AniInfo in an Animation element, so Read, which expects AniInfo on top,
        // cannot take them directly; it serves only for the rewritten text below.
        const TiXmlElement* pkInfo = kDocument.FirstChildElement("Animation")->FirstChildElement("AniInfo");
        std::unique_ptr<CAppTextKeyEventBinding> pkBinding(ReadAniInfo(pkInfo));
        EXPECT_GT(pkBinding->GetListCount(), 0u) << kSeed.first;
        const std::string kWritten = Write(*pkBinding);
        EXPECT_EQ(Write(*Read(kWritten.c_str())), kWritten);
    }
}
} // namespace
} // namespace AppTextKeyXml
