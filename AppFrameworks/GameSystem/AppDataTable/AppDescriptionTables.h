// The six description singletons: long localized texts that go with table records (object chat lines, skill
// action, crew, upgrade, seal-help and fusion-help descriptions), each kept in unicode name files of the
// string-table folder and looked up by record code. Each loads its files when it is created (GetInstance); a
// missing or bad file leaves its table empty, and every lookup in it gives " ". Lookups for a kind or act type
// the table does not serve give null (item descriptions) or " " (skill actions).
// Also FormatSharedText, the process-wide formatting buffer of the store data's error texts.
// Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppUnicodeStringTable.h"

class CAppObjChatDescTable : public AppSingletonBase<CAppObjChatDescTable>
{
public:
    static CAppObjChatDescTable* GetInstance();
    ~CAppObjChatDescTable() override = default;
    const char* GetText(const char* pcCode) const;

private:
    CAppObjChatDescTable();
    CAppUnicodeStringTable m_kTable;
};

class CAppSkillActionDescTable : public AppSingletonBase<CAppSkillActionDescTable>
{
public:
    enum
    {
        ACT_TYPES = 12
    };
    static CAppSkillActionDescTable* GetInstance();
    ~CAppSkillActionDescTable() override = default;
    const char* GetText(int32_t iActType, const char* pcCode) const;

private:
    CAppSkillActionDescTable();
    CAppUnicodeStringTable m_akTables[ACT_TYPES];
};

class CAppCrewDescTable : public AppSingletonBase<CAppCrewDescTable>
{
public:
    static CAppCrewDescTable* GetInstance();
    ~CAppCrewDescTable() override = default;
    const char* GetDescription(const char* pcCode) const;
    const char* GetScript(const char* pcCode) const;

private:
    CAppCrewDescTable();
    CAppUnicodeStringTable m_kDescriptions;
    CAppUnicodeStringTable m_kScripts;
};

class CAppUpgradeItemDescTable : public AppSingletonBase<CAppUpgradeItemDescTable>
{
public:
    static CAppUpgradeItemDescTable* GetInstance();
    ~CAppUpgradeItemDescTable() override = default;
    // Kinds 33, 34 and 35 (upgrade stone, must, help); null for any other kind.
    const char* GetText(int32_t iKind, const char* pcCode) const;

private:
    CAppUpgradeItemDescTable();
    CAppUnicodeStringTable m_akTables[3];
};

class CAppSealHelpItemDescTable : public AppSingletonBase<CAppSealHelpItemDescTable>
{
public:
    static CAppSealHelpItemDescTable* GetInstance();
    ~CAppSealHelpItemDescTable() override = default;
    // Kind 40 only; null for any other kind.
    const char* GetText(int32_t iKind, const char* pcCode) const;

private:
    CAppSealHelpItemDescTable();
    CAppUnicodeStringTable m_kTable;
};

// Created by its first lookup and kept until the process ends.
class CAppFusionHelpItemDescTable : public AppSingletonBase<CAppFusionHelpItemDescTable>
{
public:
    static CAppFusionHelpItemDescTable* GetInstance();
    ~CAppFusionHelpItemDescTable() override = default;
    // Kind 43 only; null for any other kind.
    const char* GetText(int32_t iKind, const char* pcCode) const;

private:
    CAppFusionHelpItemDescTable();
    CAppUnicodeStringTable m_kTable;
};

// Prints the format and values into one process-wide buffer of FORMAT_SHARED_TEXT_SIZE bytes (cut, always
// terminated) and returns it; valid until the next call.
constexpr uint32_t FORMAT_SHARED_TEXT_SIZE = 4096;
const char* FormatSharedText(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
