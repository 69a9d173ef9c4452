// Fuzzes the DDS image reader on DirectDraw Surface files (block-compressed, float and masked RGB, mip chains, cube
// maps); the checks are those of ImageReaderFuzz.h.
#include "ImageReaderFuzz.h"
#include "NiDDSFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiDDSFileReader kReader;
    return FuzzImageReader(kReader, pucData, uiSize);
}
