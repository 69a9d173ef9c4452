// Fuzzes the named message arguments: the input's first line is a declaration list, the rest a message template.
// Parsing, sizing and formatting must never crash. Every conversion is fed from argument slots that hold valid
// values for any type (text pointers and doubles), as many as the declarations can consume.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppMessageArgs.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
const char* const kText = "text";

std::string FormatVariadic(const CAppMessageArgs& kArgs, const char* pcTemplate, ...)
{
    va_list kList;
    va_start(kList, pcTemplate);
    NiRefString kOut;
    std::string kResult = kArgs.Format(kOut, pcTemplate, kList);
    va_end(kList);
    return kResult;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kInput(reinterpret_cast<const char*>(pucData), uiSize);
    const size_t uiBreak = kInput.find('\n');
    const std::string kDeclarations = kInput.substr(0, uiBreak);
    const std::string kTemplate = uiBreak == std::string::npos ? std::string() : kInput.substr(uiBreak + 1);

    CAppMessageArgs kArgs;
    kArgs.Parse(kDeclarations.c_str());
    uint32_t uiBytes = 0;
    for (uint32_t i = 0; i < kArgs.GetCount(); ++i)
        uiBytes += GetArgumentSize(kArgs.GetFormat(i));
    std::string kCopied;
    CopyUntil(kTemplate.c_str(), kCopied, "&<");

    // At most 16 value-taking characters ('%' and '*'), each taking at most two slots: 40 slots on the stack and
    // the registers cover them.
    size_t uiTakers = 0;
    for (char c : kDeclarations)
        uiTakers += (c == '%' || c == '*') ? 1 : 0;
    if (uiTakers > 16 || uiBytes > 1024)
        return 0;
    const std::string kResult = FormatVariadic(
        kArgs, kTemplate.c_str(), 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, kText, kText, kText, kText, kText, kText,
        kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText,
        kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText, kText);
    if (kResult.size() > kTemplate.size() + size_t(CAppMessageArgs::PIECE_SIZE) * kTemplate.size())
        __builtin_trap(); // every placeholder adds at most one bounded value
    return 0;
}
