// Text-key sequence events: key counting and registration, reading "TextKeyEvent.xml" against an animation set,
// saving (declaration, order, dummies, missing folders), completion from the animations and applying the keys.
#include "CAppSequenceEvent.h"
#include "ActorAnimFixture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// "attack_01" (111) carries the game's keys; "walk_00" (10) the clip's own.
std::unique_ptr<CAppActorAnimManager> Fighter()
{
    auto spManager = MakeActorAnimManager({{1,
                                            "attack_01",
                                            {{"start", 0.0f},
                                             {"impact01", 0.4f},
                                             {"r_impact02", 0.5f},
                                             {"dash03", 0.6f},
                                             {"shot01", 0.7f},
                                             {"end", 1.0f}}},
                                           {2, "walk_00", {}}});
    // The ids 1 and 2 passed above do not last: the renumbering derives new ones from the names,
    // 111 for "attack_01" and 10 for "walk_00". The tests look sequences up by these, so without
    // this step FindSequence(111) would have nothing to find. A null manager is passed on, and the
    // callers assert on it.
    if (spManager)
        spManager->RenumberByNames();
    return spManager;
}

std::unique_ptr<CAppSequenceEventTable> Load(const std::string& kXml, NiActorManager* pkActor)
{
    // The text is read from memory and the path serves as a label, which the table returns from
    // GetFilePath and later uses as its place to save.
    return CAppSequenceEventTable::LoadFromMemory(kXml.data(), kXml.size(), "Actor\\TextKeyEvent.xml", pkActor);
}

// Lists the registrations of one sequence in the order they were made, so a single vector
// comparison checks content, order and number together.
std::vector<std::string> RegisteredKeys(const NiActorManager& kManager, int32_t iSequence)
{
    std::vector<std::string> kKeys;
    for (uint32_t i = 0; i < kManager.GetRegistrationCount(); i++)
    {
        const NiActorEventRegistration* pkRegistration = kManager.GetRegistrationAt(i);
        if (pkRegistration->m_iSequenceId != iSequence)
            continue;
        // The matcher is read just for text-key registrations. Other event types appear as "#" and
        // their number, for example "#3", which keeps them apart from key names.
        kKeys.push_back(pkRegistration->m_uiType == ACT_EVT_TEXT_KEY
                            ? pkRegistration->m_spMatcher->GetName().GetString()
                            : "#" + std::to_string(pkRegistration->m_uiType));
    }
    return kKeys;
}
} // namespace

