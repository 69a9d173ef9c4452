// CStoreMgr: the merchants' stores of "ServerTable\StoreData.xml": one store per merchant NPC, each with up to 20
// sections of item codes checked against the item tables, kept in load order (at most 3000) and by NPC code.
//
// CStoreMgrBase owns the stores and the loader; the data operations it needs (item kinds, item look-ups, prices,
// NPC checks) are pure virtual and answered by the client's CStoreMgr, whose one object is g_StoreMgr.
// Loaded once on the main thread during the data-table load, then only read. LoadStore reports failure through
// its result and an error text; the stores read before a failure stay. A file nesting elements deeper than
// XML_MAX_DATA_DEPTH is refused with the load message before it is parsed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CAppTableRecordHead;

struct CStoreSection
{
    std::string m_kName; // "SectionName"
    std::string m_kType; // "SectionType"
    std::vector<std::string> m_kItems;
};

class CStoreRecord
{
public:
    enum
    {
        MAX_SECTIONS = 20
    };

    std::string m_kNpcCode;
    int32_t m_iMerchantClass = 0;
    int32_t m_iSectionCount = 0;
    std::array<CStoreSection, MAX_SECTIONS> m_akSections;
};

class CStoreMgrBase
{
public:
    enum
    {
        MAX_STORES = 3000,
        MAX_PORT_STORES = 512,
        MAX_MERCHANT_CLASS = 5
    };

    CStoreMgrBase() = default;
    virtual ~CStoreMgrBase();
    CStoreMgrBase(const CStoreMgrBase&) = delete;
    CStoreMgrBase& operator=(const CStoreMgrBase&) = delete;

    virtual int32_t GetItemKind(const char* pcItemCode) = 0;
    virtual const CAppTableRecordHead* FindItem(int32_t iKind, const char* pcItemCode) = 0;
    virtual float GetItemPrice(int32_t iKind, const CAppTableRecordHead* pkRecord) = 0;
    virtual float GetItemDisposalPrice(int32_t iKind, const CAppTableRecordHead* pkRecord) = 0;
    virtual bool IsStackable(int32_t iKind, const CAppTableRecordHead* pkRecord) = 0;
    virtual bool IsValidNpcCode(const char* pcNpcCode) = 0;
    virtual bool HasMerchant(const char* pcNpcCode, int32_t iUnused) = 0;
    virtual bool IsValidMapCode(const char* pcMapCode) = 0;

    // Loads the store file (read through the engine's file layer). bSectionTexts false skips the section names
    // and types. On failure kError holds the reason.
    bool LoadStore(const char* pcPath, std::string& kError, bool bSectionTexts);
    // The parser behind LoadStore: the file's bytes; pcPath is used only in error texts.
    bool LoadStoreFromMemory(const char* pcData, size_t uiSize, const char* pcPath, std::string& kError,
                             bool bSectionTexts);

    // The store at a position of the load order, or null at or past the count.
    const CStoreRecord* GetStore(uint16_t usNumber) const;
    int32_t GetStoreCount() const { return int32_t(m_kStores.size()); }
    const CStoreRecord* FindStore(const char* pcNpcCode) const;
    // Deletes every store.
    void Clear();

private:
    // The parse over NUL-terminated text, which it changes (attribute values are ended in place).
    bool ParseStore(char* pcText, const char* pcPath, std::string& kError, bool bSectionTexts);

    std::map<std::string, CStoreRecord*> m_kStoresByNpc;
    std::vector<CStoreRecord*> m_kStores;                    // load order, at most MAX_STORES
    std::map<std::string, CStoreRecord*> m_kPortStoresByMap; // port stores by map code (never filled)
    std::vector<CStoreRecord*> m_kPortStores;
};

// The client's store manager: item kinds by prefix, items in the data tables, prices and stacking by the item
// rules, NPC codes looked up in the merchant table.
class CStoreMgr : public CStoreMgrBase
{
public:
    int32_t GetItemKind(const char* pcItemCode) override;
    const CAppTableRecordHead* FindItem(int32_t iKind, const char* pcItemCode) override;
    float GetItemPrice(int32_t iKind, const CAppTableRecordHead* pkRecord) override;
    float GetItemDisposalPrice(int32_t iKind, const CAppTableRecordHead* pkRecord) override;
    bool IsStackable(int32_t iKind, const CAppTableRecordHead* pkRecord) override;
    bool IsValidNpcCode(const char* pcNpcCode) override;
    bool HasMerchant(const char* pcNpcCode, int32_t iUnused) override;
    bool IsValidMapCode(const char* pcMapCode) override;
};

extern CStoreMgr g_StoreMgr;
