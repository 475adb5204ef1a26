/*
 * Evaluates a postfix token list with a value stack. Numbers and variable values are pushed, and
 * each operator pops its operands and pushes one result. Every bad token, operator, symbol,
 * division by zero or leftover stack stops with a runtime error.
 */
#include "CalcExpression.h"

#include <cstdint>

#include "Expression.h"
#include "INovelEngine.h"
#include "ISingleHeap.h"
#include "Reporting.h"

namespace nsTovrelLib {
namespace {

enum TokenType : int32_t { kNumber = 0, kOperator = 3, kSymbol = 4 };

// Arithmetic wraps around like the 32-bit registers it stands for.
int32_t Wrap(uint32_t Value) { return static_cast<int32_t>(Value); }

int32_t Pop(Expression& Stack) {
    // An empty stack asks for index 0xFFFFFFFF and stops in the index check.
    const int32_t Value = Stack.at(Stack.size() - 1).Value;
    Stack.pop_back();
    return Value;
}

void Push(Expression& Stack, int32_t Value) {
    Token Result;
    Result.Type = kNumber;
    Result.Value = Value;
    Stack.push_back(Result);
}

int32_t Divide(int32_t A, int32_t B, INovelEngine* Engine) {
    if (B == 0) RuntimeError(Engine->GetWindowHandle(), "0除算です！");
    if (B == -1) return Wrap(0u - static_cast<uint32_t>(A));  // the smallest int32 stays itself
    return A / B;
}

int32_t Remainder(int32_t A, int32_t B, INovelEngine* Engine) {
    if (B == 0) RuntimeError(Engine->GetWindowHandle(), "0除算です！");
    // Any value divided by -1 leaves no remainder, and answering directly avoids the overflow of
    // the smallest int32 % -1.
    if (B == -1) return 0;
    return A % B;
}

int32_t LookUp(const char* Name, INovelEngine* Engine) {
    ISingleHeap* Local = Engine->GetLocalVariableHeap();
    // A local variable hides a global one of the same name.
    if (Local->Exists(Name)) return Local->Get(Name);
    ISingleHeap* Global = Engine->GetGlobalVariableHeap();
    if (Global->Exists(Name)) return Global->Get(Name);
    RuntimeError(Engine->GetWindowHandle(), "%sは計算不可能なシンボルか存在しません！", Name);
}

void Apply(int32_t Operator, Expression& Stack, INovelEngine* Engine) {
    // Operator 0 leaves the stack untouched.
    if (Operator == 0) return;
    // One-operand operators take b alone.
    if (Operator == 2 || Operator == 10 || Operator == 11) {
        const uint32_t B = static_cast<uint32_t>(Pop(Stack));
        // Operator 2 negates with wraparound, operator 10 flips every bit, and operator 11 is
        // logical not, giving 1 only for 0.
        Push(Stack, Operator == 2 ? Wrap(0u - B) : Operator == 10 ? Wrap(~B) : (B == 0 ? 1 : 0));
        return;
    }
    // Checked only after the one-operand operators, so 2, 10 and 11 never reach this range test.
    if (Operator < 0 || Operator == 12 || Operator == 13 || Operator > 21)
        RuntimeError(Engine->GetWindowHandle(), "存在しない演算子です！（SubType = %d）", Operator);

    // a is second from the top, b on top.
    const int32_t A = Stack.at(Stack.size() - 2).Value;
    const int32_t B = Stack.at(Stack.size() - 1).Value;
    Stack.pop_back();
    Stack.pop_back();
    const uint32_t UA = static_cast<uint32_t>(A), UB = static_cast<uint32_t>(B);
    int32_t Result = 0;
    switch (Operator) {
        // For tokens 3 4 followed by operator 3, A is 3 and B is 4, giving -1, since the left
        // operand sits deeper in the stack.
        case 1: Result = Wrap(UA + UB); break;
        case 3: Result = Wrap(UA - UB); break;
        case 4: Result = Divide(A, B, Engine); break;
        case 5: Result = Wrap(UA * UB); break;
        case 6: Result = Remainder(A, B, Engine); break;
        case 7: Result = Wrap(UA | UB); break;
        case 8: Result = Wrap(UA & UB); break;
        case 9: Result = Wrap(UA ^ UB); break;
        // Logical and comparison operators push 1 or 0.
        case 14: Result = (A != 0 || B != 0); break;
        case 15: Result = (A != 0 && B != 0); break;
        case 16: Result = (A == B); break;
        case 17: Result = (A > B); break;
        case 18: Result = (A < B); break;
        case 19: Result = (A != B); break;
        case 20: Result = (A >= B); break;
        case 21: Result = (A <= B); break;
    }
    Push(Stack, Result);
}

}  // namespace
}  // namespace nsTovrelLib

using namespace nsTovrelLib;

extern "C" int CalcExpression(const Expression* Expr, INovelEngine* Engine) {
    Expression Stack;
    // A null expression counts as empty, which then fails the single-result check below.
    const unsigned Count = Expr ? Expr->size() : 0;
    for (unsigned i = 0; i < Count; ++i) {
        const Token& T = Expr->at(i);
        switch (T.Type) {
            case kNumber: Push(Stack, T.Value); break;
            case kOperator: Apply(T.SubType, Stack, Engine); break;
            case kSymbol: Push(Stack, LookUp(T.Name.c_str(), Engine)); break;
            default: RuntimeError(Engine->GetWindowHandle(), "不正なトークンです！（Type = %d）", T.Type);
        }
    }
    // A well-formed expression leaves exactly one value. "3 4" leaves two and an empty expression
    // leaves none, and both stop here.
    if (Stack.size() != 1) RuntimeError(Engine->GetWindowHandle(), "不正な式です！");
    return Stack.at(0).Value;
}