TEST(CAppSequenceEvent, CountsImpactsDashesShotsAndRegistersOutsideTheEarlyWindow)
{
    auto spManager = Fighter();
    ASSERT_TRUE(spManager);
    CAppSequenceEvent kEvent(111, "attack_01");
    // The times sit on both sides of the early window: "swing01" at 0.2 is still held back as
    // early, while "swing02" at 0.21 is registered. "start" at 0.0 is registered too. The names
    // cover the three impact forms that count (plain, "r_" and "l_") and a bare "impact" that does
    // not.
    const struct
    {
        const char* m_pcName;
        float m_fTime;
    } akKeys[] = {{"start", 0.0f},    {"swing00", 0.1f},    {"swing01", 0.2f},    {"swing02", 0.21f},
                  {"impact01", 0.4f}, {"r_impact02", 0.5f}, {"l_impact03", 0.5f}, {"impact", 0.6f},
                  {"dash03", 0.7f},   {"shot01", 0.8f},     {"x", 0.9f}};
    for (const auto& kKey : akKeys)
        kEvent.AddTextKey(kKey.m_pcName, std::make_unique<CAppTextKeyEventList>(kKey.m_pcName, kKey.m_fTime));
    // A second key of a name keeps the first.
    EXPECT_FALSE(kEvent.AddTextKey("start", std::make_unique<CAppTextKeyEventList>("start", 0.9f)));
    // This call does the counting as well as the registering, so the expectations on counts and
    // early keys have to follow it.
    kEvent.RegisterAllCallBackTextKey(spManager.get());

    EXPECT_EQ(kEvent.GetImpactCount(), 3); // "impact" alone (prefix "impa") counts as nothing
    EXPECT_EQ(kEvent.GetDashCount(), 1);
    EXPECT_EQ(kEvent.GetShotCount(), 1);
    ASSERT_EQ(kEvent.GetEarlyKeyCount(), 2);
    EXPECT_STREQ(kEvent.GetEarlyKey(0), "swing00");
    EXPECT_STREQ(kEvent.GetEarlyKey(1), "swing01");
    // An index one past the last early key gives null instead of reading beyond the list.
    EXPECT_EQ(kEvent.GetEarlyKey(2), nullptr);
    // The text keys come in order of name, not of time: "dash03" at 0.7 stands before "start" at
    // 0.0. Of the eleven keys added, the two early ones are absent, and the nine others are
    // followed by three registrations that are not text keys.
    EXPECT_EQ(RegisteredKeys(*spManager, 111),
              (std::vector<std::string>{"dash03", "impact", "impact01", "l_impact03", "r_impact02", "shot01", "start",
                                        "swing02", "x", "#0", "#3", "#1"}));

    // Registering again recounts from zero.
    kEvent.RegisterAllCallBackTextKey(spManager.get());
    // If the second pass added to the first, this would be 6 impacts and 4 early keys.
    EXPECT_EQ(kEvent.GetImpactCount(), 3);
    EXPECT_EQ(kEvent.GetEarlyKeyCount(), 2);
}

TEST(CAppSequenceEventTable, LoadsAgainstTheAnimationAndSkipsBadEvents)
{
    auto spManager = Fighter();
    ASSERT_TRUE(spManager);
    // Of the eight events under "impact01" three are usable. The other five each break one rule:
    // an empty id, the unknown type "noise", the unknown target "them", the unknown dummy
    // "nowhere", and no dummy attribute at all. A bad event is dropped by itself and the load goes
    // on, unlike a malformed sequence or text key, which fails the load as a whole.
    const std::string kXml = R"(<?xml version="1.0" encoding="euc-kr" ?>
<!-- authored -->
<sequence name="attack_01">
  <TextKey name="impact01" at="0.9">
    <Event type="effect" target="other" dummy="RFire" id="hit.nif" />
    <Event type="effect" target="other" dummy="LFire" id="hit2.nif" />
    <Event type="sound" target="self" dummy="head" id="" />
    <Event type="noise" target="self" dummy="head" id="a.wav" />
    <Event type="sound" target="them" dummy="head" id="a.wav" />
    <Event type="sound" target="self" dummy="nowhere" id="a.wav" />
    <Event type="sound" target="self" id="a.wav" />
    <Event type="action" target="self" dummy="head" id="shake" />
  </TextKey>
  <TextKey name="swing05" time="0.15" />
  <TextKey name="swing05" time="0.3" />
</sequence>
<sequence name="attack_01"><TextKey name="lost" time="1" /></sequence>
)";
    auto spTable = Load(kXml, spManager.get());
    ASSERT_TRUE(spTable);
    EXPECT_STREQ(spTable->GetFilePath().GetString(), "Actor\\TextKeyEvent.xml");
    ASSERT_EQ(spTable->GetSequences().size(), 1u);
    // The animation's key time wins over the file's (read from the second attribute whatever its name).
    const CAppTextKeyEventList* pkImpact = spTable->FindTextKey(111, "impact01");
    ASSERT_TRUE(pkImpact);
    // The file says 0.9 for this key and the animation 0.4.
    EXPECT_FLOAT_EQ(pkImpact->GetTime(), 0.4f);
    ASSERT_EQ(pkImpact->GetEventCount(), 3);
    EXPECT_EQ(pkImpact->GetEvent(0)->GetDummy(), CAppTextKeyEvent::DUMMY_RFIRE);
    EXPECT_EQ(pkImpact->GetEvent(1)->GetDummy(), CAppTextKeyEvent::DUMMY_LFIRE);
    // The action is the eighth event in the file but has index 2 here: dropped events leave no
    // gaps, so an index counts the kept events.
    EXPECT_EQ(pkImpact->GetEvent(2)->GetType(), CAppTextKeyEvent::TYPE_ACTION);
    EXPECT_EQ(pkImpact->GetEvent(3), nullptr);
    EXPECT_EQ(pkImpact->GetEvent(0)->Describe(), "Effect : [Other][RFire][hit.nif]");
    // A key without an animation key keeps the file's time; its second entry is dropped; so is the second sequence.
    EXPECT_FLOAT_EQ(spTable->FindTextKey(111, "swing05")->GetTime(), 0.15f);
    EXPECT_EQ(spTable->FindTextKey(111, "lost"), nullptr);

    // Saved and read again: the same table, "RFire"/"LFire" written back.
    const std::string kSaved = spTable->SaveToString();
    EXPECT_NE(kSaved.find("dummy=\"RFire\""), std::string::npos);
    EXPECT_NE(kSaved.find("dummy=\"LFire\""), std::string::npos);
    auto spAgain = Load(kSaved, spManager.get());
    ASSERT_TRUE(spAgain);
    // Comparing the two saved texts covers every written field at once. A value that the writer
    // emits and the reader changes or loses would make the second text differ.
    EXPECT_EQ(spAgain->SaveToString(), kSaved);
}

