// NiActiveProperties: the effective render state of a subtree, one property per property type id.
//
// Built by NiAVObject::RebuildPropertyState from the properties of an object's ancestors and pushed down the
// tree; a node with properties of its own passes a merged copy to its children, geometry keeps the state it is
// given. Reference counted; each slot holds a reference to its property (never null once constructed while the
// main library's default properties exist). Main thread.
#pragma once

#include "NiProperty.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiActiveProperties : public NiRefCountedBase
{
public:
    // Every slot takes the default instance of its property type.
    NiActiveProperties();
    // Takes the twelve references of another state.
    NiActiveProperties(const NiActiveProperties& kOther);
    ~NiActiveProperties() override;

    NiActiveProperties& operator=(const NiActiveProperties&) = delete;

    // The property of a type id (null outside 0-11).
    NiProperty* GetProperty(int iType) const
    {
        return iType >= 0 && iType < NiProperty::MAX_TYPES ? m_aspProperties[iType].Get() : nullptr;
    }
    // Stores the property in the slot of its own type id; null is ignored.
    void SetProperty(NiProperty* pkProperty);

private:
    NiRefPtr<NiProperty> m_aspProperties[NiProperty::MAX_TYPES];
};
