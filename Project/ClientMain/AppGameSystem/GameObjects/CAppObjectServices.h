// CAppObjectServices: the world objects reach the rest of the client through one small pure interface per topic,
// each owned by this library and answered in the client by one link object (Links/CAppClientObject<Topic>Links):
// CAppObjectTargetServices (the target panel), CAppObjectLootServices (looting), CAppObjectRadarServices (the
// radar), CAppObjectFishingServices (fishing), CAppObjectPetServices (the own pet), CAppObjectNpcServices (the NPCs'
// quest marks, set-up and dialog), CAppObjectHudServices (the main HUD and status windows), CAppObjectOptionServices
// (the game options), CAppObjectEffectServices (effects, trails and the camera shake), CAppObjectSkillWindowServices
// (the skill window and skill targeting), CAppObjectReservationServices (the combat reservation and its requests),
// CAppObjectEquipmentServices (equipment), CAppObjectInputServices (the player's input),
// CAppObjectResourceServices (models, tables and emblems), CAppObjectWorldServices (stage, clock, messages, camera,
// water and sounds) and CAppObjectCombatServices (combat results and ships). The party has CAppPartyServices.
//
// Each topic is installed on its own (Set) and answered by its named stand-in while nothing is installed (the
// library's tests, a tool); the client's start-up check asks GetMissingObjectServices which topics are empty. Main
// thread.
#pragma once

#include <string>
#include <vector>

// The data the topics pass (kept here for the files that read them with the services).
#include "CAppLoopSound.h"
#include "CAppSkillRow.h"
#include "NiAVObject.h"
#include "NiNode.h"
#include "NiRefPtr.h"

// The names of the object topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingObjectServices();
