// CAppStringEntry: one localized message of the string table: its text as loaded, the text that users show
// (replaced by the last formatted text, or on the default entry by the last missing key), the format source
// (never changed) and the output type that decides where the message appears. Owned by CAppStringTable.
#pragma once

#include <cstdint>

#include "NiInternedString.h"

class CAppStringEntry
{
public:
    enum eOutputType : int32_t
    {
        eNormal = 0,   // "NORMAL": chat window line
        eSystem = 1,   // "SYSTEM": centre-screen system message
        eChat = 2,     // "CHAT": chat window line
        eSysChat = 3,  // "SYS_CHAT": centre message and chat line
        ePortrait = 4, // "PORTRAIT": NPC portrait dialog text
        eMsgBox = 5,   // "MSBOX": message box
        eSysMulti = 6  // "SYSMULTI": centre-screen system message
    };

    CAppStringEntry(const char* pcKey, const char* pcText, int32_t iOutputType);

    const char* GetText() const { return m_kText; }
    const char* GetDisplayText() const { return m_kDisplayText; }
    const char* GetFormatText() const { return m_kFormatText; }
    int32_t GetOutputType() const { return m_iOutputType; }

    void SetDisplayText(const char* pcText) { m_kDisplayText = pcText; }

    // The output type of a name of the file ("NORMAL" .. "SYSMULTI", exact), or -1.
    static int32_t OutputTypeFromName(const char* pcName);

private:
    NiInternedString m_kText;
    NiInternedString m_kDisplayText;
    NiInternedString m_kFormatText;
    int32_t m_iOutputType;
};
