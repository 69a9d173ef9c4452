#include "NSFTextShaderParser.h"

#include "NSFParser.h"
#include "NiEngineFile.h"
#include "NiPathUtil.h"
#include "NiShaderRegistry.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <win32crt.h>

namespace
{
constexpr std::size_t PATH_BUFFER = 260;

std::vector<std::string>& WrittenFiles()
{
    static std::vector<std::string> s_kFiles;
    return s_kFiles;
}

// The extension of a path (from its last dot after the last separator), or "".
const char* ExtensionOf(const std::string& kPath)
{
    const std::size_t stSeparator = kPath.find_last_of("\\/");
    const std::size_t stDot = kPath.find_last_of('.');
    if (stDot == std::string::npos || (stSeparator != std::string::npos && stDot < stSeparator))
        return "";
    return kPath.c_str() + stDot;
}
} // namespace

int NSFParseFile(const char* pcPath, std::vector<NSBShaderPtr>& kShaders)
{
    kShaders.clear();
    if (!pcPath)
        return -1;
    std::unique_ptr<NiEngineFile> spFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!spFile || !spFile->IsOpen())
        return -1;
    const std::uint32_t uiSize = spFile->GetFileSize();
    std::vector<char> kText(std::size_t(uiSize) + 1, '\0');
    if (uiSize && spFile->Read(kText.data(), uiSize) != uiSize)
        return -1;
    spFile.reset();

    NSFParser kParser;
    const int iErrors = kParser.Parse(pcPath, kText.data(), uiSize, kShaders);
    if (iErrors != 0)
    {
        std::printf("*FAILURE! %d errors found.\n", iErrors);
        NiShaderRegistry::ReportError(1, false, "* PARSE ERROR: %s\n    FAILED - %d errors found\n", pcPath, iErrors);
    }
    return iErrors;
}

std::uint32_t NSFTextShaderParser::FindFiles(const char* pcFolder, const char* pcExtension, bool bRecurse)
{
    if (!pcFolder || !*pcFolder || !pcExtension || !*pcExtension)
        return 0;
    // Paths are built within their 260-byte buffers; what would not fit is refused, never cut.
    if (std::strlen(pcFolder) + 2 > PATH_BUFFER)
        return 0;
    char acFolder[PATH_BUFFER];
    std::snprintf(acFolder, sizeof(acFolder), "%s", pcFolder);
    NiPathUtil::NormalizeSeparators(acFolder);
    char acPattern[PATH_BUFFER + 1];
    std::snprintf(acPattern, sizeof(acPattern), "%s*", acFolder);
    NiPathUtil::NormalizeSeparators(acPattern);

    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA(acPattern, &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    std::uint32_t uiCount = 0;
    do
    {
        const std::string kName = kData.cFileName;
        const std::string kFull = std::string(acFolder) + kName;
        if (kFull.size() + 1 >= PATH_BUFFER)
            continue;
        if (kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (bRecurse && kName != "." && kName != "..")
                uiCount += FindFiles((kFull + "\\").c_str(), pcExtension, bRecurse);
            continue;
        }
        if (_stricmp(ExtensionOf(kFull), pcExtension) == 0)
        {
            m_kFiles.push_back(kFull);
            ++uiCount;
        }
    } while (FindNextFileA(hFind, &kData));
    FindClose(hFind);
    return uiCount;
}

std::uint32_t NSFTextShaderParser::Run()
{
    std::uint32_t uiCount = 0;
    std::vector<NSBShaderPtr> kShaders;
    for (const std::string& kPath : m_kFiles)
    {
        if (NSFParseFile(kPath.c_str(), kShaders) != 0)
        {
            kShaders.clear();
            continue;
        }
        const std::size_t stSeparator = kPath.find_last_of("\\/");
        const std::string kFolder = stSeparator == std::string::npos ? std::string() : kPath.substr(0, stSeparator + 1);
        for (const NSBShaderPtr& spShader : kShaders)
        {
            const char* pcName = spShader->GetName() ? spShader->GetName() : "";
            char acPath[PATH_BUFFER];
            const int iLength = std::snprintf(acPath, sizeof(acPath), "%s%s.NSB", kFolder.c_str(), pcName);
            if (iLength < 0 || std::size_t(iLength) >= sizeof(acPath))
                continue;
            if (spShader->Save(acPath, false))
            {
                WrittenFiles().push_back(acPath);
                ++uiCount;
            }
        }
        kShaders.clear();
    }
    return uiCount;
}

std::uint32_t NSFTextShaderParser::RunParser(const char* pcFolder, bool bRecurse)
{
    WrittenFiles().clear();
    NSFTextShaderParser kParser;
    kParser.FindFiles(pcFolder, ".NSF", bRecurse);
    return kParser.Run();
}

std::uint32_t NSFTextShaderParser::RunParserCallback(const char*, NiRenderer*, const char* pcDirectory, bool bRecurse)
{
    return RunParser(pcDirectory, bRecurse);
}

const std::vector<std::string>& NSFTextShaderParser::GetWrittenFiles()
{
    return WrittenFiles();
}
