// A command type for engine tests, registered by the test executable itself.
// Its payload is one number. Each object counts itself while it lives, and
// what the engine asks of it is written to a journal shared by all of them.
#pragma once
#include <string>
#include <vector>

#include "foundation/ICmd_Base.h"

namespace tovrel_test {

class ProbeCommand final : public nsTovrelLib::ICmd_Base {
public:
    static constexpr unsigned int kType = 0x50524F42;

    // Registers the factory (once per process; later calls do nothing).
    static void Register();
    // Objects made and not yet released.
    static int Live();
    // "run N" per Execute, "init N" per Init, in call order, while
    // journalling is on (it starts on).
    static std::vector<std::string>& Journal();
    static void SetJournalling(bool On);

    int Init() override;
    void Release() override;
    // Moves to the next command and answers the number.
    int Execute() override;
    int SetNovelEngine(nsTovrelLib::INovelEngine* Engine) override;
    int32_t Setup(int32_t Value) override;
    unsigned int GetType() override { return kType; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    int Number() const { return m_Number; }
    nsTovrelLib::INovelEngine* Engine() const { return m_Engine; }

private:
    ProbeCommand();
    ~ProbeCommand();
    static nsTovrelLib::ICmd_Base* Make();

    int m_Number = 0;
    nsTovrelLib::INovelEngine* m_Engine = nullptr;
};

}  // namespace tovrel_test
