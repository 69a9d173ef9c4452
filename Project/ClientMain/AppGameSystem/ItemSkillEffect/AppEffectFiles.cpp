/*
 * Loads a file whole into a string and, separately, turns text into a TinyXML document. Both
 * functions report failure through their bool result.
 */
#include "AppEffectFiles.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <tinyxml.h>

#include "NiEngineFile.h"
#include "XmlNesting.h"

bool ReadEffectFolderFile(const char* pcPath, std::string& kText)
{
    // Cleared first, so a file that cannot be opened leaves no old text behind.
    kText.clear();
    std::unique_ptr<NiEngineFile> pkFile(pcPath && *pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY)
                                                           : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    kText.resize(pkFile->GetFileSize());
    return pkFile->Read(kText.data(), uint32_t(kText.size())) == kText.size();
}

bool ParseEffectFolderXml(const char* pcText, std::size_t uiSize, TiXmlDocument& kDocument)
{
    if (!pcText)
        return false;
    // The copy guarantees the terminating NUL that Parse needs, even when the caller's buffer has
    // none within uiSize.
    const std::string kText(pcText, ::strnlen(pcText, uiSize));
    if (!IsXmlNestingWithin(kText.data(), kText.size(), XML_MAX_DATA_DEPTH))
        return false;
    kDocument.SetTabSize(0);
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !kDocument.Error();
}
