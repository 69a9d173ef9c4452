// CAppCombatResultList: an actor's pending attack results in arrival order (cells may be empty after TakeAt), with
// the owner's object id and the serial of the act being played. Held by value in each actor; owns its results.
// Clear shows what is still pending (through CAppObjectCombatServices::ApplyAttackResult) before deleting it;
// DeleteAll and RemoveAll drop them unshown. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CAppAttackResult;

class CAppCombatResultList
{
public:
    // The fields of one act-success entry that AddResult copies into a new record.
    struct Entry
    {
        int32_t m_iTargetID = 0;
        int32_t m_iDamage = 0;
        int32_t m_iResult = 0;
        int32_t m_iActType = 12;
        uint16_t m_usActionIndex = 255;
        int32_t m_iSecondAmount = 0;
        uint32_t m_uiActSerial = 0;
        uint8_t m_ucCritical = 0;
        int32_t m_iMessageActType = 12;
        uint16_t m_usMessageActionIndex = 255;
        int32_t m_iDisplayFlag = 0;
    };

    CAppCombatResultList() = default;
    ~CAppCombatResultList() { RemoveAll(); }
    CAppCombatResultList(const CAppCombatResultList&) = delete;
    CAppCombatResultList& operator=(const CAppCombatResultList&) = delete;

    // A new record (attacker = the owner id) with part 1 and the entry's fields (act type 255 stored as 12).
    CAppAttackResult* AddResult(const Entry& kEntry);
    // Takes ownership of the record.
    void Append(CAppAttackResult* pkResult) { m_kResults.push_back(pkResult); }
    void Add(CAppAttackResult* pkResult) { Append(pkResult); }
    std::size_t GetSize() const { return m_kResults.size(); }
    bool IsEmpty() const { return m_kResults.empty(); }
    CAppAttackResult* GetAt(std::size_t uiIndex) const
    {
        return uiIndex < m_kResults.size() ? m_kResults[uiIndex] : nullptr;
    }
    // Deletes the record and removes its slot.
    void RemoveAt(std::size_t uiIndex);
    // Empties the slot; the caller owns the record (null past the end).
    CAppAttackResult* TakeAt(std::size_t uiIndex);
    // Removes and returns the first record (null when the list is empty).
    CAppAttackResult* PopFront();
    CAppAttackResult* TakeFirst() { return PopFront(); }
    // Every pending record is shown, then deleted; the list is empty afterwards.
    void Clear();
    // Every record deleted unshown.
    void DeleteAll();
    void RemoveAll() { DeleteAll(); }

    uint32_t GetActSerial() const { return uint32_t(m_iAttackKey); }
    void SetActSerial(uint32_t uiSerial) { m_iAttackKey = int32_t(uiSerial); }

    int32_t m_iOwnerID = -1;
    // The serial of the act being played (copied into the parts of a multi-hit split).
    int32_t m_iAttackKey = 0;

private:
    std::vector<CAppAttackResult*> m_kResults;
};
