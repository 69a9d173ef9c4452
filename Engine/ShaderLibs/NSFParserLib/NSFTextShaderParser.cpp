/*
 * Converts text shader files to binary ones. FindFiles collects paths, and Run passes each to
 * NSFParseFile, then saves every resulting shader in the folder of its source, named after the
 * shader. A file that can't be read or has errors writes nothing and doesn't stop the others. The
 * paths written go to one list shared by the whole process, which RunParser empties before it
 * starts.
 */
#include "NSFTextShaderParser.h"

#include "NSBFileList.h"
#include "NSFParser.h"
#include "NiEngineFile.h"
#include "NiPathUtil.h"
#include "NiShaderRegistry.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Includes the terminating null, so a path may have at most 259 characters.
constexpr std::size_t PATH_BUFFER = 260;

std::vector<std::string>& WrittenFiles()
{
    static std::vector<std::string> s_kFiles;
    return s_kFiles;
}

} // namespace

// Returns -1 when the file can't be read, otherwise the parser's error count. With a positive
// count kShaders may still hold shaders, which the caller must discard.
int NSFParseFile(const char* pcPath, std::vector<NSBShaderPtr>& kShaders)
{
    kShaders.clear();
    if (!pcPath)
        return -1;
    std::unique_ptr<NiEngineFile> spFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!spFile || !spFile->IsOpen())
        return -1;
    const std::uint32_t uiSize = spFile->GetFileSize();
    // The extra byte keeps the buffer non-empty for an empty file; the size given to the parser
    // leaves it out.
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
    NSBFileList kList;
    const std::uint32_t uiCount = kList.FindFiles(pcFolder, pcExtension, bRecurse);
    // Appends, so several searches can precede one Run.
    m_kFiles.insert(m_kFiles.end(), kList.GetFiles().begin(), kList.GetFiles().end());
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
        // "a/b.NSF" gives the folder "a/"; without a separator the folder is empty and the output
        // path is relative.
        const std::size_t stSeparator = kPath.find_last_of("\\/");
        const std::string kFolder = stSeparator == std::string::npos ? std::string() : kPath.substr(0, stSeparator + 1);
        for (const NSBShaderPtr& spShader : kShaders)
        {
            const char* pcName = spShader->GetName() ? spShader->GetName() : "";
            char acPath[PATH_BUFFER];
            const int iLength = std::snprintf(acPath, sizeof(acPath), "%s%s.NSB", kFolder.c_str(), pcName);
            // snprintf returns the full length needed, so a path that would be cut off is skipped,
            // not saved under a wrong name.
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
    // Refers to the live list, so the next RunParser changes what the caller sees.
    return WrittenFiles();
}
