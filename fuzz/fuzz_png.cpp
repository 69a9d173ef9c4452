// Fuzzes the PNG image reader on PNG files through libpng; the checks are those of ImageReaderFuzz.h.
#include "ImageReaderFuzz.h"
#include "NiPNGFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiPNGFileReader kReader;
    return FuzzImageReader(kReader, pucData, uiSize);
}
