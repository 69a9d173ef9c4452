/*
 * Parses the damage reactions into a map keyed by code and answers lookups from it. Creating the
 * instance triggers Load, which builds the path for LoadFile, which passes the file's text to
 * LoadText, where the entries are made. Each step hands a failure back as false, but the
 * constructor drops that answer, so after a failed load Find simply returns null for codes that
 * were not read.
 */
#include "CAppDamageTable.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

#include "AppEffectFiles.h"
#include "CAppPathManager.h"
#include "XmlNesting.h"

namespace
{
bool IsClass(const TiXmlElement* pkElement)
{
    return std::strcmp(pkElement->Value(), "class") == 0;
}

// The order of attributes in the file matters: an entry written as Type="1" Code="A" fails the
// test for "Code" and is skipped, although it has a code.
bool FirstAttributeIs(const TiXmlElement* pkElement, const char* pcName)
{
    const TiXmlAttribute* pkFirst = pkElement->FirstAttribute();
    return pkFirst && std::strcmp(pkFirst->Name(), pcName) == 0;
}

float ReadFloat(const char* pcValue)
{
    // Text after a leading number is ignored, so "1.5x" gives 1.5; text without a number gives 0.
    float fValue = 0.0f;
    return std::sscanf(pcValue, "%f", &fValue) == 1 ? fValue : 0.0f;
}

// A decimal integer as atoi reads it, held to the 32-bit range.
int32_t ReadInt(const char* pcValue)
{
    // Read as 64 bits first so that the clamp can see an excess: "3000000000" becomes 2147483647
    // instead of wrapping to a negative number.
    const long long llValue = std::strtoll(pcValue, nullptr, 10);
    return llValue < INT32_MIN ? INT32_MIN : llValue > INT32_MAX ? INT32_MAX : int32_t(llValue);
}

CAppDamageBone ReadBone(const TiXmlElement* pkElement)
{
    CAppDamageBone kBone;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcKey = pkAttribute->Name();
        if (std::strcmp(pcKey, "BoneName") == 0)
            kBone.m_kBoneName = pkAttribute->Value();
        else if (std::strcmp(pcKey, "x") == 0)
            kBone.m_fX = ReadFloat(pkAttribute->Value());
        else if (std::strcmp(pcKey, "y") == 0)
            kBone.m_fY = ReadFloat(pkAttribute->Value());
        else if (std::strcmp(pcKey, "z") == 0)
            kBone.m_fZ = ReadFloat(pkAttribute->Value());
    }
    return kBone;
}
} // namespace

CAppDamageTable* CAppDamageTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppDamageTable;
    return ms_pkInstance;
}

CAppDamageTable::CAppDamageTable()
{
    Load();
}

CAppDamageTable::~CAppDamageTable() = default;

bool CAppDamageTable::Load()
{
    // The path manager must exist before the first GetInstance call; later calls return the same
    // object and do not load again.
    if (!g_pkAppPathManager)
        return false;
    return LoadFile((std::string(g_pkAppPathManager->m_szActorPath) + "Damage.xml").c_str());
}

bool CAppDamageTable::LoadFile(const char* pcPath)
{
    std::string kText;
    if (!ReadEffectFolderFile(pcPath, kText))
        return false;
    return LoadText(kText.data(), kText.size());
}

bool CAppDamageTable::LoadText(const char* pcText, std::size_t uiSize)
{
    TiXmlDocument kDocument;
    if (!ParseEffectFolderXml(pcText, uiSize, kDocument))
        return false;
    // Walks the top-level elements as siblings, so the file may hold several groups next to each
    // other.
    for (const TiXmlElement* pkGroup = kDocument.FirstChildElement(); pkGroup; pkGroup = pkGroup->NextSiblingElement())
    {
        if (!IsClass(pkGroup))
            continue;
        if (!FirstAttributeIs(pkGroup, "name"))
            return false;
        // A named group of another kind is only passed over, whereas a group without a leading
        // name ends the whole load just above.
        if (std::strcmp(pkGroup->FirstAttribute()->Value(), "DamageBoneInfo") != 0)
            continue;
        for (const TiXmlElement* pkEntry = pkGroup->FirstChildElement(); pkEntry;
             pkEntry = pkEntry->NextSiblingElement())
        {
            if (!IsClass(pkEntry) || !FirstAttributeIs(pkEntry, "Code"))
                continue;
            auto pkInfo = std::make_unique<CAppDamageInfo>();
            std::string kCode;
            for (const TiXmlAttribute* pkAttribute = pkEntry->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                const char* pcKey = pkAttribute->Name();
                if (std::strcmp(pcKey, "Code") == 0)
                    kCode = pkAttribute->Value();
                else if (std::strcmp(pcKey, "Type") == 0)
                    pkInfo->m_iType = ReadInt(pkAttribute->Value());
                else if (std::strcmp(pcKey, "Time") == 0)
                    pkInfo->m_fTime = ReadFloat(pkAttribute->Value());
            }
            for (const TiXmlElement* pkBone = pkEntry->FirstChildElement(); pkBone;
                 pkBone = pkBone->NextSiblingElement())
            {
                if (IsClass(pkBone))
                    pkInfo->m_kBones.push_back(ReadBone(pkBone));
            }
            // Replacing an entry deletes the old CAppDamageInfo, so a pointer obtained from Find
            // does not survive another load that contains the same code.
            m_kEntries[kCode] = std::move(pkInfo);
        }
    }
    return true;
}

const CAppDamageInfo* CAppDamageTable::Find(const char* pcCode) const
{
    if (!pcCode)
        return nullptr;
    const auto kFound = m_kEntries.find(pcCode);
    return kFound == m_kEntries.end() ? nullptr : kFound->second.get();
}
