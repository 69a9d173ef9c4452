/*
 * Runs an Xvfb server as a child and learns its display number through a pipe; the constructor
 * blocks until the number has arrived, the server has ended or the time is up. The process id is
 * stored only on success, so it also serves as the running mark. Capturing opens a separate X
 * connection for each call and needs nothing but a display name.
 */
#include "XvfbDisplay.h"

#include "ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

XvfbDisplay::XvfbDisplay(int iWidth, int iHeight)
{
    // Xvfb writes the number of the display it took to this pipe once it accepts connections.
    int aiPipe[2] = {-1, -1};
    if (pipe2(aiPipe, O_CLOEXEC) != 0)
    {
        m_kError = "no pipe for Xvfb";
        return;
    }
    posix_spawn_file_actions_t kActions;
    posix_spawn_file_actions_init(&kActions);
    // The copy at descriptor 3 does not carry the close-on-exec flag, so it survives into the
    // server and matches the "-displayfd 3" argument, while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&kActions, aiPipe[1], 3);
    posix_spawn_file_actions_addopen(&kActions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&kActions, 2, "/dev/null", O_WRONLY, 0);
    // A size of 800 by 600 gives "800x600x24", with 24 bits of colour depth.
    const std::string kScreen = std::to_string(iWidth) + "x" + std::to_string(iHeight) + "x24";
    const char* apcArgs[] = {"Xvfb",      "-displayfd", "3",   "-screen",  "0",    kScreen.c_str(),
                             "-nolisten", "tcp",        "-br", "-noreset", nullptr};
    // The server starts with no signal blocked and SIGTERM at its default, whatever the test thread has, so the
    // SIGTERM of the destructor always ends it.
    posix_spawnattr_t kAttributes;
    InitSpawnWithDefaultSignals(kAttributes, 0);
    pid_t iPid = -1;
    const int iSpawn = posix_spawnp(&iPid, "Xvfb", &kActions, &kAttributes, const_cast<char**>(apcArgs), environ);
    posix_spawnattr_destroy(&kAttributes);
    posix_spawn_file_actions_destroy(&kActions);
    // The parent must give up its write end; otherwise read would never report end of file when
    // the server dies.
    close(aiPipe[1]);
    if (iSpawn != 0)
    {
        close(aiPipe[0]);
        m_kError = "Xvfb could not be started (is the xvfb package installed?)";
        return;
    }
    std::string kNumber;
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < kEnd && kNumber.find('\n') == std::string::npos)
    {
        pollfd kPoll = {aiPipe[0], POLLIN, 0};
        // A timeout of 200 ms or an interrupted poll only leads back to the deadline test.
        if (poll(&kPoll, 1, 200) <= 0)
            continue;
        char acBuffer[32];
        const ssize_t iRead = read(aiPipe[0], acBuffer, sizeof(acBuffer));
        if (iRead <= 0)
            break; // the server ended before it took a display
        // The number may come in pieces, so only the newline proves it complete: "1" could be the
        // start of "12\n".
        kNumber.append(acBuffer, size_t(iRead));
    }
    close(aiPipe[0]);
    if (kNumber.empty() || kNumber.find('\n') == std::string::npos)
    {
        // m_iPid is not set yet, so the destructor would not end this process; it is killed and
        // reaped here.
        kill(iPid, SIGKILL);
        waitpid(iPid, nullptr, 0);
        m_kError = "Xvfb did not open a display";
        return;
    }
    kNumber.resize(kNumber.find('\n'));
    m_iPid = iPid;
    m_kName = ":" + kNumber;
}

XvfbDisplay::~XvfbDisplay()
{
    Stop();
}

void XvfbDisplay::Stop()
{
    if (m_iPid <= 0)
        return;
    kill(m_iPid, SIGTERM);
    waitpid(m_iPid, nullptr, 0);
    // Clearing the id makes a repeated Stop, including the one from the destructor, do nothing.
    m_iPid = -1;
}

bool XvfbDisplay::CaptureScreen(const std::string& kDisplay, int x, int y, int iWidth, int iHeight,
                                std::vector<uint32_t>& kPixels)
{
    // A negative size would turn into a huge unsigned one in the XGetImage call.
    if (iWidth <= 0 || iHeight <= 0)
        return false;
    Display* pkDisplay = XOpenDisplay(kDisplay.c_str());
    if (pkDisplay == nullptr)
        return false;
    XImage* pkImage = XGetImage(pkDisplay, DefaultRootWindow(pkDisplay), x, y, unsigned(iWidth), unsigned(iHeight),
                                AllPlanes, ZPixmap);
    bool bRead = false;
    if (pkImage != nullptr)
    {
        kPixels.resize(size_t(iWidth) * size_t(iHeight));
        for (int iy = 0; iy < iHeight; ++iy)
            for (int ix = 0; ix < iWidth; ++ix)
            {
                const unsigned long ulPixel = XGetPixel(pkImage, ix, iy);
                // Dividing by the mask cancels the channel's position and scales it to 0..255,
                // whatever its width. With mask 0xFF0000, 0x800000 gives 128; with the 5-bit mask
                // 0xF800, 0xF800 gives 255.
                const uint32_t r = uint32_t((ulPixel & pkImage->red_mask) * 255 / pkImage->red_mask);
                const uint32_t g = uint32_t((ulPixel & pkImage->green_mask) * 255 / pkImage->green_mask);
                const uint32_t b = uint32_t((ulPixel & pkImage->blue_mask) * 255 / pkImage->blue_mask);
                kPixels[size_t(iy) * size_t(iWidth) + size_t(ix)] = (r << 16) | (g << 8) | b;
            }
        XDestroyImage(pkImage);
        bRead = true;
    }
    XCloseDisplay(pkDisplay);
    return bRead;
}
