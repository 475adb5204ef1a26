#include "Record.h"

namespace nsTovrelLib {
namespace nsTextManager {

void Record::Clear() {
    Text.clear();
    Name.clear();
    Strings.clear();
}

}  // namespace nsTextManager
}  // namespace nsTovrelLib
