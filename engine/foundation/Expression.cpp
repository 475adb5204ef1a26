#include "Expression.h"

namespace nsTovrelLib {

Expression& Expression::operator=(const Expression& Other) {
    if (this == &Other) return *this;
    if (!empty() && !Other.empty()) {
        // Other may be the nested expression of one of our tokens, which
        // clearing would reset before it is copied.
        const Expression Copy(Other);
        OwnedArray<Token>::operator=(Copy);
        return *this;
    }
    OwnedArray<Token>::operator=(Other);
    return *this;
}

void Expression::push_back(const Token& Src) { Append(Src); }

}  // namespace nsTovrelLib
