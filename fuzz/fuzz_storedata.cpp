// Fuzzes the store-data reader against a generated data-table tree (its item and merchant tables): any XML loads
// or is refused with an error text; what loaded is walked and its item codes found in the item tables. The plain
// XML reader behind it is checked against TinyXML: what it reads, TinyXML reads into the same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppFlatXmlDocument.h"
#include "CAppPathManager.h"
#include "CStoreMgr.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "XmlNesting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    std::string kRoot = (std::filesystem::temp_directory_path() / "fuzz_storedata-XXXXXX").string();
    if (!mkdtemp(kRoot.data()))
        std::abort();
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 0;
    g_pkAppPathManager->BuildFromModuleFileName((kRoot + "/Bin/fuzz").c_str());
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_bDescriptions = false;
    if (!CAppDataTableSkeleton::Write((kRoot + "/Data/DataTable").c_str(), kOptions) ||
        !CAppDataTableManager::GetInstance()->LoadItemTables() ||
        !CAppDataTableManager::GetInstance()->LoadCharacterTables())
        std::abort();
    std::filesystem::remove_all(kRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    std::string kText(reinterpret_cast<const char*>(pucData), uiSize);
    CAppFlatXmlDocument kPlain;
    // TinyXML recurses per level: the comparison runs on what the loader's nesting guard lets through.
    if (IsXmlNestingWithin(kText.data(), kText.size(), XML_MAX_DATA_DEPTH) && kPlain.ReadPlain(kText.data()))
    {
        TiXmlDocument kDocument;
        kDocument.SetTabSize(0);
        kDocument.Parse(std::string(reinterpret_cast<const char*>(pucData), uiSize).c_str(), nullptr,
                        TIXML_ENCODING_LEGACY);
        CAppFlatXmlDocument kFull;
        if (!kDocument.Error())
            kFull.TakeElements(kDocument);
        if (kDocument.Error() || !kPlain.HasSameElements(kFull))
            __builtin_trap();
    }

    std::string kError;
    const bool bLoaded = g_StoreMgr.LoadStoreFromMemory(reinterpret_cast<const char*>(pucData), uiSize, "fuzz.xml",
                                                        kError, (uiSize & 1) != 0);
    if (!bLoaded && kError.empty())
        __builtin_trap(); // every refusal says why
    if (g_StoreMgr.GetStoreCount() > CStoreMgrBase::MAX_STORES)
        __builtin_trap();
    for (int32_t i = 0; i < g_StoreMgr.GetStoreCount(); i++)
    {
        const CStoreRecord* pkStore = g_StoreMgr.GetStore(uint16_t(i));
        if (!pkStore || pkStore->m_iSectionCount > CStoreRecord::MAX_SECTIONS || pkStore->m_iMerchantClass > 5 ||
            g_StoreMgr.FindStore(pkStore->m_kNpcCode.c_str()) != pkStore)
            __builtin_trap();
        for (int32_t s = 0; s < pkStore->m_iSectionCount; s++)
            for (const std::string& kItem : pkStore->m_akSections[size_t(s)].m_kItems)
                if (!CAppDataTableManager::Get()->FindItemRecord(GetItemKindByCode(kItem.c_str()), kItem.c_str()))
                    __builtin_trap();
    }
    g_StoreMgr.Clear();
    return 0;
}
