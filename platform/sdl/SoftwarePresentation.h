// Both players compose every frame in memory; their windows only show it.
// Where SDL can, it backs a window's surface with an OpenGL texture, and on
// a machine without a graphics card (a virtual machine, a remote desktop)
// that is Mesa's software rasteriser: eight threads and a hundred megabytes
// to copy one picture. So both present through SDL's software renderer on
// the window's own surface, which scales a full-screen picture in software
// and maps the pointer back. A real graphics card would spare only that copy
// and the scaling (about half a millisecond of CPU a frame in the window,
// three in full screen on 1920 x 1080), and telling one from Mesa's software
// rasteriser takes loading the OpenGL stack first, whose start-up and memory
// are what is saved.
#pragma once

// Keeps window surfaces off OpenGL (SDL_FRAMEBUFFER_ACCELERATION in the
// environment still decides). Set before the first window surface, and
// before SDL starts a thread: SDL reads its hints unguarded, and writes
// them on every set.
void PreferSoftwareWindowSurfaces();
// The renderers themselves are made with SDL_RENDERER_SOFTWARE.
