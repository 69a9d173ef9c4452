// NiShaderDebugLog: the progress log of the shader libraries (files found, loaded, refused).
//
// Each call formats its text (printf rules, cut to 1023 characters) and hands it to the installed sink; without
// a sink the text is dropped. The client installs none; tools and tests install one to see what a library did.
// Main thread, like the shader libraries' loading.
#pragma once

typedef void (*NiShaderDebugLogSink)(const char* pcText);

void NiShaderDebugLog(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
// Installs the sink (null: none) and answers the one installed before.
NiShaderDebugLogSink NiSetShaderDebugLogSink(NiShaderDebugLogSink pfnSink);
