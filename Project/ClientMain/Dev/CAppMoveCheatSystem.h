// CAppMoveCheatSystem: the move cheat window ("UID_MOVECHEAT_VIEW"): go to a character ("goto <name>"), call a
// character ("call <name>"), show the avatar's position, and up to ten saved positions, newest first, each of
// which sends "transfer <map> <x> <y>" when run. The positions persist in "MoveCheatGMSystem.xml" of the settings
// folder (a cheat-data file, CAppCheatDataList), written after every added position.
//
// Typed names, map names and coordinates become words of a GM line, so each must be one word (CAppGMLine::IsWord,
// coordinates numbers): otherwise nothing is sent or saved. A position read from the file runs only when its data
// is exactly a map word and two numbers; a file with more than ten positions keeps its first ten.
//
// An AppSingletonBase singleton; GetInstance creates it on first use over the settings folder's file (tests
// create it over a file of their own). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppCheatDataList.h"
#include "CAppDevUIFinder.h"

class CAppStructListData;

class CAppMoveCheatSystem : public AppSingletonBase<CAppMoveCheatSystem>
{
public:
    static constexpr std::int32_t MAX_POSITIONS = 10;
    static constexpr std::int32_t NO_SELECTION = -1;

    // Created on first use, reading the store of the settings folder.
    static CAppMoveCheatSystem* GetInstance();
    // Creates the instance over the store file given (none may exist).
    static CAppMoveCheatSystem* CreateWithStore(const char* pcStorePath);
    ~CAppMoveCheatSystem() override;

    void BindUI(const CAppDevUIFinder& kFinder);
    void Show();
    void Hide();
    bool IsShown() const;

    // Sends "goto" with the name typed in "UID_GOTOCHAR_EDIT"; false when it is no single word.
    bool SendGoto();
    // Sends "call" with the name typed in "UID_RECALLCHAR_EDIT".
    bool SendRecall();
    // Writes the avatar's position ("%f") into the three position controls; false without an avatar.
    bool ShowPosition();
    // Saves the typed position under the typed name, newest first, and writes the store; false when the name is
    // taken, the map or a coordinate is not one word, or nothing could be saved.
    bool SavePosition();
    // An index below the entry count selects; any other is ignored.
    void SelectPosition(std::int32_t iIndex);
    std::int32_t GetSelectedPosition() const { return m_iSelected; }
    // Sends the selected position's "transfer" line; false without one or when its data is no position.
    bool RunSelectedPosition();

    const CAppCheatDataList& GetPositions() const { return m_kPositions; }
    const std::string& GetStorePath() const { return m_kStorePath; }
    // Whether the data reads as "<map> <x> <y>" with the map one word and the coordinates numbers.
    static bool IsPositionData(const std::string& kData);

private:
    explicit CAppMoveCheatSystem(const char* pcStorePath);
    void RefillPositionList();

    CAppCheatDataList m_kPositions;
    UIObjectBase* m_pkView = nullptr;
    UIObjectBase* m_pkGotoEdit = nullptr;
    UIObjectBase* m_pkRecallEdit = nullptr;
    UIObjectBase* m_pkSaveNameEdit = nullptr;
    UIObjectBase* m_apkPosition[3] = {};
    CAppStructListData* m_pkPositionList = nullptr;
    std::int32_t m_iSelected = NO_SELECTION;
    std::string m_kStorePath;
};
