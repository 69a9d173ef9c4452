#include "AppTextUtil.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <windows.h>

#include "NiRefString.h"

namespace
{
char s_aacMultiByteBuffers[5][CONVERT_BUFFER_SIZE];
WCHAR s_aawcWideBuffers[5][CONVERT_BUFFER_SIZE];
WCHAR s_awcWideWork[CONVERT_BUFFER_SIZE];
uint32_t s_uiMultiByteIndex = 0;
uint32_t s_uiWideIndex = 0;

size_t WideLength(const WCHAR* pwcText)
{
    size_t uiLength = 0;
    while (pwcText[uiLength])
        uiLength++;
    return uiLength;
}

struct KeyName
{
    const char* m_pcName;
    uint16_t m_usCode;
};

// Searched in this order; the first exact match wins. The backquote shares the apostrophe's code, as hot-key
// files made by the game have always stored it.
const KeyName s_akKeyNames[] = {{";", VK_OEM_1},
                                {"+", VK_OEM_PLUS},
                                {",", VK_OEM_COMMA},
                                {"-", VK_OEM_MINUS},
                                {".", VK_OEM_PERIOD},
                                {"/", VK_OEM_2},
                                {"`", VK_OEM_7},
                                {"~", VK_OEM_3},
                                {"[", VK_OEM_4},
                                {"]", VK_OEM_6},
                                {"\\", VK_OEM_5},
                                {"'", VK_OEM_7},
                                {"A", 'A'},
                                {"B", 'B'},
                                {"C", 'C'},
                                {"D", 'D'},
                                {"E", 'E'},
                                {"F", 'F'},
                                {"G", 'G'},
                                {"H", 'H'},
                                {"I", 'I'},
                                {"J", 'J'},
                                {"K", 'K'},
                                {"L", 'L'},
                                {"M", 'M'},
                                {"N", 'N'},
                                {"O", 'O'},
                                {"P", 'P'},
                                {"Q", 'Q'},
                                {"R", 'R'},
                                {"S", 'S'},
                                {"T", 'T'},
                                {"U", 'U'},
                                {"V", 'V'},
                                {"W", 'W'},
                                {"X", 'X'},
                                {"Y", 'Y'},
                                {"Z", 'Z'},
                                {"1", '1'},
                                {"2", '2'},
                                {"3", '3'},
                                {"4", '4'},
                                {"5", '5'},
                                {"6", '6'},
                                {"7", '7'},
                                {"8", '8'},
                                {"9", '9'},
                                {"0", '0'},
                                {"TAB", VK_TAB},
                                {"CLEAR", VK_CLEAR},
                                {"RETURN", VK_RETURN},
                                {"SHIFT", VK_SHIFT},
                                {"CONTROL", VK_CONTROL},
                                {"MENU", VK_MENU},
                                {"PAUSE", VK_PAUSE},
                                {"CAPITAL", VK_CAPITAL},
                                {"ESCAPE", VK_ESCAPE},
                                {"SPACE", VK_SPACE},
                                {"PAGE UP", VK_PRIOR},
                                {"PAGE DOWN", VK_NEXT},
                                {"END", VK_END},
                                {"HOME", VK_HOME},
                                {"LEFT", VK_LEFT},
                                {"UP", VK_UP},
                                {"RIGHT", VK_RIGHT},
                                {"DOWN", VK_DOWN},
                                {"SELECT", VK_SELECT},
                                {"PRINT", VK_PRINT},
                                {"EXECUTE", VK_EXECUTE},
                                {"SNAPSHOT", VK_SNAPSHOT},
                                {"INSERT", VK_INSERT},
                                {"DELETE", VK_DELETE},
                                {"HELP", VK_HELP},
                                {"NUMPAD0", VK_NUMPAD0},
                                {"NUMPAD1", VK_NUMPAD1},
                                {"NUMPAD2", VK_NUMPAD2},
                                {"NUMPAD3", VK_NUMPAD3},
                                {"NUMPAD4", VK_NUMPAD4},
                                {"NUMPAD5", VK_NUMPAD5},
                                {"NUMPAD6", VK_NUMPAD6},
                                {"NUMPAD7", VK_NUMPAD7},
                                {"NUMPAD8", VK_NUMPAD8},
                                {"NUMPAD9", VK_NUMPAD9},
                                {"F1", VK_F1},
                                {"F2", VK_F2},
                                {"F3", VK_F3},
                                {"F4", VK_F4},
                                {"F5", VK_F5},
                                {"F6", VK_F6},
                                {"F7", VK_F7},
                                {"F8", VK_F8},
                                {"F9", VK_F9},
                                {"F10", VK_F10},
                                {"F11", VK_F11},
                                {"F12", VK_F12}};
static_assert(sizeof(s_akKeyNames) / sizeof(s_akKeyNames[0]) == 95, "the key-name table has 95 rows");
} // namespace

