// Message boxes. With a display up in a player they are SDL boxes, shown by
// a helper process that a stop can take down; otherwise (the console tools,
// headless runs, a box taken down, any box after a stop) the text goes to
// standard error as "caption: text" and the box answers its default. Tests
// install an answerer.
#pragma once
#include <functional>
#include <string>
#include "windows_types.h"

enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONQUESTION = 0x20,
    MB_DEFBUTTON2 = 0x100,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Text and caption are CP932 bytes; the box shows them as UTF-8.
int MessageBoxA(HWND Owner, const char* Text, const char* Caption, UINT Type);

// The answer a box takes when nobody can click it.
int DefaultMessageBoxAnswer(UINT Type);

// A player calls this once its window is up on a real video driver.
void SetMessageBoxDisplayAvailable(bool Available);

// Turns an owner handle into the SDL window a shown box is modal to. By
// default the handle is the SDL window itself (the desktop player's kit);
// a program whose handles are its own table keys installs its lookup here.
using MessageBoxOwnerResolver = void* (*)(HWND Owner);
void SetMessageBoxOwnerResolver(MessageBoxOwnerResolver Resolver);

// Ends every box shown now and any later one with its default answer, from
// any thread. Safe in a signal handler.
void EndMessageBoxes();
// Boxes are asked again (for a process that starts over).
void ResumeMessageBoxes();

// The helper program that shows boxes on the display; empty: the one beside
// the running program.
void SetMessageBoxHelper(const std::string& Path);

// Receives every box in place of the display or standard error. Text and
// caption are CP932. Pass an empty function to remove it.
using MessageBoxAnswerer = std::function<int(HWND Owner, const char* Text, const char* Caption, UINT Type)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer Answerer);
