// CMapCodeData: a raster of one-byte codes laid over a map's ground plane: 512 x 512 cells over a world
// rectangle read from a shared settings file ([<map>] LEFT, TOP, WIDTH, HEIGHT), the cells from the map's raw
// file "<folder><map>\<map><suffix>.raw" (row 0 the northern edge) and a table from cell values to code texts
// from its area INI "<folder><map>\<map><suffix>.ini" ([MAP_ATTIBUTE] AREA_COUNT, [AREA_ATTIBUTE] INDEX_n,
// INDEX_n_CODE, or DEFAULT_CODE for a map of one code).
//
// Create makes and loads one; on failure it answers null with one of the six error texts in the caller's buffer.
// Every position, inside the rectangle or not, maps to a cell (clamped). Main thread; owns its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CMapCodeData
{
public:
    static constexpr std::int32_t CELLS = 512;
    static constexpr std::size_t RASTER_SIZE = std::size_t(CELLS) * CELLS;
    // Longest code text (the buffers of the format hold 12 bytes with the terminator).
    static constexpr std::size_t MAX_CODE = 11;

    CMapCodeData();
    virtual ~CMapCodeData();

    // A loaded raster of the map; null texts keep the defaults (".\Map\", "MiniMapList.ini", "Area"). Null on
    // failure, the error text then in pcError (up to uiErrorSize bytes, terminated).
    static CMapCodeData* Create(const char* pcMapName, char* pcError, std::uint32_t uiErrorSize, const char* pcFolder,
                                const char* pcSettingFile, const char* pcSuffix);

    // The code text of the cell at a world position; null when its value has no code.
    virtual const char* GetCode(float fX, float fY) const;
    virtual bool Load(const char* pcMapName, std::string& kError);

    // World position to cell coordinates, each clamped to 0 .. 511.
    void WorldToCell(float& fX, float& fY) const;
    std::uint8_t GetCellValue(std::int32_t iColumn, std::int32_t iRow) const;
    const char* GetCodeText(std::int32_t iValue) const;

    float GetCellWidth() const { return m_fWidth / CELLS; }
    float GetCellHeight() const { return m_fHeight / CELLS; }
    float GetLeft() const { return m_fLeft; }
    float GetTop() const { return m_fTop; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    bool IsSingleCode() const { return m_bSingleCode; }

private:
    // The number of codes (0: one code for the map), -1 on error.
    std::int32_t LoadMapDataInfo(const char* pcMapName);
    bool LoadMapRawData(const char* pcMapName);
    std::string AreaFile(const char* pcMapName, const char* pcExtension) const;

    std::string m_kFolder = ".\\Map\\";
    std::string m_kSettingFile = "MiniMapList.ini";
    std::string m_kSuffix = "Area";
    std::map<std::int32_t, std::string> m_kCodes;
    std::vector<std::uint8_t> m_kCells;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    bool m_bSingleCode = false;
    std::string m_kDefaultCode;
};
