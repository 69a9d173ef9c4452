/*
 * Reads and writes typed INI values as text through the Win32 profile functions. The bool and
 * float readers go through GetINI_String and tell a missing key by the marker it compares against,
 * while integers are left to the profile function's own parsing. Colours take the path GetINI_RGB,
 * GetINI_StringOrDefault, GetColor, with one fallback for a missing key and another for bad text.
 * The typed writers format their value and end in SetINI_String. No state is kept between calls
 * apart from two debug texts, converted once on first use.
 */
#include "AppIniUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "AppTextUtil.h"
#include "CAppTokenizer.h"
#include "NiColor.h"
#include "NiRefString.h"

const char* const g_szIniMissingValue = "STRING_DEFAULT";

int32_t GetINI_Int(const char* pcFile, const char* pcSection, const char* pcKey, int32_t iDefault)
{
    // The profile function returns an unsigned value; the cast brings a negative setting back, so
    // a stored -1 reads as -1.
    return static_cast<int32_t>(GetPrivateProfileIntA(pcSection, pcKey, iDefault, pcFile));
}

bool GetINI_String(const char* pcFile, const char* pcSection, const char* pcKey, char* pcOut, uint32_t uiSize,
                   const char* pcDefault)
{
    if (!pcDefault || !pcOut || uiSize == 0)
        return false;
    GetPrivateProfileStringA(pcSection, pcKey, pcDefault, pcOut, uiSize, pcFile);
    // The buffer is filled even when this gives false: it then holds the marker text, so callers
    // must test the result before using it.
    return std::strcmp(pcOut, g_szIniMissingValue) != 0;
}

void GetINI_StringOrDefault(NiRefString& kOut, const char* pcFile, const char* pcSection, const char* pcKey)
{
    char acValue[1024];
    GetPrivateProfileStringA(pcSection, pcKey, "DEFAULT", acValue, sizeof(acValue), pcFile);
    // A missing key already arrives as "DEFAULT"; this test also maps a stored marker text to the
    // same word.
    if (std::strcmp(acValue, g_szIniMissingValue) == 0)
        kOut = "DEFAULT";
    else
        kOut = acValue;
}

bool GetINI_Bool(const char* pcFile, const char* pcSection, const char* pcKey, bool bDefault)
{
    char acValue[32];
    if (!GetINI_String(pcFile, pcSection, pcKey, acValue, sizeof(acValue), g_szIniMissingValue))
        return bDefault;
    // Upper-casing in place lets "true" and "True" pass the exact comparisons below.
    _strupr(acValue);
    if (std::strcmp(acValue, "TRUE") == 0)
        return true;
    if (std::strcmp(acValue, "FALSE") == 0)
        return false;
    return bDefault;
}

float GetINI_Float(const char* pcFile, const char* pcSection, const char* pcKey, float fDefault)
{
    char acValue[32];
    if (!GetINI_String(pcFile, pcSection, pcKey, acValue, sizeof(acValue), g_szIniMissingValue))
        return fDefault;
    return static_cast<float>(std::atof(acValue));
}

void GetINI_RGB(NiColor& kOut, const char* pcFile, const char* pcSection, const char* pcKey, const NiColor& kDefault)
{
    NiRefString kValue;
    GetINI_StringOrDefault(kValue, pcFile, pcSection, pcKey);
    // A key that literally holds the word DEFAULT lands here too and gets the caller's colour.
    if (kValue.Equals("DEFAULT"))
    {
        static const std::string s_kText = Utf8ToSystemText("GetINI_RGB() : Key 값이 존재하지 않습니다.\n");
        OutputDebugStringA(s_kText.c_str());
        kOut = kDefault;
        return;
    }
    GetColor(kOut, kValue.GetText(), NiColor(0.5f, 0.5f, 0.5f));
}

bool SetINI_String(const char* pcFile, const char* pcSection, const char* pcKey, const char* pcValue)
{
    // A null value would make the profile function delete the key, so it is refused here.
    if (!pcValue)
        return false;
    return WritePrivateProfileStringA(pcSection, pcKey, pcValue, pcFile) != FALSE;
}

bool SetINI_Int(const char* pcFile, const char* pcSection, const char* pcKey, int32_t iValue)
{
    char acValue[16];
    // The longest value, -2147483648, needs 11 characters and a terminator, so 16 bytes hold any
    // int32_t.
    std::snprintf(acValue, sizeof(acValue), "%d", iValue);
    return SetINI_String(pcFile, pcSection, pcKey, acValue);
}

bool SetINI_Bool(const char* pcFile, const char* pcSection, const char* pcKey, bool bValue)
{
    return SetINI_String(pcFile, pcSection, pcKey, bValue ? "TRUE" : "FALSE");
}

bool SetINI_Float(const char* pcFile, const char* pcSection, const char* pcKey, float fValue)
{
    char acValue[64];
    // Six decimals are kept, so 0.0000001 is stored as 0.000000.
    std::snprintf(acValue, sizeof(acValue), "%f", static_cast<double>(fValue));
    return SetINI_String(pcFile, pcSection, pcKey, acValue);
}

bool GetColor(NiColor& kOut, const char* pcText, const NiColor& kFallback)
{
    CAppTokenizer kTokens(pcText);
    float afChannel[3] = {};
    bool bValid = true;
    for (float& fChannel : afChannel)
    {
        const NiRefString kToken = kTokens.NextToken(",");
        const double dValue = std::atof(kToken.GetText());
        // A value of 0 counts only when the token shows a '0' or a '-' (so "0" and "-0" do, letters do not).
        if (dValue == 0.0 && !kToken.Contains("0") && !kToken.Contains("-"))
            bValid = false;
        // The factor is 1/255: "255,128,0" gives about 1.0, 0.502 and 0.0. The loop goes on after
        // a bad token, but the channels are then dropped for the fallback.
        fChannel = static_cast<float>(dValue) * 0.003921569f;
    }
    if (!bValid)
    {
        static const std::string s_kText = Utf8ToSystemText("GetColor() : strColor 값이 올바르지 않습니다.\n");
        OutputDebugStringA(s_kText.c_str());
        kOut = kFallback;
        return false;
    }
    kOut = NiColor(afChannel[0], afChannel[1], afChannel[2]);
    return true;
}

bool IsFileExist(const char* pcPath)
{
    // Mode 0 asks for existence alone, not for read or write access, and a folder passes as well.
    return pcPath && _access(pcPath, 0) == 0;
}
