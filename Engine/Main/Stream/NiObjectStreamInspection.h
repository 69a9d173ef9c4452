// NiObjectStream::Inspection: the per-object links and strings of the last load, kept for tools while the
// stream's inspection is on. Private to the stream's sources.
#pragma once

#include "NiInternedString.h"
#include "NiObjectStream.h"

#include <cstdint>
#include <vector>

struct NiObjectStream::Inspection
{
    std::vector<InspectedObject> kObjects;
    std::vector<NiInternedString> kStrings;
    std::vector<std::uint32_t> kTopLinks;
};
