// A world with loaded data tables for the factory and state-flag tests: a generated installation (the skeleton
// data-table tree with five records per table) in a test folder, which is also the current folder (the debug log
// goes there), message boxes recorded instead of shown.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <Win32Detail.h>

#include "CAppActorFactory.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppShipObjectManager.h"
#include "CStoreMgr.h"
#include "GameObjectsFixture.h"
#include "TestFolder.h"

class FactoryFixture : public GameObjectsFixture
{
protected:
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        ms_kBoxes.clear();
        m_pfnOldHook = detail::SetMessageBoxHook(&RecordBox);
        m_kOldFolder = std::filesystem::current_path();
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        std::filesystem::current_path(m_kFolder.Path());
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 5;
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Data/DataTable").c_str(), kOptions));
        PrepareTables();
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadAllTables());
    }
    void TearDown() override
    {
        CAppShipObjectManager::DestroyInstance();
        GameObjectsFixture::TearDown();
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        CAppPathManager::Destroy();
        std::filesystem::current_path(m_kOldFolder);
        detail::SetMessageBoxHook(m_pfnOldHook);
    }
    // Changes the generated tables before they load.
    virtual void PrepareTables() {}

    static int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
    {
        ms_kBoxes.emplace_back(pcText ? pcText : "", pcCaption ? pcCaption : "");
        return 1;
    }

    static CAppObjectFactoryBase::CreateInfo Info(uint32_t uiID, int32_t iType, uint16_t usRecord, uint32_t uiFlags = 0)
    {
        CAppObjectFactoryBase::CreateInfo kInfo;
        kInfo.m_uiObjectID = uiID;
        kInfo.m_uiSecondID = uiID + 1000;
        kInfo.m_iTableType = iType;
        kInfo.m_usTableRecord = usRecord;
        kInfo.m_uiStateFlags = uiFlags;
        kInfo.m_iMaxHP = 100;
        kInfo.m_iHP = 40;
        kInfo.m_fHeading = 90.0f;
        return kInfo;
    }

    TestFolder m_kFolder;
    std::filesystem::path m_kOldFolder;
    detail::MessageBoxHook m_pfnOldHook = nullptr;
    static inline std::vector<std::pair<std::string, std::string>> ms_kBoxes;
};
