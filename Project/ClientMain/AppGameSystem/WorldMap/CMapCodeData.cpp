/*
 * Finds the area code for a world position. Create hands out an object only if Load succeeds: the
 * map's rectangle comes from its section of the settings file, the table from cell value to code
 * from the map's .ini, and the cells from its .raw file. GetCode then turns the position into a
 * cell, the cell into its byte and the byte into a code. A map whose AREA_COUNT is 0 has one code
 * everywhere and needs no raster.
 */
#include "CMapCodeData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppIniUtil.h"
#include "NiEngineFile.h"

namespace
{
// The profile default of the rectangle keys: a value that begins with it is missing.
constexpr const char* MISSING_NUMBER = "STRING";
// Entries read at most when AREA_COUNT is missing: a byte raster has no more values.
constexpr std::int32_t MAX_ENTRIES = 256 * 16;
} // namespace

CMapCodeData::CMapCodeData() : m_kCells(RASTER_SIZE, 0) {}

CMapCodeData::~CMapCodeData() = default;

CMapCodeData* CMapCodeData::Create(const char* pcMapName, char* pcError, std::uint32_t uiErrorSize,
                                   const char* pcFolder, const char* pcSettingFile, const char* pcSuffix)
{
    // The caller owns the returned object. Null arguments leave the member defaults in place, and
    // on failure the half-loaded object is deleted and the reason is copied, cut to the buffer
    // size if need be.
    auto* pkData = new CMapCodeData;
    if (pcFolder)
        pkData->m_kFolder = pcFolder;
    if (pcSettingFile)
        pkData->m_kSettingFile = pcSettingFile;
    if (pcSuffix)
        pkData->m_kSuffix = pcSuffix;
    std::string kError;
    if (pcMapName && pkData->Load(pcMapName, kError))
        return pkData;
    if (!pcMapName)
        kError = "CMapCodeData::Load() ERROR >> LEFT";
    if (pcError && uiErrorSize > 0)
        std::snprintf(pcError, uiErrorSize, "%s", kError.c_str());
    delete pkData;
    return nullptr;
}

bool CMapCodeData::Load(const char* pcMapName, std::string& kError)
{
    // The map name is the section here, while the area files lie in a subfolder of that name.
    const std::string kSettings = m_kFolder + m_kSettingFile;
    struct Key
    {
        const char* pcKey;
        float* pfValue;
    } akKeys[] = {{"LEFT", &m_fLeft}, {"TOP", &m_fTop}, {"WIDTH", &m_fWidth}, {"HEIGHT", &m_fHeight}};
    for (const Key& kKey : akKeys)
    {
        char acValue[32];
        GetINI_String(kSettings.c_str(), pcMapName, kKey.pcKey, acValue, sizeof acValue, MISSING_NUMBER);
        if (std::strncmp(acValue, MISSING_NUMBER, std::strlen(MISSING_NUMBER)) == 0)
        {
            kError = std::string("CMapCodeData::Load() ERROR >> ") + kKey.pcKey;
            return false;
        }
        *kKey.pfValue = static_cast<float>(std::atof(acValue));
    }
    const std::int32_t iCount = LoadMapDataInfo(pcMapName);
    if (iCount < 0)
    {
        kError = std::string("CMapCodeData::LoadMapDataInfo(") + pcMapName + ")";
        return false;
    }
    // A count of 0 means a single code for the whole map, so no .raw file is looked for.
    if (iCount > 0 && !LoadMapRawData(pcMapName))
    {
        kError = std::string("CMapCodeData::LoadMapRawDta(") + pcMapName + ")";
        return false;
    }
    return true;
}

std::string CMapCodeData::AreaFile(const char* pcMapName, const char* pcExtension) const
{
    return m_kFolder + pcMapName + "\\" + pcMapName + m_kSuffix + pcExtension;
}

