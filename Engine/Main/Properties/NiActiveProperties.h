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

    // Grows with every SetProperty: unchanged, every slot holds the same property as before.
    std::uint32_t GetRevision() const { return m_uiRevision; }
    // What the held properties' own revisions add up to (with NiProperty's epoch). For one revision of this
    // state the slots are fixed and each property's revision only grows, so an equal sum means that none of
    // them changed.
    std::uint32_t GetContentRevision() const
    {
        std::uint32_t uiSum = NiProperty::GetEpoch();
        for (const NiRefPtr<NiProperty>& spProperty : m_aspProperties)
            uiSum += spProperty ? spProperty->GetRevision() : 0;
        return uiSum;
    }

private:
    NiRefPtr<NiProperty> m_aspProperties[NiProperty::MAX_TYPES];
    std::uint32_t m_uiRevision = 0;
};
