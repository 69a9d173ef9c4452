// Fuzzes the profile (INI) reader: any bytes parse, every look-up answers, and a value written into any parsed
// section reads back unchanged while other keys keep their values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ProfileDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    detail::ProfileDocument document(bytes);
    std::string value;
    std::vector<std::string> keys;
    std::vector<std::string> entries;
    const std::vector<std::string> sections = document.SectionNames();
    for (const std::string& section : sections)
    {
        if (!document.KeyNames(section, keys) || !document.SectionEntries(section, entries))
            __builtin_trap();
        for (const std::string& key : keys)
        {
            if (!document.FindValue(section, key, value))
                __builtin_trap();
        }
    }
    if (sections.empty())
        return 0;

    // Write into the first section and check the round trip.
    const std::string& section = sections.front();
    std::string before;
    document.KeyNames(section, keys);
    auto isFuzzKey = [](const std::string& key)
    {
        if (key.size() != 7)
            return false;
        for (size_t i = 0; i < 7; ++i)
        {
            const char c = (key[i] >= 'A' && key[i] <= 'Z') ? static_cast<char>(key[i] + 32) : key[i];
            if (c != "fuzzkey"[i])
                return false;
        }
        return true;
    };
    const bool hadOther =
        !keys.empty() && !isFuzzKey(keys.front()) && document.FindValue(section, keys.front(), before);
    document.SetValue(section, "fuzzkey", "fuzz value");
    if (!document.FindValue(section, "fuzzkey", value) || value != "fuzz value")
        __builtin_trap();
    std::string after;
    if (hadOther && (!document.FindValue(section, keys.front(), after) || after != before))
        __builtin_trap();
    document.DeleteKey(section, "fuzzkey");
    document.DeleteSection(section);
    return 0;
}
