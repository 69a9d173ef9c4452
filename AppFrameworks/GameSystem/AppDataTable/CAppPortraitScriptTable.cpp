/*
 * Builds a map from script key to a list of texts out of a localized, tab-separated file.
 * GetInstance creates the object and runs Load, which reads the whole file into memory and passes
 * it to LoadFromMemory; that method decodes the bytes, splits them into lines and columns and
 * fills the map. FindTexts then answers from the map without touching the file.
 */
#include "CAppPortraitScriptTable.h"

#include <cstring>
#include <memory>
#include <new>

#include "AppTextUtil.h"
#include "CAppPathManager.h"
#include "CAppTokenizer.h"
#include "NiEngineFile.h"
#include "NiRefString.h"

CAppPortraitScriptTable* CAppPortraitScriptTable::GetInstance()
{
    if (!ms_pkInstance)
    {
        // The pointer is set whatever Load returns, so after a failed load GetInstance does not
        // try again and lookups find nothing.
        ms_pkInstance = new CAppPortraitScriptTable;
        ms_pkInstance->Load();
    }
    return ms_pkInstance;
}

CAppPortraitScriptTable::CAppPortraitScriptTable() = default;

bool CAppPortraitScriptTable::Load()
{
    if (!g_pkAppPathManager)
        return false;
    const std::string kFolder = g_pkAppPathManager->GetPortraitTablePath();
    const NiRefString kName = g_pkAppPathManager->GetLocalizedFileName("PortraitScript.dat");
    const std::string kPath = kFolder + kName.GetText();
    std::unique_ptr<NiEngineFile> pkFile(
        NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::vector<uint8_t> kData(pkFile->GetFileSize());
    if (pkFile->Read(kData.data(), uint32_t(kData.size())) != kData.size())
        return false;
    return LoadFromMemory(kData.data(), uint32_t(kData.size()));
}

bool CAppPortraitScriptTable::LoadFromMemory(const void* pvData, uint32_t uiSize)
{
    if (!pvData || uiSize < 2)
        return false;
    // A zero-filled copy two bytes longer than the file, so the text is always terminated.
    const size_t uiUnits = size_t(uiSize) / 2 + 1;
    std::unique_ptr<WCHAR[]> pwcText(new (std::nothrow) WCHAR[uiUnits]());
    if (!pwcText)
        return false;
    // Copies whole units: 7 bytes get 4 units, 6 bytes are copied and the last unit stays zero.
    std::memcpy(pwcText.get(), pvData, (uiSize / 2) * 2);
    std::unique_ptr<char[]> pcText(ConvertBomTextToMultiByte(pwcText.get()));
    if (!pcText)
        return false;

    CAppTokenizer kLines(pcText.get());
    for (;;)
    {
        const NiRefString kLine = kLines.NextToken("\r\n");
        if (kLine.IsEmpty())
            break;
        CAppTokenizer kColumns(kLine.GetText());
        const NiRefString kKey = kColumns.NextToken("\t");
        const NiRefString kUnused = kColumns.NextToken("\t");
        const NiRefString kText = kColumns.NextToken("\t");
        if (kKey.IsEmpty() || kUnused.IsEmpty() || kText.IsEmpty())
            continue;
        // A repeated key extends its list, so the order of its lines decides the index of a text.
        m_kTexts[kKey.GetText()].push_back(kText.GetText());
    }
    return true;
}

const std::vector<std::string>* CAppPortraitScriptTable::FindTexts(const char* pcKey) const
{
    const auto kFound = m_kTexts.find(pcKey ? pcKey : "");
    return kFound == m_kTexts.end() ? nullptr : &kFound->second;
}
