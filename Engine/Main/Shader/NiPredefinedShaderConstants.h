// NiPredefinedShaderConstants: the two name tables of the engine-supplied shader constants.
//
// - The predefined table (136 rows) maps the names that shader files and generated programs use for values
//   of the drawn object, the camera and the global state (transforms, material colours, fog, time, texture
//   transforms and sizes) to ids 0-115; several names are aliases of one id ("Proj" and "Projection").
// - The object table (25 rows, id = row index) names the values taken from one light (ids 1-15) or one
//   texture effect (ids 16-24).
// Row 0 of both tables is id 0 "Invalid". Lookups scan the rows in index order, so the first row of an id
// gives its canonical name. The main library builds the tables at start-up (Init: every name interned once)
// and releases them at shut-down (Shutdown); before Init and after Shutdown both tables are empty (count 0).
// Init and Shutdown run on the main thread; the tables are read-only in between and may be read from any thread.
#pragma once

#include <cstdint>

class NiShaderConstantTableEntry;

class NiPredefinedShaderConstants
{
public:
    static constexpr std::uint32_t PREDEFINED_COUNT = 136;
    static constexpr std::uint32_t OBJECT_COUNT = 25;
    // Ids run from 0 ("Invalid") to these values minus one.
    static constexpr std::uint32_t PREDEFINED_ID_COUNT = 116;
    static constexpr std::uint32_t OBJECT_ID_COUNT = 25;

    // Fills both tables (false when the global string table is missing; the tables then stay empty). A second
    // call while the tables exist does nothing and answers true.
    static bool Init();
    // Releases every name and empties both tables; does nothing when they are empty.
    static void Shutdown();
    static bool IsInitialized() { return ms_uiPredefinedCount != 0; }

    static std::uint32_t GetPredefinedCount() { return ms_uiPredefinedCount; }
    static const NiShaderConstantTableEntry* GetPredefinedTable();
    // Row uiIndex of the predefined table, or null past its end.
    static const NiShaderConstantTableEntry* GetPredefinedEntry(std::uint32_t uiIndex);

    static std::uint32_t GetObjectCount() { return ms_uiObjectCount; }
    static const NiShaderConstantTableEntry* GetObjectTable();
    static const NiShaderConstantTableEntry* GetObjectEntry(std::uint32_t uiIndex);

    NiPredefinedShaderConstants() = delete;

private:
    static std::uint32_t ms_uiPredefinedCount;
    static std::uint32_t ms_uiObjectCount;
};
