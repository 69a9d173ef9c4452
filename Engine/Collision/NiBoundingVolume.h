// NiBoundingVolume: the abstract base of the collision library's bounding volumes.
//
// A volume is a plain engine-heap value (not reference-counted, not streamed) that tells its kind and describes
// itself for the scene viewer. Any thread may read a volume that no thread changes.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>

template <class T> class NiTArray;

class NiBoundingVolume : public NiHeapObject
{
public:
    enum Type : std::uint32_t
    {
        BOX_BV
    };

    virtual ~NiBoundingVolume();

    virtual Type GetType() const = 0;

    // The viewer's text of a kind ("BOX_BV"), "UNKNOWN_BV" for a value outside the enumeration.
    static const char* GetTypeName(Type eType);

    // Appends the viewer lines: "Type = <kind>" and those of the concrete volume. Null is ignored.
    virtual void AddViewerStrings(NiTArray<char*>* pkStrings) const;

protected:
    NiBoundingVolume() = default;
    NiBoundingVolume(const NiBoundingVolume&) = default;
    NiBoundingVolume& operator=(const NiBoundingVolume&) = default;
};
