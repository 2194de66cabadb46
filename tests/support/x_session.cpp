/*
 * Starts at most one private Xvfb per program, on first ask, and drives the pointer through XTest.
 * XvfbServer is a lazily built singleton. Its constructor picks a free display number, forks and
 * execs Xvfb, and polls until a connection succeeds. It then sets DISPLAY, so every later
 * XOpenDisplay(nullptr), including XPointer's and XParent's, reaches that server. XPointer keeps
 * its own connection, and each of its input calls syncs, so the server has acted before the call
 * returns.
 */
#include "test_support/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace trovane::testing {
namespace {

// Room for the editor at twice its size.
constexpr const char* kScreen = "2048x1536x24";

class XvfbServer {
public:
    static XvfbServer& instance() {
        static XvfbServer server;
        return server;
    }
    bool running() const { return pid > 0; }
    int id() const { return pid; }

    // Runs at static destruction and waits for the server, so it is reaped before the test program
    // exits.
    ~XvfbServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

private:
    XvfbServer() {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) return;
        // The first number depends on the process id, so parallel test programs tend to try
        // different numbers: pid 1234 starts at 400 + 34 = 434 and may try up to 999.
        for (int n = 400 + getpid() % 300; n < 1000; ++n) {
            // A lock file means another server holds the number. A server that finds the number
            // taken anyway exits, and the wait loop below notices that.
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
                // GCC 12 takes the string concatenation below for an overlapping copy of
                // 2^63 bytes (a false positive of its -Wrestrict in inlined std::string code).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
            const std::string name = ":" + std::to_string(n);
#pragma GCC diagnostic pop
            const pid_t child = fork();
            // A failed fork gives up on every number and leaves pid at -1, so running() is false.
            if (child < 0) return;
            if (child == 0) {
                // The server goes when the test program goes, however it ends.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                // XVFB_LOG names a file for the server's own messages.
                const char* log = std::getenv("XVFB_LOG");
                const int devnull =
                    open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
                // The server's output goes to the log file or is discarded, which keeps it out of
                // the test's own output.
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
                // -noreset stops the server from resetting when its last client disconnects, so
                // closing the probe connection below does not restart it. -nolisten tcp limits it
                // to local connections.
                execl(xvfb, xvfb, name.c_str(), "-screen", "0", kScreen, "-noreset", "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                // Reached only if exec fails; _exit skips the atexit handlers and stdio flushing
                // inherited from the test program.
                _exit(127);
            }
            // Polls every 25 ms, for up to 200 tries (about 5 seconds), until the server accepts a
            // connection.
            for (int tries = 0; tries < 200; ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                if (waitpid(child, nullptr, WNOHANG) == child) break; // it gave up (number taken)
                // Only a successful connection sets DISPLAY and keeps the child, so pid is set
                // only for a server that answers.
                if (Display* d = XOpenDisplay(name.c_str())) {
                    XCloseDisplay(d);
                    setenv("DISPLAY", name.c_str(), 1);
                    pid = child;
                    return;
                }
            }
            // A server that never became reachable is stopped and reaped before the next number is
            // tried.
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
    }

    pid_t pid = -1;
};

Display* dpy(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

bool ensurePrivateXServer() {
    return XvfbServer::instance().running();
}

int privateXServerPid() {
    return XvfbServer::instance().running() ? XvfbServer::instance().id() : -1;
}

// Falls back to DISPLAY only after the private server has failed; the test connection proves that
// the named server answers.
bool ensureXServer() {
    if (ensurePrivateXServer()) return true;
    if (std::getenv("DISPLAY") == nullptr) return false;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XCloseDisplay(d);
    return true;
}

XPointer::XPointer() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Without XTest no input can be faked, so the connection is closed and ok() stays false.
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        return;
    }
    display = d;
}

XPointer::~XPointer() {
    if (display != nullptr) XCloseDisplay(dpy(display));
}

void XPointer::moveTo(unsigned long window, int x, int y) {
    Display* d = dpy(display);
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    // XTest motion is absolute on the screen, so window-relative points are translated to root
    // coordinates first: (5, 5) in a window at root (100, 50) becomes (105, 55).
    XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    // XSync flushes the fake event and waits for the server, so the motion is handled before the
    // caller's next step.
    XSync(d, False);
}

void XPointer::press() {
    // Presses button 1 at the pointer's current position; release lets go of the same button.
    XTestFakeButtonEvent(dpy(display), 1, True, CurrentTime);
    XSync(dpy(display), False);
}

void XPointer::release() {
    XTestFakeButtonEvent(dpy(display), 1, False, CurrentTime);
    XSync(dpy(display), False);
}

// Only the first child is examined, and only its centre pixel, masked to 24 bits. A child that is
// unmapped, not yet viewable or still black there counts as unpainted.
bool XPointer::childPainted(unsigned long window) {
    Display* d = dpy(display);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, window, &root, &parent, &children, &count)) return false;
    const ::Window child = count > 0 ? children[0] : 0;
    // XQueryTree allocates the child list, so it is freed even after its first entry has been
    // copied.
    if (children != nullptr) XFree(children);
    if (child == 0) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, child, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image =
        XGetImage(d, child, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel != 0;
}

} // namespace trovane::testing
