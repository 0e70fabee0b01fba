// Compiled preprocessor rules and the six parallel tables that hold them.
//
// Each rules table runs in parallel with its results table: entry i of one belongs to entry i
// of the other, and the two must always have the same length (checked after loading a set).
#pragma once

#include <string>
#include <vector>

namespace script {

enum class MatchKind {
    Regular,     // <id>        one expression
    List,        // <id,...>    expressions separated by commas
    Restricted,  // <id: a, b>  one of the words
    Wild,        // <*id*>      anything up to the end of the statement
    Extended,    // <(id)>      a parenthesised expression or a run of characters without blanks
    Minimal      // <!id!>      one name
};

struct MatchItem {
    enum class Kind { Literal, Marker, Optional } kind = Kind::Literal;
    std::string text;                 // literal word, or the marker name
    MatchKind marker = MatchKind::Regular;
    std::vector<std::string> words;   // restricted marker: the words allowed (upper case)
    std::vector<MatchItem> items;     // optional group
};

struct MatchRule {
    std::string keyword;              // first word; the name for a define
    std::vector<MatchItem> items;     // after the keyword; empty for a bare keyword
    bool exact = false;               // defines and "x" directives: no abbreviation
    bool pseudoFunction = false;      // define with parameters (kept in params)
    std::vector<std::string> params;
    std::string canonical;            // normalised source, to find the rule for #un...
};

enum class ResultKind {
    Text,       // literal text
    Nothing,    // <-id->
    Regular,    // <id>
    Dumb,       // #<id>
    Normal,     // <"id">
    Smart,      // <(id)>
    Blockify,   // <{id}>
    Logify,     // <.id.>
    Group       // [ ... ] repeated once per match of its markers
};

struct ResultPart {
    ResultKind kind = ResultKind::Text;
    std::string text;                 // literal text, or the marker name
    std::vector<ResultPart> group;
};

struct ResultRule {
    bool hasValue = true;             // false for a define without value
    std::vector<ResultPart> parts;
};

struct RuleTables {
    std::vector<MatchRule> defineRules, translateRules, commandRules;
    std::vector<ResultRule> defineResults, translateResults, commandResults;

    void clear() { *this = RuleTables{}; }
};

}  // namespace script
