// What every command of the basic plug-in shares: the engine it works on and
// the slots that do the same for all of them.
#pragma once
#include "BasicFormat.h"
#include "foundation/ICmd_Base.h"
#include "foundation/ICommandHeap.h"
#include "foundation/INovelEngine.h"

namespace nsBasicPlugin {

class BasicCommand : public nsTovrelLib::ICmd_Base {
public:
    int Init() override { return 0; }
    void Release() override { delete this; }
    int SetNovelEngine(nsTovrelLib::INovelEngine* Engine) override {
        m_Engine = Engine;
        return 0;
    }
    int32_t Setup(int32_t) override { return 0; }

protected:
    virtual ~BasicCommand() = default;
    nsTovrelLib::ICommandHeap* Commands() { return m_Engine->GetCommandHeap(); }

    nsTovrelLib::INovelEngine* m_Engine = nullptr;
};

}  // namespace nsBasicPlugin
