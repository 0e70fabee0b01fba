// Concept evaluation: a concept's stored condition and formula evaluated for the employee
// current in NMCTATRA, after the concepts they mention by their CON_<code> variables.
//
// The evaluators differ in a few rules (which one opens the settlements table, whether the
// hire date and the condition decide, which date picks the variation, how references are
// computed and how the result is rounded); Evaluator names them. While a posting runs, every
// concept is computed at most once per employee, whether the loop or a reference reaches it
// first; the loop rounds what it stores by its own rule and a reference rounds as PCONCEP.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/payroll/employeevariations.h"
#include "app/payroll/listednames.h"
#include "app/payroll/payvars.h"
#include "app/payroll/postedtotals.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace app::payroll {

enum class Evaluator {
    Posting,      // the posting loop
    Single,       // PCONCEP
    Novelty,      // PCONCEP2
    Settlement    // PCONCEP3
};

struct ConceptResult {
    double value = 0;                  // signed and rounded
    std::array<double, 5> vars{};      // VAR1 .. VAR5 used
};

// A CON_<code> name a text mentions, with its variable resolved and its code's number.
struct ConceptMention {
    std::string name;
    std::string code;  // the three characters after "CON_", trimmed, upper case
    PublicVar variable;
    int number = -1;   // conceptNumber(code)
};

// A stored text made ready to run: compiled through the compiler's cache of texts and its
// CON_<code> names worked out, each once, when first needed.
struct PreparedText {
    std::string text;
    rt::Value block;                                      // nil until compiled
    const std::vector<ConceptMention>* mentions = nullptr;  // null until worked out
    std::vector<ConceptMention> ownMentions;              // when the shared lists are full
    PreparedText() = default;
    explicit PreparedText(std::string t) : text(std::move(t)) {}
    PreparedText(const PreparedText&) = delete;
    PreparedText& operator=(const PreparedText&) = delete;
};

// A concept's stored row as a posting reads it: nobody can change the concepts while a
// posting holds the company, so each row is read once per posting.
struct StoredConcept {
    bool read = false;                // read in this posting
    bool found = false;
    int64_t record = 0;
    bool fromVariations = false;      // STAT "V"
    bool readsVars = false;           // a text names VAR1 .. VAR5
    bool readsRecord = false;         // a text may see NMCONCEP's current record
    PreparedText condition, formula;  // trimmed; an empty condition is ".T."
    StoredConcept() = default;
    StoredConcept(const StoredConcept&) = delete;
    StoredConcept& operator=(const StoredConcept&) = delete;
};

// Concept codes numbered in the order they are first met, for the process's life (codes
// are few), so that a posting reaches each concept's state by index. -1 once
// kNumberedConcepts codes are numbered: such codes are looked up by text.
constexpr size_t kNumberedConcepts = 4096;
int conceptNumber(std::string_view code);

// This employee's results, by concept (each concept is computed once per employee), signed
// but not rounded: the posting loop and PCONCEP round them differently.
class DoneConcepts {
public:
    void clear();                                  // a new employee
    size_t count(std::string_view code) const;     // 1 when computed for this employee
    const ConceptResult* find(int number, std::string_view code) const;
    void put(int number, std::string_view code, const ConceptResult& r);

private:
    uint64_t employee_ = 1;
    std::vector<std::pair<uint64_t, ConceptResult>> byNumber_;   // (employee, result)
    std::unordered_map<std::string, ConceptResult> unnumbered_;
};

// The rows read in this posting, by concept number.
class StoredConcepts {
public:
    void clear() { rows_.clear(); }   // every row read again when next needed
    StoredConcept& at(int number);

private:
    std::vector<std::unique_ptr<StoredConcept>> rows_;
};

// What a posting in progress shares with the evaluators.
struct PostingRun {
    bool active = false;
    int64_t periodStart = 0;                       // the variations must lie within the period
    int64_t periodEnd = 0;                         // and be cut on its end
    DoneConcepts done;                             // this employee's concepts
    std::set<std::string> missingReported;          // user tables found missing, told once
    StoredConcepts concepts;                       // rows read so far
    std::set<std::string> userTables;               // aliases of user tables kept open, held
    uint64_t evaluations = 0;                      // concepts computed, posting or not (never reset)
    std::unordered_map<std::string, int, rt::NameHash, std::equal_to<>> numbers;   // conceptNumber's
    // The CON_ names each text mentions, worked out once per text (never reset: a text
    // always mentions the same names).
    std::unordered_map<std::string, std::vector<ConceptMention>, rt::NameHash, std::equal_to<>> mentions;
    ListedNames listed;                            // LISTA_CON's names, asked often
    EmployeeVariations variations;                 // the codes of this employee's variations
    PostedTotals totals;                           // TOTAL of the period being posted
};
// Inline: the evaluators ask for it several times per concept.
inline PostingRun& postingRun() {
    static PostingRun run;
    return run;
}

// One concept for the current employee (NMCONCEP must be open; the caller's work area and
// NMCONCEP's record are kept).
ConceptResult evaluateConcept(std::string_view code, Evaluator kind);
// The same for a code already upper case and trimmed whose conceptNumber() the caller holds
// (the posting loop numbers its codes once, not once per employee).
ConceptResult evaluateConcept(int number, std::string_view code, Evaluator kind);
// The same in a frame of its own named as the formulas' function (PCONCEP, PCONCEP2,
// PCONCEP3), for C++ that asks for one concept outside the posting loop: the privates a
// formula creates end with the evaluation, as they did when it was called by name.
ConceptResult evaluateConceptAlone(std::string_view code, Evaluator kind);

// INVOCA_PCONCEP3(code): LISTA_CON emptied and A00 evaluated alone first, then `code` (upper
// case) in the settlement: its value.
double invokeSettlementConcept(std::string_view code);

// VALCON and its twins: every CON_<code> the text mentions computed (through the evaluator
// that `kind` references with) and published, unless LISTA_CON already names it.
void computeReferences(std::string_view text, Evaluator kind);

// The codes of a "+"-separated list, blanks around them ignored, empty items skipped; an
// item that is not a concept code raises an error of `operation` (its substitute, when
// given, is taken if it is a code).
std::vector<std::string> conceptList(std::string_view list, std::string_view operation);

// SUMLOSCONCACT's list: "+"-separated codes, blanks around them ignored. Raises an error
// for an item that is not a concept code.
double sumListedConcepts(std::string_view list);
// The same in a frame of its own (SUMLOSCONCACT), as evaluateConceptAlone.
double sumListedConceptsAlone(std::string_view list);

// The rules.
int conceptSign(std::string_view code);                   // SIGCON
double roundByCompany(double n);                          // REDONDEA
double roundTo(double n, int decimals);                   // ROUND
bool nonZero(double n);                                   // DIFCERO
bool isConceptCode(std::string_view item);

// INICONST: every row of NMCONSTA as a public variable; 0.
void loadConstants();

}  // namespace app::payroll
