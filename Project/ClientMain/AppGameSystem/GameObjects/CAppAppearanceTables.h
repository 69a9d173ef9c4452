// CAppAppearanceTables: the looks of player characters per class and sex, read from four INI files of the settings
// folder: "HairColorTable.ini" (17 colours with names), "EyeColorTable.ini" (16 colours with names),
// "HairTable.ini" and "FaceTable.ini" (10 style and face names). Sections "<CLASS>_MALE" and "<CLASS>_FEMALE" for
// the classes WARRIOR, PIRATE, EXPLORER, NOBILITY and SOULARCH; colour keys "1".. hold "R,G,B" (0-255; a token
// that is no number counts 0, a missing key "NULL", so black), name keys "1_NAME".. a string-table key (missing:
// "No Name"), stored as its localized text.
//
// Look-ups outside the tables (a class other than 0-4, a sex other than 0-1, an index past the table: values the
// server sends) answer null, so the caller leaves the look unchanged. The client's tables load on first use from
// the settings folder (Get). Main thread.
#pragma once

#include "NiColor.h"

#include <cstdint>
#include <string>
#include <vector>

class CAppAppearanceTables
{
public:
    static constexpr int32_t CLASSES = 5;
    static constexpr int32_t HAIR_COLORS = 17;
    static constexpr int32_t EYE_COLORS = 16;
    static constexpr int32_t STYLES = 10;

    struct ColorEntry
    {
        NiColor m_kColor;
        std::string m_kName;
    };

    // Reads the four files of the folder (a path prefix ending in a separator); missing files give black colours
    // and "No Name" names.
    void Load(const char* pcFolder);

    const ColorEntry* GetHairColor(int32_t iClass, int32_t iSex, int32_t iIndex) const;
    const ColorEntry* GetEyeColor(int32_t iClass, int32_t iSex, int32_t iIndex) const;
    const std::string* GetHairStyleName(int32_t iClass, int32_t iSex, int32_t iIndex) const;
    const std::string* GetFaceName(int32_t iClass, int32_t iSex, int32_t iIndex) const;

    // The client's tables, read from the settings folder on first use (Load reads them again).
    static CAppAppearanceTables& Get();

private:
    std::vector<ColorEntry> m_kHairColors;
    std::vector<ColorEntry> m_kEyeColors;
    std::vector<std::string> m_kHairStyles;
    std::vector<std::string> m_kFaces;
};
