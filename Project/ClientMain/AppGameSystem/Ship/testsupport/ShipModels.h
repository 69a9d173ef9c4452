// Generated demo ship models for the tests, the fuzzer, the benchmark, shipgen and seademo: a hull (a box 120 wide
// and 500 long whose bow at -y carries a red block, heading 0 sails towards -y) with every node a ship model must
// carry (the attach nodes, right cannons on the -x side and left ones on +x, 3 front, 10 right and 10 left cannons, the
// part nodes of the 13 slots, "flag"), its animation set with the sequences 0-5, 10, 20, 30, 40 and 50, and a small
// scene per part slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiActorManager.h"
#include "NiColor.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiRefPtr.h"

namespace ShipModels
{
constexpr float HULL_HALF_WIDTH = 60.0f;
constexpr float HULL_HALF_LENGTH = 250.0f;
constexpr float HULL_HEIGHT = 60.0f;
constexpr float BOW_LENGTH = 80.0f;
// The sequences of a ship's animation set.
const std::vector<std::uint32_t>& SequenceIds();

// A colour that shows as it is: emitted, not lit.
NiMaterialProperty* Unlit(const NiColor& kColor);
// The hull scene, its root named as given.
NiNode* MakeHull(const char* pcRootName, const NiColor& kHull);
// The hull with its animation set (sequences without tracks, each with "start" and "end").
NiRefPtr<NiActorManager> MakeHullSet(const char* pcRootName, const NiColor& kHull);
// A part slot's scene (slot 3, the main mast, carries "flag").
NiNode* MakePart(int32_t iSlot);

struct File
{
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
};
// "<name>.nif", "<name>.kf" and "<name>.kfm" of a hull.
std::vector<File> HullFiles(const std::string& kName, const NiColor& kHull);
// "<name>.nif" of a part slot's scene.
File PartFile(int32_t iSlot, const std::string& kName);
// Writes the files into the folder (made when missing); false when one cannot be written.
bool WriteFiles(const std::string& kFolder, const std::vector<File>& kFiles);
} // namespace ShipModels
