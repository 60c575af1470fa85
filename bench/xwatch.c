/* Watches the X screen for the start-up and memory benchmark (bench/startup_memory.sh): starts a
 * program and times it to its first painted pixel, and tells when the screen has settled.
 *
 *   xwatch launch TIMEOUT_S PROGRAM [ARGS...]
 *       Checks that the screen is blank (one colour, the root window's), then takes the time,
 *       forks and execs PROGRAM, and reads twelve rows of pixels spread over the screen
 *       (XGetImage on the root window, about every millisecond) until one differs from that
 *       colour. Prints the program's process id on one line as soon as it is started (it keeps
 *       running), then the milliseconds from just before the exec to the look that saw the
 *       pixel (a look costs about 0.5 ms) on a second line. Exit 1, with the program killed,
 *       when it exits or paints nothing in time.
 *   xwatch settle STILL_MS TIMEOUT_S
 *       Waits until the picture has not changed for STILL_MS and prints its hash (16 hex
 *       digits). Exit 3, printing the last hash, when it is still changing after TIMEOUT_S.
 *   xwatch blank TIMEOUT_S
 *       Waits until the screen shows one colour again (the last window is gone). Exit 1 if not.
 *
 * Uses the display named by DISPLAY. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleepMs(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (double)(time_t)(ms / 1000) * 1000) * 1e6)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

static int usage(void) {
    fputs("usage: xwatch launch TIMEOUT_S PROGRAM [ARGS...] | xwatch settle STILL_MS TIMEOUT_S | xwatch blank TIMEOUT_S\n",
          stderr);
    return 2;
}

static double parseSeconds(const char* text) {
    char* end = NULL;
    const double v = strtod(text, &end);
    return (end && *end == 0 && v > 0 && v <= 3600) ? v : -1;
}

typedef struct {
    Display* display;
    Window root;
    int width, height;
} Screen_;

/* One look at the whole screen: its hash, and whether every pixel has the first pixel's value
 * (*uniform) whose value is written to *colour. False when the image could not be read. */
