#include "NiSafeFormat.h"

#include "windows.h"

int NiSafeVFormat(char* pcBuffer, size_t uiSize, const char* pcFormat, va_list kArgs)
{
    // A zero-sized buffer cannot even hold the terminator: that is a failure, not an empty success.
    if (!pcBuffer || uiSize == 0)
        return -1;
    if (!pcFormat)
    {
        pcBuffer[0] = '\0';
        return -1;
    }

    int iWritten = _vsnprintf(pcBuffer, uiSize, pcFormat, kArgs);
    // The bounded formatter reports a cut either as a negative value or as the full length (>= size); in both
    // cases the buffer may lack its terminator.
    if (iWritten < 0 || static_cast<size_t>(iWritten) >= uiSize)
    {
        pcBuffer[uiSize - 1] = '\0';
        return -1;
    }
    return iWritten;
}

int NiSafeFormat(char* pcBuffer, size_t uiSize, const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    int iResult = NiSafeVFormat(pcBuffer, uiSize, pcFormat, kArgs);
    va_end(kArgs);
    return iResult;
}
