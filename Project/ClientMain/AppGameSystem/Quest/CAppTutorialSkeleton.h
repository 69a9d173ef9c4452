// CAppTutorialSkeleton: writes the two tutorial tables of the demo installation and the tests' fixtures,
// "Tutorial/Tutorial_<region>.dat" and "Tutorial/BasicTutorial_<region>.dat" for every region code (UTF-16 with
// the byte-order mark): help documents of several trigger classes in both help tabs ("SYSTEM", "INTERFACE") and
// tutorial pages (codes above 100). Writes files; reports failure through its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppTutorialSkeleton
{
public:
    // pcFolder: the data-table folder; the tables go into its "Tutorial" folder (created when missing).
    static bool Write(const char* pcFolder);
    // The table's text before encoding, and its file bytes (UTF-16 little-endian with the mark).
    static std::string MakeText(bool bBasic);
    static std::vector<std::uint8_t> MakeTable(bool bBasic);

    CAppTutorialSkeleton() = delete;
};