const char* ConvertToMultiByte(const WCHAR* pwcText, bool bRestoreApostrophes)
{
    s_uiMultiByteIndex = (s_uiMultiByteIndex + 1) % 5;
    char* pcOut = s_aacMultiByteBuffers[s_uiMultiByteIndex];
    std::memset(pcOut, 0, CONVERT_BUFFER_SIZE);
    if (!pwcText)
        return pcOut;

    const size_t uiLength = std::min(WideLength(pwcText), size_t(CONVERT_BUFFER_SIZE - 1));
    std::memcpy(s_awcWideWork, pwcText, uiLength * sizeof(WCHAR));
    s_awcWideWork[uiLength] = 0;
    if (bRestoreApostrophes)
        for (size_t i = 0; i < uiLength; i++)
            if (s_awcWideWork[i] == APOSTROPHE_ESCAPE)
                s_awcWideWork[i] = u'\'';

    // One byte stays for the terminator; a text that does not fit keeps the converted prefix.
    WideCharToMultiByte(CP_ACP, 0, s_awcWideWork, static_cast<int>(uiLength), pcOut, CONVERT_BUFFER_SIZE - 1, nullptr,
                        nullptr);
    pcOut[CONVERT_BUFFER_SIZE - 1] = '\0';
    return pcOut;
}

const WCHAR* ConvertToWide(const char* pcText, bool bEscapeApostrophes)
{
    s_uiWideIndex = (s_uiWideIndex + 1) % 5;
    WCHAR* pwcOut = s_aawcWideBuffers[s_uiWideIndex];
    std::memset(pwcOut, 0, sizeof(s_aawcWideBuffers[0]));
    if (!pcText || !*pcText)
        return pwcOut;

    const int iConverted =
        MultiByteToWideChar(CP_ACP, 0, pcText, static_cast<int>(std::strlen(pcText)), pwcOut, CONVERT_BUFFER_SIZE - 1);
    if (iConverted > 0)
        pwcOut[iConverted] = 0;
    pwcOut[CONVERT_BUFFER_SIZE - 1] = 0;
    if (bEscapeApostrophes)
        for (WCHAR* pwc = pwcOut; *pwc; pwc++)
            if (*pwc == u'\'')
                *pwc = APOSTROPHE_ESCAPE;
    return pwcOut;
}

char* ConvertBomTextToMultiByte(const WCHAR* pwcText)
{
    if (!pwcText || pwcText[0] != 0xFEFF)
        return nullptr;
    const WCHAR* pwcBody = pwcText + 1;
    const size_t uiLength = WideLength(pwcBody);
    if (uiLength == 0)
        return new (std::nothrow) char[1]();
    if (uiLength > 0x3FFFFFFF)
        return nullptr;
    const int iNeeded =
        WideCharToMultiByte(CP_ACP, 0, pwcBody, static_cast<int>(uiLength), nullptr, 0, nullptr, nullptr);
    if (iNeeded <= 0)
        return nullptr;
    char* pcOut = new (std::nothrow) char[size_t(iNeeded) + 1];
    if (!pcOut)
        return nullptr;
    const int iDone =
        WideCharToMultiByte(CP_ACP, 0, pwcBody, static_cast<int>(uiLength), pcOut, iNeeded, nullptr, nullptr);
    pcOut[iDone > 0 ? iDone : 0] = '\0';
    return pcOut;
}

std::string FixedFieldText(const char* pcField, std::size_t stSize)
{
    return std::string(pcField, strnlen(pcField, stSize));
}

bool IsBlankText(const char* pcText)
{
    if (!pcText)
        return true;
    for (; *pcText; pcText++)
        if (*pcText != ' ')
            return false;
    return true;
}

bool ContainsSpace(const WCHAR* pwcText)
{
    if (!pwcText)
        return false;
    for (; *pwcText; pwcText++)
        if (*pwcText == 0x0020 || *pwcText == 0x3000)
            return true;
    return false;
}

