// CAppRunningQuest: one quest the character runs, kept by the quest system under the server's slot: the quest's
// position in the quest store and its record (not owned), a counter and a pass flag per work (at most three), the
// complete and failure flags the server sets, the number of party members sharing it and its mini-view place.
// The queries read the quest's record; with no record they answer empty values. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CQuestInfo;

class CAppRunningQuest
{
public:
    static constexpr std::uint16_t NO_POSITION = 0xFFFF;
    static constexpr std::int32_t WORK_COUNT = 3;
    // Work kinds the runtime tells apart.
    static constexpr std::int32_t WORK_COLLECT = 0, WORK_MEET_NPC = 1, WORK_HUNT = 2, WORK_LOOT = 3, WORK_ESCORT = 4;
    // Object-table types of NPC codes by their first two letters.
    static constexpr std::int32_t OBJECT_MERCHANT = 2, OBJECT_GUARD = 4, OBJECT_CITIZEN = 5, OBJECT_OTHER = 10;

    // The object-table type an NPC code's first two letters name: "cz" 5, "gu" 4, "me" 2, else 10.
    static std::int32_t ObjectTypeOfCode(const char* pcCode);

    // The quest's works that the record keeps (at most three).
    std::int32_t GetWorkCount() const;
    // The count to reach of work i; 0 when i is not below the work count.
    std::uint16_t GetMissionMaxCount(std::int32_t iWork) const;
    // The kind of work i, -1 when there is no such work.
    std::int32_t GetWorkKind(std::int32_t iWork) const;
    bool IsMeetOrEscortWork(std::int32_t iWork) const;
    bool HasEscortMission() const;
    const char* GetSupplier() const;
    std::int32_t GetSourceNpcObjectType() const;
    std::int32_t GetSupplierObjectType() const;
    // Not complete or failed, and the first works up to a meet-NPC work of that code are passed (meet-NPC works
    // of other codes are passed over).
    bool IsMeetNpcTarget(const char* pcNpcCode) const;
    // Complete, and the NPC is the quest's supplier.
    bool IsRewardNpc(const char* pcNpcCode) const;
    // The map and place of work i; "_NO_USE", 0, 0 out of range.
    void GetMissionPosition(std::int32_t iWork, std::string& kMap, float& fX, float& fY) const;

    std::uint16_t m_usPosition = NO_POSITION;
    std::uint16_t m_ausCounts[WORK_COUNT] = {};
    std::uint8_t m_ucComplete = 0;
    std::uint8_t m_ucFailure = 0;
    const CQuestInfo* m_pkInfo = nullptr;
    std::uint8_t m_aucPass[WORK_COUNT] = {};
    std::uint8_t m_ucJointCount = 0;
    std::uint32_t m_uiMiniView = 0;
};
