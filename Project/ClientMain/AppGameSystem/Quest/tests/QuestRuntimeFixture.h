// The quest runtime's test fixture: a quest store filled with generated quests, a recorded world of NPCs, a player
// whose levels the test sets, and recording runtime services (requests, messages, centre lines, sounds, forms).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppQuestListHelper.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"
#include "CAppStringTable.h"

namespace questruntime
{
// Builds the lines the recorders store: Join("60", {"3"}) gives "60 3", and without arguments the
// name stands alone. Arguments are not quoted, so one containing a space looks like two.
inline std::string Join(const char* pcName, const std::vector<std::string>& kArgs)
{
    std::string kLine = pcName;
    for (const std::string& kArg : kArgs)
        kLine += " " + kArg;
    return kLine;
}

// Tests write the level fields directly and the next query sees the new value. The class letter is
// fixed and matches the one MakeQuest puts into its quests, so change both together.
class Player : public CAppQuestPlayer
{
public:
    std::int32_t GetLandLevel() const override { return m_iLand; }
    std::int32_t GetSeaLevel() const override { return m_iSea; }
    char GetClassLetter() const override { return 'W'; }
    std::int32_t m_iLand = 20;
    std::int32_t m_iSea = 1;
};

// NPCs are whatever the test puts into m_kNpcs, keyed by object ID. The map is ordered, so lookups
// and visits run in ascending ID and give the same result on each run.
class World : public CAppQuestNpcWorld
{
public:
    struct Npc
    {
        std::string m_kCode;
        std::int32_t m_iTableType;
    };
    bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) override
    {
        // When several NPCs share a code, the lowest object ID wins. Without a match the output
        // argument is left as it was.
        for (const auto& [uiID, kNpc] : m_kNpcs)
            if (kNpc.m_kCode == pcCode)
            {
                uiObjectID = uiID;
                return true;
            }
        return false;
    }
    bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType) override
    {
        const auto kFound = m_kNpcs.find(uiObjectID);
        if (kFound == m_kNpcs.end())
            return false;
        kCode = kFound->second.m_kCode;
        iTableType = kFound->second.m_iTableType;
        return true;
    }
    void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) override
    {
        // The callback must not erase the NPC it is visiting, since the loop still needs that map
        // entry to move on.
        for (const auto& kEntry : m_kNpcs)
            kVisit(kEntry.first);
    }
    bool ShowNpcBalloon(std::uint32_t uiObjectID, const char* pcText) override
    {
        // Stored as the ID, a space and the text, for example "7 Hello".
        m_kSaid.push_back(std::to_string(uiObjectID) + " " + pcText);
        return true;
    }
    // Keeps only the latest mark of an NPC. One that was never marked has no entry, which differs
    // from an entry holding 0.
    void SetNpcQuestMark(std::uint32_t uiObjectID, std::int32_t iMark) override { m_kMarks[uiObjectID] = iMark; }
    // Balloons are recorded only when shown; none counts as up, and file names stay as given.
    void ClearNpcBalloon(std::uint32_t) override {}
    std::string GetClassChangeBalloon(std::uint32_t) override { return {}; }
    bool IsNpcBalloonShown(std::uint32_t) override { return false; }
    std::string GetLocalizedFileName(const char* pcFile) override { return pcFile ? pcFile : ""; }
    bool GetCurrentMap(std::string& kFolder, std::string& kMap) override
    {
        kFolder = m_kFolder;
        kMap = "town";
        // An empty folder stands for having no current map. The map name is filled in even then,
        // so callers must go by the return value.
        return !m_kFolder.empty();
    }

    std::map<std::uint32_t, Npc> m_kNpcs;
    std::map<std::uint32_t, std::int32_t> m_kMarks;
    std::vector<std::string> m_kSaid;
    std::string m_kFolder;
};

