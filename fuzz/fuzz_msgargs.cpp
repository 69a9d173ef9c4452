// Fuzzes the named message arguments: the input's first line is a declaration list, the second the kinds of the
// caller's values (one byte each: 'i' integer, 'f' float, 's' text, 'n' null text, 'p' pointer; others integer),
// the rest a message template. Parsing, sizing and formatting must never crash, whatever the declarations say
// about values of other kinds or values that are missing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CAppMessageArgs.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "Win32Detail.h"

namespace
{
const char* const kText = "text";
const int s_iTarget = 7;

// Mismatches are logged on every run: the lines are counted, not printed.
size_t s_uiLogLines = 0;
void CountLine(const char*)
{
    ++s_uiLogLines;
}

CAppMessageArg ValueOfKind(char cKind, size_t uiIndex)
{
    switch (cKind)
    {
    case 'f':
        return CAppMessageArg(1.5 * double(uiIndex));
    case 's':
        return CAppMessageArg(kText);
    case 'n':
        return CAppMessageArg(nullptr);
    case 'p':
        return CAppMessageArg(&s_iTarget);
    default:
        return CAppMessageArg(std::int64_t(uiIndex) * 1000003 - 500);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    detail::SetOutputDebugStringHook(&CountLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kInput(reinterpret_cast<const char*>(pucData), uiSize);
    const size_t uiBreak = kInput.find('\n');
    const std::string kDeclarations = kInput.substr(0, uiBreak);
    const std::string kRest = uiBreak == std::string::npos ? std::string() : kInput.substr(uiBreak + 1);
    const size_t uiKindsEnd = kRest.find('\n');
    const std::string kKinds = kRest.substr(0, std::min<size_t>(uiKindsEnd, 64));
    const std::string kTemplate = uiKindsEnd == std::string::npos ? std::string() : kRest.substr(uiKindsEnd + 1);

    CAppMessageArgs kArgs;
    kArgs.Parse(kDeclarations.c_str());
    for (uint32_t i = 0; i < kArgs.GetCount(); ++i)
        (void)GetArgumentSize(kArgs.GetFormat(i));
    std::string kCopied;
    CopyUntil(kTemplate.c_str(), kCopied, "&<");

    std::vector<CAppMessageArg> kValues;
    for (size_t i = 0; i < kKinds.size(); ++i)
        kValues.push_back(ValueOfKind(kKinds[i], i));
    NiRefString kOut;
    const std::string kResult = kArgs.FormatArgs(kOut, kTemplate.c_str(), kValues.data(), kValues.size());
    if (kResult.size() > kTemplate.size() + size_t(CAppMessageArgs::PIECE_SIZE) * kTemplate.size())
        __builtin_trap(); // every placeholder adds at most one bounded value
    if (s_iTarget != 7)
        __builtin_trap(); // "%n" never writes
    return 0;
}
