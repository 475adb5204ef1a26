// One message box on SDL's display, shown in the calling process and
// waited for there.
#pragma once
#include <string>

#include "windows_types.h"

struct SDL_Window;

// Text and caption are UTF-8; Type takes the MB_ buttons and icon. Answers
// the button's ID, or -1 when no box could be shown or none was pressed.
int ShowSdlMessageBox(SDL_Window* Owner, const std::string& Utf8Text, const std::string& Utf8Caption, UINT Type);