static int look(const Screen_* s, uint64_t* hash, int* uniform, unsigned long* colour) {
    XImage* image = XGetImage(s->display, s->root, 0, 0, (unsigned)s->width, (unsigned)s->height, AllPlanes, ZPixmap);
    if (!image) return 0;
    uint64_t h = 1469598103934665603ull; /* FNV-1a over the rows' pixel bytes */
    const int rowBytes = image->width * image->bits_per_pixel / 8;
    const unsigned long first = XGetPixel(image, 0, 0);
    int same = 1;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = (const unsigned char*)image->data + (size_t)y * (size_t)image->bytes_per_line;
        if (same && image->bits_per_pixel == 32) {
            const uint32_t* px = (const uint32_t*)(const void*)row;
            for (int x = 0; x < image->width && same; ++x)
                if ((px[x] & 0xffffffu) != (first & 0xffffffu)) same = 0;
        } else if (same) {
            for (int x = 0; x < image->width && same; ++x)
                if (XGetPixel(image, x, y) != first) same = 0;
        }
        /* At 32 bits per pixel on a 24-bit screen the fourth byte shows nothing and holds
         * whatever the program wrote there (its pixels' alpha): only the colour counts. */
        if (hash && image->bits_per_pixel == 32 && image->depth == 24) {
            const uint32_t* px = (const uint32_t*)(const void*)row;
            for (int x = 0; x < image->width; ++x) {
                const uint32_t c = px[x] & 0xffffffu;
                for (int k = 0; k < 3; ++k) h = (h ^ ((c >> (8 * k)) & 0xffu)) * 1099511628211ull;
            }
        } else if (hash) {
            for (int i = 0; i < rowBytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    if (hash) *hash = h;
    if (uniform) *uniform = same;
    if (colour) *colour = first;
    return 1;
}

static int openScreen(Screen_* s) {
    s->display = XOpenDisplay(NULL);
    if (!s->display) {
        fprintf(stderr, "xwatch: cannot open the display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(DISPLAY unset)");
        return 0;
    }
    fcntl(ConnectionNumber(s->display), F_SETFD, FD_CLOEXEC);
    s->root = DefaultRootWindow(s->display);
    s->width = DisplayWidth(s->display, DefaultScreen(s->display));
    s->height = DisplayHeight(s->display, DefaultScreen(s->display));
    return 1;
}

static int waitBlank(const Screen_* s, double timeoutS, unsigned long* colour) {
    const double end = nowMs() + timeoutS * 1000;
    int uniform = 0;
    do {
        if (!look(s, NULL, &uniform, colour)) return 0;
        if (uniform) return 1;
        sleepMs(10);
    } while (nowMs() < end);
    return 0;
}

/* A light look for timing a start: a few rows across the screen (the X server serves one client
 * at a time, so reading the whole screen every millisecond would slow the program being timed;
 * a window's frame arrives whole, so rows spread over it see it). True when a pixel on them
 * differs from `background`; *ok is cleared when the rows could not be read. */
static int paintedRows(const Screen_* s, unsigned long background, int* ok) {
    enum { kRows = 12 };
    for (int k = 0; k < kRows; ++k) {
        const int y = (int)(((double)k + 0.5) * s->height / kRows);
        XImage* row = XGetImage(s->display, s->root, 0, y, (unsigned)s->width, 1, AllPlanes, ZPixmap);
        if (!row) {
            *ok = 0;
            return 0;
        }
        int painted = 0;
        for (int x = 0; x < row->width && !painted; ++x) painted = XGetPixel(row, x, 0) != background;
        XDestroyImage(row);
        if (painted) return 1;
    }
    return 0;
}

static int launch(const Screen_* s, double timeoutS, char** argv) {
    unsigned long background = 0;
    if (!waitBlank(s, 2, &background)) {
        fputs("xwatch: the screen is not blank before the start (is another window still open?)\n", stderr);
        return 1;
    }
    XSync(s->display, False);
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("xwatch: fork");
        return 1;
    }
    if (pid == 0) {
        dup2(2, 1); /* the caller reads this program's stdout to its end: keep the child off it */
        execvp(argv[0], argv);
        fprintf(stderr, "xwatch: cannot run %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    printf("%ld\n", (long)pid);
    fflush(stdout);
    const double end = t0 + timeoutS * 1000;
    while (nowMs() < end) {
        int ok = 1;
        const int painted = paintedRows(s, background, &ok);
        if (!ok) break;
        if (painted) {
            printf("%.1f\n", nowMs() - t0);
            return 0;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "xwatch: %s ended (status %d) before it painted anything\n", argv[0],
                    WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return 1;
        }
        sleepMs(1);
    }
    fprintf(stderr, "xwatch: %s painted nothing in %.0f s; stopped it\n", argv[0], timeoutS);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 1;
}

static int settle(const Screen_* s, double stillMs, double timeoutS) {
    const double end = nowMs() + timeoutS * 1000;
    uint64_t last = 0, hash = 0;
    if (!look(s, &last, NULL, NULL)) return 1;
    double stillSince = nowMs();
    while (nowMs() < end) {
        sleepMs(20);
        if (!look(s, &hash, NULL, NULL)) return 1;
        if (hash != last) {
            last = hash;
            stillSince = nowMs();
        } else if (nowMs() - stillSince >= stillMs) {
            printf("%016llx\n", (unsigned long long)hash);
            return 0;
        }
    }
    printf("%016llx\n", (unsigned long long)last);
    return 3;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Screen_ s;
    if (strcmp(argv[1], "launch") == 0 && argc >= 4) {
        const double timeoutS = parseSeconds(argv[2]);
        if (timeoutS < 0) return usage();
        if (!openScreen(&s)) return 1;
        return launch(&s, timeoutS, argv + 3);
    }
    if (strcmp(argv[1], "settle") == 0 && argc == 4) {
        const double stillMs = parseSeconds(argv[2]), timeoutS = parseSeconds(argv[3]);
        if (stillMs < 0 || timeoutS < 0) return usage();
        if (!openScreen(&s)) return 1;
        return settle(&s, stillMs, timeoutS);
    }
    if (strcmp(argv[1], "blank") == 0 && argc == 3) {
        const double timeoutS = parseSeconds(argv[2]);
        if (timeoutS < 0) return usage();
        if (!openScreen(&s)) return 1;
        if (waitBlank(&s, timeoutS, NULL)) return 0;
        fputs("xwatch: the screen did not become blank\n", stderr);
        return 1;
    }
    return usage();
}