std::int32_t CMapCodeData::LoadMapDataInfo(const char* pcMapName)
{
    const std::string kFile = AreaFile(pcMapName, ".ini");
    const std::int32_t iAreaCount = GetINI_Int(kFile.c_str(), "MAP_ATTIBUTE", "AREA_COUNT", -1);
    char acCode[20];
    // GetCode answers with this code without looking at the position, so neither the rectangle nor
    // the cells matter for it.
    if (iAreaCount == 0)
    {
        GetINI_Int(kFile.c_str(), "AREA_ATTIBUTE", "DEFAULT_INDEX", -1);
        if (!GetINI_String(kFile.c_str(), "AREA_ATTIBUTE", "DEFAULT_CODE", acCode, sizeof acCode,
                           g_szIniMissingValue) ||
            std::strlen(acCode) > MAX_CODE)
            return -1;
        m_kDefaultCode = acCode;
        m_bSingleCode = true;
        return 0;
    }
    // A missing count reads entries until one is missing, which then fails the load.
    for (std::int32_t i = 0; i < MAX_ENTRIES; ++i)
    {
        char acKey[32];
        std::snprintf(acKey, sizeof acKey, "INDEX_%d", i);
        // The value -1 marks a missing entry, so it can't serve as a cell value.
        const std::int32_t iValue = GetINI_Int(kFile.c_str(), "AREA_ATTIBUTE", acKey, -1);
        if (iValue == -1)
            return -1;
        std::snprintf(acKey, sizeof acKey, "INDEX_%d_CODE", i);
        if (!GetINI_String(kFile.c_str(), "AREA_ATTIBUTE", acKey, acCode, sizeof acCode, g_szIniMissingValue) ||
            std::strlen(acCode) > MAX_CODE)
            return -1;
        // The key is the value stored in the raster, not the position i in the list; a repeated
        // value keeps the last code read.
        m_kCodes[iValue] = acCode;
        // With AREA_COUNT 3 the entries INDEX_0 to INDEX_2 are read and 3 is returned. A negative
        // count never matches, and one above MAX_ENTRIES is not reached, so both end in -1.
        if (i + 1 == iAreaCount)
            return iAreaCount;
    }
    return -1;
}

bool CMapCodeData::LoadMapRawData(const char* pcMapName)
{
    const std::string kFile = AreaFile(pcMapName, ".raw");
    NiEngineFile* pkFile = NiEngineFile::Create(kFile.c_str(), NiEngineFile::READ_ONLY);
    bool bRead = false;
    // A longer file is accepted and only its first RASTER_SIZE bytes are used; a shorter one or a
    // partial read fails the load.
    if (pkFile && pkFile->IsOpen() && pkFile->GetFileSize() >= RASTER_SIZE)
        bRead = pkFile->Read(m_kCells.data(), RASTER_SIZE) == RASTER_SIZE;
    delete pkFile;
    return bRead;
}

void CMapCodeData::WorldToCell(float& fX, float& fY) const
{
    const float fCellWidth = m_fWidth / CELLS;
    const float fCellHeight = m_fHeight / CELLS;
    // Columns grow with X from the left edge, rows grow as Y falls from the top edge. With left
    // 100, top 200 and cells 4 wide and high, the position (110, 190) gives 2.5 and 2.5, which
    // GetCode truncates to column 2, row 2.
    float fCX = (fX - m_fLeft) / fCellWidth;
    float fCY = (m_fTop - fY) / fCellHeight;
    // NaN (a zero-sized rectangle at its own edge) falls to cell 0 like a position west or north of it.
    auto Clamp = [](float f) { return !(f >= 0.0f) ? 0.0f : (f >= CELLS - 1 ? float(CELLS - 1) : f); };
    // Both arguments are overwritten with cell coordinates, kept between 0 and CELLS - 1, so a
    // position outside the rectangle gets the nearest border cell.
    fX = Clamp(fCX);
    fY = Clamp(fCY);
}

std::uint8_t CMapCodeData::GetCellValue(std::int32_t iColumn, std::int32_t iRow) const
{
    if (iColumn < 0 || iColumn >= CELLS || iRow < 0 || iRow >= CELLS)
        return 0;
    // Cells are stored row by row: column 2 of row 1 is at index CELLS + 2. Outside the raster the
    // result is 0, which a real cell may hold too.
    return m_kCells[std::size_t(iRow) * CELLS + std::size_t(iColumn)];
}

const char* CMapCodeData::GetCodeText(std::int32_t iValue) const
{
    const auto kFound = m_kCodes.find(iValue);
    // Null means the value has no code in the table. Otherwise the pointer leads into this
    // object's own string and must not outlive it.
    return kFound == m_kCodes.end() ? nullptr : kFound->second.c_str();
}

const char* CMapCodeData::GetCode(float fX, float fY) const
{
    if (m_bSingleCode)
        return m_kDefaultCode.c_str();
    WorldToCell(fX, fY);
    return GetCodeText(GetCellValue(static_cast<std::int32_t>(fX), static_cast<std::int32_t>(fY)));
}
