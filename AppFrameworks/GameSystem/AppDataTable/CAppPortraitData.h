// CAppPortraitData: the dialog of one NPC: pages (stages) by id, each with its text and up to six menu buttons,
// each button with its commands. Built from the NPC's dialog file "portrait_<code>.xml" of the portrait-table
// folder (TinyXML) and the page texts of CAppPortraitScriptTable.
//
// Dialog file: top-level elements "portrait" (first attribute "npccode"); in them "stage" (first attribute "id");
// in a stage "menu" (first attribute "title", a string-table key); in a menu "command" (first attribute "id", an
// optional second attribute "data"). Stages are kept only when their ids run 0, 1, 2 ... in document order;
// menus beyond the sixth of a stage are passed over. A file nesting elements deeper than XML_MAX_DATA_DEPTH is
// refused before it is parsed.
// The portrait dialog owns one object per conversation. Main thread only. Load reports failure only through its
// result; the stages read before a failure stay.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NiRefString.h"

class CAppPortraitMenu
{
public:
    CAppPortraitMenu(const char* pcTitleKey);

    const char* GetTitleKey() const { return m_kTitleKey.c_str(); }
    const char* GetTitleText() const { return m_kTitleText.c_str(); }
    uint32_t GetCmdCount() const { return uint32_t(m_kCommands.size()); }
    // The command name and its argument ("NONE" for none), or null at or past the count.
    const char* GetCmdID(uint32_t uiIndex) const;
    const char* GetCmdData(uint32_t uiIndex) const;
    void AddCommand(const char* pcID, const char* pcData);

private:
    std::string m_kTitleKey;
    std::string m_kTitleText;
    std::vector<std::string> m_kCommands;
    std::vector<std::string> m_kData;
};

class CAppPortraitStage
{
public:
    enum
    {
        eMaxMenu = 6
    };

    CAppPortraitStage(uint32_t uiID, const char* pcText);

    uint32_t GetID() const { return m_uiID; }
    // A new reference to the page text ("\r\n" written as "\n").
    NiRefString GetText() const { return m_kText; }
    // The menu of a slot 0-5, or null.
    const CAppPortraitMenu* GetMenu(uint32_t uiSlot) const;
    // Puts the menu into the next empty slot; false (and the menu dropped) when all six are taken.
    bool AddMenu(std::unique_ptr<CAppPortraitMenu> pkMenu);

private:
    std::array<std::unique_ptr<CAppPortraitMenu>, eMaxMenu> m_akMenus;
    NiRefString m_kText;
    uint32_t m_uiID;
};

class CAppPortraitData
{
public:
    explicit CAppPortraitData(const char* pcNpcCode);
    ~CAppPortraitData();
    CAppPortraitData(const CAppPortraitData&) = delete;
    CAppPortraitData& operator=(const CAppPortraitData&) = delete;

    // Loads the dialog file at pcPath, or the file pcFallbackName in the same folder when pcPath does not exist;
    // pcScriptKey selects the page texts (ten "..." when the script has none).
    bool Load(const char* pcPath, const char* pcScriptKey, const char* pcFallbackName);
    // The parser behind Load: the dialog file's bytes and the page texts.
    bool LoadFromMemory(const char* pcData, size_t uiSize, const std::vector<std::string>& kPageTexts);

    uint32_t GetStageCount() const { return uint32_t(m_kStages.size()); }
    // The stage of an id 0 .. count-1, or null.
    const CAppPortraitStage* GetStage(uint32_t uiID) const;
    const char* GetName() const { return m_kName.GetText(); }

private:
    std::vector<std::unique_ptr<CAppPortraitStage>> m_kStages;
    NiRefString m_kName;
};
