/*
 * Sets SDL's hint so window surfaces are not backed by OpenGL.
 */
#include "sdl/SoftwarePresentation.h"

#include <SDL.h>

void PreferSoftwareWindowSurfaces() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }
