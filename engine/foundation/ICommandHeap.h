// The command list as commands and plug-ins see it: the stack of command
// indices whose top is the current command. Its slot order is part of the
// plug-in interface.
#pragma once

namespace nsTovrelLib {

class ITextStream;

class ICommandHeap {
public:
    // Every command with its index; answers the number of commands.
    virtual int Print(ITextStream* Stream) const = 0;
    // The current command index; -1 before the script started.
    virtual int GetIterator() const = 0;
    // A relative move of the current index.
    virtual void AddIterator(int Delta) = 0;
    // A jump.
    virtual void SetIterator(int Index) = 0;
    // Return from a call.
    virtual void PopIterator() = 0;
    // A call: Index becomes current, the previous index stays below it.
    virtual void PushIterator(int Index) = 0;
    // One line per stacked index, bottom first; answers their number.
    virtual int PrintIterators(ITextStream* Stream) const = 0;

protected:
    // Owners hold the concrete list.
    ~ICommandHeap() = default;
};

}  // namespace nsTovrelLib
