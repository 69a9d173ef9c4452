// NiCollisionData: the minimal collision data of the main library.
//
// It keeps the collision mode and the world-space position of its scene object, refreshed by UpdateWorldData.
// Bounding volumes and the collision tests belong to the collision library, which replaces this class with its
// full one; until then a scene file that stores a bounding volume, or a collision data block of its own, does
// not load: the object records the unread data (HasUnreadBoundingVolume) and the load fails with a malformed
// result instead of misreading the rest of the file. Main thread.
#pragma once

#include "NiCollisionObject.h"
#include "NiVector3.h"

#include <cstdint>

class NiCollisionData : public NiCollisionObject
{
    NiDeclareTypeRecord(NiCollisionData, NiCollisionObject)

public:
    NiCollisionData();
    ~NiCollisionData() override;

    // The collision mode in the numbering of current files (0-4, default 0).
    std::uint32_t GetCollisionMode() const { return m_uiCollisionMode; }
    void SetCollisionMode(std::uint32_t uiMode) { m_uiCollisionMode = uiMode; }
    const NiVector3& GetWorldPosition() const { return m_kWorldPosition; }
    bool GetWorldDataCurrent() const { return m_bWorldDataCurrent; }
    void SetWorldDataCurrent(bool bCurrent) { m_bWorldDataCurrent = bCurrent; }
    // True when a loaded file held a bounding volume that this class cannot read.
    bool HasUnreadBoundingVolume() const { return m_bUnreadBoundingVolume; }

    void UpdateWorldData() override;
    void ModelDataChanging() override;
    bool LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                              std::uint16_t usCollisionMode) override;
    void ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t uiUnused) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The last file version whose collision modes use the old numbering.
    static constexpr std::uint32_t OLD_MODE_LAST_VERSION = 0x0A000105;

private:
    std::uint32_t m_uiCollisionMode;
    NiVector3 m_kWorldPosition;
    bool m_bWorldDataCurrent;
    bool m_bUnreadBoundingVolume;
};
