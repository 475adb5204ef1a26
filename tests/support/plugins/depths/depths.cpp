// The depth bounds of a game's own plug-in:
//
//   7301 zmin:  i32 Value.  Execute sets the smallest depth a placement
//                           accepts (SetZMin) and moves to the next command.
//   7302 zmax:  i32 Value.  The same for the largest depth (SetZMax).
#include "TovrelPlugin.h"
#include "foundation/ICmd_Base.h"
#include "foundation/ICommandHeap.h"
#include "foundation/IIOStream.h"
#include "foundation/INovelEngine.h"
#include "foundation/ITextStream.h"
#include "managers/ITaskManager.h"

using namespace nsTovrelLib;

namespace {

constexpr unsigned int kZMin = 7301;
constexpr unsigned int kZMax = 7302;

template <unsigned int Type>
class BoundCommand final : public ICmd_Base {
public:
    int Init() override { return 0; }
    void Release() override { delete this; }
    int SetNovelEngine(INovelEngine* Engine) override {
        m_Engine = Engine;
        return 0;
    }
    int32_t Setup(int32_t Value) override {
        m_Value = Value;
        return 0;
    }
    int Execute() override {
        nsTaskManager::ITaskManager* Tasks = m_Engine->GetTaskManager();
        if (Type == kZMin) Tasks->SetZMin(m_Value);
        else Tasks->SetZMax(m_Value);
        m_Engine->GetCommandHeap()->AddIterator(1);
        return 0;
    }
    unsigned int GetType() override { return Type; }
    int Print(ITextStream* Stream) override {
        Stream->Print("%s %d\n", Type == kZMin ? "zmin" : "zmax", m_Value);
        return 0;
    }
    int Save(IIOStream* Stream) override {
        Stream->WriteInt(m_Value);
        return 0;
    }
    int Load(IIOStream* Stream) override {
        Stream->ReadInt(&m_Value);
        return 0;
    }

private:
    ~BoundCommand() = default;
    INovelEngine* m_Engine = nullptr;
    int m_Value = 0;
};

ICmd_Base* MakeZMin() { return new BoundCommand<kZMin>; }
ICmd_Base* MakeZMax() { return new BoundCommand<kZMax>; }

}  // namespace

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION {
    RegisterPFactory(kZMin, &MakeZMin);
    RegisterPFactory(kZMax, &MakeZMax);
}
