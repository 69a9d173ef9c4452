// Fuzzes the BMP image reader on Windows bitmap files; the checks are those of ImageReaderFuzz.h.
#include "ImageReaderFuzz.h"
#include "NiBMPFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiBMPFileReader kReader;
    return FuzzImageReader(kReader, pucData, uiSize);
}
