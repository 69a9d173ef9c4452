// MapColorTableFixture: puts rows of the map colour table ("ClientTable\c_MapColorSetting.bin") into the data-table
// manager the way the client loads it: a table file written into a temporary data-table folder, read by the
// manager's loader. Makes the path manager and the data-table manager when they are missing and deletes what it
// made. Tests only; main thread.
#pragma once

#include "AppDataTableFiles.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "TestFolder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class MapColorTableFixture
{
public:
    MapColorTableFixture()
    {
        if (!g_pkAppPathManager)
        {
            CAppPathManager::Create();
            m_bOwnsPaths = true;
        }
        m_bOwnsTables = CAppDataTableManager::GetInstancePointer() == nullptr;
    }
    ~MapColorTableFixture()
    {
        if (m_bOwnsTables)
            CAppDataTableManager::DestroyInstance();
        if (m_bOwnsPaths)
            CAppPathManager::Destroy();
    }
    MapColorTableFixture(const MapColorTableFixture&) = delete;
    MapColorTableFixture& operator=(const MapColorTableFixture&) = delete;

    // A row with the code and every other field zero.
    static CAppMapColorRecord Row(const char* pcCode)
    {
        CAppMapColorRecord kRow;
        std::memset(&kRow, 0, sizeof(kRow));
        std::snprintf(kRow.m_kHead.m_acCode, sizeof(kRow.m_kHead.m_acCode), "%s", pcCode);
        return kRow;
    }

    // Writes the rows as the table file and loads it into a fresh table of the manager.
    bool Load(const std::vector<CAppMapColorRecord>& kRows)
    {
        const CAppTableColumnSpecList& kList = GetMapColorColumns();
        std::vector<CAppTableColumn> kColumns;
        for (int32_t j = 0; j < kList.GetCount(); j++)
            kColumns.push_back(CAppTableFile::MakeColumn(kList.Get()[j].m_pcName, kList.Get()[j].m_iType));
        std::vector<std::vector<uint8_t>> kRecords;
        for (const CAppMapColorRecord& kRow : kRows)
        {
            const auto* puc = reinterpret_cast<const uint8_t*>(&kRow);
            kRecords.emplace_back(puc, puc + sizeof(kRow));
        }
        std::vector<uint8_t> kImage;
        if (!CAppTableFile::Build(kColumns, int32_t(kList.GetRecordSize()), kRecords, kImage))
            return false;
        std::filesystem::create_directories(m_kFolder.Path("ClientTable"));
        const std::string kFile = m_kFolder.Path("ClientTable/c_MapColorSetting.bin");
        if (!CAppTableFile::WriteFile(kFile.c_str(), kImage.data(), kImage.size()))
            return false;
        std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof(g_pkAppPathManager->m_szDataTablePath), "%s/",
                      m_kFolder.Path("").c_str());
        CAppDataTableManager::DestroyInstance();
        m_bOwnsTables = true;
        return CAppDataTableManager::GetInstance()->LoadMapColorTable();
    }

private:
    TestFolder m_kFolder;
    bool m_bOwnsPaths = false;
    bool m_bOwnsTables = false;
};
