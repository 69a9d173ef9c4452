#include "AppKeyNameTable.h"

#include <cstring>

namespace
{
struct KeyName
{
    const char* pcName;
    std::uint16_t usCode;
};

const KeyName s_akKeyNames[] = {
    {";", 0xBA},       {"+", 0xBB},       {",", 0xBC},       {"-", 0xBD},        {".", 0xBE},       {"/", 0xBF},
    {"`", 0xDE},       {"~", 0xC0},       {"[", 0xDB},       {"]", 0xDD},        {"\\", 0xDC},      {"'", 0xDE},
    {"A", 0x41},       {"B", 0x42},       {"C", 0x43},       {"D", 0x44},        {"E", 0x45},       {"F", 0x46},
    {"G", 0x47},       {"H", 0x48},       {"I", 0x49},       {"J", 0x4A},        {"K", 0x4B},       {"L", 0x4C},
    {"M", 0x4D},       {"N", 0x4E},       {"O", 0x4F},       {"P", 0x50},        {"Q", 0x51},       {"R", 0x52},
    {"S", 0x53},       {"T", 0x54},       {"U", 0x55},       {"V", 0x56},        {"W", 0x57},       {"X", 0x58},
    {"Y", 0x59},       {"Z", 0x5A},       {"1", 0x31},       {"2", 0x32},        {"3", 0x33},       {"4", 0x34},
    {"5", 0x35},       {"6", 0x36},       {"7", 0x37},       {"8", 0x38},        {"9", 0x39},       {"0", 0x30},
    {"TAB", 0x09},     {"CLEAR", 0x0C},   {"RETURN", 0x0D},  {"SHIFT", 0x10},    {"CONTROL", 0x11}, {"MENU", 0x12},
    {"PAUSE", 0x13},   {"CAPITAL", 0x14}, {"ESCAPE", 0x1B},  {"SPACE", 0x20},    {"PAGE UP", 0x21}, {"PAGE DOWN", 0x22},
    {"END", 0x23},     {"HOME", 0x24},    {"LEFT", 0x25},    {"UP", 0x26},       {"RIGHT", 0x27},   {"DOWN", 0x28},
    {"SELECT", 0x29},  {"PRINT", 0x2A},   {"EXECUTE", 0x2B}, {"SNAPSHOT", 0x2C}, {"INSERT", 0x2D},  {"DELETE", 0x2E},
    {"HELP", 0x2F},    {"NUMPAD0", 0x60}, {"NUMPAD1", 0x61}, {"NUMPAD2", 0x62},  {"NUMPAD3", 0x63}, {"NUMPAD4", 0x64},
    {"NUMPAD5", 0x65}, {"NUMPAD6", 0x66}, {"NUMPAD7", 0x67}, {"NUMPAD8", 0x68},  {"NUMPAD9", 0x69}, {"F1", 0x70},
    {"F2", 0x71},      {"F3", 0x72},      {"F4", 0x73},      {"F5", 0x74},       {"F6", 0x75},      {"F7", 0x76},
    {"F8", 0x77},      {"F9", 0x78},      {"F10", 0x79},     {"F11", 0x7A},      {"F12", 0x7B},
};
} // namespace

std::uint16_t KeyNameToVirtualKey(const char* pcName)
{
    if (!pcName)
        return 0;
    for (const KeyName& kRow : s_akKeyNames)
    {
        if (std::strcmp(kRow.pcName, pcName) == 0)
            return kRow.usCode;
    }
    return static_cast<unsigned char>(pcName[0]);
}

std::uint32_t GetKeyNameCount()
{
    return static_cast<std::uint32_t>(sizeof(s_akKeyNames) / sizeof(s_akKeyNames[0]));
}

const char* GetKeyNameAt(std::uint32_t uiIndex, std::uint16_t& usCode)
{
    if (uiIndex >= GetKeyNameCount())
        return nullptr;
    usCode = s_akKeyNames[uiIndex].usCode;
    return s_akKeyNames[uiIndex].pcName;
}
