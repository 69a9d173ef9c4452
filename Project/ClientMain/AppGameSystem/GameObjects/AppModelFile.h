// The model-file steps the game objects' model caches share: the engine's texture-path lock held for one load with
// exactly one texture search folder, a scene file's first object read under it, and the clone a cache hands out.
// Main thread, or a loader thread under the global lock (the texture lock serialises the loads themselves).
#pragma once

#include "NiRefPtr.h"

#include <cstdint>
#include <string>

class NiAVObject;

// Holds the texture-path lock; with a non-empty folder the search list is that folder alone for the scope. The
// list is emptied again when the scope ends.
class AppTextureFolderScope
{
public:
    explicit AppTextureFolderScope(const std::string& kFolder);
    ~AppTextureFolderScope();
    AppTextureFolderScope(const AppTextureFolderScope&) = delete;
    AppTextureFolderScope& operator=(const AppTextureFolderScope&) = delete;
};

// The texture folder of a model file: the file's folder followed by "Textures\" at texture quality 1, else by
// "Textures_Low\".
std::string AppModelTextureFolder(const std::string& kModelPath, int32_t iQuality);

// The file's first object as a scene object, read under the texture-path lock with the model's texture folder;
// null when the file is missing, does not read, or starts with something else.
NiRefPtr<NiAVObject> AppLoadModelFile(const std::string& kPath, int32_t iQuality);

// A copy of the model through a fresh 37-bucket cloning process; null for null.
NiRefPtr<NiAVObject> AppCloneModel(NiAVObject* pkModel);

// The part of a path after its last backslash or slash.
std::string AppFileNameOf(const std::string& kPath);
