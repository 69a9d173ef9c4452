// CAppBalloonBoardSystem: the party-recruiting board "UID_PARTYBOARD_VIEW": the posts the server reports, kept by
// category (only category 1 is listed), the board's rows and count data items, opening and closing it, and
// whispering to or asking to join the selected post's poster. The family 9 handlers reach it through the
// client's chat link; its three commands are registered by its constructor. Owns its posts; reaches the client
// through CAppBalloonBoardServices (not owned; without it the operations that need the client do nothing).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppBalloonPost.h"
#include "CAppDataItemSet.h"

class CAppBalloonBoardServices;
class CAppStructListData;

class CAppBalloonBoardSystem : public AppSingletonBase<CAppBalloonBoardSystem>
{
public:
    static constexpr std::uint32_t SHOWN_CATEGORY = 1;

    static CAppBalloonBoardSystem* GetInstance();
    CAppBalloonBoardSystem();
    ~CAppBalloonBoardSystem() override;

    static void SetServices(CAppBalloonBoardServices* pkServices);
    static CAppBalloonBoardServices* GetServices();

    // Open: the close request and HideBoard; closed: the open request and ShowBoard.
    void ToggleBoard();
    void ShowBoard();
    void HideBoard();
    bool IsOpen() const { return m_bOpen; }

    // A post of the same poster id in its category takes the new values; otherwise it is appended. A category
    // past the four lists is dropped.
    void AddOrReplacePost(const CAppBalloonPost& kPost);
    // The first post of that poster id, searching the categories in order.
    void RemovePost(std::uint32_t uiPosterID);
    // Closed, every post deleted, the rows rebuilt.
    void ResetBoard();

    // The selected row's post of the shown category, or null.
    const CAppBalloonPost* GetSelectedPost() const;
    void WhisperToPoster();
    void AskToJoin();

    std::uint32_t GetPostCount(std::uint32_t uiCategory) const;
    const CAppBalloonPost* GetPost(std::uint32_t uiCategory, std::uint32_t uiIndex) const;
    CAppStructListData* GetRows() const { return m_pkRows; }
    CAppDataItem* GetDataItem(const char* pcName) const { return m_kItems.Find(pcName); }

private:
    void RefreshRows();

    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkRows = nullptr;
    std::vector<std::unique_ptr<CAppBalloonPost>> m_akPosts[CAppBalloonPost::CATEGORY_COUNT];
    bool m_bOpen = false;
};
