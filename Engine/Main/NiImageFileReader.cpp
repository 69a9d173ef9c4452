#include "NiImageFileReader.h"

#include <strings.h>

NiImageFileReader::NiImageFileReader() = default;

NiImageFileReader::~NiImageFileReader() = default;

bool NiImageFileReader::ExtensionIs(const char* pcExtension, const char* pcWanted)
{
    return pcExtension && pcWanted && strcasecmp(pcExtension, pcWanted) == 0;
}
