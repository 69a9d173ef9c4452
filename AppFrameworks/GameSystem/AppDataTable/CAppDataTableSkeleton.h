// CAppDataTableSkeleton: writes a complete, valid data-table folder of generated content: every table file the
// data-table manager loads (with the expected columns in order), every unicode name and description file, the
// store data "ServerTable\StoreData.xml", and the NPC dialog files of the portrait-table folder. It is the
// fixture writer of the tests, the fuzz seeds and the benchmarks, and the demo data of the table tool.
//
// Content: each table holds uiRecords records with codes "<prefix><4 digits>" (the prefix of its item kind,
// object-table type or act type where codes carry one); item record numbers are the record's position (the row
// of its resource record). Name files list every record's code in table order with one text per language
// ("<code>@<region code>"). Stores: one per merchant record, selling the first (at most eight) materials and
// consumables. Not thread-safe (writes files); reports failure through its bool result.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CAppDataTableSkeleton
{
public:
    struct Options
    {
        uint32_t m_uiRecords = 4;    // records per table (at most 10000)
        bool m_bDescriptions = true; // the description files of the six description tables
        // Texts given to codes in the name files (every language), in place of the generated ones; the
        // description files keep theirs. Not owned; null for none.
        const std::map<std::string, std::string>* m_pkNames = nullptr;
        // Tables that hold another number of records than m_uiRecords (at most 10000 each), by their file path
        // as the loader names it ("ServerTable/s_PlayerChar.bin"; either slash). A character or item table's name
        // file lists the records of the larger of it and its resource table. A path that names no table, or a
        // count past the limit, makes Write fail before it writes anything.
        std::map<std::string, uint32_t> m_kRecordsOf;

        // The records of the table at pcPath.
        uint32_t RecordsOf(const char* pcPath) const;
    };

    // Writes the tree into pcFolder (the data-table folder; created when missing).
    static bool Write(const char* pcFolder, const Options& kOptions);
    // Packs the folder's "ServerTable", "ClientTable", "StringTable", "PortraitTable" and, when present, "QuestData"
    // into archives named after them with ".Pak" beside them, and writes an empty "Actor.pak" into the parent folder
    // (the data folder). The loose folders stay.
    static bool Pack(const char* pcFolder);

    // The code of record k of a table whose codes carry pcPrefix.
    static std::string MakeCode(const char* pcPrefix, uint32_t k);

    CAppDataTableSkeleton() = delete;
};
