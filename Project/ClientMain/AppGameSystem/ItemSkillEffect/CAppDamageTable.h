// CAppDamageTable: how an actor visibly reacts to a hit of each damage code (a reaction type, a duration and a
// list of bones with three values each), read from "Damage.xml" of the actor folder. The file nests three levels
// of elements named "class": a group whose first attribute is name="DamageBoneInfo", its entries (Code, Type,
// Time) and their bones (BoneName, x, y, z). Codes compare with their letter case; a later entry of a code
// replaces the earlier one. Values whose attribute is missing read as 0.
//
// A singleton created on first use (the client creates it at start-up); it owns its entries. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"
#include "NiInternedString.h"

struct CAppDamageBone
{
    NiInternedString m_kBoneName;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
};

struct CAppDamageInfo
{
    std::vector<CAppDamageBone> m_kBones; // in file order
    float m_fTime = 0.0f;
    int32_t m_iType = 0;
};

class CAppDamageTable : public AppSingletonBase<CAppDamageTable>
{
public:
    CAppDamageTable();
    ~CAppDamageTable() override;

    static CAppDamageTable* GetInstance();

    // Reads "Damage.xml" of the actor folder; false when it cannot be read or parsed, or when a top-level "class"
    // element's first attribute is not "name" (the entries read before it stay).
    bool Load();
    bool LoadFile(const char* pcPath);
    bool LoadText(const char* pcText, std::size_t uiSize);

    // The entry of a code (exact match), or null.
    const CAppDamageInfo* Find(const char* pcCode) const;
    std::size_t GetCount() const { return m_kEntries.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<CAppDamageInfo>> m_kEntries;
};
