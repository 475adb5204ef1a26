/*
 * Routes each message box to the first way open: an installed answerer, then a box on the display
 * (in the helper, or by SDL in this process when there is no helper), then standard error with the
 * default answer. The settings live under one lock and are copied out before any call, so a box
 * that waits for a click never holds the lock.
 */
#include "MessageBox.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "CodePage.h"
#include "MessageBoxHelper.h"
#include "SdlMessageBox.h"

namespace {

std::mutex g_Lock;
MessageBoxAnswerer g_Answerer;
bool g_DisplayAvailable = false;
MessageBoxOwnerResolver g_OwnerResolver = nullptr;
std::string g_Helper;

SDL_Window* OwnerWindow(HWND Owner) {
    MessageBoxOwnerResolver Resolver;
    {
        std::lock_guard<std::mutex> Guard(g_Lock);
        Resolver = g_OwnerResolver;
    }
    // With no resolver installed, the owner handle is taken as the SDL window pointer itself.
    return Resolver ? static_cast<SDL_Window*>(Resolver(Owner)) : reinterpret_cast<SDL_Window*>(Owner);
}

std::string HelperPath() {
    std::lock_guard<std::mutex> Guard(g_Lock);
    // An empty default, when the program folder cannot be told, reaches ShowBoxInHelper, which
    // answers NoHelper.
    return g_Helper.empty() ? DefaultMessageBoxHelper() : g_Helper;
}

// A box on the display: in the helper, so that a stop can take it down;
// in this process when the helper is not there. -1: none was shown.
int ShowOnDisplay(HWND Owner, const std::string& Text, const std::string& Caption, UINT Type) {
    const HelperBox Box = ShowBoxInHelper(HelperPath(), Text, Caption, Type);
    // Only a missing helper falls back to an SDL box here; a helper box that failed or was taken
    // down gives -1, so the caller prints to standard error and takes the default.
    switch (Box.Result) {
        case HelperBox::Answered: return Box.Answer;
        case HelperBox::NoHelper: return ShowSdlMessageBox(OwnerWindow(Owner), Text, Caption, Type);
        default: return -1;
    }
}

}  // namespace

int DefaultMessageBoxAnswer(UINT Type) {
    // The low four bits hold the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 0x4
    // and so gives IDNO.
    switch (Type & 0xF) {
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

void SetMessageBoxDisplayAvailable(bool Available) {
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_DisplayAvailable = Available;
}

void SetMessageBoxOwnerResolver(MessageBoxOwnerResolver Resolver) {
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_OwnerResolver = Resolver;
}

void SetMessageBoxHelper(const std::string& Path) {
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_Helper = Path;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer Answerer) {
    std::lock_guard<std::mutex> Guard(g_Lock);
    g_Answerer = std::move(Answerer);
}

int MessageBoxA(HWND Owner, const char* Text, const char* Caption, UINT Type) {
    if (!Text) Text = "";
    if (!Caption) Caption = "";
    MessageBoxAnswerer Answerer;
    bool Display;
    {
        std::lock_guard<std::mutex> Guard(g_Lock);
        Answerer = g_Answerer;
        Display = g_DisplayAvailable;
    }
    // Once the program is told to end, nobody is asked any more.
    const bool Ended = AreMessageBoxesEnded();
    // The answerer gets the CP932 bytes unconverted.
    if (Answerer && !Ended) return Answerer(Owner, Text, Caption, Type);

    std::string Utf8Text = Cp932ToUtf8(Text);
    std::string Utf8Caption = Cp932ToUtf8(Caption);
    if (Display && !Ended) {
        int Answer = ShowOnDisplay(Owner, Utf8Text, Utf8Caption, Type);
        if (Answer >= 0) return Answer;
    }
    std::fprintf(stderr, "%s: %s\n", Utf8Caption.c_str(), Utf8Text.c_str());
    std::fflush(stderr);
    return DefaultMessageBoxAnswer(Type);
}
