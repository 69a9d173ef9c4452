// Fuzzes the TGA image reader on TGA files (raw and run-length, colour-mapped, true-colour and grey); the checks are
// those of ImageReaderFuzz.h.
#include "ImageReaderFuzz.h"
#include "NiTGAFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiTGAFileReader kReader;
    return FuzzImageReader(kReader, pucData, uiSize);
}