TEST(CAppSequenceEventTable, MalformedSequencesOrTextKeysFailTheWholeLoad)
{
    auto spManager = Fighter();
    ASSERT_TRUE(spManager);
    // Each entry breaks one rule: a foreign element beside a sequence, a first attribute other
    // than "name", no attributes, a name that cannot be resolved, a child that is not a TextKey,
    // "time" placed before "name", a TextKey without attributes, text in place of elements, and an
    // unclosed element. Attribute order matters here. An animation the actor merely lacks is no
    // error: "idle_00" loads in the completion test below.
    const char* const apcBad[] = {
        R"(<sequence name="attack_01"/><other name="walk_00"/>)",
        R"(<sequence id="attack_01"/>)",
        R"(<sequence/>)",
        R"(<sequence name="no_such_thing"/>)",
        R"(<sequence name="attack_01"><Key name="a" time="1"/></sequence>)",
        R"(<sequence name="attack_01"><TextKey time="1" name="a"/></sequence>)",
        R"(<sequence name="attack_01"><TextKey/></sequence>)",
        R"(<sequence name="attack_01">text</sequence>)",
        R"(<sequence name="attack_01"><TextKey name="a")", // not well-formed
    };
    // The first entry holds a good "attack_01" before its bad element and still gives null, so no
    // partly filled table comes back.
    for (const char* pcXml : apcBad)
        EXPECT_FALSE(Load(pcXml, spManager.get())) << pcXml;
    // An empty document is an empty table.
    auto spEmpty = Load(R"(<?xml version="1.0" ?>)", spManager.get());
    // Callers can tell the two cases apart: null means the load failed, a table without sequences
    // means there was nothing to read.
    ASSERT_TRUE(spEmpty);
    EXPECT_TRUE(spEmpty->GetSequences().empty());
}

