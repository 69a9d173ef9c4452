/*
 * Loads the tree of maps and areas from MiniMapFactorial.xml, adds mini-map and sound settings
 * from the files beside each map, and answers lookups by id, resource name and area code. The map
 * by area code owns the records; the maps by id and name only point to them. ReadAreas walks the
 * XML from parent to child, and each record is registered and linked before its sound settings are
 * read, because an area may take them from a map above it. The current map, the explored areas and
 * the switch of music and ambience build on the same records.
 */
#include "CAppMapInfoTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <tinyxml.h>

#include "AppIniUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppSoundManager.h"
#include "CAppStructData.h"
#include "NiAudioSystem.h"
#include "NiEngineFile.h"
#include "NiRefString.h"
#include "XmlNesting.h"

namespace
{
// The largest area file read: far beyond the real one, small enough to refuse a runaway file.
constexpr std::uint32_t MAX_FILE_SIZE = 64u * 1024u * 1024u;
// The text that stands for a missing setting. LoadMiniMap compares values with it, so a setting
// actually written this way counts as missing.
constexpr const char* MISSING = "DEFAULT";

// True only when the whole file was read. The size is checked before the buffer grows, and the
// file object is deleted on the failing paths too; on false the contents of kText must not be
// used.
bool ReadFile(const char* pcPath, std::string& kText)
{
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY);
    if (!pkFile)
        return false;
    bool bRead = false;
    if (pkFile->IsOpen())
    {
        const std::uint32_t uiSize = pkFile->GetFileSize();
        if (uiSize <= MAX_FILE_SIZE)
        {
            kText.resize(uiSize);
            bRead = pkFile->Read(kText.data(), uiSize) == uiSize;
        }
    }
    delete pkFile;
    return bRead;
}

// Comma-separated numbers into the first values; missing fields leave theirs, extra fields are ignored.
template <class T> std::uint32_t SplitNumbers(const char* pcText, T* pkOut, std::uint32_t uiCount)
{
    std::uint32_t uiRead = 0;
    const char* pc = pcText;
    // Each conversion stops at the next comma by itself. "1,2" with a count of 4 sets two values
    // and returns 2, while an empty field is read as 0: "1,,3" gives 1, 0, 3.
    while (pc && uiRead < uiCount)
    {
        if constexpr (std::is_same_v<T, float>)
            pkOut[uiRead++] = static_cast<float>(std::atof(pc));
        else
            pkOut[uiRead++] = static_cast<T>(std::atoi(pc));
        pc = std::strchr(pc, ',');
        if (pc)
            ++pc;
    }
    return uiRead;
}

// Parses the same text twice, as the first two fields are integers and the rest are floats.
// "3,4,0.5,0.25,10,20" gives X 3, Y 4, left 0.5, top 0.25, width 10 and height 20; the first two
// floats only hold the places. Starting from the present values keeps those of missing fields.
void ReadRect(const char* pcText, CAppMapInfo::NameRect& kRect)
{
    std::int32_t aiXY[2] = {kRect.m_iX, kRect.m_iY};
    float afRest[6] = {0, 0, kRect.m_fLeft, kRect.m_fTop, kRect.m_fWidth, kRect.m_fHeight};
    SplitNumbers(pcText, aiXY, 2);
    SplitNumbers(pcText, afRest, 6);
    kRect = {aiXY[0], aiXY[1], afRest[2], afRest[3], afRest[4], afRest[5]};
}

void ReadPoint(const char* pcText, CAppMapInfo::Point2& kPoint)
{
    // Starts from the present point, so a lone "5" changes X and leaves Y.
    float af[2] = {kPoint.m_fX, kPoint.m_fY};
    SplitNumbers(pcText, af, 2);
    kPoint = {af[0], af[1]};
}

std::string IniString(const char* pcFile, const char* pcSection, const char* pcKey)
{
    NiRefString kValue;
    GetINI_StringOrDefault(kValue, pcFile, pcSection, pcKey);
    // A value without text is treated like a missing key.
    return kValue.GetText() ? kValue.GetText() : MISSING;
}

