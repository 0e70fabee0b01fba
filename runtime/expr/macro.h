// Expressions held as text: index keys, filters, stored formulas, menu actions, macros.
//
// Texts are compiled once and cached by text; the block a text compiles to takes no
// parameters and evaluates the expression in whatever work area and variables are current
// when it runs. A text the compiler rejects raises subsystem "BASE", operation "&", with the
// text as argument.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"

namespace rt {

// The expression as a code block ({|| <text>}).
Value compileBlock(std::string_view text);
// Evaluates the expression once.
Value evalText(std::string_view text);
// Evaluates a block compileBlock gave for `text`, as evalText(text) would.
Value evalCompiled(const Value& block, std::string_view text);
// TYPE(text): the type letter of the text's value, without calling any function: "UI" when
// it calls only existing functions, "U" when it calls an unknown one or names an unknown
// variable, "UE" when it does not compile or fails otherwise.
std::string typeOfText(std::string_view text);

// Registers TYPE.
void registerExprFunctions();

}  // namespace rt