// Requests are recorded as one line each, starting with the fixed number written in the method and
// followed by its arguments in order. Queries are answered from public members that the test sets
// beforehand.
class Services : public CAppQuestRuntimeServices
{
public:
    bool SendQuestByNPC(std::int32_t iSecondID, std::int32_t iObjectID, std::uint16_t usQuest) override
    {
        return Sent(Join("10", {N(iSecondID), N(iObjectID), N(usQuest)}));
    }
    bool SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex, std::uint16_t usQuest) override
    {
        return Sent(Join("12", {N(usSerial), N(usItemIndex), N(usQuest)}));
    }
    bool SendGiveUp(std::uint8_t ucSlot) override { return Sent(Join("60", {N(ucSlot)})); }
    bool SendRequestNPCDialog(std::int32_t iSecondID, std::int32_t iObjectID, std::uint8_t ucSlot) override
    {
        return Sent(Join("70", {N(iSecondID), N(iObjectID), N(ucSlot)}));
    }
    bool SendReward(std::uint8_t ucSlot, std::int32_t iSecondID, std::int32_t iObjectID,
                    const std::vector<std::uint8_t>& kChoices) override
    {
        // The number of choices precedes the choices themselves: slot 2, IDs 5 and 7 and choices 0
        // and 3 are recorded as "130 2 5 7 2 0 3". With no choices the line ends in 0.
        std::vector<std::string> kArgs = {N(ucSlot), N(iSecondID), N(iObjectID), N(kChoices.size())};
        for (std::uint8_t ucChoice : kChoices)
            kArgs.push_back(N(ucChoice));
        return Sent(Join("130", kArgs));
    }
    bool SendMiniView(std::uint8_t ucSlot, std::uint8_t ucOn) override
    {
        return Sent(Join("135", {N(ucSlot), N(ucOn)}));
    }
    bool SendJoint(std::uint8_t ucSlot) override { return Sent(Join("140", {N(ucSlot)})); }
    bool SendJointAskReply(std::uint8_t ucReply, std::int32_t iPlayerID, std::uint16_t usQuest) override
    {
        return Sent(Join("143", {N(ucReply), N(iPlayerID), N(usQuest)}));
    }
    bool SendPartyJoint(std::uint8_t ucValue) override { return Sent(Join("150", {N(ucValue)})); }

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kShown.push_back(Join(pcKey, kArgs));
    }
    // Boxes share the list with ordinary messages, so their relative order can be checked; the
    // leading "box" tells them apart.
    void ShowBox(const char* pcKey) override { m_kShown.push_back(Join("box", {pcKey})); }
    void ShowCenterMessage(const char* pcText) override { m_kCentre.push_back(pcText); }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    void OnTutorialQuestEvent(std::int32_t iEvent) override { m_kTutorial.push_back(iEvent); }
    void ShowQuestCompleteEffect() override { ++m_iEffects; }
    void RemoveQuestMapMark(const CQuestInfo& kInfo, std::int32_t iWork) override
    {
        m_kMapMarks.push_back(kInfo.m_kCode + " " + N(iWork));
    }
    void RefreshQuestWindows(std::uint16_t) override { ++m_iRefreshes; }
    void ShowOfferForm(const CQuestInfo& kInfo) override { m_kForms.push_back("offer " + kInfo.m_kCode); }
    void HideOfferForm() override { m_kForms.push_back("hide offer"); }
    void ShowRewardForm(const CQuestInfo& kInfo, bool bAllItems) override
    {
        // Offer and reward forms, shown or hidden, go into one list, so a test can check that one
        // was hidden before the other appeared.
        m_kForms.push_back("reward " + kInfo.m_kCode + (bAllItems ? " all" : " select"));
    }
    void HideRewardForms() override { m_kForms.push_back("hide rewards"); }
    std::vector<std::uint8_t> GetSelectedRewardCells() override { return m_kCells; }
    bool IsPartyQuestAllowed() override { return m_bPartyAllowed; }
    bool GetPlayerName(std::uint32_t uiObjectID, std::string& kName) override
    {
        const auto kFound = m_kNames.find(uiObjectID);
        if (kFound == m_kNames.end())
            return false;
        kName = kFound->second;
        return true;
    }

    // Going through long long gives one conversion for the integer widths used here, and a
    // std::uint8_t of 7 is written as "7" and not as a character.
    template <class T> static std::string N(T tValue) { return std::to_string(static_cast<long long>(tValue)); }
    // Reports success for every request, so the code under test takes the path of a request that
    // went out.
    bool Sent(const std::string& kLine)
    {
        m_kSent.push_back(kLine);
        return true;
    }

    std::vector<std::string> m_kSent, m_kShown, m_kCentre, m_kSounds, m_kForms, m_kMapMarks;
    std::vector<std::int32_t> m_kTutorial;
    std::vector<std::uint8_t> m_kCells;
    std::map<std::uint32_t, std::string> m_kNames;
    std::int32_t m_iEffects = 0, m_iRefreshes = 0;
    bool m_bPartyAllowed = true;
};

