// A fixture with a generated installation: "<root>/Bin" as the program folder and the skeleton data-table tree in
// "<root>/Data/DataTable", the folder layout built from it, message boxes recorded instead of shown, and every
// data singleton destroyed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <Win32Detail.h>

#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppTableFile.h"
#include "CStoreMgr.h"
#include "NiEngineFile.h"
#include "TestFolder.h"

class AppDataTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ms_kBoxes.clear();
        m_pfnOldHook = detail::SetMessageBoxHook(&RecordBox);
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = Region();
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = Records();
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Data/DataTable").c_str(), kOptions));
    }
    void TearDown() override
    {
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        SetDataTablePakMode(false);
        NiEngineFile::SetPakMode(false);
        CAppPathManager::Destroy();
        detail::SetMessageBoxHook(m_pfnOldHook);
    }

    virtual uint32_t Records() const { return 4; }
    virtual int32_t Region() const { return 2; }

    // A path below the data-table folder, '/' separated.
    std::string Table(const std::string& kRelative) const { return m_kFolder.Path("Data/DataTable/" + kRelative); }
    void Remove(const std::string& kRelative) const { std::filesystem::remove(Table(kRelative)); }
    void Write(const std::string& kRelative, const std::vector<uint8_t>& kBytes) const
    {
        m_kFolder.WriteFile("Data/DataTable/" + kRelative, std::string(kBytes.begin(), kBytes.end()));
    }

    static int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
    {
        ms_kBoxes.emplace_back(pcText ? pcText : "", pcCaption ? pcCaption : "");
        return 1;
    }

    TestFolder m_kFolder;
    detail::MessageBoxHook m_pfnOldHook = nullptr;
    static inline std::vector<std::pair<std::string, std::string>> ms_kBoxes;
};
