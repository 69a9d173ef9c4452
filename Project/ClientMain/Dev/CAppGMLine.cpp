/*
 * Checks typed text and passes finished GM lines to one installed services object. Callers run the
 * word, count and number checks themselves; building a line only tests length and control
 * characters, so an unchecked value with blanks goes out as several words. Until Install has been
 * given an object, Send returns false.
 */
#include "CAppGMLine.h"

#include <cstring>

#include "CAppGMServices.h"

namespace
{
CAppGMServices* s_pkGMServices = nullptr;
} // namespace

CAppGMServices* CAppGMServices::Get()
{
    return s_pkGMServices;
}

void CAppGMServices::Install(CAppGMServices* pkServices)
{
    s_pkGMServices = pkServices;
}

bool CAppGMLine::IsWord(const char* pcText)
{
    if (!pcText || !*pcText)
        return false;
    for (const char* pc = pcText; *pc; ++pc)
    {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as blanks.
        const unsigned char uc = static_cast<unsigned char>(*pc);
        if (uc <= ' ' || uc == 0x7F || uc == '!' || uc == ',')
            return false;
    }
    return true;
}

bool CAppGMLine::IsCount(const char* pcText, bool bSigned)
{
    if (!pcText)
        return false;
    if (bSigned && *pcText == '-')
        ++pcText;
    // Tested after the sign is skipped, so "-" alone fails while "-5" passes when bSigned.
    if (!*pcText)
        return false;
    for (; *pcText; ++pcText)
        if (*pcText < '0' || *pcText > '9')
            return false;
    return true;
}

bool CAppGMLine::IsNumber(const char* pcText)
{
    if (!pcText)
        return false;
    if (*pcText == '-')
        ++pcText;
    bool bDigit = false;
    bool bPoint = false;
    for (; *pcText; ++pcText)
    {
        if (*pcText >= '0' && *pcText <= '9')
            bDigit = true;
        else if (*pcText == '.' && !bPoint)
            bPoint = true;
        else
            return false;
    }
    // "-12.50" passes; "-." has no digit and "1.2.3" stops at its second point.
    return bDigit;
}

bool CAppGMLine::IsSendable(const std::string& kLine)
{
    if (kLine.empty() || kLine.size() >= MAX_LINE_BYTES)
        return false;
    for (char c : kLine)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            return false;
    return true;
}

bool CAppGMLine::SendCheatCommand(const char* pcKeyword, const char* pcValue)
{
    std::string kLine = pcKeyword ? pcKeyword : "";
    if (pcValue)
    {
        kLine += ' ';
        kLine += pcValue;
    }
    return Send(kLine);
}

bool CAppGMLine::Send(const std::string& kLine)
{
    CAppGMServices* pkServices = CAppGMServices::Get();
    return IsSendable(kLine) && pkServices && pkServices->SendGMLine(kLine.c_str());
}
