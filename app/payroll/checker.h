// The formula checker: a stored condition or formula is compiled and tried before it is
// stored. Refusals say exactly "Error en la expresión." or "Tipo de expresión Incorrecto."
// (a second line may say where); a run-time error during the trial is caught and refused.
// A text that would make a concept depend on itself (directly or through other concepts'
// stored texts) is refused, and so is a concept variable written in lower case, which the
// evaluator would not compute first.
#pragma once

#include "runtime/lib/uitext.h"

#include <string>
#include <vector>

namespace app::payroll {

inline constexpr const char* kBadExpression = rt::uiText<u8"Error en la expresión.">;
inline constexpr const char* kBadType = rt::uiText<u8"Tipo de expresión Incorrecto.">;

struct CheckedText {
    std::string refusal;               // empty when the text is valid
    std::string converted;             // the formula with its prompts replaced by VAR1 ..
    std::vector<std::string> prompts;  // the distinct prompt texts, in order
};

// Checks a condition (kind 'L') or a formula (kind 'N'). With a concept code, also the
// references: the concept must not come back to itself through the stored concepts
// (NMCONCEP open) and this text.
CheckedText checkConceptText(const std::string& text, char kind, const std::string& code = {});

// A formula holds at most this many prompts; each is kept (MENSA1.., XMENSA1..) padded to
// the width of its field.
inline constexpr int kMaxPrompts = 5;
// Prompt i (0-based) as kept: blank-padded to the field's width, all blanks when there is none.
std::string keptPrompt(const std::vector<std::string>& prompts, int i);

}  // namespace app::payroll