// The key from the own section, else from the fallback section; false when both miss it.
bool ReadEither(const char* pcFile, const char* pcOwn, const char* pcFallback, const char* pcKey, std::string& kOut)
{
    char acValue[1024];
    // The fallback section is read only when the own one lacks the key, and then fills the same
    // buffer. On false kOut is left alone.
    if (GetINI_String(pcFile, pcOwn, pcKey, acValue, sizeof acValue, g_szIniMissingValue) ||
        GetINI_String(pcFile, pcFallback, pcKey, acValue, sizeof acValue, g_szIniMissingValue))
    {
        kOut = acValue;
        return true;
    }
    return false;
}

void ReadFileList(const char* pcFile, const char* pcOwn, const char* pcFallback, const char* pcPrefix,
                  std::vector<std::string>& kOut)
{
    // The numbers run from 0 until one is missing in both sections; the key count of a section bounds them.
    for (std::int32_t n = 0; n < 4096; ++n)
    {
        char acKey[32];
        std::snprintf(acKey, sizeof acKey, "%s%d", pcPrefix, n);
        std::string kValue;
        if (!ReadEither(pcFile, pcOwn, pcFallback, acKey, kValue))
            break;
        kOut.push_back(kValue);
    }
}

// The mini-map picture: the file name part of the setting with the path object's mini-map language code.
void SetMiniTexture(CAppMapInfo* pkRecord, const char* pcSetting);

const char* MapFolder()
{
    return g_pkAppPathManager ? g_pkAppPathManager->m_szMapPath : "";
}

// Without a path manager, or when it yields no name, the setting is stored unchanged.
void SetMiniTexture(CAppMapInfo* pkRecord, const char* pcSetting)
{
    NiRefString kName;
    if (g_pkAppPathManager && g_pkAppPathManager->GetMiniMapImageName(pcSetting, kName) && kName.GetText())
        pkRecord->SetMiniTextureName(kName.GetText());
    else
        pkRecord->SetMiniTextureName(pcSetting);
}
} // namespace

CAppMapInfoTable* CAppMapInfoTable::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppMapInfoTable;
    return ms_pkInstance;
}

CAppMapInfoTable::CAppMapInfoTable()
{
    // Set before Load, so code that asks for the instance during loading gets this object and does
    // not build a second one.
    ms_pkInstance = this;
    // The list has one string per row, the resource name of a map. Its layout has to be in place
    // before Load, since RegisterMap adds a row for each map.
    if (CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_MAPLISTDATA", eSTRUCTLIST))
    {
        m_pkMapList = static_cast<CAppStructListData*>(pkItem);
        CAppStructLayout* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        m_pkMapList->SetLayout(pkLayout);
    }
    Load();
}

CAppMapInfoTable::~CAppMapInfoTable()
{
    // The id and name maps hold plain pointers to records that m_kByCode owns, so they are emptied
    // before the records are deleted.
    m_kById.clear();
    m_kByName.clear();
    m_kByCode.clear();
    // The registry may already be gone at shutdown; the list is removed only while it exists.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        CAppDataItem* pkItem = m_pkMapList;
        pkRegistry->Remove(&pkItem);
    }
    m_pkMapList = nullptr;
}

// Without a path manager or a readable file the table simply stays empty.
void CAppMapInfoTable::Load()
{
    if (!g_pkAppPathManager)
        return;
    const std::string kPath = std::string(MapFolder()) + "MiniMapFactorial.xml";
    std::string kText;
    if (ReadFile(kPath.c_str(), kText))
        LoadFromText(kText.data(), kText.size());
}

