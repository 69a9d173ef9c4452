/*
 * Reads per-effect model adjustments and skill effect names from XML text into memory and answers
 * lookups by name. The constructor loads the record file and then the two skill name files; Load,
 * LoadFile and LoadText form one chain, in which each step supplies the next with a path or text.
 * Records are stored and searched under the key made by MakeKey, so both sides must use it.
 * Reloading replaces the records but leaves the skill names alone. The table can also start an
 * external editor on its own data file.
 */
#include "CAppEffectDataTable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

#include "AppEffectFiles.h"
#include "CAppPathManager.h"
#include "NiRunSwitches.h"
#include "windows.h"

namespace
{
// One argument of a command line: quoted, with the quotes and the backslashes before them escaped.
void AppendArgument(std::string& kLine, const std::string& kArgument)
{
    if (!kLine.empty())
        kLine += ' ';
    kLine += '"';
    // Counts the backslashes seen since the last other character; they are held back because how
    // they are written depends on what follows them.
    std::size_t uiSlashes = 0;
    for (char c : kArgument)
    {
        if (c == '\\')
        {
            uiSlashes++;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote, so one backslash
        // and a quote come out as three backslashes and a quote. Before any other character they
        // stay as they are, so C:\x is unchanged.
        kLine.append(c == '"' ? uiSlashes * 2 + 1 : uiSlashes, '\\');
        uiSlashes = 0;
        kLine += c;
    }
    // Backslashes at the end stand before the closing quote and are doubled, or the last one would
    // escape that quote and the argument would run on.
    kLine.append(uiSlashes * 2, '\\');
    kLine += '"';
}
// The number of an attribute as the table reads it: text that is no number is 0; false when the value is not a
// finite number within +-fLimit, or is 0 where bNonZero asks for a size.
bool ReadBoundedNumber(const char* pcValue, float fLimit, bool bNonZero, float& fOut)
{
    // The checks are made on the double, before narrowing: 1e39 is finite here but does not fit a
    // float. Text without a number gives 0, which passes for an angle and fails where bNonZero is
    // set.
    const double dValue = std::strtod(pcValue, nullptr);
    if (!std::isfinite(dValue) || std::fabs(dValue) > fLimit || (bNonZero && dValue == 0.0))
        return false;
    fOut = float(dValue);
    return true;
}
} // namespace

CAppEffectDataTable* CAppEffectDataTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEffectDataTable;
    return ms_pkInstance;
}

CAppEffectDataTable::CAppEffectDataTable()
{
    // A failed load is reported but does not stop construction: the skill names are still read and
    // Find answers null for every name.
    if (!Load())
        MessageBoxA(nullptr, "Effect LoadFromXML() Fail!! ", "ERROR", MB_OK);
    ReadSkillNames(GetEffectFilePath("LandSkillEffect.xml").c_str(), "LandSkill");
    ReadSkillNames(GetEffectFilePath("SeaSkillEffect.xml").c_str(), "SeaSkill");
}

CAppEffectDataTable::~CAppEffectDataTable() = default;

std::string CAppEffectDataTable::GetEffectFilePath(const char* pcFile)
{
    if (!g_pkAppPathManager || !pcFile)
        return std::string();
    // No separator is inserted, so the folder text must end with its own.
    return std::string(g_pkAppPathManager->m_szEffectPath) + pcFile;
}

