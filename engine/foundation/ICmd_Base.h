// The face of a command object. Command classes live only in plug-ins, which
// make them through the factory registered for their type; the slot order is
// part of the plug-in interface and has no destructor slot.
#pragma once
#include <cstdint>

namespace nsTovrelLib {

class INovelEngine;
class ITextStream;
class IIOStream;

class ICmd_Base {
public:
    // Back to the state before the script first ran.
    virtual int Init() = 0;
    // The command frees itself; the list drops its pointer afterwards.
    virtual void Release() = 0;
    // One step; the command moves the command list's index itself.
    virtual int Execute() = 0;
    virtual int SetNovelEngine(INovelEngine* Engine) = 0;
    // Only AddCommand passes a value through here.
    virtual int32_t Setup(int32_t Value) = 0;
    // The key its factory is registered under.
    virtual unsigned int GetType() = 0;
    virtual int Print(ITextStream* Stream) = 0;
    // The payload only: the list writes the type before it, and Load must read
    // back exactly what Save wrote.
    virtual int Save(IIOStream* Stream) = 0;
    virtual int Load(IIOStream* Stream) = 0;

protected:
    // Commands are given back through Release, never deleted from outside.
    ~ICmd_Base() = default;
};

}  // namespace nsTovrelLib