void CAppMapInfoTable::LoadFromText(const char* pcText, std::size_t stSize)
{
    // TinyXML recurses per nesting level, and so does the area reader: a deeper file is refused whole.
    if (!pcText || !IsXmlNestingWithin(pcText, stSize, XML_MAX_DATA_DEPTH))
        return;
    // Parse needs text with a terminator, which a pointer and a size do not promise; the copy adds
    // it.
    const std::string kText(pcText, stSize);
    TiXmlDocument kDocument;
    // A tab size of 0 turns off TinyXML's row and column tracking, which is not needed here. The
    // legacy encoding keeps the bytes as they are instead of reading them as UTF-8.
    kDocument.SetTabSize(0);
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // A parse error drops the whole file; no record has been made yet.
    if (kDocument.Error())
        return;
    for (const TiXmlElement* pkClass = kDocument.FirstChildElement("class"); pkClass;
         pkClass = pkClass->NextSiblingElement("class"))
    {
        // Only the first attribute of a class element counts. An element without attributes is
        // passed over, but one whose first attribute is not "name" ends the search, even if a
        // "MapFactorial" class follows.
        const TiXmlAttribute* pkFirst = pkClass->FirstAttribute();
        if (!pkFirst)
            continue;
        if (std::strcmp(pkFirst->Name(), "name") != 0)
            break;
        if (std::strcmp(pkFirst->Value(), "MapFactorial") == 0)
            ReadAreas(pkClass, nullptr);
    }
}

