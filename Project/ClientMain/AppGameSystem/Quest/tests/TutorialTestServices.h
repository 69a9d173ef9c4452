// A recording stand-in for the tutorial system's client services, and a writer of UTF-16 tutorial tables.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CAppTutorialServices.h"

// Filled by position when a message is recorded, so the order of the members matters. The
// comparison lets a test check a whole list of sent messages against an expected one.
struct TutorialStateMessage
{
    std::uint8_t m_ucPair;
    std::uint32_t m_uiFirst, m_uiSecond;
    bool operator==(const TutorialStateMessage& kOther) const
    {
        return m_ucPair == kOther.m_ucPair && m_uiFirst == kOther.m_uiFirst && m_uiSecond == kOther.m_uiSecond;
    }
};

// Queries are answered from the public members, which a test fills first; commands are written
// into other members for it to inspect afterwards. Nothing resets them, so each test needs its own
// object or must clear them.
class TutorialTestServices : public CAppTutorialServices
{
public:
    bool SendTutorialState(std::uint8_t ucPair, std::uint32_t uiFirst, std::uint32_t uiSecond) override
    {
        m_kSent.push_back({ucPair, uiFirst, uiSecond});
        return true;
    }
    bool IsShowTutorialOn() override { return m_bShowTutorial; }
    bool IsShowDocumentOn() override { return m_bShowDocument; }
    std::string GetString(const char* pcKey) override
    {
        const auto kFound = m_kStrings.find(pcKey);
        // An unknown key comes back as its own text, so a test can recognise a string by its key
        // without filling the table.
        return kFound == m_kStrings.end() ? std::string(pcKey) : kFound->second;
    }
    std::string LocalizeImageName(const char* pcName) override { return std::string("En_") + pcName; }
    // Matches the name exactly as asked. If the caller localizes a name first, the set must hold
    // the prefixed form, such as "En_a" for "a".
    bool TutorialImageExists(const char* pcName) override { return m_kImages.count(pcName) != 0; }
    std::int32_t GetWorldType() override { return m_iWorldType; }
    bool GetItemKind(const char* pcCode, std::int32_t& iKind, std::int32_t& iCategory) override
    {
        // The pair holds the kind first and the category second. For an unknown code both outputs
        // stay untouched.
        const auto kFound = m_kItems.find(pcCode);
        if (kFound == m_kItems.end())
            return false;
        iKind = kFound->second.first;
        iCategory = kFound->second.second;
        return true;
    }
    std::int32_t GetNpcQuestMark(const char* pcCode) override
    {
        const auto kFound = m_kMarks.find(pcCode);
        // An NPC without an entry answers -1, which keeps it distinct from one whose mark is 0.
        return kFound == m_kMarks.end() ? -1 : kFound->second;
    }
    std::int32_t GetOriginClassType() override { return m_iClassType; }
    // Event names and sound files land in one list in the order played, and nothing in an entry
    // says which of the two calls made it.
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    void PlaySound(const char* pcFile) override { m_kSounds.push_back(pcFile); }
    bool HasControl(const char*) override { return true; }
    bool IsControlShown(const char* pcUID) override { return m_kShown.count(pcUID) != 0; }
    void ShowControl(const char* pcUID, bool bShow) override
    {
        // Keeps the present state and not the history: showing a control twice leaves one entry,
        // and hiding one that was not shown changes nothing.
        if (bShow)
            m_kShown.insert(pcUID);
        else
            m_kShown.erase(pcUID);
    }
    // The last call wins, and a control that was never switched has no entry. Animations, by
    // contrast, are kept in a list with their order and repeats.
    void EnableControl(const char* pcUID, bool bEnable) override { m_kEnabled[pcUID] = bEnable; }
    void SetControlText(const char* pcUID, const char* pcText) override { m_kTexts[pcUID] = pcText; }
    void PlayAnimation(const char* pcUID) override { m_kAnimations.push_back(pcUID); }
    void SetImageFile(const char* pcUID, const char* pcPath) override { m_kImageFiles[pcUID] = pcPath; }
    std::string GetTutorialImagePath(const char* pcName) override { return std::string("tut/") + pcName; }
    std::uint32_t GetVisibleRows(const char*) override { return 8; }

    // The same answer as IsControlShown, but callable on a const object.
    bool Shown(const char* pcUID) const { return m_kShown.count(pcUID) != 0; }

    std::vector<TutorialStateMessage> m_kSent;
    bool m_bShowTutorial = true, m_bShowDocument = true;
    std::map<std::string, std::string> m_kStrings;
    std::set<std::string> m_kImages;
    std::int32_t m_iWorldType = 0;
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> m_kItems;
    std::map<std::string, std::int32_t> m_kMarks;
    std::int32_t m_iClassType = 0;
    std::vector<std::string> m_kSounds;
    std::set<std::string> m_kShown;
    std::map<std::string, bool> m_kEnabled;
    std::map<std::string, std::string> m_kTexts;
    std::vector<std::string> m_kAnimations;
    std::map<std::string, std::string> m_kImageFiles;
};

// ASCII text as UTF-16 little-endian bytes with the byte-order mark.
inline std::vector<std::uint8_t> TutorialUtf16(const std::string& kText, bool bMark = true)
{
    std::vector<std::uint8_t> kBytes;
    // Without the mark the bytes start directly with the text, for tables that lack one.
    if (bMark)
        kBytes = {0xFF, 0xFE};
    for (char c : kText)
    {
        // The low byte comes first and the high byte is zero, so "A" becomes 0x41 0x00. This holds
        // for ASCII only, as a multi-byte character would be split into several wrong ones.
        kBytes.push_back(std::uint8_t(c));
        kBytes.push_back(0);
    }
    return kBytes;
}

// One record of the full table.
inline std::string TutorialRecordText(const std::string& kCode, const std::string& kMain, const std::string& kSub,
                                      const std::string& kLand = "0~0", const std::string& kSea = "0~0",
                                      const std::string& kArea = "NULL", const std::string& kTab = "TAB_SYS",
                                      const std::string& kTree = "TREE_A", const std::string& kImage = "NULL",
                                      const std::string& kText = "line one\r\nline two")
{
    // Each field is a name line followed by its value, and the title is derived from the code. The
    // text may span several lines, as its default does, and therefore comes last, closed by __END.
    // The final line end lets records be joined by plain concatenation.
    return "CODE\r\n" + kCode + "\r\nTITLE\r\nTITLE_" + kCode + "\r\nTAB\r\n" + kTab + "\r\nTREE\r\n" + kTree +
           "\r\nLANDLEVEL\r\n" + kLand + "\r\nSEALEVEL\r\n" + kSea + "\r\nMAINEVENT\r\n" + kMain + "\r\nSUBEVENT\r\n" +
           kSub + "\r\nAREA\r\n" + kArea + "\r\nIMAGE\r\n" + kImage + "\r\nTEXT\r\n" + kText + "\r\n__END\r\n";
}
