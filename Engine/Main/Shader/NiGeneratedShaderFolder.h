// NiGeneratedShaderFolder: the folder where generated shader programs and their program caches are written.
//
// The application sets it once at start-up (before the renderer creates program caches); readers take the text.
// The folder is kept absolute (a relative one is taken against the current directory) with '\' separators.
// Main thread for setting; the text stays valid until the next set.
#pragma once

// Stores the folder; null or empty clears it. False (and the folder cleared) when the absolute path would exceed
// 259 characters.
bool SetGeneratedShaderFolder(const char* pcFolder);
// The folder, or null when none is set.
const char* GetGeneratedShaderFolder();
