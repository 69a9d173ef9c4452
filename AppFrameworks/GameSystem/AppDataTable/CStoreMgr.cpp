/*
 * Reads an XML list of merchant stores into CStoreRecord objects and answers look-ups by position
 * or NPC code. Both load entry points end in ParseStore, which checks the nesting, gets the
 * elements from the plain reader or TinyXML, then validates and keeps one store at a time. It asks
 * about items and NPC codes through virtual methods, which CStoreMgr answers from the data tables
 * and item rules. The item tables must therefore be filled before a load, or the first listed item
 * stops it. Loading does not clear first, so a second file is merged into the stores already held.
 */
#include "CStoreMgr.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "AppDescriptionTables.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppFlatXmlDocument.h"
#include "NiEngineFile.h"
#include "XmlNesting.h"

CStoreMgr g_StoreMgr;

namespace
{
// The loader's error formats, in the system code page.
enum eStoreText
{
    eLoadFailed,
    eBadNpc,
    eBadClass,
    eBadHeader,
    eItemMissing,
    eInsertFailed,
    eNoStoreList,
    eNoClass,
    eTooManySections,
    eTooManyStores,
    eStoreTextCount
};

// The texts are converted once, on the first call. Because the array is static, the returned
// pointers stay valid for later calls.
const char* StoreText(eStoreText eText)
{
    // Indexed by eStoreText, so the order here must match the enum. The placeholders must also
    // match the arguments at the call sites: the header and missing-item texts take the NPC code,
    // the section number and the item code, in that order.
    static const std::string s_akTexts[eStoreTextCount] = {
        Utf8ToSystemText("%s파일을 로드할수없습니다."),
        Utf8ToSystemText("상점 %s NPC코드가 잘못되었습니다."),
        Utf8ToSystemText("%s 상점에서 %d 상점클래스는 데이타에 없습니다."),
        Utf8ToSystemText("%s 상점에서 %d섹션 %s아이템의 코드의 헤더부분에 문제가 있음"),
        Utf8ToSystemText("%s 상점에서 %d섹션 %s아이템을 데이터에서 찾을수가 없습니다."),
        Utf8ToSystemText("%s 데이타삽입실패."),
        "%s: no StoreList element",
        "%s: store without MerchantClass",
        "%s: more than 20 sections",
        "%s: more than 3000 stores"};
    return s_akTexts[eText].c_str();
}

// Turns an absent attribute into the default, since assigning a null pointer to a std::string is
// undefined.
const char* AttributeOr(const CAppFlatXmlDocument& kDocument, int32_t iElement, const char* pcName,
                        const char* pcDefault)
{
    const char* pcValue = kDocument.GetAttribute(iElement, pcName);
    return pcValue ? pcValue : pcDefault;
}
} // namespace

CStoreMgrBase::~CStoreMgrBase()
{
    Clear();
}

void CStoreMgrBase::Clear()
{
    // The two vectors own the records. The maps hold borrowed pointers, so deleting through them
    // as well would free a store twice.
    for (CStoreRecord* pkStore : m_kStores)
        delete pkStore;
    for (CStoreRecord* pkStore : m_kPortStores)
        delete pkStore;
    m_kStores.clear();
    m_kPortStores.clear();
    m_kStoresByNpc.clear();
    m_kPortStoresByMap.clear();
}

const CStoreRecord* CStoreMgrBase::GetStore(uint16_t usNumber) const
{
    return usNumber < m_kStores.size() ? m_kStores[usNumber] : nullptr;
}

const CStoreRecord* CStoreMgrBase::FindStore(const char* pcNpcCode) const
{
    // A null code is looked up as an empty string, because std::string cannot be built from null.
    const auto kFound = m_kStoresByNpc.find(pcNpcCode ? pcNpcCode : "");
    return kFound == m_kStoresByNpc.end() ? nullptr : kFound->second;
}

