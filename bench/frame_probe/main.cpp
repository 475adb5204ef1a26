// tovrel_frame_probe NAME [TIMEOUT_MS]: waits for a top-level X window named
// NAME that is viewable, uncovered and shows more than one colour, then
// prints the wall-clock time it saw that (seconds since the epoch, to the
// microsecond) and the window's id, and exits 0; exits 1 when the time runs
// out (10 s unless given). For the presentation measurements: the caller
// notes the time it started the player.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A window may go between the look at the tree and the look at its pixels.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

double Now() {
    timespec Time{};
    clock_gettime(CLOCK_REALTIME, &Time);
    return double(Time.tv_sec) + double(Time.tv_nsec) / 1e9;
}

bool ShowsMoreThanOneColour(Display* Shown, Window Target) {
    XWindowAttributes Attributes;
    if (!XGetWindowAttributes(Shown, Target, &Attributes) || Attributes.map_state != IsViewable) return false;
    XImage* Image =
        XGetImage(Shown, Target, 0, 0, unsigned(Attributes.width), unsigned(Attributes.height), AllPlanes, ZPixmap);
    if (!Image) return false;
    bool Varied = false;
    const unsigned long First = XGetPixel(Image, 0, 0);
    for (int y = 0; y < Image->height && !Varied; y += 2)
        for (int x = 0; x < Image->width; x += 2)
            if (XGetPixel(Image, x, y) != First) {
                Varied = true;
                break;
            }
    XDestroyImage(Image);
    return Varied;
}

bool Overlap(const XWindowAttributes& A, const XWindowAttributes& B) {
    return A.x < B.x + B.width && B.x < A.x + A.width && A.y < B.y + B.height && B.y < A.y + A.height;
}

// The top-level window named Name, when no viewable window above it covers
// any of it: the pixels of a window read back are the screen's, and a box
// over it would count as the player's frame.
Window FindUncovered(Display* Shown, const char* Name) {
    Window Root = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(Shown, DefaultRootWindow(Shown), &Root, &Parent, &Children, &Count)) return 0;
    Window Found = 0;
    XWindowAttributes Target{};
    // Bottom to top.
    for (unsigned i = 0; i < Count; ++i) {
        if (!Found) {
            char* Title = nullptr;
            if (XFetchName(Shown, Children[i], &Title) && Title) {
                if (std::strcmp(Title, Name) == 0 && XGetWindowAttributes(Shown, Children[i], &Target))
                    Found = Children[i];
                XFree(Title);
            }
            continue;
        }
        XWindowAttributes Higher{};
        if (XGetWindowAttributes(Shown, Children[i], &Higher) && Higher.map_state == IsViewable &&
            Overlap(Target, Higher)) {
            Found = 0;
            break;
        }
    }
    if (Children) XFree(Children);
    return Found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s NAME [TIMEOUT_MS]\n", argv[0]);
        return 2;
    }
    Display* Shown = XOpenDisplay(nullptr);
    if (!Shown) {
        std::fprintf(stderr, "tovrel_frame_probe: no display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const double Deadline = Now() + (argc == 3 ? std::atof(argv[2]) : 10000.0) / 1000.0;
    while (Now() < Deadline) {
        const Window Target = FindUncovered(Shown, argv[1]);
        if (Target && ShowsMoreThanOneColour(Shown, Target)) {
            std::printf("%.6f 0x%lx\n", Now(), static_cast<unsigned long>(Target));
            XCloseDisplay(Shown);
            return 0;
        }
        const timespec Pause{0, 3000000};
        nanosleep(&Pause, nullptr);
    }
    XCloseDisplay(Shown);
    return 1;
}
