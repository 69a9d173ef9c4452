// CAppStringParamList: the named parameters of one message key, from the string table's fifth column
// ("item=%s count=%d"). The values passed to a formatting call follow the definitions in order; the message text
// places them by name ("&<count> x &<item>"), so each translation may order them freely.
// Owned by CAppStringTable; main thread only.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "NiRefString.h"
#include "NiTStringMap.h"

class CAppStringParamList
{
public:
    enum
    {
        PIECE_SIZE = 256 // one formatted value holds at most 255 characters
    };

    CAppStringParamList();
    ~CAppStringParamList();
    CAppStringParamList(const CAppStringParamList&) = delete;
    CAppStringParamList& operator=(const CAppStringParamList&) = delete;

    // Adds the definitions "name=format" separated by spaces, numbered 0, 1, ... in their order; a later
    // definition of a name takes over the name, while the earlier format still consumes its values.
    bool Parse(const char* pcText);

    // Formats each definition's format with the next values of kArgs (bounded to PIECE_SIZE - 1 characters per
    // value), then copies pcText into kOut with each "&<name>" replaced by that parameter's value and a
    // placeholder of an undefined name by the bare name. A conversion that would write through a pointer ("%n")
    // consumes its value and prints nothing; a malformed conversion is copied as it stands.
    const char* Format(NiRefString& kOut, const char* pcText, va_list kArgs) const;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_kFormats.size()); }
    const char* GetFormat(uint32_t uiIndex) const;
    // Index of a named parameter, or -1.
    int32_t FindIndex(const char* pcName) const;

private:
    NiTStringMap<int32_t> m_kNames;
    std::vector<std::string> m_kFormats;
};