bool CStoreMgrBase::LoadStore(const char* pcPath, std::string& kError, bool bSectionTexts)
{
    kError.clear();
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY) : nullptr);
    std::string kData;
    if (pkFile && pkFile->IsOpen())
    {
        kData.resize(pkFile->GetFileSize());
        // A short read drops the partial data, so a truncated read, an empty file and a file that
        // did not open all end in the same load error.
        if (pkFile->Read(kData.data(), uint32_t(kData.size())) != kData.size())
            kData.clear();
    }
    if (kData.empty())
    {
        kError = FormatSharedText(StoreText(eLoadFailed), pcPath ? pcPath : "");
        return false;
    }
    // A std::string is NUL-terminated already, so the bytes are parsed where they were read.
    return ParseStore(kData.data(), pcPath, kError, bSectionTexts);
}

bool CStoreMgrBase::LoadStoreFromMemory(const char* pcData, size_t uiSize, const char* pcPath, std::string& kError,
                                        bool bSectionTexts)
{
    // The parser writes into its text, so it gets a private copy and the caller's bytes stay
    // unchanged. The copy also supplies the closing NUL. With null data the size is ignored.
    std::string kText(pcData ? pcData : "", pcData ? uiSize : 0);
    return ParseStore(kText.data(), pcPath, kError, bSectionTexts);
}

bool CStoreMgrBase::ParseStore(char* pcText, const char* pcPath, std::string& kError, bool bSectionTexts)
{
    kError.clear();
    const char* pcName = pcPath ? pcPath : "";
    // A file nested deeper than any store file is refused before the recursive parser sees it.
    if (!IsXmlNestingWithin(pcText, std::strlen(pcText), XML_MAX_DATA_DEPTH))
    {
        kError = FormatSharedText(StoreText(eLoadFailed), pcName);
        return false;
    }
    // Store files in the plain form are read without building a document; anything else goes through TinyXML.
    CAppFlatXmlDocument kElements;
    // Declared outside the branch so that the TinyXML document still exists while the loops below
    // read kElements.
    TiXmlDocument kDocument;
    if (!kElements.ReadPlain(pcText))
    {
        // No row and column tracking: no error text shows a location, and the tracking costs a tenth of the parse.
        kDocument.SetTabSize(0);
        kDocument.Parse(pcText, nullptr, TIXML_ENCODING_LEGACY);
        if (kDocument.Error())
        {
            kError = FormatSharedText(StoreText(eLoadFailed), pcName);
            return false;
        }
        kElements.TakeElements(kDocument);
    }
    const int32_t iList = kElements.FirstChild(CAppFlatXmlDocument::NONE, "StoreList");
    if (iList == CAppFlatXmlDocument::NONE)
    {
        kError = FormatSharedText(StoreText(eNoStoreList), pcName);
        return false;
    }

    // Comments and text between the elements are passed over.
    for (int32_t iStoreElement = kElements.FirstChild(iList); iStoreElement != CAppFlatXmlDocument::NONE;
         iStoreElement = kElements.NextSibling(iStoreElement))
    {
        // The unique_ptr frees the half-built record on every early return. Ownership passes to
        // m_kStores only at the end of the loop body.
        auto pkStore = std::make_unique<CStoreRecord>();
        pkStore->m_kNpcCode = AttributeOr(kElements, iStoreElement, "NpcCode", "");
        // Points into the record's own string, so it must not be used after the record has been
        // moved from.
        const char* pcNpc = pkStore->m_kNpcCode.c_str();
        if (!IsValidNpcCode(pcNpc))
        {
            kError = FormatSharedText(StoreText(eBadNpc), pcNpc);
            return false;
        }
        // The class as TinyXML's integer query reads it.
        const char* pcClass = kElements.GetAttribute(iStoreElement, "MerchantClass");
        int iClass = 0;
        // A number followed by other text still counts: "3x" reads as 3, while "x3" or a missing
        // attribute fails.
        if (!pcClass || std::sscanf(pcClass, "%d", &iClass) != 1)
        {
            kError = FormatSharedText(StoreText(eNoClass), pcNpc);
            return false;
        }
        if (iClass > MAX_MERCHANT_CLASS)
        {
            kError = FormatSharedText(StoreText(eBadClass), pcNpc, iClass);
            return false;
        }
        pkStore->m_iMerchantClass = iClass;

        int32_t iSection = 0;
        for (int32_t iSectionElement = kElements.FirstChild(iStoreElement);
             iSectionElement != CAppFlatXmlDocument::NONE; iSectionElement = kElements.NextSibling(iSectionElement))
        {
            // Checked before indexing: sections use positions 0 to 19, so a 21st element under the
            // store stops the load.
            if (iSection >= CStoreRecord::MAX_SECTIONS)
            {
                kError = FormatSharedText(StoreText(eTooManySections), pcNpc);
                return false;
            }
            CStoreSection& kSection = pkStore->m_akSections[size_t(iSection)];
            if (bSectionTexts)
            {
                kSection.m_kName = AttributeOr(kElements, iSectionElement, "SectionName", "");
                kSection.m_kType = AttributeOr(kElements, iSectionElement, "SectionType", "");
            }
            for (int32_t iItem = kElements.FirstChild(iSectionElement); iItem != CAppFlatXmlDocument::NONE;
                 iItem = kElements.NextSibling(iItem))
            {
                const char* pcItem = AttributeOr(kElements, iItem, "ItemCode", "");
                const int32_t iKind = GetItemKind(pcItem);
                // Tested before FindItem, which therefore only receives kinds from 0 to 47.
                if (iKind < 0 || iKind > 47)
                {
                    // Error texts count sections from 1, so position 0 is reported as section 1.
                    kError = FormatSharedText(StoreText(eBadHeader), pcNpc, iSection + 1, pcItem);
                    return false;
                }
                if (!FindItem(iKind, pcItem))
                {
                    kError = FormatSharedText(StoreText(eItemMissing), pcNpc, iSection + 1, pcItem);
                    return false;
                }
                // Only the code is kept, not the record found, so a user of the store looks the
                // item up again. A code listed twice stays twice.
                kSection.m_kItems.push_back(pcItem);
            }
            // Counts a section even if it has no items, so positions follow the file.
            iSection++;
        }
        pkStore->m_iSectionCount = iSection;

        // A repeated NPC code is handled before the limit test, so it can still be replaced when
        // 3000 stores are held. Assigning into the existing object keeps its address, and the
        // pointers in the map and the vector remain valid.
        const auto kExisting = m_kStoresByNpc.find(pkStore->m_kNpcCode);
        if (kExisting != m_kStoresByNpc.end())
        {
            // The later store replaces the earlier one's contents in its place of the load order.
            *kExisting->second = std::move(*pkStore);
            continue;
        }
        if (m_kStores.size() >= MAX_STORES)
        {
            kError = FormatSharedText(StoreText(eTooManyStores), pcName);
            return false;
        }
        // The map only borrows the pointer; the record stays with pkStore until the vector takes
        // it over below.
        if (!m_kStoresByNpc.emplace(pkStore->m_kNpcCode, pkStore.get()).second)
        {
            kError = FormatSharedText(StoreText(eInsertFailed), pcNpc);
            return false;
        }
        m_kStores.push_back(pkStore.release());
    }
    return true;
}

