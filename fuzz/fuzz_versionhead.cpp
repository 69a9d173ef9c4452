// The version head the launcher downloads to decide whether the installation changed: any bytes are compared
// with a local head holding the same bytes (always equal) and with a fixed one, without crashing or reading
// past the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "CRuncherMgr.h"

namespace
{
const std::string& ScratchFolder()
{
    static const std::string s_kFolder = []
    {
        char acPattern[] = "/tmp/fuzz_versionhead-XXXXXX";
        const char* pcFolder = mkdtemp(acPattern);
        return std::string(pcFolder != nullptr ? pcFolder : "/tmp") + "/";
    }();
    return s_kFolder;
}

bool WriteFile(const std::string& kPath, const uint8_t* pucData, size_t uiSize)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (pkFile == nullptr)
        return false;
    const bool bWritten = std::fwrite(pucData, 1, uiSize, pkFile) == uiSize;
    return std::fclose(pkFile) == 0 && bWritten;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kServer = ScratchFolder() + "versionhead.bin";
    const std::string kLocal = ScratchFolder() + "ClientFileInfo_head.bin";
    const std::string kFixed = ScratchFolder() + "fixed_head.bin";
    static const uint8_t s_aucFixed[] = "20240101.1 release\r\n";
    if (!WriteFile(kServer, pucData, uiSize) || !WriteFile(kLocal, pucData, uiSize) ||
        !WriteFile(kFixed, s_aucFixed, sizeof(s_aucFixed) - 1))
        return 0;
    if (!CRuncherMgr::IsSameVersionHead(kServer, kLocal))
        __builtin_trap();
    CRuncherMgr::IsSameVersionHead(kServer, kFixed);
    if (CRuncherMgr::IsSameVersionHead(kServer, ScratchFolder() + "missing.bin"))
        __builtin_trap();
    std::remove(kServer.c_str());
    std::remove(kLocal.c_str());
    return 0;
}
