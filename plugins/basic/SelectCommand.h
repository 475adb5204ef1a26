// A choice: the choice window shows one box per text, and the script waits
// until the user chooses one; its number (1 for the first) is then in the
// variable. A variable in neither table is made in the local one.
#pragma once
#include "MediaCommand.h"
#include "foundation/mystr.h"
#include "foundation/vector_mystr.h"

namespace nsBasicPlugin {

class SelectCommand final : public MediaCommand {
public:
    int Init() override;
    int Execute() override;
    unsigned int GetType() override { return kSelect; }
    int Print(nsTovrelLib::ITextStream* Stream) override;
    int Save(nsTovrelLib::IIOStream* Stream) override;
    int Load(nsTovrelLib::IIOStream* Stream) override;

    nsTovrelLib::mystr m_Variable;
    nsTovrelLib::vector_mystr m_Choices;
    // The choice window is up; not stored.
    bool m_Open = false;

private:
    void Open();
};

}  // namespace nsBasicPlugin
