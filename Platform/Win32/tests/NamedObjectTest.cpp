/*
 * Checks that named events and mutexes are shared by name, both inside one process and between
 * two, and that a name becomes free once its last holder is gone. The tests read GetLastError
 * straight after each create, since that alone tells a new object from an opened one. The last
 * test looks at the lock files behind the names and makes sure that no name can point outside
 * their folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Win32Detail.h"
#include "windows.h"

namespace
{
// The process id and tick count keep runs apart, so a name left over from or held by another run
// does not turn an expected new object into an existing one.
std::string UniqueName(const char* stem)
{
    return std::string(stem) + std::to_string(getpid()) + "-" + std::to_string(GetTickCount64());
}
} // namespace

TEST(NamedObjectTest, SecondCreateInProcessOpensTheSameObject)
{
    const std::string name = UniqueName("Local\\TaluvestaTest");
    HANDLE first = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateEventA(nullptr, FALSE, TRUE, name.c_str()); // arguments of a second create are ignored
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Two separate handles to one object: each has to be closed, and a signal set through the
    // second is seen through the first.
    EXPECT_NE(first, second);
    SetEvent(second);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    // An auto-reset event would have been consumed by the wait above, so a second success shows
    // that the later create did not change the reset mode.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0); // manual reset, from the first create

    EXPECT_EQ(CreateMutexA(nullptr, FALSE, name.c_str()), nullptr); // the name belongs to an event
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(first);
    CloseHandle(second);

    HANDLE again = CreateEventA(nullptr, TRUE, FALSE, name.c_str()); // every handle closed: a new object
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(again);
}

TEST(NamedObjectTest, AnotherProcessSeesTheNameAsExisting)
{
    const std::string name = UniqueName("TaluvestaSingleInstance");
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    // The name is built before the fork so that both processes use the same one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child is the first instance: it creates the mutex, says so, and holds it until told to go.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        const char ready = (mutex != nullptr && GetLastError() == ERROR_SUCCESS) ? 'y' : 'n';
        (void)!write(toParent[1], &ready, 1);
        char go;
        (void)!read(toChild[0], &go, 1);
        // Leaves without closing the mutex, so the name is freed by the end of the process. _exit
        // also keeps the child from running the parent's exit handlers.
        _exit(0);
    }
    char ready = 0;
    // Blocks until the child has reported, which guarantees that its mutex exists before the
    // parent tries the same name.
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    EXPECT_EQ(ready, 'y');

    HANDLE second = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Has to be closed before the last create, or this process would itself keep the name in use.
    CloseHandle(second);

    const char go = 'g';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    // Waiting for the child to end comes first, since its mutex may still exist until then.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));

    // The first instance has gone: the name is free again.
    HANDLE fresh = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(fresh);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST(NamedObjectTest, NamesCannotLeaveTheRuntimeFolder)
{
    const std::string folder = detail::RuntimeFolder();
    ASSERT_FALSE(folder.empty());
    for (const char* name : {"..", "../../etc/passwd", "a/b", "a\\b", "Global\\..\\x", ".hidden", ""})
    {
        const std::string file = detail::LockFileNameFor(name);
        EXPECT_EQ(file.find('/'), std::string::npos) << name;
        EXPECT_EQ(file.find('\\'), std::string::npos) << name;
        EXPECT_EQ(file.find(".."), std::string::npos) << name;
        EXPECT_EQ(file.rfind("obj-", 0), 0u) << name;
    }
    // Replacing a forbidden character with a fixed one would make these two names share a lock.
    EXPECT_NE(detail::LockFileNameFor("a/b"), detail::LockFileNameFor("a_b"));
    // 255 bytes is the usual limit for a file name on Linux. Names too long to be kept whole must
    // still differ, as the next check with 250 and 251 letters shows.
    EXPECT_LT(detail::LockFileNameFor(std::string(250, '/')).size(), 255u);
    EXPECT_NE(detail::LockFileNameFor(std::string(250, 'a')), detail::LockFileNameFor(std::string(251, 'a')));

    const std::string evil = "..\\..\\" + UniqueName("escape");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, evil.c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(access((folder + "/" + detail::LockFileNameFor(evil)).c_str(), F_OK), 0);
    CloseHandle(mutex);
}