// A quest offered by an NPC (or started by an item), open to the warrior class, with the given works.
inline CQuestInfo MakeQuest(const char* pcCode, const char* pcSource, std::uint16_t usLevel,
                            std::vector<CQuestWork> kWorks = {}, std::int32_t iSource = CQuestInfo::SOURCE_NPC)
{
    CQuestInfo kInfo;
    kInfo.m_kCode = pcCode;
    kInfo.m_kTitle = std::string("Title of ") + pcCode;
    kInfo.m_iSourceType = iSource;
    kInfo.m_kSourceObject = pcSource;
    // The source also serves as supplier. A test that needs two different NPCs must change one of
    // the fields on the returned quest.
    kInfo.m_kSupplier = pcSource;
    kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
    kInfo.m_usLevel = usLevel;
    // Only the first letter is set, and it agrees with the one Player reports. The other places
    // keep their defaults.
    kInfo.m_acSubClass[0] = 'W';
    kInfo.m_kWorks = std::move(kWorks);
    return kInfo;
}

// Both texts must be non-null, because they are assigned to strings; leaving the value out gives
// an empty one.
inline CQuestWork MakeWork(std::int32_t iKind, std::uint16_t usCount, const char* pcText, const char* pcValue = "")
{
    CQuestWork kWork;
    kWork.m_iKind = iKind;
    kWork.m_usCount = usCount;
    kWork.m_kText = pcText;
    kWork.m_kValue = pcValue;
    return kWork;
}

// The quest system is a singleton and its hooks are static, so they would outlive a single test.
// GoogleTest builds a new fixture for each test, and SetUp and TearDown tie the shared state to
// that lifetime.
class QuestRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkQuests = CAppQuestSystem::GetInstance();
        CAppQuestSystem::SetWorld(&m_kWorld);
        CAppQuestSystem::SetPlayer(&m_kPlayer);
        CAppQuestSystem::SetServices(&m_kServices);
    }
    void TearDown() override
    {
        // The hooks point at members of this fixture, which is destroyed right after TearDown.
        // Left set, they would dangle when the next test starts.
        CAppQuestSystem::SetWorld(nullptr);
        CAppQuestSystem::SetPlayer(nullptr);
        CAppQuestSystem::SetServices(nullptr);
        CAppQuestSystem::DestroyInstance();
        CAppQuestListHelper::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    // The store position of the added quest.
    std::uint16_t Add(const CQuestInfo& kInfo)
    {
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(m_pkQuests->AddQuestInfo(kInfo)) << kInfo.m_kCode;
        return m_pkQuests->FindQuestInfoByCode(kInfo.m_kCode.c_str())->m_usPosition;
    }
    // Puts a quest into a slot through the same call that takes a quest download. The quests
    // already running are sent again with their current flags, ahead of the new one, so after slot
    // 0 a call for slot 1 sends two entries.
    void Running(std::uint8_t ucSlot, std::uint16_t usQuest, bool bComplete = false, bool bFailure = false)
    {
        std::vector<CAppQuestDownEntry> kEntries;
        for (const auto& [usSlot, pkQuest] : m_pkQuests->GetRunningQuestMap())
        {
            // The reference is valid only until the next emplace_back, which may move the vector's
            // storage; each one is filled completely before that.
            CAppQuestDownEntry& kOld = kEntries.emplace_back();
            kOld.m_ucSlot = static_cast<std::uint8_t>(usSlot);
            kOld.m_usQuest = pkQuest->m_usPosition;
            kOld.m_ucComplete = pkQuest->m_ucComplete;
            kOld.m_ucFailure = pkQuest->m_ucFailure;
        }
        CAppQuestDownEntry& kEntry = kEntries.emplace_back();
        kEntry.m_ucSlot = ucSlot;
        kEntry.m_usQuest = usQuest;
        // The flags become 1 or 0 in the entry.
        kEntry.m_ucComplete = bComplete;
        kEntry.m_ucFailure = bFailure;
        m_pkQuests->RecvQuestDownload(kEntries);
    }
    // Loads a string table of "KEY\ttext\tparams" rows.
    static void LoadStrings(const std::vector<std::string>& kRows)
    {
        // Each row gets a running number from 1 and the SYSTEM column in front, so "KEY\ttext\t"
        // becomes "1\tSYSTEM\tKEY\ttext\t" plus a line end.
        std::string kText;
        int iNumber = 1;
        for (const std::string& kRow : kRows)
            kText += std::to_string(iNumber++) + "\tSYSTEM\t" + kRow + "\r\n";
        std::vector<std::uint8_t> kImage;
        // A failed ASSERT leaves only this helper, and the calling test carries on without the
        // strings.
        ASSERT_TRUE(CAppStringTable::BuildFileImage(kText.c_str(), kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }

    CAppQuestSystem* m_pkQuests = nullptr;
    World m_kWorld;
    Player m_kPlayer;
    Services m_kServices;
};
} // namespace questruntime
