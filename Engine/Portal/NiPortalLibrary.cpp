/*
 * Ties the portal classes to the scene file stream. One macro table pairs each file class name
 * with the class it creates, and both Init and Shutdown expand it, so the two register and
 * unregister the same names. The initialized flag makes a repeated call to either return early,
 * and Init works again after a Shutdown.
 */
#include "NiPortalLibrary.h"

#include "NiLibraryRegistry.h"
#include "NiObjectStream.h"
#include "NiOldWall.h"
#include "NiPortal.h"
#include "NiRoom.h"
#include "NiRoomGroup.h"

// The library's streamable classes, STREAMABLE("file class name", CreatedClass).
#define NI_PORTAL_STREAMABLE_CLASSES(STREAMABLE)                                                                       \
    STREAMABLE("NiPortal", NiPortal)                                                                                   \
    STREAMABLE("NiRoom", NiRoom)                                                                                       \
    STREAMABLE("NiRoomGroup", NiRoomGroup)                                                                             \
    STREAMABLE("NiWall", NiOldWall)

namespace
{
// Gives each class in the table a plain function whose address can serve as its factory. The
// object is returned as a bare pointer, with no reference taken here.
template <class T> NiObject* NiPortalCreateObject()
{
    return new T;
}
} // namespace

std::uint32_t NiPortalLibrary::ms_uiRegisterCount = 0;
bool NiPortalLibrary::ms_bInitialized = false;

void NiPortalLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiPortalLibrary::Init, &NiPortalLibrary::Shutdown);
}

void NiPortalLibrary::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
#define NI_PORTAL_REGISTER(name, type) NiObjectStream::RegisterClassFactory(name, &NiPortalCreateObject<type>);
    NI_PORTAL_STREAMABLE_CLASSES(NI_PORTAL_REGISTER)
#undef NI_PORTAL_REGISTER
}

void NiPortalLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
#define NI_PORTAL_UNREGISTER(name, type) NiObjectStream::UnregisterClassFactory(name);
    NI_PORTAL_STREAMABLE_CLASSES(NI_PORTAL_UNREGISTER)
#undef NI_PORTAL_UNREGISTER
}
