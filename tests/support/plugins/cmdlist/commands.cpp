// Two command types with small payloads. Every call a command receives is
// written to its engine's log stream, so a test can read back what the
// command list did to the commands and in which order.
//
//   7001 step:  i32 Value.               Execute moves to the next command
//                                          and answers Value.
//   7002 jump:  string Label, i32 Target. Execute jumps to Target and
//                                          answers it.
//   7065:       a second type of jump (7001 + 64), as a plug-in may make one
//               class under several types.
// Setup(n) makes n the Value or the Target.
#include <string>

#include "TovrelPlugin.h"
#include "foundation/ICmd_Base.h"
#include "foundation/ICommandHeap.h"
#include "foundation/IIOStream.h"
#include "foundation/INovelEngine.h"
#include "foundation/ITextStream.h"

using namespace nsTovrelLib;

namespace {

constexpr unsigned int kStep = 7001;
constexpr unsigned int kJump = 7002;
constexpr unsigned int kJumpToo = kStep + 64;

class TestCommand : public ICmd_Base {
public:
    int Init() override {
        Log("init");
        return 0;
    }
    void Release() override {
        Log("release");
        delete this;
    }
    int SetNovelEngine(INovelEngine* Engine) override {
        m_Engine = Engine;
        Log("engine");
        return 0;
    }
    // Takes Value as its payload number and answers 1000 + Value.
    int32_t Setup(int32_t Value) override {
        SetNumber(Value);
        Log("setup");
        return 1000 + Value;
    }

protected:
    virtual ~TestCommand() = default;
    // "<what> <type> <payload>" on the engine's log, when there is an engine.
    void Log(const char* What) {
        if (!m_Engine) return;
        if (ITextStream* Stream = m_Engine->GetTextStream())
            Stream->Print("%s %u %s\n", What, GetType(), Payload().c_str());
    }
    virtual std::string Payload() const = 0;
    virtual void SetNumber(int Value) = 0;

    INovelEngine* m_Engine = nullptr;
};

class StepCommand : public TestCommand {
public:
    int Execute() override {
        Log("execute");
        m_Engine->GetCommandHeap()->AddIterator(1);
        return m_Value;
    }
    unsigned int GetType() override { return kStep; }
    int Print(ITextStream* Stream) override {
        Stream->Print("step %s\n", Payload().c_str());
        return 0;
    }
    int Save(IIOStream* Stream) override {
        Stream->WriteInt(m_Value);
        return 0;
    }
    int Load(IIOStream* Stream) override {
        Stream->ReadInt(&m_Value);
        Log("load");
        return 0;
    }

private:
    std::string Payload() const override { return std::to_string(m_Value); }
    void SetNumber(int Value) override { m_Value = Value; }
    int m_Value = 0;
};

class JumpCommand : public TestCommand {
public:
    int Execute() override {
        Log("execute");
        m_Engine->GetCommandHeap()->SetIterator(m_Target);
        return m_Target;
    }
    unsigned int GetType() override { return kJump; }
    int Print(ITextStream* Stream) override {
        Stream->Print("jump %s\n", Payload().c_str());
        return 0;
    }
    int Save(IIOStream* Stream) override {
        Stream->WriteCString(m_Label.c_str());
        Stream->WriteInt(m_Target);
        return 0;
    }
    int Load(IIOStream* Stream) override {
        static char Buffer[65535];
        Stream->ReadCString(Buffer);
        m_Label = Buffer;
        Stream->ReadInt(&m_Target);
        Log("load");
        return 0;
    }

private:
    std::string Payload() const override { return m_Label + "," + std::to_string(m_Target); }
    void SetNumber(int Value) override { m_Target = Value; }
    std::string m_Label;
    int m_Target = 0;
};

ICmd_Base* MakeStep() { return new StepCommand; }
ICmd_Base* MakeJump() { return new JumpCommand; }

}  // namespace

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    RegisterPFactory(kStep, &MakeStep);
    RegisterPFactory(kJump, &MakeJump);
    RegisterPFactory(kJumpToo, &MakeJump);
}
