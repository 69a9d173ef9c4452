/*
 * Checks how a server file list and a local one become pending work, and how finished work gets
 * back into the local list. The set compares both lists into new, different and deleted files;
 * MarkFileDone moves names into a done result, and ApplyDoneAndSave writes that result to the
 * local file. Saved lists are loaded again from disk, so the checks cover the file and not just
 * the objects in memory.
 */
#include <gtest/gtest.h>

#include "CPatchListSet.h"
#include "PatchTestFolder.h"

namespace
{
// The high half of the time is the same for all entries, so the low half alone decides which is
// newer. It counts steps of 100 ns: 900000000 against 100 is about 90 seconds.
FileInfoEntry ListEntry(const std::string& kName, uint32_t uiTimeLow, uint32_t uiSize)
{
    FileInfoEntry kEntry;
    kEntry.m_kName = kName;
    kEntry.m_ftLastWrite.dwLowDateTime = uiTimeLow;
    kEntry.m_ftLastWrite.dwHighDateTime = 30000000;
    kEntry.m_uiSize = uiSize;
    return kEntry;
}
} // namespace

class CPatchListSetTest : public PatchTestFolder
{
protected:
    std::string ServerPath() { return Game() + "downtemps/version.bin"; }
    std::string LocalPath() { return Game() + "Bin/Setting/ClientFileInfo.bin"; }

    // Server: a (changed), b (same), n (new). Local: a, b, old (gone from the server).
    void WriteLists(bool bWithLocal = true)
    {
        CFileInfoList kServer;
        // Size 10 matches the local entry, so a.dds counts as different by its time alone.
        kServer.AddFile("", ListEntry("Data/a.dds", 900000000, 10));
        kServer.AddFile("", ListEntry("Data/b.dds", 100, 20));
        kServer.AddFile("", ListEntry("Bin/n.dll", 100, 30));
        ASSERT_TRUE(kServer.Save(ServerPath()));
        if (!bWithLocal)
            return;
        CFileInfoList kLocal;
        kLocal.AddFile("", ListEntry("Data/a.dds", 100, 10));
        kLocal.AddFile("", ListEntry("Data/b.dds", 100, 20));
        kLocal.AddFile("", ListEntry("Bin/old.dll", 100, 40));
        ASSERT_TRUE(kLocal.Save(LocalPath()));
    }

    CPatchListSet m_kSet;
    void SetUp() override
    {
        PatchTestFolder::SetUp();
        // Setting the paths reads nothing yet; the tests write the list files afterwards, and
        // loading or building picks them up.
        m_kSet.SetServerList(ServerPath());
        m_kSet.SetLocalList(LocalPath());
    }
};

TEST_F(CPatchListSetTest, LoadListsAppliesDeletionsAtOnceWhenAsked)
{
    WriteLists();
    ASSERT_TRUE(m_kSet.LoadLists(true));
    CFileCompareResult kPending;
    ASSERT_TRUE(m_kSet.GetPendingResult(kPending));
    EXPECT_EQ(kPending.GetNewFilelistCount(), 1u);
    EXPECT_EQ(kPending.GetDifferentFilelistCount(), 1u);
    // The deletion was carried out during loading, so it is no longer pending and old.dll is gone
    // from the saved list. The count there drops from 3 to 2, because n.dll is still only pending.
    EXPECT_EQ(kPending.GetDeleteFileListCount(), 0u);

    CFileInfoList kSaved;
    ASSERT_TRUE(kSaved.Load(LocalPath()));
    EXPECT_EQ(kSaved.GetEntryCount(), 2u);
    EXPECT_EQ(kSaved.Find("Bin/old.dll"), -1);
}

TEST_F(CPatchListSetTest, LoadListsKeepsDeletionsPendingForTheSelfUpdate)
{
    WriteLists();
    const std::string kLocalBefore = Read(LocalPath());
    // With false the deletion stays pending for the caller, and the local file must not be
    // touched.
    ASSERT_TRUE(m_kSet.LoadLists(false));
    CFileCompareResult kPending;
    ASSERT_TRUE(m_kSet.GetPendingResult(kPending));
    ASSERT_EQ(kPending.GetDeleteFileListCount(), 1u);
    EXPECT_EQ(kPending.GetDeleted(0).m_kName, "Bin/old.dll");
    EXPECT_EQ(Read(LocalPath()), kLocalBefore);
}

TEST_F(CPatchListSetTest, LoadListsFailsWithoutEitherList)
{
    WriteLists(false);
    EXPECT_FALSE(m_kSet.LoadLists(true));
    CPatchListSet kNoServer;
    kNoServer.SetServerList(Game() + "downtemps/missing.bin");
    kNoServer.SetLocalList(LocalPath());
    EXPECT_FALSE(kNoServer.LoadLists(true));
}

