// UIPropertyKey: the attribute and element of a property as a writer names it in code, with a program-wide
// index, so a property table finds the property of a key once and then by index (UIPropertyTable::FindProperty)
// instead of by name on every write. Keys are static objects of the writers (namespace-scope or function-local
// statics); the names they hold must outlive them. Main thread only.
#pragma once

#include <cstdint>

class UIPropertyKey
{
public:
    UIPropertyKey(const char* pcAttribute, const char* pcElement);

    UIPropertyKey(const UIPropertyKey&) = delete;
    UIPropertyKey& operator=(const UIPropertyKey&) = delete;

    const char* GetAttributeName() const { return m_pcAttribute; }
    const char* GetElementName() const { return m_pcElement; }
    // Numbered from 0 in the order the keys are made.
    std::uint32_t GetIndex() const { return m_uiIndex; }

private:
    const char* m_pcAttribute;
    const char* m_pcElement;
    std::uint32_t m_uiIndex;
};
