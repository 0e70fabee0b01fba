// The preprocessor's lexical helpers, also callable by name from scripts. Each takes a piece
// from the front (or back) of a text, returns it and leaves the rest in the text.
#pragma once

#include <optional>
#include <string>

namespace script {

// The next token (leading blanks dropped); nullopt when only blanks are left.
// A malformed macro operator raises 3010 "Invalid &" of "Next-Token".
std::optional<std::string> nextToken(std::string& text);
// The next name outside strings; what stood before it goes to `skipped`.
std::optional<std::string> nextIdentifier(std::string& text, std::string& skipped);
// Leading blanks, moved from the text into `blanks`.
std::string extractLeadingWS(std::string& text, std::string& blanks);
// Trailing blanks, moved from the text into `blanks`.
std::string dropTrailingWS(std::string& text, std::string& blanks);
// Trailing blanks beyond the first one.
std::string dropExtraTrailingWS(std::string& text);

// Binds NEXTTOKEN, NEXTIDENTIFIER, EXTRACTLEADINGWS, DROPTRAILINGWS and DROPEXTRATRAILINGWS
// (texts passed by reference) in the run-time's symbol table.
void registerLexicalFunctions();

}  // namespace script
