// A command that says when it is loaded, and tells, when it is released,
// whether the engine it was last handed is the one that loaded it (and so
// holds it in its list).
#include "TovrelPlugin.h"
#include "foundation/ICmd_Base.h"
#include "foundation/INovelEngine.h"
#include "foundation/ITextStream.h"

namespace {

class OwnerProbe final : public nsTovrelLib::ICmd_Base {
public:
    int Init() override { return 0; }
    void Release() override {
        m_LoadedBy->GetTextStream()->Print("%s\n", m_Engine == m_LoadedBy ? "released by its owner"
                                                                          : "released by another engine");
        delete this;
    }
    int Execute() override { return 0; }
    int SetNovelEngine(nsTovrelLib::INovelEngine* Engine) override {
        m_Engine = Engine;
        return 0;
    }
    int32_t Setup(int32_t) override { return 0; }
    unsigned int GetType() override { return 900; }
    int Print(nsTovrelLib::ITextStream* Stream) override {
        Stream->Print("probe\n");
        return 0;
    }
    int Save(nsTovrelLib::IIOStream*) override { return 0; }
    int Load(nsTovrelLib::IIOStream*) override {
        m_LoadedBy = m_Engine;
        m_Engine->GetTextStream()->Print("loaded\n");
        return 0;
    }

private:
    virtual ~OwnerProbe() = default;
    nsTovrelLib::INovelEngine* m_Engine = nullptr;
    nsTovrelLib::INovelEngine* m_LoadedBy = nullptr;
};

nsTovrelLib::ICmd_Base* MakeProbe() { return new OwnerProbe; }

}  // namespace

TOVREL_PLUGIN_MARKER

TOVREL_PLUGIN_REGISTRATION { RegisterPFactory(900, &MakeProbe); }
