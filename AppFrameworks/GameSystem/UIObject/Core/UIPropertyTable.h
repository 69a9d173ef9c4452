// UIPropertyTable: the property objects a class descriptor understands, keyed by info-element name followed
// directly by attribute name ("BaseInfo" + "id" -> "BaseInfoid"; exact, case-sensitive). The table does not own
// its properties (they are static objects shared by many tables) but it owns their item lists' life: adding a
// property fills its items, removing or clearing releases them. Lookups build the key without allocating.
// Writers name their properties with static keys (UIPropertyKey): the table resolves each key once, keeps the
// answer by the key's index until a property is added or removed, and then finds it without a name lookup.
// Main thread only; an unknown key is never an error (SetPropertyValue does nothing, GetPropertyValue gives "").
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NiTStringMap.h"

class NiRefString;
class UIObjectBase;
class UIProperty;
class UIPropertyKey;

class UIPropertyTable
{
public:
    UIPropertyTable();
    // Runs ClearProperties.
    virtual ~UIPropertyTable();

    UIPropertyTable(const UIPropertyTable&) = delete;
    UIPropertyTable& operator=(const UIPropertyTable&) = delete;

    // Null is ignored. The property fills its items, then replaces any property stored under its key.
    void AddProperty(UIProperty* pkProperty);
    // Releases the items of the property under the key and removes it; nothing when the key is absent.
    void RemoveProperty(const char* pcAttribute, const char* pcElement);
    // Releases every property's items and empties the table.
    void ClearProperties();

    // The property's SetValue when the object is not null and the key exists.
    void SetPropertyValue(UIObjectBase* pkObject, const char* pcAttribute, const char* pcElement, const char* pcValue);
    // The property's GetValue; the empty text for a null object or an absent key.
    void GetPropertyValue(NiRefString& kOut, UIObjectBase* pkObject, const char* pcAttribute,
                          const char* pcElement) const;

    // The same through a writer's key: resolved by name the first time, by index after that.
    void GetPropertyValue(NiRefString& kOut, UIObjectBase* pkObject, const UIPropertyKey& kKey) const;

    UIProperty* FindProperty(const char* pcAttribute, const char* pcElement) const;
    UIProperty* FindProperty(const UIPropertyKey& kKey) const;
    std::uint32_t GetPropertyCount() const { return m_kProperties.GetCount(); }

private:
    NiTStringMap<UIProperty*> m_kProperties;
    // No key is longer, so a longer lookup finds nothing without building its key.
    std::size_t m_uiLongestKey = 0;
    // The property of each key resolved so far, by key index; emptied whenever the table changes.
    struct ResolvedKey
    {
        UIProperty* m_pkProperty = nullptr;
        bool m_bResolved = false;
    };
    mutable std::vector<ResolvedKey> m_kResolved;
};