TEST(CAppSequenceEventTable, SaveWritesEveryKeyInOrderAndCreatesAMissingFolder)
{
    TestFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    CAppSequenceEventTable kTable;
    // Sequences and keys are added out of order on purpose, 111 before 10 and "b", "a", "c", so
    // that the order in the saved text must come from the table and not from the adding.
    auto spLate = std::make_unique<CAppSequenceEvent>(111, "attack_01");
    spLate->AddTextKey("b", std::make_unique<CAppTextKeyEventList>("b", 0.5f));
    spLate->AddTextKey("a", std::make_unique<CAppTextKeyEventList>("a", 0.5f));
    spLate->AddTextKey("c", std::make_unique<CAppTextKeyEventList>("c", 0.1f));
    // The event has to be added before the move below, which leaves spLate empty. Dummy 0 is the
    // one written as "head".
    spLate->FindTextKey("a")->AddEvent(CAppTextKeyEvent::TYPE_SOUND, CAppTextKeyEvent::TARGET_SELF, 0, "a.wav");
    kTable.AddSequence(111, std::move(spLate));
    kTable.AddSequence(10, std::make_unique<CAppSequenceEvent>(10, "walk_00"));

    ASSERT_TRUE(kTable.Save(kFolder.Path("Wolf/TextKeyEvent.xml").c_str()));
    const std::string kText = kFolder.ReadFile("Wolf/TextKeyEvent.xml");
    // rfind with position 0 tests for a prefix: the declaration must open the file.
    EXPECT_EQ(kText.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>", 0), 0u) << kText;
    const size_t uiWalk = kText.find("walk_00"), uiAttack = kText.find("attack_01");
    // The closing quote matters: name="a" cannot match inside name="attack_01".
    const size_t uiC = kText.find("name=\"c\""), uiA = kText.find("name=\"a\""), uiB = kText.find("name=\"b\"");
    // Sequences are written by ascending id, 10 before 111.
    EXPECT_LT(uiWalk, uiAttack);
    // Keys go by time and then by name: "c" at 0.1 comes first, and "a" and "b", both at 0.5,
    // follow alphabetically.
    EXPECT_LT(uiC, uiA);
    EXPECT_LT(uiA, uiB);
    // A missing text gives npos, the largest size_t, so the comparison above would also hold if
    // "b" were absent.
    EXPECT_NE(uiB, std::string::npos);
    EXPECT_NE(kText.find(R"(<Event type="sound" target="self" dummy="head" id="a.wav" />)"), std::string::npos)
        << kText;
    // A folder that cannot be made fails the save.
    kFolder.WriteFile("File", "x");
    // A plain file already has the name of the needed parent folder, so "File/Sub" cannot be
    // created.
    EXPECT_FALSE(kTable.Save(kFolder.Path("File/Sub/TextKeyEvent.xml").c_str()));

    // A write that fails leaves the old script whole: the text goes to a temporary file first.
    kFolder.WriteFile("Kept/TextKeyEvent.xml", "old script");
    // A directory under the temporary's name makes opening it for writing fail, without any change
    // of permissions.
    std::filesystem::create_directories(kFolder.Path("Kept/TextKeyEvent.xml.tmp")); // the temporary cannot be written
    EXPECT_FALSE(kTable.Save(kFolder.Path("Kept/TextKeyEvent.xml").c_str()));
    EXPECT_EQ(kFolder.ReadFile("Kept/TextKeyEvent.xml"), "old script");
    std::filesystem::remove(kFolder.Path("Kept/TextKeyEvent.xml.tmp"));
    // Without an argument the table saves to the path it was last given, here the one whose save
    // has just failed. The directory in the way must be gone first.
    EXPECT_TRUE(kTable.Save());
    EXPECT_NE(kFolder.ReadFile("Kept/TextKeyEvent.xml").find("attack_01"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kFolder.Path("Kept/TextKeyEvent.xml.tmp")));
}

TEST(CAppSequenceEventTable, CompletesFromTheAnimationsAndWritesTheKeysBack)
{
    auto spManager = Fighter();
    ASSERT_TRUE(spManager);
    TestFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());

    // The file knows only the attack; Synchronize adds the walk with empty lists and saves.
    auto spTable = Load(R"(<sequence name="attack_01"><TextKey name="hit01" time="0.3">)"
                        R"(<Event type="sound" target="self" dummy="head" id="a.wav"/></TextKey></sequence>)"
                        R"(<sequence name="idle_00"/>)",
                        spManager.get());
    ASSERT_TRUE(spTable);
    // The path must be set before Synchronize, which saves by itself and would otherwise write to
    // the label that Load passed.
    spTable->SetFilePath(kFolder.Path("TextKeyEvent.xml").c_str());
    spTable->Synchronize(spManager.get());
    EXPECT_EQ(spTable->FindSequence(0), nullptr); // no such animation
    // Fighter gives "walk_00" no keys of its own, so this one comes from the clip and shows that
    // the keys were taken from the animation.
    ASSERT_TRUE(spTable->FindTextKey(10, "morph:mid"));
    EXPECT_TRUE(kFolder.Exists("TextKeyEvent.xml"));

    // Merging moves only what the target lacks.
    CAppSequenceEventTable kGenerated;
    kGenerated.CreateFromActor(spManager.get());
    ASSERT_EQ(kGenerated.GetSequences().size(), 2u);
    CAppSequenceEventTable kPartial;
    // The target has the attack without any key, which lets the checks below tell merging by
    // sequence from merging by key.
    kPartial.AddSequence(111, std::make_unique<CAppSequenceEvent>(111, "attack_01"));
    EXPECT_TRUE(CAppSequenceEventTable::MergeMissing(kPartial, kGenerated));
    EXPECT_EQ(kPartial.GetMergedNames(), (std::vector<std::string>{"walk_00"}));
    // Merging works on whole sequences: the target already has 111, so its missing "impact01" is
    // not filled in, and the generated table keeps its own 111.
    EXPECT_EQ(kPartial.FindTextKey(111, "impact01"), nullptr);
    EXPECT_TRUE(kGenerated.FindSequence(111));

    // The clone shares events; applying writes the table's keys into the animation by time.
    auto spClone = spTable->Clone();
    // The pointers themselves are compared: a change to an event through one table is seen through
    // the other.
    EXPECT_EQ(spClone->FindTextKey(111, "hit01")->GetEvent(0), spTable->FindTextKey(111, "hit01")->GetEvent(0));
    spClone->ApplyTextKeys(spManager.get());
    const NiTextKeyExtraData* pkKeys = spManager->FindSequence(111)->GetTextKeys();
    // Applying replaces the keys instead of adding to them: the animation had six, "start" to
    // "end", and is left with the table's one.
    ASSERT_EQ(pkKeys->GetNumKeys(), 1u);
    EXPECT_STREQ(pkKeys->GetKeys()[0].m_kText.GetString(), "hit01");
    EXPECT_FLOAT_EQ(pkKeys->GetKeys()[0].m_fTime, 0.3f);
}

TEST(CAppSequenceEventTableMap, FindsByKeyOrDefaultAndKeepsTheFirstTable)
{
    CAppSequenceEventTableMap kMap;
    auto spFirst = std::make_unique<CAppSequenceEventTable>();
    CAppSequenceEventTable* pkFirst = spFirst.get();
    // Add takes the pointer by reference and empties it only on success. The bare pointer kept
    // above is therefore the way to recognise the table afterwards.
    ASSERT_TRUE(kMap.Add(5, spFirst));
    auto spSecond = std::make_unique<CAppSequenceEventTable>();
    EXPECT_FALSE(kMap.Add(5, spSecond));
    EXPECT_TRUE(spSecond); // not taken
    EXPECT_EQ(kMap.Find(5, false), pkFirst);
    EXPECT_EQ(kMap.Find(6, false), nullptr);
    // The flag asks for the default table when the key is unknown, but none is set yet, so the
    // answer is still null.
    EXPECT_EQ(kMap.Find(6, true), nullptr);
    kMap.SetDefault(std::move(spSecond));
    EXPECT_NE(kMap.Find(6, true), nullptr);
    kMap.Clear();
    EXPECT_EQ(kMap.Find(5, false), nullptr);
}
