// CAppCheatData: one cheat entry of the cheat-data store: the name lists show and lookups use, the code (the
// command word; an entry runs only when it begins with "!") and the data (the arguments). A plain value.
#pragma once

#include <string>

class CAppCheatData
{
public:
    CAppCheatData() = default;
    CAppCheatData(std::string kName, std::string kCode, std::string kData)
        : m_kName(std::move(kName)), m_kCode(std::move(kCode)), m_kData(std::move(kData))
    {
    }

    bool operator==(const CAppCheatData&) const = default;

    std::string m_kName;
    std::string m_kCode;
    std::string m_kData;
};
