// Evaluates a postfix expression over the engine's local and global variables.
// Exported: command plug-ins compute their conditions and values with it.
#pragma once

namespace nsTovrelLib {
class Expression;
class INovelEngine;
}  // namespace nsTovrelLib

extern "C" int CalcExpression(const nsTovrelLib::Expression* Expr, nsTovrelLib::INovelEngine* Engine);
