// CAppQuestDataLoader: the start-up step that reads the quest data. Creating it (in the client's singleton order,
// after the quest system) runs LoadQuestData; it holds nothing else, and destroying it only clears its instance.
//
// LoadQuestData fills the quest system's store from the quest folder the path manager names (the index, the
// string data of the service region, the client-only list). A failure is shown in a message box captioned
// "Quest Error" with "LoadQuestData() : " and the first error text, and the client goes on with the quests built
// before it. Main thread.
#pragma once

#include "AppSingletonBase.h"

// Reads the quest data into the quest system (created when missing); false after the message box of a failure.
bool LoadQuestData();

class CAppQuestDataLoader : public AppSingletonBase<CAppQuestDataLoader>
{
public:
    static CAppQuestDataLoader* GetInstance();

    CAppQuestDataLoader();
    ~CAppQuestDataLoader() override;
};