std::string CAppEffectDataTable::MakeKey(const char* pcName)
{
    std::string kKey(pcName ? pcName : "");
    for (char& c : kKey)
    {
        // Only the ASCII letters a to z change; other bytes, such as accented letters, must match
        // exactly.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return kKey;
}

bool CAppEffectDataTable::Load()
{
    return LoadFile(GetEffectFilePath("EffectDataTable.xml").c_str());
}

bool CAppEffectDataTable::LoadFile(const char* pcPath)
{
    std::string kText;
    if (!ReadEffectFolderFile(pcPath, kText))
    {
        // Old records are dropped on a read failure too, so that a failed reload ends the same way
        // as a failed parse: with an empty table.
        m_kRecords.clear();
        return false;
    }
    return LoadText(kText.data(), kText.size());
}

bool CAppEffectDataTable::LoadText(const char* pcText, std::size_t uiSize)
{
    m_kRecords.clear();
    TiXmlDocument kDocument;
    if (!ParseEffectFolderXml(pcText, uiSize, kDocument))
        return false;
    // The records are siblings at the top level of the document, not children of a single root
    // element.
    for (const TiXmlElement* pkElement = kDocument.FirstChildElement(); pkElement;
         pkElement = pkElement->NextSiblingElement())
    {
        if (std::strcmp(pkElement->Value(), "EffectInfo") != 0)
            continue;
        const char* pcName = nullptr;
        // The refusal is kept until the attributes are all read, because the name needed for the
        // log may come after the bad value.
        std::string kRefused; // the first value out of range as written: scale="1e39", say
        CAppEffectData kData;
        for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
        {
            const char* pcKey = pkAttribute->Name();
            const char* pcValue = pkAttribute->Value();
            bool bInRange = true;
            if (std::strcmp(pcKey, "name") == 0)
                pcName = pcValue;
            else if (std::strcmp(pcKey, "rotationuse") == 0)
                kData.m_bRotationUse = std::strcmp(pcValue, "Yes") == 0;
            else if (std::strcmp(pcKey, "x") == 0)
                bInRange = ReadBoundedNumber(pcValue, MAX_ANGLE, false, kData.m_fX);
            else if (std::strcmp(pcKey, "y") == 0)
                bInRange = ReadBoundedNumber(pcValue, MAX_ANGLE, false, kData.m_fY);
            else if (std::strcmp(pcKey, "z") == 0)
                bInRange = ReadBoundedNumber(pcValue, MAX_ANGLE, false, kData.m_fZ);
            else if (std::strcmp(pcKey, "scale") == 0)
                bInRange = ReadBoundedNumber(pcValue, MAX_SCALE, true, kData.m_fScale);
            if (!bInRange && kRefused.empty())
                kRefused = std::string(pcKey) + "=\"" + pcValue + "\"";
        }
        // A record without a name adjusts nothing and is not kept; the first record of a name wins.
        if (!pcName)
            continue;
        if (!kRefused.empty())
        {
            OutputDebugStringA(("Effect data record \"" + std::string(pcName) + "\" refused: " + kRefused +
                                " is not a finite number in range\n")
                                   .c_str());
            // The refused record never reaches the map, so a later valid record of the same name
            // can still be taken.
            continue;
        }
        // emplace does not overwrite an existing key, which is what makes the first record win;
        // "a.nif" and "A.NIF" count as the same name.
        m_kRecords.emplace(MakeKey(pcName), kData);
    }
    return true;
}

void CAppEffectDataTable::ReadSkillNames(const char* pcPath, const char* pcElement)
{
    std::string kText;
    if (ReadEffectFolderFile(pcPath, kText))
        ReadSkillNamesText(kText.data(), kText.size(), pcElement);
}

void CAppEffectDataTable::ReadSkillNamesText(const char* pcText, std::size_t uiSize, const char* pcElement)
{
    TiXmlDocument kDocument;
    if (!pcElement || !ParseEffectFolderXml(pcText, uiSize, kDocument))
        return;
    for (const TiXmlElement* pkElement = kDocument.FirstChildElement(); pkElement;
         pkElement = pkElement->NextSiblingElement())
    {
        if (std::strcmp(pkElement->Value(), pcElement) != 0)
            continue;
        // Names are appended in file order with duplicates kept. A name of 300 characters is cut
        // to its first 259.
        if (const char* pcName = pkElement->Attribute("name"))
            m_kSkillNames.emplace_back(pcName, ::strnlen(pcName, MAX_SKILL_NAME));
    }
}

// The pointer refers to the table's own record and is invalid after the next Load, LoadFile or
// LoadText, since each of them empties the map.
const CAppEffectData* CAppEffectDataTable::Find(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    const auto kFound = m_kRecords.find(MakeKey(pcName));
    return kFound == m_kRecords.end() ? nullptr : &kFound->second;
}

bool CAppEffectDataTable::OpenInEditor() const
{
    const std::string kPath = GetEffectFilePath("EffectDataTable.xml");
    const char* pcEditor = NiRunSwitches::GetText("VISUAL");
    // EDITOR is consulted only when VISUAL is unset or empty.
    if (!pcEditor || !*pcEditor)
        pcEditor = NiRunSwitches::GetText("EDITOR");
    if (!pcEditor || !*pcEditor || kPath.empty())
    {
        OutputDebugStringA(("Effect data table: " + kPath + "\n").c_str());
        return false;
    }
    std::string kLine;
    AppendArgument(kLine, pcEditor);
    AppendArgument(kLine, kPath);
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    PROCESS_INFORMATION kProcess = {};
    // CreateProcessA takes the command line as a modifiable buffer, hence data() and not c_str().
    // The call does not wait for the editor, so true means only that it was started.
    if (!CreateProcessA(nullptr, kLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &kStartup, &kProcess))
        return false;
    CloseHandle(kProcess.hProcess);
    return true;
}
