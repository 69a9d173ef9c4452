// CAppQuestStringData: the quest texts of one service region, "StringData_<region>.in_" in the quest folder: a
// UTF-16 little-endian profile file (byte-order mark, lines ended by CR LF), one section per quest named by its
// code ("[code]"), keys "Title", "Mission1" .. "Mission3", "desc", "preDlg", "startDlg", "runDlg", "finishDlg".
//
// The file is parsed once into a table section -> key -> text (sections and keys compared without regard to ASCII
// case, the first of a repeated key kept, values cut at VALUE_UNITS units), and every quest reads its texts from
// that table, whether the file lies loose or in a pack archive. A missing section or key reads as ".".
// The same class writes the file (sections and keys in the order they were set).
//
// Owned by its holder; main thread. Failure: Parse and Load answer false for a file without the byte-order mark or
// of an odd number of bytes; Load answers true, with an empty table, when the file does not exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAppQuestStringData
{
public:
    enum
    {
        VALUE_UNITS = 25599, // the longest value kept, in UTF-16 units
        NAME_UNITS = 255     // section names longer than this are never found
    };

    bool Parse(const std::uint8_t* pucData, std::size_t uiSize);
    // Reads the file through the engine's file layer (the pack archive first in pack mode).
    bool Load(const char* pcPath);
    // Writes the whole table as a UTF-16 profile file through the engine's file layer; false when it cannot.
    bool Save(const char* pcPath) const;
    void Clear();

    // The text or null when the section or key is missing; pcSection is multi-byte text in the system code page.
    const std::u16string* Find(const char* pcSection, const char* pcKey) const;
    // The text, "." when missing.
    std::u16string Get(const char* pcSection, const char* pcKey) const;
    // Each key's text of one section into its target ("." when missing), the section found once.
    struct KeyTarget
    {
        const char* m_pcKey;
        std::u16string* m_pkText;
    };
    void GetTexts(const char* pcSection, const KeyTarget* pkTargets, std::size_t uiCount) const;
    bool HasSection(const char* pcSection) const;
    // Sets a value, adding the section and key at the end when they are new.
    void Set(const char* pcSection, const char* pcKey, const std::u16string& kValue);
    // Removes a section with its keys; false when there is none.
    bool RemoveSection(const char* pcSection);
    std::size_t GetSectionCount() const { return m_kSections.size(); }

    // The table of a file, parsed once per path and kept until Forget (or the next Reload of that path): the texts
    // the quest records read after the start-up load. Null when the file is malformed.
    static std::shared_ptr<const CAppQuestStringData> GetShared(const char* pcPath);
    static std::shared_ptr<const CAppQuestStringData> Reload(const char* pcPath);
    static void ForgetShared();

    // Conversions between the system code page and UTF-16 (no length limit).
    static std::string ToSystemText(const std::u16string& kText);
    static std::u16string FromSystemText(const char* pcText);

private:
    struct Section
    {
        std::u16string m_kName;
        std::vector<std::pair<std::u16string, std::u16string>> m_kValues; // file order
        std::map<std::u16string, std::size_t> m_kByKey;                   // folded key -> value position
    };

    const Section* FindSection(const char* pcSection) const;
    Section& AddSection(const std::u16string& kName);
    static void AddValue(Section& kSection, const std::u16string& kKey, const std::u16string& kValue);

    std::vector<Section> m_kSections;
    std::map<std::u16string, std::size_t> m_kBySection; // folded name -> position
};
