// NiAVObjectPalette: the abstract name-to-object table of one scene, used by animation sequences and materials to
// find their targets by name. Main thread.
#pragma once

#include "NiObject.h"

class NiAVObject;

class NiAVObjectPalette : public NiObject
{
    NiDeclareTypeRecord(NiAVObjectPalette, NiObject)

public:
    // The object stored or found under the name, null when there is none.
    virtual NiAVObject* FindObject(const char* pcName) = 0;
    // Stores the object under the name; a null object removes the name.
    virtual void StoreObject(const char* pcName, NiAVObject* pkObject) = 0;
};