int32_t CStoreMgr::GetItemKind(const char* pcItemCode)
{
    return GetItemKindByCode(pcItemCode);
}

const CAppTableRecordHead* CStoreMgr::FindItem(int32_t iKind, const char* pcItemCode)
{
    return CAppDataTableManager::Get()->FindItemRecord(iKind, pcItemCode);
}

float CStoreMgr::GetItemPrice(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    return GetItemSalePrice(iKind, pkRecord);
}

float CStoreMgr::GetItemDisposalPrice(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which would call itself endlessly.
    return ::GetItemDisposalPrice(iKind, pkRecord);
}

bool CStoreMgr::IsStackable(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // Any stack limit other than 1 counts as stackable: a limit of 20 gives true, a limit of 1
    // false.
    return GetItemMaxStack(iKind, pkRecord) != 1;
}

bool CStoreMgr::IsValidNpcCode(const char* pcNpcCode)
{
    // The merchant table is consulted, but every code is accepted: stores may name merchants of later patches.
    CAppDataTableManager::Get()->FindCharacterRecord(obj_tbl_merchant, pcNpcCode);
    return true;
}

// The strict counterpart of IsValidNpcCode: here the result of the table look-up decides.
bool CStoreMgr::HasMerchant(const char* pcNpcCode, int32_t /*iUnused*/)
{
    return CAppDataTableManager::Get()->FindCharacterRecord(obj_tbl_merchant, pcNpcCode) != nullptr;
}

bool CStoreMgr::IsValidMapCode(const char* /*pcMapCode*/)
{
    return true;
}
