// CAppDataItemSet: the named data items one window or system owns, made through the data registry (none without
// it: the setters then do nothing) and removed again when the set is cleared or destroyed. Setters by name, so a
// window writes its "DID_" values without keeping a pointer per item. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CAppDataItem.h"

class CAppDataItemSet
{
public:
    CAppDataItemSet() = default;
    ~CAppDataItemSet() { RemoveAll(); }
    CAppDataItemSet(const CAppDataItemSet&) = delete;
    CAppDataItemSet& operator=(const CAppDataItemSet&) = delete;

    // The registered item of the name and kind, kept in the set; a string item takes the initial text when given.
    CAppDataItem* Add(const char* pcName, nsDataType eType, const char* pcText = nullptr);
    // Null for a name the set does not hold.
    CAppDataItem* Find(const char* pcName) const;
    void SetText(const char* pcName, const char* pcText) const;
    void SetUInt(const char* pcName, uint32_t uiValue) const;
    void SetColoredText(const char* pcName, const char* pcText, float fR, float fG, float fB, float fA) const;
    void SetColoredValue(const char* pcName, uint32_t uiValue, float fR, float fG, float fB, float fA) const;
    // 0 to the maximum, step 1.
    void SetRange(const char* pcName, uint32_t uiMax) const;
    // Removes every item of the set from the registry.
    void RemoveAll();

private:
    std::vector<std::pair<std::string, CAppDataItem*>> m_kItems;
};
