// NiGeometryGroupPool: the renderer's service that lets many geometry data objects share device buffers.
//
// One instance exists per process, created by the concrete renderer at initialisation: the constructor makes it
// the registered pool (GetPool) and the destructor clears the registration. Groups are opaque to the engine
// (NiGeometryGroup belongs to the implementation). Group kinds of CreateGroup: 0 a new group on every call,
// 1 the one group for static data, 2 the one group for volatile data (data added to it becomes volatile); any
// other kind gives null. The base class refuses everything. Main thread and the renderer's precaching.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>

class NiGeometry;
class NiGeometryData;
class NiGeometryGroup;
class NiSkinInstance;

class NiGeometryGroupPool : public NiHeapObject
{
public:
    enum GroupKind : std::uint32_t
    {
        GROUP_UNSHARED = 0,
        GROUP_STATIC = 1,
        GROUP_DYNAMIC = 2
    };

    NiGeometryGroupPool();
    virtual ~NiGeometryGroupPool();

    NiGeometryGroupPool(const NiGeometryGroupPool&) = delete;
    NiGeometryGroupPool& operator=(const NiGeometryGroupPool&) = delete;

    // The registered pool, or null.
    static NiGeometryGroupPool* GetPool() { return ms_pkPool; }

    // Base: null.
    virtual NiGeometryGroup* CreateGroup(std::uint32_t uiKind);
    // Destroys an empty group; base: false.
    virtual bool DestroyGroup(NiGeometryGroup* pkGroup);
    // Base: true.
    virtual bool IsGroupEmpty(NiGeometryGroup* pkGroup) const;
    // Refused when the object already belongs to a group; base: false.
    virtual bool AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometry* pkGeometry);
    // Builds the data's renderer data inside the group; base: false.
    virtual bool AddGeometryDataToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                        NiSkinInstance* pkSkinInstance);
    // Takes the data out of its group (an implementation frees an emptied group); base: false.
    virtual bool RemoveObjectFromGroup(NiGeometryData* pkData);

private:
    static NiGeometryGroupPool* ms_pkPool;
};
