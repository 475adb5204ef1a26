// The tokens of one expression in postfix order (evaluated by CalcExpression).
#pragma once
#include "OwnedArray.h"

namespace nsTovrelLib {

struct Token;

class Expression : public OwnedArray<Token> {
public:
    Expression() = default;
    Expression(const Expression& Other) = default;
    // Both assignments are also right when Other lies inside one of our own
    // tokens.
    Expression& operator=(const Expression& Other);
    Expression(Expression&& Other) noexcept = default;
    Expression& operator=(Expression&& Other) noexcept = default;

    void push_back(const Token& Src);
};

static_assert(sizeof(Expression) == sizeof(void*) + 8);
static_assert(offsetof(Expression, m_Items) == 0);
static_assert(offsetof(Expression, m_Count) == sizeof(void*));
static_assert(offsetof(Expression, m_Capacity) == sizeof(void*) + 4);

}  // namespace nsTovrelLib

#include "Token.h"
