/*
 * Gives derived procedures a default body that finishes at once.
 */
#include "NiThreadProcedure.h"

NiThreadProcedure::~NiThreadProcedure() = default;

uint32_t NiThreadProcedure::ThreadProcedure(NiThread*)
{
    return 0;
}
