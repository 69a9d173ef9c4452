/*
 * Registers the most recently constructed pool in one static pointer and gives each group
 * operation a default that does no work, so sharing takes a derived class.
 */
#include "NiGeometryGroupPool.h"

NiGeometryGroupPool* NiGeometryGroupPool::ms_pkPool = nullptr;

NiGeometryGroupPool::NiGeometryGroupPool()
{
    ms_pkPool = this;
}

NiGeometryGroupPool::~NiGeometryGroupPool()
{
    // A pool constructed later takes over the registration, so destroying an older one must not
    // clear it.
    if (ms_pkPool == this)
        ms_pkPool = nullptr;
}

NiGeometryGroup* NiGeometryGroupPool::CreateGroup(std::uint32_t)
{
    return nullptr;
}

bool NiGeometryGroupPool::DestroyGroup(NiGeometryGroup*)
{
    return false;
}

bool NiGeometryGroupPool::IsGroupEmpty(NiGeometryGroup*) const
{
    return true;
}

bool NiGeometryGroupPool::AddObjectToGroup(NiGeometryGroup*, NiGeometry*)
{
    return false;
}

bool NiGeometryGroupPool::AddGeometryDataToGroup(NiGeometryGroup*, NiGeometryData*, NiSkinInstance*)
{
    return false;
}

bool NiGeometryGroupPool::RemoveObjectFromGroup(NiGeometryData*)
{
    return false;
}
