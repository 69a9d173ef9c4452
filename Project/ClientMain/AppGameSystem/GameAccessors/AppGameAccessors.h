// AppGameAccessors: small game-wide services reached without a manager: the local player's object id and avatar,
// two tables of shared values, the guild-war camp tests and colours, the territory index of guild-war map codes,
// the rebirth menu's buttons and a text splitter.
//
// Global state, main thread only, no locks. The avatar is not owned here: its manager sets it and clears it
// (SetAvatar(nullptr)) before deleting it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppActorBase;
class CAppAvatarActor;
class CAppAvatarShip;
class CAppObjectBase;
class NiColorA;

// Local player. The object id is -1 (as unsigned) while there is none.
void SetAvatarObjectID(uint32_t uiObjectID);
uint32_t GetAvatarObjectID();
// Stores the object with its casts to the land and sea avatar classes (each null when it is not one).
void SetAvatar(CAppObjectBase* pkObject);
CAppObjectBase* GetAvatar();
CAppAvatarActor* GetAvatarActor();
CAppAvatarShip* GetAvatarShip();

// Shared tables, written by the login and guild-war messages. Indexes come from server messages: one outside
// 0-3 (states) or 0-5 (values) is ignored on write and reads as 0.
void SetSharedState(int32_t iIndex, int32_t iValue);
int32_t GetSharedState(int32_t iIndex);
void SetSharedValue(int32_t iIndex, int32_t iValue);
int32_t GetSharedValue(int32_t iIndex);

// Guild-war camps. Two actors are enemies when both have a camp code and their camp ids differ.
bool IsEnemyCamp(const CAppObjectBase* pkA, const CAppObjectBase* pkB);
// The object's camp id, 2 when it is null or not an actor.
int32_t GetCampIdOf(const CAppObjectBase* pkObject);
// The avatar's camp id, 2 without an avatar.
int32_t GetAvatarCampId();
// 0 for a player; for a guild-war object actor by its record kind: 35 or 36 -> 2, 37 -> 1; anything else 4.
int32_t GetWarObjectClass(const CAppObjectBase* pkObject);
const NiColorA& GetCampColorRed();
const NiColorA& GetCampColorBlue();
const NiColorA& GetCampColorYellow();
const NiColorA& GetCampColorYellow2();

// Territory index of a guild-war map code, compared whole and ignoring case: "AC1", "BC1", "CC1", "EC1" (city) or
// "AW1", "BW1", "CW1", "EW1" (war) give 0 to 3; anything else 4.
int32_t GetTerritoryIndexByCityCode(const char* pcMapCode);
int32_t GetTerritoryIndexByWarCode(const char* pcMapCode);
// The city index of the current map (4 without a current map).
int32_t GetCurrentMapTerritoryIndex();

// Shows the rebirth menu with the buttons the current map allows (reporting the death to the tutorials), or
// hides it (reporting the resurrection). A layout without the move-to-grave button ends the program after a
// message box.
void ShowRebirthMenu(bool bShow);

// Appends the non-empty pieces of the text between delimiters to the list. A null or empty text does nothing;
// a text of 1,023 characters or more is refused with a message box and appends nothing.
void SplitText(const char* pcText, std::vector<std::string>& kPieces, char cDelimiter);