bool FindTextAfter(const char* pcText, const char* pcPattern, char* pcOut, uint32_t uiOutSize)
{
    if (!pcText || !pcPattern || !*pcPattern)
        return false;
    const char* pcFirst = std::strchr(pcText, *pcPattern);
    if (!pcFirst)
        return false;
    const char* pcNeed = pcPattern + 1;
    const char* pc = pcFirst + 1;
    while (*pcNeed && *pc)
    {
        if (*pc == *pcNeed)
            pcNeed++;
        pc++;
    }
    if (*pcNeed || !*pc)
        return false;
    if (pcOut && uiOutSize)
    {
        const size_t uiLength = std::min(std::strlen(pc), size_t(uiOutSize - 1));
        std::memcpy(pcOut, pc, uiLength);
        pcOut[uiLength] = '\0';
    }
    return true;
}

void SplitText(char** ppcItems, int32_t& iCount, const char* pcSeparator, const char* pcText)
{
    iCount = 0;
    if (!ppcItems || !pcSeparator || !*pcSeparator || !pcText)
        return;
    const char cSeparator = *pcSeparator;
    const char* pcPiece = pcText;
    for (const char* pc = pcText; *pc && iCount < SPLIT_TEXT_MAX_ITEMS; pc++)
    {
        if (*pc != cSeparator)
            continue;
        char* pcItem = new char[SPLIT_TEXT_ITEM_SIZE]();
        const size_t uiLength = std::min(size_t(pc - pcPiece), size_t(SPLIT_TEXT_ITEM_SIZE - 1));
        std::memcpy(pcItem, pcPiece, uiLength);
        ppcItems[iCount++] = pcItem;
        pcPiece = pc + 1;
    }
}

NiRefString MakeMoneyString(double dAmount)
{
    if (!(dAmount > 0.0))
        return NiRefString("0");
    char acDigits[512];
    const int iLength = std::snprintf(acDigits, sizeof(acDigits), "%.0f", dAmount);
    if (iLength <= 0 || size_t(iLength) >= sizeof(acDigits))
        return NiRefString("0");
    std::string kOut;
    kOut.reserve(size_t(iLength) + size_t(iLength) / 3);
    for (int i = 0; i < iLength; i++)
    {
        if (i > 0 && (iLength - i) % 3 == 0)
            kOut += ',';
        kOut += acDigits[i];
    }
    return NiRefString(kOut.c_str());
}

int32_t GetVirtualKeyByName(const char* pcName)
{
    if (!pcName)
        return 0;
    for (const KeyName& kKey : s_akKeyNames)
        if (std::strcmp(pcName, kKey.m_pcName) == 0)
            return kKey.m_usCode;
    return static_cast<int32_t>(static_cast<signed char>(pcName[0]));
}

bool IsKeyDown(int32_t iVirtualKey)
{
    return (static_cast<uint16_t>(GetAsyncKeyState(iVirtualKey)) & 0x8000u) != 0;
}

namespace
{
// Re-encodes a NUL-terminated text from one code page to another through UTF-16; empty when it cannot.
std::string Recode(const char* pcText, UINT uiFrom, UINT uiTo)
{
    if (!pcText || !*pcText)
        return std::string();
    const int iLength = static_cast<int>(std::strlen(pcText));
    const int iWide = MultiByteToWideChar(uiFrom, 0, pcText, iLength, nullptr, 0);
    if (iWide <= 0)
        return std::string();
    std::vector<WCHAR> kWide(static_cast<size_t>(iWide));
    MultiByteToWideChar(uiFrom, 0, pcText, iLength, kWide.data(), iWide);
    const int iBytes = WideCharToMultiByte(uiTo, 0, kWide.data(), iWide, nullptr, 0, nullptr, nullptr);
    if (iBytes <= 0)
        return std::string();
    std::string kOut(size_t(iBytes), '\0');
    WideCharToMultiByte(uiTo, 0, kWide.data(), iWide, kOut.data(), iBytes, nullptr, nullptr);
    return kOut;
}
} // namespace

std::string Utf8ToSystemText(const char* pcUtf8)
{
    return Recode(pcUtf8, CP_UTF8, CP_ACP);
}

std::string SystemTextToUtf8(const char* pcText)
{
    return Recode(pcText, CP_ACP, CP_UTF8);
}
