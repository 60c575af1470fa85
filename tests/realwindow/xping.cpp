/* Asks a window whether its program still reads its events, as a window manager does before it
 * offers to kill a program that hangs: sends the window a _NET_WM_PING and waits for the program
 * to send it back to the root window (SDL answers it from its event loop, so an answer means the
 * app's main loop is turning). For tests/realwindow/monkey_window.sh.
 *
 *   xping wm TIMEOUT_S          waits until a window manager runs on the display (exit 1: none)
 *   xping ping WINDOW TIMEOUT_S prints the milliseconds the answer took (exit 1: no answer)
 *
 * Uses the display named by DISPLAY. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int usage(void) {
    fputs("usage: xping wm TIMEOUT_S | xping ping WINDOW TIMEOUT_S\n", stderr);
    return 2;
}

/* True when the root window names a live window-manager check window. */
static int managerRuns(Display* d) {
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int runs = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1)
        runs = 1;
    if (data) XFree(data);
    return runs;
}

/* Waits up to `ms` for an event on the display's connection. */
static int waitForEvent(Display* d, double ms) {
    if (XPending(d)) return 1;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(d), &fds);
    struct timeval tv = {(time_t)(ms / 1000), (suseconds_t)((ms - (double)(time_t)(ms / 1000) * 1000) * 1000)};
    return select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv) > 0 || XPending(d);
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fputs("xping: cannot open the display\n", stderr);
        return 2;
    }
    if (strcmp(argv[1], "wm") == 0 && argc == 3) {
        const double end = nowMs() + atof(argv[2]) * 1000;
        while (!managerRuns(d)) {
            if (nowMs() > end) return 1;
            struct timespec t = {0, 20 * 1000 * 1000};
            nanosleep(&t, NULL);
        }
        return 0;
    }
    if (strcmp(argv[1], "ping") != 0 || argc != 4) return usage();
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    const double timeoutMs = atof(argv[3]) * 1000;
    const Window root = DefaultRootWindow(d);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    XSelectInput(d, root, SubstructureNotifyMask);
    /* A time stamp of our own, to know our answer from others'. */
    const long stamp = (long)((unsigned long)nowMs() & 0x7fffffff);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)ping;
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = (long)window;
    const double start = nowMs();
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
    while (nowMs() - start < timeoutMs) {
        if (!waitForEvent(d, timeoutMs - (nowMs() - start))) continue;
        while (XPending(d)) {
            XEvent answer;
            XNextEvent(d, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                (Atom)answer.xclient.data.l[0] == ping && answer.xclient.data.l[1] == stamp &&
                (Window)answer.xclient.data.l[2] == window) {
                printf("%.0f\n", nowMs() - start);
                return 0;
            }
        }
    }
    return 1;
}
