// The ZIP step of the patch download over arbitrary bytes: the archive is opened and its one expected entry
// extracted (or refused) into a scratch folder; nothing may crash, leak or land outside that folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CPackZipFile.h"

namespace
{
const std::string& ScratchFolder()
{
    static const std::string s_kFolder = []
    {
        char acPattern[] = "/tmp/fuzz_zipentry-XXXXXX";
        const char* pcFolder = mkdtemp(acPattern);
        return std::string(pcFolder != nullptr ? pcFolder : "/tmp") + "/";
    }();
    return s_kFolder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kZip = ScratchFolder() + "x.dds.zip";
    FILE* pkFile = std::fopen(kZip.c_str(), "wb");
    if (pkFile == nullptr)
        return 0;
    std::fwrite(pucData, 1, uiSize, pkFile);
    std::fclose(pkFile);

    CPackZipFile kArchive;
    if (kArchive.OpenZip(kZip) && kArchive.SetZipBaseFolder(ScratchFolder()))
        kArchive.ExtractEntry("x.dds", uiSize % 2 == 0 ? -1 : int64_t(uiSize));
    kArchive.CloseZip();
    std::remove((ScratchFolder() + "x.dds").c_str());
    std::remove(kZip.c_str());
    return 0;
}
