// NiEngineStartup / NiEngineShutdown: start and stop the engine once per run of the program.
//
// Start-up: memory start-up with the allocator of the given settings (none: the engine creates a settings
// record with a new NiPoolAllocator and owns both), then the registered libraries (NiLibraryRegistry).
// Shut-down: the libraries, memory shut-down (every pooled block is released), then what start-up created.
// Call NiEngineStartup before anything of the engine exists and NiEngineShutdown after the last engine object
// is gone. Main thread only, with no other engine thread running. Nothing is reported; a second start-up while
// the engine runs does nothing, and so does a shut-down while it does not.
#pragma once

struct NiEngineInitSettings;

void NiEngineStartup(NiEngineInitSettings* pkSettings = nullptr);
void NiEngineShutdown();

// The settings the running engine uses (null while it is stopped).
const NiEngineInitSettings* NiEngineGetInitSettings();
