// CAppLootOwnershipList: the loot drops of an actor that the local player may pick up. Each drop record (as the
// looting messages carry it) gets a ground-loot object registered in the object registry under the drop's object
// id, so that the drop can be targeted and opened. Held by value in each actor; owns its records and loot objects.
// Main thread, or a loader thread under the global lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CAppActorBase;
class CAppGroundObject;

class CAppLootOwnershipList
{
public:
    // One drop as received (36 bytes): the drop's object id, 28 further bytes and a last field.
    struct DropRecord
    {
        int32_t m_iDropID = 0;
        uint8_t m_aucData[28] = {};
        int32_t m_iLast = 0;
    };
    static_assert(sizeof(DropRecord) == 36, "drop records are 36 bytes");

    explicit CAppLootOwnershipList(CAppActorBase* pkOwner = nullptr) : m_pkOwner(pkOwner) {}
    ~CAppLootOwnershipList() { Clear(); }
    CAppLootOwnershipList(const CAppLootOwnershipList&) = delete;
    CAppLootOwnershipList& operator=(const CAppLootOwnershipList&) = delete;

    void SetOwner(CAppActorBase* pkOwner) { m_pkOwner = pkOwner; }
    // A held drop of the same id is overwritten; otherwise a copy is kept with a new loot object, registered under
    // the drop id (an id the registry already holds keeps its entry).
    void AddDrop(const DropRecord& kRecord);
    // The first drop of the id and its loot object go (unregistered); the last one gone removes the owner's
    // looting-ownership effect.
    void RemoveDrop(int32_t iDropID);
    // Every drop and loot object deleted, the loot objects unregistered.
    void Clear();
    bool HasDrops() const { return m_ucOwned != 0 || !m_kDrops.empty(); }
    void SetOwned(bool bOwned) { m_ucOwned = bOwned ? 1 : 0; }
    bool IsOwned() const { return m_ucOwned != 0; }

    std::size_t GetDropCount() const { return m_kDrops.size(); }
    const DropRecord* GetDrop(std::size_t uiIndex) const
    {
        return uiIndex < m_kDrops.size() ? &m_kDrops[uiIndex] : nullptr;
    }
    CAppGroundObject* GetLootObject(std::size_t uiIndex) const
    {
        return uiIndex < m_kLootObjects.size() ? m_kLootObjects[uiIndex] : nullptr;
    }
    int32_t GetRemovedCount() const { return m_iRemovedCount; }

private:
    std::vector<DropRecord> m_kDrops;
    std::vector<CAppGroundObject*> m_kLootObjects;
    int32_t m_iRemovedCount = 0;
    CAppActorBase* m_pkOwner = nullptr;
    uint8_t m_ucOwned = 0;
};
