// NiMainLibrary: start-up and shut-down of the main engine library (NiMain) and its static data.
//
// The program calls Register once before NiEngineStartup; the engine's start-up then runs Init before every
// other library, and its shut-down runs Shutdown after every other library. Init runs once (a second call does
// nothing) and creates the global string table first; Shutdown runs only after Init and destroys the string
// table last. Main thread only, while no other engine thread exists. Nothing is reported: a part that fails to
// start leaves its features missing.
//
// The two small lookup tables that the shader libraries and the Direct3D shader code read live here as well:
//  - the index table, 14 entries, entry i = i, held as u32 and as u8 values;
//  - the scaled table, 9 entries, held as u32 indices i and as u16 values i * 256 (0, 256, ..., 2048).
#pragma once

#include <cstdint>

class NiMainLibrary
{
public:
    static constexpr std::uint32_t INDEX_TABLE_SIZE = 14;
    static constexpr std::uint32_t SCALED_TABLE_SIZE = 9;

    // Hands Init and Shutdown to the engine's library registry as the main library.
    static void Register();

    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    static const std::uint32_t* GetIndexTableU32() { return ms_auiIndexTable; }
    static const std::uint8_t* GetIndexTableU8() { return ms_aucIndexTable; }
    static bool IsIndexTableFilled() { return ms_bIndexTableFilled; }

    static const std::uint32_t* GetScaledTableIndices() { return ms_auiScaledTableIndex; }
    static const std::uint16_t* GetScaledTableValues() { return ms_ausScaledTableValue; }
    static bool IsScaledTableFilled() { return ms_bScaledTableFilled; }

    NiMainLibrary() = delete;

private:
    static void FillLookupTables();

    static bool ms_bInitialized;

    static std::uint32_t ms_auiIndexTable[INDEX_TABLE_SIZE];
    static std::uint8_t ms_aucIndexTable[INDEX_TABLE_SIZE];
    static bool ms_bIndexTableFilled;

    static std::uint32_t ms_auiScaledTableIndex[SCALED_TABLE_SIZE];
    static std::uint16_t ms_ausScaledTableValue[SCALED_TABLE_SIZE];
    static bool ms_bScaledTableFilled;
};
