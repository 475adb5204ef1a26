/*
 * Shows a Windows-style message box through SDL. The MB_ type picks the icon (a warning for the
 * exclamation flag, information otherwise) and the button set; the labels are converted to UTF-8,
 * and the call blocks until the box is answered, returning the pressed button's ID.
 */
#include "SdlMessageBox.h"

#include <SDL.h>

#include "CodePage.h"
#include "MessageBox.h"

int ShowSdlMessageBox(SDL_Window* Owner, const std::string& Utf8Text, const std::string& Utf8Caption, UINT Type) {
    Uint32 Flags = (Type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxButtonData Buttons[2];
    int Count = 0;
    // Only the low four bits hold the button set; any set but these two gets a single OK.
    if ((Type & 0xF) == MB_YESNO) {
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"};
        Buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "いいえ"};
        Count = 2;
    } else if ((Type & 0xF) == MB_OKCANCEL) {
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        Buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "キャンセル"};
        Count = 2;
    } else {
        // One button takes both Enter and Escape, so either key answers IDOK.
        Buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        Count = 1;
    }
    // The button labels above are CP932 literals; SDL wants UTF-8.
    std::string Labels[2];
    for (int i = 0; i < Count; ++i) {
        Labels[i] = Cp932ToUtf8(Buttons[i].text);
        Buttons[i].text = Labels[i].c_str();
    }
    SDL_MessageBoxData Data{Flags, Owner, Utf8Caption.c_str(), Utf8Text.c_str(), Count, Buttons, nullptr};
    int Pressed = 0;
    if (SDL_ShowMessageBox(&Data, &Pressed) < 0 || Pressed < 0) return -1;
    return Pressed;
}
