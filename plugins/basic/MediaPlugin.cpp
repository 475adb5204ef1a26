// The basic plug-in's pictures, buttons, choices, sound and message text,
// and the cross-fade that shows the pictures. Registered while the library
// loads, beside the commands of BasicPlugin.cpp.
#include "BGCommand.h"
#include "ButtonClearCommand.h"
#include "ButtonCommand.h"
#include "ButtonWaitCommand.h"
#include "CharaCommand.h"
#include "CrossFade.h"
#include "MessageCommand.h"
#include "SelectCommand.h"
#include "ShowCommand.h"
#include "SoundCommand.h"
#include "SpriteCommand.h"
#include "TovrelPlugin.h"
#include "WindowCommand.h"

namespace nsBasicPlugin {
namespace {

template <class Command>
nsTovrelLib::ICmd_Base* MakeMedia() {
    return new Command;
}

template <class Command>
void RegisterMedia(MediaCommandType Type, const char* Name, bool TakesSystemKeys) {
    RegisterPFactory(Type, &MakeMedia<Command>);
    RegisterPCommandName(Name, Type);
    if (TakesSystemKeys) RegisterPEnableSystemCommand(Type);
}

}  // namespace
}  // namespace nsBasicPlugin

TOVREL_PLUGIN_REGISTRATION {
    using namespace nsBasicPlugin;
    RegisterMedia<BGCommand>(kBG, "bg", false);
    RegisterMedia<CharaCommand>(kChara, "chara", false);
    RegisterMedia<SpriteCommand>(kSprite, "sprite", false);
    RegisterMedia<ShowCommand>(kShow, "show", false);
    // Buttons are added, enabled and clicked only while input is taken.
    RegisterMedia<ButtonCommand>(kButton, "button", true);
    RegisterMedia<ButtonWaitCommand>(kButtonWait, "buttonwait", true);
    RegisterMedia<ButtonClearCommand>(kButtonClear, "buttonclear", true);
    // The reader may hide the window, open the backlog or the menu while a
    // choice or a page of text waits.
    RegisterMedia<SelectCommand>(kSelect, "select", true);
    RegisterMedia<SoundCommand>(kSound, "sound", false);
    RegisterMedia<MessageCommand>(kMessage, "message", true);
    RegisterMedia<WindowCommand>(kWindow, "window", false);
    RegisterPUpdate(kCrossFadeUpdate, &CrossFade::Run);
}
