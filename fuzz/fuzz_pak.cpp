// Fuzzes the pack-archive reader: index parsing, lookups by name, reads by index and by path, and a rewrite of
// whatever was accepted. Each input is written to a scratch archive file and read back through CAppPakArchive.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "CAppPakArchive.h"
#include "CAppPakArchiveIndex.h"

namespace
{
// The scratch folder, kept in plain storage so that the exit handler that removes it can still read it.
char s_acScratchFolder[4096];

void RemoveScratchFolder()
{
    std::error_code kError;
    std::filesystem::remove_all(s_acScratchFolder, kError);
}

std::string ScratchFolder()
{
    if (s_acScratchFolder[0] == '\0')
    {
        std::string kTemplate = (std::filesystem::temp_directory_path() / "fuzz_pak-XXXXXX").string();
        if (kTemplate.size() >= sizeof(s_acScratchFolder) || !mkdtemp(kTemplate.data()))
            std::abort();
        std::memcpy(s_acScratchFolder, kTemplate.c_str(), kTemplate.size() + 1);
        std::atexit(&RemoveScratchFolder);
    }
    return s_acScratchFolder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kPak = ScratchFolder() + "/Fuzz.Pak";
    FILE* pkFile = std::fopen(kPak.c_str(), "wb");
    if (!pkFile)
        return 0;
    std::fwrite(pucData, 1, uiSize, pkFile);
    std::fclose(pkFile);
    // Same size and time as the previous input is possible here: make the reader parse this one.
    CAppPakArchiveIndex::Invalidate(kPak.c_str());

    CAppPakArchive kArchive;
    if (kArchive.Open(kPak.c_str(), true))
    {
        uint32_t uiCount = kArchive.GetEntryCount();
        for (uint32_t i = 0; i < uiCount && i < 64; ++i)
        {
            const CAppPakArchiveEntry* pkEntry = kArchive.GetEntry(i);
            std::string kName(pkEntry->m_acName, pkEntry->GetNameLength());
            if (kArchive.FindEntry(kName.c_str()) > int32_t(i))
                std::abort(); // the first entry of a name must win

            uint8_t* pucEntry = nullptr;
            if (kArchive.ReadEntryByIndex(i, pucEntry) && pkEntry->m_uiSize > 0)
                pucEntry[pkEntry->m_uiSize - 1] ^= 1; // touch the whole buffer's end
            delete[] pucEntry;

            if (i < 4)
            {
                CAppPakArchive kReader;
                uint32_t uiRead = 0;
                uint8_t* pucRead = nullptr;
                kReader.ReadFile((ScratchFolder() + "/Fuzz/" + kName).c_str(), pucRead, uiRead);
                delete[] pucRead;
                kReader.ContainsFile((ScratchFolder() + "\\fuzz\\" + kName).c_str());
            }
        }
        kArchive.Close();
    }

    // Update and rewrite what the reader accepted; the result must read back.
    CAppPakArchive kUpdate;
    if (kUpdate.Open(kPak.c_str(), false))
    {
        uint32_t uiCount = kUpdate.GetEntryCount();
        if (uiCount > 0)
            kUpdate.DeleteEntry(kUpdate.GetEntry(0)->m_acName);
        kUpdate.AddEntry("added.bin", pucData, uint32_t(uiSize < 64 ? uiSize : 64), nullptr);
        if (kUpdate.Close() && !kArchive.Open(kPak.c_str(), true))
            std::abort();
        kArchive.Close();
    }
    return 0;
}
