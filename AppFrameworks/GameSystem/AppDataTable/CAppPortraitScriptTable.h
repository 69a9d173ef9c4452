// CAppPortraitScriptTable: the page texts of the NPC dialogs, from the region's "PortraitScript.dat" in the
// portrait-table folder (UTF-16 with its byte-order mark; lines of three tab-separated columns: script key, an
// unused column, the text). Text N of a key is the page text of that NPC's stage N.
// Created and loaded on first use (GetInstance); deleted by DestroyDataTableSingletons. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"

class CAppPortraitScriptTable : public AppSingletonBase<CAppPortraitScriptTable>
{
public:
    static CAppPortraitScriptTable* GetInstance();
    ~CAppPortraitScriptTable() override = default;

    // Reads the script file; false when it cannot be read or lacks the byte-order mark.
    bool Load();
    // The parser behind Load: the complete file bytes.
    bool LoadFromMemory(const void* pvData, uint32_t uiSize);
    // The texts of a script key in file order, or null.
    const std::vector<std::string>* FindTexts(const char* pcKey) const;

private:
    CAppPortraitScriptTable();

    std::unordered_map<std::string, std::vector<std::string>> m_kTexts;
};
