#include "MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <mutex>
#include <string>

#include "CodePage.h"

namespace {

std::mutex g_Lock;
MessageBoxAnswerer g_Answerer;
bool g_DisplayAvailable = false;
MessageBoxOwnerResolver g_OwnerResolver = nullptr;

int ShowSdlBox(HWND Owner, const std::string& Text, const std::string& Caption, UINT Type) {
    Uint32 Flags = (Type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                                      : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxButtonData Buttons[2];
    int Count = 0;
    if ((Type & 0xF) == MB_YESNO) {
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"};
        Buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "いいえ"};
        Count = 2;
    } else if ((Type & 0xF) == MB_OKCANCEL) {
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        Buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "キャンセル"};
        Count = 2;
    } else {
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        Count = 1;
    }
    // The button labels above are CP932 literals; SDL wants UTF-8.
    std::string Labels[2];
    for (int i = 0; i < Count; ++i) {
        Labels[i] = Cp932ToUtf8(Buttons[i].text);
        Buttons[i].text = Labels[i].c_str();
    }
    MessageBoxOwnerResolver Resolver;
    {
        std::lock_guard<std::mutex> Guard(g_Lock);
        Resolver = g_OwnerResolver;
    }
    SDL_Window* Window = Resolver ? static_cast<SDL_Window*>(Resolver(Owner)) : reinterpret_cast<SDL_Window*>(Owner);
    SDL_MessageBoxData Data{Flags, Window, Caption.c_str(), Text.c_str(),
                            Count, Buttons, nullptr};
    int Pressed = 0;
    if (SDL_ShowMessageBox(&Data, &Pressed) < 0 || Pressed < 0) return -1;
    return Pressed;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT Type) {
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
    if (Answerer) return Answerer(Owner, Text, Caption, Type);

    std::string Utf8Text = Cp932ToUtf8(Text);
    std::string Utf8Caption = Cp932ToUtf8(Caption);
    if (Display) {
        int Answer = ShowSdlBox(Owner, Utf8Text, Utf8Caption, Type);
        if (Answer >= 0) return Answer;
    }
    std::fprintf(stderr, "%s: %s\n", Utf8Caption.c_str(), Utf8Text.c_str());
    std::fflush(stderr);
    return DefaultMessageBoxAnswer(Type);
}
