// Fuzzes the SGI image reader on SGI image files (verbatim and run-length); the checks are those of ImageReaderFuzz.h.
#include "ImageReaderFuzz.h"
#include "NiSGIFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiSGIFileReader kReader;
    return FuzzImageReader(kReader, pucData, uiSize);
}