// Works depth first: each area is completed and linked to its parent before its own children are
// read.
void CAppMapInfoTable::ReadAreas(const TiXmlElement* pkElement, CAppMapInfo* pkParent)
{
    for (const TiXmlElement* pkArea = pkElement->FirstChildElement(); pkArea; pkArea = pkArea->NextSiblingElement())
    {
        // An element without an area code is skipped together with everything below it.
        const char* pcAreaCode = pkArea->Attribute("AreaCode");
        if (!pcAreaCode)
            continue;
        // A code met again gets its existing record, so an area named twice in the file is updated
        // and moved, not duplicated.
        std::unique_ptr<CAppMapInfo>& spSlot = m_kByCode[pcAreaCode];
        if (!spSlot)
        {
            spSlot = std::make_unique<CAppMapInfo>();
            spSlot->m_kAreaCode = pcAreaCode;
            if (CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
                spSlot->m_kDisplayName = pkTables->GetAreaName(pcAreaCode);
        }
        CAppMapInfo* pkRecord = spSlot.get();
        // A record may be named again further down its own subtree: it never becomes its own ancestor.
        bool bCycle = false;
        // The walk starts at the parent itself, so an element that repeats its direct parent's
        // code is caught as well. A repeated ancestor is skipped with its subtree.
        for (CAppMapInfo* pkUp = pkParent; pkUp; pkUp = pkUp->m_pkParent)
            bCycle = bCycle || pkUp == pkRecord;
        if (bCycle)
            continue;
        // Elements without both attributes are plain named areas: they get no map code, id or
        // folder, and LoadSound later finds their map through the parents.
        if (pkArea->Attribute("id") && pkArea->Attribute("MapType"))
        {
            RegisterMap(pkRecord, pkArea);
            LoadMiniMap(pkRecord, pkArea);
        }
        // A record placed again leaves its old parent's children, so the children always form a tree.
        if (pkRecord->m_pkParent && pkRecord->m_pkParent != pkParent)
            pkRecord->m_pkParent->RemoveChild(pkRecord);
        // The parent has to be set before LoadSound, which climbs this link to find the map that
        // holds the sound file.
        pkRecord->m_pkParent = pkParent;
        if (pkParent)
            pkParent->AddChild(pkRecord);
        LoadSound(pkRecord);
        ReadAreas(pkArea, pkRecord);
    }
}

// Makes a record a map and enters it in the id and name lookups. All three attributes are
// required; without "Count" the record stays a plain area even though the caller saw the other
// two.
void CAppMapInfoTable::RegisterMap(CAppMapInfo* pkRecord, const TiXmlElement* pkElement)
{
    const char* pcID = pkElement->Attribute("id");
    const char* pcType = pkElement->Attribute("MapType");
    const char* pcCount = pkElement->Attribute("Count");
    if (!pcID || !pcType || !pcCount)
        return;
    pkRecord->m_kResName = std::string("map_") + pcID;
    pkRecord->m_kMapCode = pcID;
    // The map id is a running number in file order, not the "id" attribute, which becomes the map
    // code. An attribute "bd1" gives the code "bd1" and the resource name "map_bd1".
    pkRecord->m_iMapID = m_iCount;
    m_kById[m_iCount] = pkRecord;
    m_kByName[pkRecord->m_kResName] = pkRecord;
    ++m_iCount;
    if (CAppStructData* pkRow = m_pkMapList ? m_pkMapList->AddStruct() : nullptr)
    {
        pkRow->SetColoredString(0, pkRecord->m_kResName.c_str(), 0.0f, 0.0f, 0.0f, 1.0f);
        // Tells the users of the list that it has grown; this happens once per map.
        m_pkMapList->Notify(0, 0, nullptr);
    }
    pkRecord->m_iType = std::atoi(pcType);
    // Ends with the separator, so file names can be appended directly: "map_bd1" leads to a folder
    // ending in "map_bd1\".
    pkRecord->m_kMapFolder = std::string(MapFolder()) + pkRecord->m_kResName + "\\";
    // The map's own files ("%s%s.ini", ".nif", ".xml" ...) are named from its folder and resource name.
    pkRecord->m_kFolder = pkRecord->m_kMapFolder;
    pkRecord->m_kFileName = pkRecord->m_kResName;
    // Sizes the name, text and icon arrays, so it must come before LoadMiniMap writes into them by
    // index.
    pkRecord->SetSubAreaCount(std::atoi(pcCount));
}

// The map's own settings file wins over the XML element, and the two are never mixed. A record
// without a map folder goes straight to the XML.
void CAppMapInfoTable::LoadMiniMap(CAppMapInfo* pkRecord, const TiXmlElement* pkElement) const
{
    const std::string kFile = pkRecord->m_kMapFolder + pkRecord->m_kResName + "_MiniMap.ini";
    if (pkRecord->m_kMapFolder.empty() || !IsFileExist(kFile.c_str()))
    {
        LoadMiniMapFromXml(pkRecord, pkElement);
        return;
    }
    const char* pcFile = kFile.c_str();
    const std::string kTexture = IniString(pcFile, "MiniMapInfo", "MiniTextureName");
    const std::string kRect = IniString(pcFile, "MiniMapInfo", "LTWH");
    const std::string kZoom = IniString(pcFile, "MiniMapInfo", "MiniMapZoom");
    // The three main settings belong together: if one is missing, the record takes nothing from
    // the file, not even the sub-area entries, and the XML is not tried.
    if (kTexture == MISSING || kRect == MISSING || kZoom == MISSING)
        return;
    SetMiniTexture(pkRecord, kTexture.c_str());
    SplitNumbers(kRect.c_str(), pkRecord->m_afRect, 4);
    pkRecord->m_bHasRect = true;
    SplitNumbers(kZoom.c_str(), pkRecord->m_afZoom, 3);
    // The arrays have exactly this many entries. A missing key leaves its entry at the default,
    // which is -1, -1 for an icon.
    for (std::int32_t n = 0; n < pkRecord->m_iSubAreaCount; ++n)
    {
        char acKey[48];
        std::snprintf(acKey, sizeof acKey, "TexColXYLTWH_%d", n);
        const std::string kValue = IniString(pcFile, "CityNameCollisionInfo", acKey);
        if (kValue != MISSING)
            ReadRect(kValue.c_str(), pkRecord->m_kNameRects[n]);
        std::snprintf(acKey, sizeof acKey, "MiniChildTextPos_%d", n);
        const std::string kText = IniString(pcFile, "MiniTextInfo", acKey);
        if (kText != MISSING)
            ReadPoint(kText.c_str(), pkRecord->m_kChildTextPos[n]);
        // The key is spelled "Incon" in both the settings file and the XML, so the spelling has to
        // stay as it is for the data to be found.
        std::snprintf(acKey, sizeof acKey, "MiniInconPosXY_%d", n);
        const std::string kIcon = IniString(pcFile, "MiniMapIconPos", acKey);
        if (kIcon != MISSING)
            ReadPoint(kIcon.c_str(), pkRecord->m_kIconPos[n]);
    }
    const std::string kImage = IniString(pcFile, "CityNameCollisionInfo", "TexImageName");
    if (kImage != MISSING)
        pkRecord->m_kCityNameImage = kImage;
}

// Each part is optional and taken on its own, unlike in the settings file: a missing zoom does not
// keep the rectangle from being read.
void CAppMapInfoTable::LoadMiniMapFromXml(CAppMapInfo* pkRecord, const TiXmlElement* pkElement) const
{
    const std::int32_t iCount = pkRecord->m_iSubAreaCount;
    if (const TiXmlElement* pkInfo = pkElement->FirstChildElement("MiniMapInfo"))
    {
        if (const char* pcTexture = pkInfo->Attribute("MiniTextureName"))
            SetMiniTexture(pkRecord, pcTexture);
        if (const char* pcRect = pkInfo->Attribute("LTWH"))
        {
            SplitNumbers(pcRect, pkRecord->m_afRect, 4);
            pkRecord->m_bHasRect = true;
        }
        if (const char* pcZoom = pkInfo->Attribute("MiniMapZoom"))
            SplitNumbers(pcZoom, pkRecord->m_afZoom, 3);
    }
    // The per-sub-area attributes are taken by position; one whose name does not match its position is skipped.
    char acName[48];
    if (const TiXmlElement* pkNames = pkElement->FirstChildElement("CityNameCollisionInfo"))
    {
        const TiXmlAttribute* pkAttribute = pkNames->FirstAttribute();
        // Moves through the positions and the attributes together, so an attribute out of order
        // leaves its entry at the default.
        for (std::int32_t n = 0; n < iCount && pkAttribute; ++n, pkAttribute = pkAttribute->Next())
        {
            std::snprintf(acName, sizeof acName, "TexColXYLTWH_%d", n);
            if (std::strcmp(pkAttribute->Name(), acName) == 0)
                ReadRect(pkAttribute->Value(), pkRecord->m_kNameRects[n]);
        }
        // The loop has stopped at the attribute after the sub-area ones, the only place where the
        // image name is looked for. With a count of 2 it must be the third attribute.
        if (pkAttribute && std::strcmp(pkAttribute->Name(), "TexImageName") == 0)
            pkRecord->m_kCityNameImage = pkAttribute->Value();
    }
    if (const TiXmlElement* pkTexts = pkElement->FirstChildElement("MiniTextInfo"))
    {
        const TiXmlAttribute* pkAttribute = pkTexts->FirstAttribute();
        for (std::int32_t n = 0; n < iCount && pkAttribute; ++n, pkAttribute = pkAttribute->Next())
        {
            std::snprintf(acName, sizeof acName, "MiniChildTextPos_%d", n);
            if (std::strcmp(pkAttribute->Name(), acName) == 0)
                ReadPoint(pkAttribute->Value(), pkRecord->m_kChildTextPos[n]);
        }
    }
    if (const TiXmlElement* pkIcons = pkElement->FirstChildElement("MiniMapIconPos"))
    {
        const TiXmlAttribute* pkAttribute = pkIcons->FirstAttribute();
        for (std::int32_t n = 0; n < iCount && pkAttribute; ++n, pkAttribute = pkAttribute->Next())
        {
            std::snprintf(acName, sizeof acName, "MiniInconPosXY_%d", n);
            if (std::strcmp(pkAttribute->Name(), acName) == 0)
                ReadPoint(pkAttribute->Value(), pkRecord->m_kIconPos[n]);
        }
    }
}

// Climbs from the record to the nearest one with a map code, itself included, and reads that map's
// sound file. The section named after the record's area code comes first, then the one of the map,
// so an area without settings of its own sounds like its map.
void CAppMapInfoTable::LoadSound(CAppMapInfo* pkRecord) const
{
    const CAppMapInfo* pkMap = pkRecord;
    while (pkMap && pkMap->m_kMapCode.empty())
        pkMap = pkMap->m_pkParent;
    if (!pkMap)
        return;
    const std::string kFile = pkMap->m_kMapFolder + pkMap->m_kResName + "_BGMSound.ini";
    if (pkMap->m_kMapFolder.empty() || !IsFileExist(kFile.c_str()))
        return;
    const char* pcFile = kFile.c_str();
    const char* pcOwn = pkRecord->m_kAreaCode.c_str();
    const char* pcFallback = pkMap->m_kAreaCode.c_str();
    // A record placed again in the tree is loaded again, and ReadFileList only appends. When no
    // sound file is found the function has already returned, so earlier lists stay.
    pkRecord->m_kMusic.clear();
    pkRecord->m_kEffects.clear();
    ReadFileList(pcFile, pcOwn, pcFallback, "FILE_", pkRecord->m_kMusic);
    std::string kDelay;
    pkRecord->m_fMusicDelay =
        ReadEither(pcFile, pcOwn, pcFallback, "DELAY", kDelay) ? static_cast<float>(std::atof(kDelay.c_str())) : 0.0f;
    // -1 marks a missing value here; an area that writes -1 itself therefore also gets the map's
    // type, and 0 applies when neither section has one.
    std::int32_t iType = GetINI_Int(pcFile, pcOwn, "SOUNDTYPE", -1);
    if (iType == -1)
        iType = GetINI_Int(pcFile, pcFallback, "SOUNDTYPE", 0);
    pkRecord->m_iSoundType = iType;
    ReadFileList(pcFile, pcOwn, pcFallback, "EFFECT_", pkRecord->m_kEffects);
    float fLevel = GetINI_Float(pcFile, pcOwn, "EFFECTLEVEL", -1.0f);
    if (fLevel == -1.0f)
        fLevel = GetINI_Float(pcFile, pcFallback, "EFFECTLEVEL", -1.0f);
    // With no level in either section the sound type decides: 0 gives 0.0, 1 and 2 give 1.0, and
    // any other type keeps -1.0.
    if (fLevel == -1.0f)
        fLevel = iType == 0 ? 0.0f : (iType == 1 || iType == 2 ? 1.0f : -1.0f);
    pkRecord->m_fEffectLevel = fLevel;
}

// Takes ownership: the record must come from new, and the caller must not delete it. A record
// without an area code is filed under its map code. One already stored under that code is deleted,
// so pointers to it must not be kept.
void CAppMapInfoTable::AddRecord(CAppMapInfo* pkRecord)
{
    if (!pkRecord)
        return;
    if (pkRecord->m_kAreaCode.empty())
        pkRecord->m_kAreaCode = pkRecord->m_kMapCode;
    std::unique_ptr<CAppMapInfo>& spSlot = m_kByCode[pkRecord->m_kAreaCode];
    if (spSlot)
    {
        // The record it replaces leaves the other maps too.
        if (m_kById.count(spSlot->m_iMapID) && m_kById[spSlot->m_iMapID] == spSlot.get())
            m_kById.erase(spSlot->m_iMapID);
        // Id and name may have passed to another record since, so an entry is erased only if it
        // still points to the one being replaced. This has to happen before the reset deletes that
        // record.
        if (m_kByName.count(spSlot->m_kResName) && m_kByName[spSlot->m_kResName] == spSlot.get())
            m_kByName.erase(spSlot->m_kResName);
    }
    spSlot.reset(pkRecord);
    m_kById[pkRecord->m_iMapID] = pkRecord;
    m_kByName[pkRecord->m_kResName] = pkRecord;
}

CAppMapInfo* CAppMapInfoTable::FindById(std::int32_t iMapID) const
{
    auto kIt = m_kById.find(iMapID);
    return kIt == m_kById.end() ? nullptr : kIt->second;
}

CAppMapInfo* CAppMapInfoTable::FindByName(const char* pcResName) const
{
    if (!pcResName)
        return nullptr;
    // Two short names stand for other entries and are replaced before the lookup: "map_bd1" finds
    // "map_bd1_1f", and "map_bd2" finds "map_bd1_1b". Other names must match exactly, including
    // case.
    std::string kName(pcResName);
    if (kName == "map_bd1")
        kName = "map_bd1_1f";
    else if (kName == "map_bd2")
        kName = "map_bd1_1b";
    auto kIt = m_kByName.find(kName);
    return kIt == m_kByName.end() ? nullptr : kIt->second;
}

CAppMapInfo* CAppMapInfoTable::FindByCode(const char* pcAreaCode) const
{
    if (!pcAreaCode)
        return nullptr;
    // Uses find because the index operator would add an empty slot for each unknown code. The
    // table keeps ownership of the record returned.
    auto kIt = m_kByCode.find(pcAreaCode);
    return kIt == m_kByCode.end() ? nullptr : kIt->second.get();
}

CAppMapInfo* CAppMapInfoTable::FindLandMap(std::int32_t iNumber) const
{
    // The number is appended without padding: 3 looks up "LandMap_3".
    return FindByName(("LandMap_" + std::to_string(iNumber)).c_str());
}

// An unknown or null name keeps the current map as it was.
void CAppMapInfoTable::SetCurrentMap(const char* pcResName)
{
    if (const CAppMapInfo* pkMap = FindByName(pcResName))
        m_iCurrentMapID = pkMap->GetMapID();
}

// Expects the bare map code, without the "map_" that starts a resource name. False while there is
// no current map or the code is null.
bool CAppMapInfoTable::IsCurrentMapCode(const char* pcCode) const
{
    const CAppMapInfo* pkMap = GetCurrentMapInfo();
    return pkMap && pcCode && pkMap->m_kMapCode == pcCode;
}

bool CAppMapInfoTable::IsCurrentMapType0() const
{
    const CAppMapInfo* pkMap = GetCurrentMapInfo();
    return pkMap && pkMap->GetType() == 0;
}

bool CAppMapInfoTable::IsCurrentMapType3() const
{
    const CAppMapInfo* pkMap = GetCurrentMapInfo();
    return pkMap && pkMap->GetType() == 3;
}

bool CAppMapInfoTable::AddExploredArea(const char* pcAreaCode)
{
    const CAppMapInfo* pkArea = FindByCode(pcAreaCode);
    if (!pkArea)
        return false;
    // Stores the display name of this moment beside the code. A repeated call adds another entry,
    // which does not change the answer of IsAreaExplored.
    m_kExplored.emplace_back(pkArea->GetDisplayName(), pcAreaCode);
    return true;
}

bool CAppMapInfoTable::IsAreaExplored(const char* pcAreaCode) const
{
    for (const auto& kArea : m_kExplored)
        if (pcAreaCode && kArea.second == pcAreaCode)
            return true;
    return false;
}

// Does nothing when sound is off or the area is unknown, so the music already set goes on.
void CAppMapInfoTable::PlayAreaBgm(const char* pcAreaCode) const
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    const CAppMapInfo* pkArea = FindByCode(pcAreaCode);
    if (!pkSound || !pkSound->IsSoundEnabled() || !pkArea)
        return;
    // Stays -1 for a sound type without a case; the effects level and the room type are then left
    // as the previous area set them.
    std::int32_t iRoomType = -1;
    switch (pkArea->GetSoundType())
    {
    case 0:
        iRoomType = 9;
        break;
    case 1:
        iRoomType = 8;
        break;
    case 2:
        iRoomType = 12;
        break;
    default:
        break;
    }
    if (iRoomType >= 0)
    {
        if (CAppEnvironmentSoundManager* pkEnvironment = CAppEnvironmentSoundManager::GetInstancePointer())
            pkEnvironment->SetEffectsLevel(pkArea->GetEffectLevel());
        if (NiAudioSystem* pkAudio = NiAudioSystem::GetAudioSystem())
            pkAudio->SetRoomType(iRoomType);
    }
    pkSound->SetMusicPause(pkArea->GetMusicDelay());
    // The old list is cleared before the new files are added, so the music of two areas does not
    // mix. An area without music files therefore ends with an empty list.
    pkSound->ClearBackgroundMusic(false);
    for (const std::string& kFile : pkArea->GetMusicFiles())
        pkSound->AddBackgroundMusic(kFile.c_str());
}

void CAppMapInfoTable::PlayAreaEffects(const char* pcAreaCode) const
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
    const CAppMapInfo* pkArea = FindByCode(pcAreaCode);
    // Unlike the music, an area without effect files leaves the present ambience as it is, because
    // the return comes before the clearing.
    if (!pkSound || !pkSound->IsSoundEnabled() || !pkArea || pkArea->GetEffectFiles().empty())
        return;
    pkSound->ClearAmbience(false);
    for (const std::string& kFile : pkArea->GetEffectFiles())
        pkSound->AddAmbience(kFile.c_str());
    // Started only after all files are added, so the ambience begins with the complete list.
    pkSound->StartAmbience();
}