TEST_F(CPatchListSetTest, BuildListsWithoutALocalListMakesEveryServerFileNew)
{
    WriteLists(false);
    // Unlike LoadLists, BuildLists accepts a missing local list and treats it as empty, which
    // makes all 3 server files new.
    ASSERT_TRUE(m_kSet.BuildLists());
    CFileCompareResult kPending;
    ASSERT_TRUE(m_kSet.GetPendingResult(kPending));
    EXPECT_EQ(kPending.GetNewFilelistCount(), 3u);
    EXPECT_EQ(kPending.GetDifferentFilelistCount() + kPending.GetDeleteFileListCount(), 0u);

    // Without the server list nothing is pending, not every installed file as deleted.
    CPatchListSet kNoServer;
    kNoServer.SetServerList(Game() + "downtemps/missing.bin");
    // A filled local list is used on purpose: compared with an empty server list, its entries
    // would all come out as deleted.
    kNoServer.SetLocalList(ServerPath());
    EXPECT_FALSE(kNoServer.BuildLists());
    EXPECT_FALSE(kNoServer.GetPendingResult(kPending));
}

TEST_F(CPatchListSetTest, IdenticalListsLeaveNothingPending)
{
    WriteLists(false);
    ASSERT_TRUE(CopyFileEnsured(ServerPath(), LocalPath()));
    ASSERT_TRUE(m_kSet.LoadLists(true));
    CFileCompareResult kPending;
    // The leftover entry shows that the result is emptied even when the call returns false.
    kPending.AddNew(ListEntry("stale", 1, 1));
    EXPECT_FALSE(m_kSet.GetPendingResult(kPending));
    EXPECT_TRUE(kPending.IsEmpty());
}

TEST_F(CPatchListSetTest, MarkFileDoneRecordsFilesAndTheLocalListFollows)
{
    WriteLists();
    ASSERT_TRUE(m_kSet.LoadLists(false));
    // A name in none of the three pending groups is refused and leaves no record.
    EXPECT_FALSE(m_kSet.MarkFileDone("Data/nowhere.dds"));
    EXPECT_TRUE(m_kSet.GetDoneResult().IsEmpty());

    // List names match in any case. The next call passes a full path, which is matched by the list
    // name at its end.
    EXPECT_TRUE(m_kSet.MarkFileDone("BIN/N.DLL"));                            // new
    EXPECT_TRUE(m_kSet.MarkFileDone(Game() + "Bin/Setting/" + "Data/a.dds")); // different, behind the folder
    EXPECT_TRUE(m_kSet.MarkFileDone("Bin/old.dll"));                          // deleted
    EXPECT_EQ(m_kSet.GetDoneResult().GetNewFilelistCount(), 1u);
    EXPECT_EQ(m_kSet.GetDoneResult().GetDifferentFilelistCount(), 1u);
    EXPECT_EQ(m_kSet.GetDoneResult().GetDeleteFileListCount(), 1u);
    ASSERT_TRUE(m_kSet.ApplyDoneAndSave());
    EXPECT_TRUE(m_kSet.GetDoneResult().IsEmpty());

    CFileInfoList kSaved;
    ASSERT_TRUE(kSaved.Load(LocalPath()));
    // Still 3 entries: n.dll came in, old.dll went out, and a.dds was updated in place.
    EXPECT_EQ(kSaved.GetEntryCount(), 3u);
    const int iNew = kSaved.Find("Bin/n.dll");
    ASSERT_GE(iNew, 0);
    // Size and time come from the server's entry, so the next comparison finds this file
    // unchanged.
    EXPECT_EQ(kSaved.GetAt(size_t(iNew)).m_uiSize, 30u);
    EXPECT_EQ(kSaved.GetAt(size_t(iNew)).m_ftLastWrite.dwLowDateTime, 100u);
    EXPECT_EQ(kSaved.GetAt(size_t(kSaved.Find("Data/a.dds"))).m_ftLastWrite.dwLowDateTime, 900000000u);
    EXPECT_EQ(kSaved.Find("Bin/old.dll"), -1);
}

TEST_F(CPatchListSetTest, CommitServerListMakesTheLocalListTheServers)
{
    WriteLists();
    ASSERT_TRUE(m_kSet.LoadLists(false));
    ASSERT_TRUE(m_kSet.CommitServerList());
    // A second set reads both files afresh, which proves that the commit reached the disk.
    CPatchListSet kAgain;
    kAgain.SetServerList(ServerPath());
    kAgain.SetLocalList(LocalPath());
    ASSERT_TRUE(kAgain.LoadLists(false));
    CFileCompareResult kPending;
    EXPECT_FALSE(kAgain.GetPendingResult(kPending));

    // With no paths set there is nothing to save, and both calls report success.
    CPatchListSet kUnnamed;
    EXPECT_TRUE(kUnnamed.CommitServerList());
    EXPECT_TRUE(kUnnamed.SaveLocalList());
}
