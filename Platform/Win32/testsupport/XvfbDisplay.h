// A private X display for tests that show real windows: an Xvfb server of a given size with a black root window,
// on a display number the server chooses itself (so tests running side by side never share one), and read-back
// of what the screen shows. Where Xvfb is missing or does not start, IsRunning() is false and GetError() says why,
// so the caller can skip. The server is ended (by its process id) when the object goes.
// Threads: the creating thread. Failure: false results; nothing throws.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class XvfbDisplay
{
public:
    XvfbDisplay(int iWidth, int iHeight);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool IsRunning() const { return m_iPid > 0; }
    const std::string& GetError() const { return m_kError; }
    // The display's name for DISPLAY (":<number>").
    const std::string& GetName() const { return m_kName; }
    // Ends the server now, as an X server that goes away under its clients (its name stays for messages).
    void Stop();

    // Reads a rectangle of the screen as 0x00RRGGBB pixels, top row first. False when it cannot be read.
    bool Capture(int x, int y, int iWidth, int iHeight, std::vector<uint32_t>& kPixels) const
    {
        return IsRunning() && CaptureScreen(m_kName, x, y, iWidth, iHeight, kPixels);
    }
    // The same for any X display by name (a child process reading the display its parent started).
    static bool CaptureScreen(const std::string& kDisplay, int x, int y, int iWidth, int iHeight,
                              std::vector<uint32_t>& kPixels);

private:
    pid_t m_iPid = -1;
    std::string m_kName;
    std::string m_kError;
};
