// The basic plug-in: message text, jumps, calls, variables, conditions,
// waiting and the end of the game.
#include "CallCommand.h"
#include "EndCommand.h"
#include "IfCommand.h"
#include "JumpCommand.h"
#include "ReturnCommand.h"
#include "SetCommand.h"
#include "TextCommand.h"
#include "TovrelPlugin.h"
#include "WaitCommand.h"

namespace nsBasicPlugin {
namespace {

template <class Command>
nsTovrelLib::ICmd_Base* Make() {
    return new Command;
}

template <class Command>
void Register(CommandType Type, const char* Name) {
    RegisterPFactory(Type, &Make<Command>);
    RegisterPCommandName(Name, Type);
}

}  // namespace
}  // namespace nsBasicPlugin

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    using namespace nsBasicPlugin;
    Register<TextCommand>(kText, "text");
    Register<JumpCommand>(kJump, "jump");
    Register<CallCommand>(kCall, "call");
    Register<ReturnCommand>(kReturn, "return");
    Register<SetCommand>(kSet, "set");
    Register<IfCommand>(kIf, "if");
    Register<WaitCommand>(kWait, "wait");
    Register<EndCommand>(kEnd, "end");
    // The player takes clicks and the system keys while text is shown.
    RegisterPEnableSystemCommand(kText);
}
