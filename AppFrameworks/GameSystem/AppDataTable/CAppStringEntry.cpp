#include "CAppStringEntry.h"

#include <cstring>

CAppStringEntry::CAppStringEntry(const char* pcKey, const char* pcText, int32_t iOutputType)
    : m_kText(pcText), m_kDisplayText(m_kText), m_kFormatText(m_kText), m_iOutputType(iOutputType)
{
    (void)pcKey; // the key lives in the table's map, not in the entry
}

int32_t CAppStringEntry::OutputTypeFromName(const char* pcName)
{
    struct TypeName
    {
        const char* m_pcName;
        int32_t m_iType;
    };
    // The order in which the loader has always compared the names.
    static const TypeName s_akTypeNames[] = {{"SYSTEM", eSystem},    {"CHAT", eChat},    {"SYS_CHAT", eSysChat},
                                             {"NORMAL", eNormal},    {"MSBOX", eMsgBox}, {"PORTRAIT", ePortrait},
                                             {"SYSMULTI", eSysMulti}};
    if (!pcName)
        return -1;
    for (const TypeName& kName : s_akTypeNames)
        if (std::strcmp(pcName, kName.m_pcName) == 0)
            return kName.m_iType;
    return -1;
}
