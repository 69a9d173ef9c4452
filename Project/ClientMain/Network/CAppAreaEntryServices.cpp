/*
 * Holds one pointer, null until Set is called, that Get hands out; nothing here deletes it.
 */
#include "CAppAreaEntryServices.h"

namespace
{
CAppAreaEntryServices* s_pkAreaEntryServices = nullptr;
} // namespace

CAppAreaEntryServices* CAppAreaEntryServices::Get()
{
    return s_pkAreaEntryServices;
}

void CAppAreaEntryServices::Set(CAppAreaEntryServices* pkServices)
{
    s_pkAreaEntryServices = pkServices;
}
