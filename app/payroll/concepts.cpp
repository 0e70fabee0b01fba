// PCONCEP and its variants, VALCON and its twins, SUMLOSCONCACT, SIGCON, REDONDEA, DIFCERO,
// INVOCA_PCONCEP3 and INICONST.
#include "app/payroll/concepts.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "app/payroll/conceptreaders.h"
#include "app/payroll/globals.h"
#include "app/shell/calendar.h"
#include "app/payroll/library.h"
#include "app/shell/globals.h"
#include "app/shell/table.h"
#include "app/payroll/remembered.h"
#include "app/payroll/payvars.h"
#include "app/shell/dialogs.h"
#include "app/shell/tableaccess.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/lib/numtext.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "runtime/symbols.h"

namespace app::payroll {

namespace {

using rt::Value;

constexpr const char* kVarNames[5] = {"VAR1", "VAR2", "VAR3", "VAR4", "VAR5"};

std::string withoutBlanks(std::string s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// Every occurrence of `marker` becomes ".T." with the characters it spans: `spanAt(rest)`,
// `rest` being the text from the marker on.
template <class SpanAt>
std::string replaceSpans(std::string s, std::string_view marker, SpanAt spanAt) {
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + 3))
        s.replace(at, std::min(spanAt(std::string_view(s).substr(at)), s.size() - at), ".T.");
    return s;
}

// The status clause "COND_EMP=" and a quoted letter spans twelve characters; written with "=="
// it spans thirteen (cut at twelve, its closing quote would stay and the text no longer compile).
size_t statusClauseSpan(std::string_view clause) { return clause.size() > 9 && clause[9] == '=' ? 13 : 12; }
// The test on concept P01 the settlement drops: `PCONCEP("P01")` and its three-character comparison.
size_t p01TestSpan(std::string_view) { return 17; }

// VAR1 .. VAR5 for one evaluation: the outer values come back when it ends. A frame that has
// none gets them as its own privates.
class EvaluationVars {
public:
    explicit EvaluationVars(const std::array<double, 5>& values) {
        rt::Memvars& m = rt::runtime().memvars;
        for (int i = 0; i < 5; ++i) {
            rt::Memvars::Slot& s = *varSlots()[i];
            saved_[i] = s.cell ? s.cell->value.deref() : Value();
            if (!s.cell) m.declarePrivate(kVarNames[i]);
            store(s, Value::number(values[i], 2));
        }
    }
    ~EvaluationVars() {
        for (int i = 0; i < 5; ++i) {
            rt::Memvars::Slot& s = *varSlots()[i];
            if (s.cell) store(s, saved_[i]);
        }
    }
    EvaluationVars(const EvaluationVars&) = delete;
    EvaluationVars& operator=(const EvaluationVars&) = delete;

private:
    // The names' slots, found once: the variable table keeps them for the program's life and
    // a slot's cell is always the visible variable of its name.
    static const std::array<rt::Memvars::Slot*, 5>& varSlots() {
        static const std::array<rt::Memvars::Slot*, 5> slots = [] {
            std::array<rt::Memvars::Slot*, 5> a{};
            for (int i = 0; i < 5; ++i) a[i] = &rt::runtime().memvars.slot(kVarNames[i]);
            return a;
        }();
        return slots;
    }
    // As an assignment stores a value: a reference by the value it names.
    static void store(rt::Memvars::Slot& s, Value v) {
        if (v.isByRef()) v = Value(v.deref());
        s.cell->value = std::move(v);
    }
    std::array<Value, 5> saved_;
};

// Keeps NMCONCEP's record (and, through AreaKeeper, the current area) for the caller.
class ConceptsPosition {
public:
    // `t` as a RememberedArea gives it: open, or area 0.
    explicit ConceptsPosition(const Table& t) : t_(t), rec_(t.area() > 0 ? t.recNo() : 0) {}
    ~ConceptsPosition() {
        if (t_.isOpen() && t_.recNo() != rec_) t_.goTo(rec_);
    }
    ConceptsPosition(const ConceptsPosition&) = delete;
    ConceptsPosition& operator=(const ConceptsPosition&) = delete;

private:
    Table t_;
    int64_t rec_;
};

const RememberedArea kConceptsArea("NMCONCEP"), kEmployeesArea("NMCTATRA"), kVariationsArea("NMTRATRA"),
    kSettlementsArea("LIQUIDAC");

// Whether a text names one of VAR1 .. VAR5 (in any case).
bool mentionsVars(const std::string& text) {
    for (size_t i = 0; i + 3 < text.size(); ++i)
        if ((text[i] == 'V' || text[i] == 'v') && (text[i + 1] == 'A' || text[i + 1] == 'a') &&
            (text[i + 2] == 'R' || text[i + 2] == 'r') && text[i + 3] >= '1' && text[i + 3] <= '5')
            return true;
    return false;
}

// The text's value, compiled on first use (through the cache of texts, as any text is).
Value evaluatePrepared(PreparedText& t) {
    if (t.block.isNil()) t.block = rt::compileBlock(t.text);
    return rt::evalCompiled(t.block, t.text);
}

bool conditionHolds(PreparedText& t) {
    Value v = evaluatePrepared(t);
    while (!v.isLogical())
        v = rt::raiseNamed(rt::eg::DataType, 1066, rt::uiText<u8"Tipo de expresión Incorrecto.">, "COND", {Value::string(t.text)});
    return v.asLogical();
}

double formulaValue(PreparedText& t) {
    Value v = evaluatePrepared(t);
    while (!v.isNumber())
        v = rt::raiseNamed(rt::eg::DataType, 1066, rt::uiText<u8"Tipo de expresión Incorrecto.">, "FORMULA", {Value::string(t.text)});
    return v.asDouble();
}

// The evaluator a text's references are computed through.
Evaluator referencesThrough(Evaluator kind) { return kind == Evaluator::Settlement ? Evaluator::Settlement : Evaluator::Single; }

void openSettlementsWhenClosed() {
    if (kSettlementsArea.get().isOpen()) return;
    std::string file = pub::NMLIQUID.text(), index = pub::NMLIQUIX.text();
    if (file.empty()) return;
    AreaKeeper keep;
    openTable("LIQUIDAC", file, "S", index.empty() ? std::vector<std::string>{} : std::vector<std::string>{index});
}

// The variation key's date part, made once per cut date.
const std::string& cutText(int64_t cut) {
    static int64_t last = -1;
    static std::string text;
    if (cut != last) {
        text = dtosText(cut);
        last = cut;
    }
    return text;
}

std::array<double, 5> variationValues(const Table& employees, std::string_view code, int64_t cut) {
    static const RememberedField employeeCode("CODTRA"), from("DESDE"), to("HASTA");
    static const RememberedField amounts[5] = {RememberedField("IMPORTE1"), RememberedField("IMPORTE2"), RememberedField("IMPORTE3"),
                                       RememberedField("IMPORTE4"), RememberedField("IMPORTE5")};
    std::array<double, 5> v{};
    Table variations = kVariationsArea.get();
    if (!variations.isOpen()) return v;
    const Value employee = employeeCode.of(employees);
    PostingRun& run = postingRun();
    // While posting, the codes the employee has no variation of are not sought.
    if (run.active && !run.variations.mayHave(variations, employee.str(), code)) return v;
    std::string key;
    key.reserve(employee.strLen() + 3 + 8);
    key.append(employee.str()).append(code.substr(0, 3));
    key.append(3 - std::min<size_t>(code.size(), 3), ' ');
    key.append(cutText(cut));
    if (!variations.seek(Value::string(std::move(key)))) return v;
    if (run.active && (from.julianOf(variations) < run.periodStart || to.julianOf(variations) > run.periodEnd))
        return v;
    for (int i = 0; i < 5; ++i) {
        Value amount = amounts[i].of(variations);
        v[i] = amount.isNumber() ? amount.asDouble() : 0.0;
    }
    return v;
}

// Each evaluator's own rule, whoever calls it: a concept the posting loop reaches through a
// reference is rounded as PCONCEP rounds it, not as the loop rounds what it posts.
double roundFor(Evaluator kind, std::string_view code, double n) {
    if ((kind == Evaluator::Posting && code == "H10") || (kind == Evaluator::Single && code == "P03")) return roundTo(n, 2);
    return roundByCompany(n);
}

// The concept's row read into `s`, NMCONCEP positioned on it.
void readConcept(const Table& concepts, std::string_view code, StoredConcept& s) {
    s.read = true;
    if (!concepts.seek(Value::string(padRight(code, 3))) || concepts.eof()) return;
    s.found = true;
    s.record = concepts.recNo();
    s.condition.text = rt::lib::trimmed(concepts.text("COND"));
    if (s.condition.text.empty()) s.condition.text = ".T.";
    s.formula.text = rt::lib::trimmed(concepts.text("FORMULA"));
    s.fromVariations = concepts.text("STAT") == "V";
    s.readsVars = mentionsVars(s.condition.text) || mentionsVars(s.formula.text);
    s.readsRecord = mayReadConceptsRecord(s.condition.text) || mayReadConceptsRecord(s.formula.text);
}

// The concept's row kept for the posting, NMCONCEP positioned on it whenever its texts may
// look: each row is read once and then moved to by record number only for texts that can
// see the record.
StoredConcept& keptConcept(PostingRun& run, const Table& concepts, int number, std::string_view code) {
    StoredConcept& s = run.concepts.at(number);
    if (!s.read)
        readConcept(concepts, code, s);
    else if (s.found && s.readsRecord && concepts.recNo() != s.record)
        concepts.goTo(s.record);
    return s;
}

void computeMentions(PreparedText& t, Evaluator kind);

// The concept's signed value from the texts given for its row, not yet rounded.
ConceptResult evaluateTexts(const StoredConcept& stored, PreparedText& condition, PreparedText& formula, bool readsVars,
                            std::string_view code, Evaluator kind, const Table& employees) {
    ConceptResult r;
    const PostingRun& run = postingRun();
    int64_t cut = kind == Evaluator::Posting || run.active ? run.periodEnd : payDate();
    if (stored.fromVariations) r.vars = variationValues(employees, code, cut);
    if (formula.text.empty()) return r;

    // VAR1 .. VAR5 are set (and the outer values kept) for the texts that read them.
    std::optional<EvaluationVars> vars;
    if (stored.fromVariations || readsVars) vars.emplace(r.vars);
    employees.select();
    Evaluator refs = referencesThrough(kind);
    computeMentions(condition, refs);
    employees.select();
    // The plain true condition of most concepts needs no evaluation. Compared as a view: a
    // text compared with a literal measures the literal on every call.
    bool holds = std::string_view(condition.text) == std::string_view(".T.") || conditionHolds(condition);
    // VSB's slot found once; with no visible VSB the assignment makes it as before.
    static rt::Memvars::Slot& vsb = rt::runtime().memvars.slot("VSB");
    if (vsb.cell)
        vsb.cell->value = Value::logical(holds);
    else
        rt::runtime().memvars.assign("VSB", Value::logical(holds));
    bool decides = kind == Evaluator::Posting || kind == Evaluator::Single;
    static const KeptRecordDay hired("FECHA_ING");
    if (decides && (!holds || hired.of(employees) > payDate())) return r;
    computeMentions(formula, refs);
    employees.select();
    r.value = formulaValue(formula) * conceptSign(code);
    return r;
}

// A settlement runs the row's texts with its own substitutions.
ConceptResult evaluateSettlementTexts(const StoredConcept& stored, std::string_view code, const Table& employees) {
    auto substituted = [](const std::string& text) {
        return replaceSpans(replaceSpans(withoutBlanks(text), "COND_EMP=", statusClauseSpan), "PCONCEP(\"P01\")", p01TestSpan);
    };
    PreparedText condition(substituted(stored.condition.text)), formula(substituted(stored.formula.text));
    bool readsVars = mentionsVars(condition.text) || mentionsVars(formula.text);
    return evaluateTexts(stored, condition, formula, readsVars, code, Evaluator::Settlement, employees);
}

ConceptResult evaluateRow(StoredConcept& stored, std::string_view code, Evaluator kind, const Table& employees) {
    if (!stored.found) return {};
    if (kind == Evaluator::Settlement) return evaluateSettlementTexts(stored, code, employees);
    return evaluateTexts(stored, stored.condition, stored.formula, stored.readsVars, code, kind, employees);
}

// The concept's signed value, not yet rounded. `concepts` is NMCONCEP as a RememberedArea
// gives it (open, or area 0).
ConceptResult compute(int number, std::string_view code, Evaluator kind, const Table& concepts) {
    PostingRun& run = postingRun();
    ++run.evaluations;
    Table employees = kEmployeesArea.get();
    if (concepts.area() == 0 || employees.area() == 0) return {};
    if (run.active && number >= 0) return evaluateRow(keptConcept(run, concepts, number, code), code, kind, employees);
    StoredConcept row;   // outside a posting the row is read for this evaluation only
    readConcept(concepts, code, row);
    return evaluateRow(row, code, kind, employees);
}

Value number(double d) { return Value::number(d, 2); }

std::string codeArg(rt::Frame& f) { return rt::upperName(f.arg(1).str()); }

// Listed as giving NMCONCEP's record back and running no text it is handed (conceptreaders.cpp): a change here reviews that list.
Value fnPConcep(rt::Frame& f) { return number(evaluateConcept(codeArg(f), Evaluator::Single).value); }
Value fnPConcep2(rt::Frame& f) { return number(evaluateConcept(codeArg(f), Evaluator::Novelty).value); }
Value fnPConcep3(rt::Frame& f) { return number(evaluateConcept(codeArg(f), Evaluator::Settlement).value); }

Value fnInvocaPConcep3(rt::Frame& f) { return number(invokeSettlementConcept(codeArg(f))); }

Value fnValCon(rt::Frame& f) {
    computeReferences(f.arg(1).str(), Evaluator::Single);
    return Value::integer(0);
}
Value fnValCon3(rt::Frame& f) {
    computeReferences(f.arg(1).str(), Evaluator::Settlement);
    return Value::integer(0);
}
Value fnSumLosConcAct(rt::Frame& f) { return number(sumListedConcepts(f.arg(1).str())); }
Value fnSigCon(rt::Frame& f) { return Value::integer(conceptSign(f.arg(1).str())); }
Value fnRedondea(rt::Frame& f) { return Value::number(roundByCompany(f.arg(1).asDouble()), 2); }
Value fnDifCero(rt::Frame& f) { return Value::logical(nonZero(f.arg(1).asDouble())); }
Value fnIniConst(rt::Frame&) {
    loadConstants();
    return Value::integer(0);
}

}  // namespace

double invokeSettlementConcept(std::string_view code) {
    pub::LISTA_CON.set(Value::string(""));
    evaluateConcept("A00", Evaluator::Single);
    return evaluateConcept(rt::upperName(code), Evaluator::Settlement).value;
}

int conceptNumber(std::string_view code) {
    auto& numbers = postingRun().numbers;
    auto it = numbers.find(code);
    if (it != numbers.end()) return it->second;
    if (numbers.size() >= kNumberedConcepts) return -1;
    int n = static_cast<int>(numbers.size());
    numbers.emplace(std::string(code), n);
    return n;
}

void DoneConcepts::clear() {
    ++employee_;
    unnumbered_.clear();
}

size_t DoneConcepts::count(std::string_view code) const {
    const auto& numbers = postingRun().numbers;
    auto it = numbers.find(code);
    return find(it == numbers.end() ? -1 : it->second, code) ? 1 : 0;
}

const ConceptResult* DoneConcepts::find(int number, std::string_view code) const {
    if (number >= 0) {
        size_t n = static_cast<size_t>(number);
        return n < byNumber_.size() && byNumber_[n].first == employee_ ? &byNumber_[n].second : nullptr;
    }
    auto it = unnumbered_.find(std::string(code));
    return it == unnumbered_.end() ? nullptr : &it->second;
}

void DoneConcepts::put(int number, std::string_view code, const ConceptResult& r) {
    if (number < 0) {
        unnumbered_[std::string(code)] = r;
        return;
    }
    size_t n = static_cast<size_t>(number);
    if (n >= byNumber_.size()) byNumber_.resize(n + 1, {0, ConceptResult{}});
    byNumber_[n] = {employee_, r};
}

StoredConcept& StoredConcepts::at(int number) {
    size_t n = static_cast<size_t>(number);
    if (n >= rows_.size()) rows_.resize(n + 1);
    if (!rows_[n]) rows_[n] = std::make_unique<StoredConcept>();
    return *rows_[n];
}

namespace {

ConceptResult computeKeepingPlace(int number, std::string_view code, Evaluator kind) {
    AreaKeeper keepArea;
    if (kind == Evaluator::Single) openSettlementsWhenClosed();
    const Table concepts = kConceptsArea.get();
    ConceptsPosition keepConcept(concepts);
    return compute(number, code, kind, concepts);
}

// `code` (upper case, trimmed) numbered `number` (-1 when it has none). While posting, the
// loop and PCONCEP share one computation per employee, kept unrounded, and each rounds it
// by its own rule.
ConceptResult evaluateNumbered(int number, std::string_view code, Evaluator kind) {
    PostingRun& run = postingRun();
    bool shared = run.active && (kind == Evaluator::Posting || kind == Evaluator::Single);
    ConceptResult r;
    if (const ConceptResult* done = shared ? run.done.find(number, code) : nullptr) {
        r = *done;
    } else {
        r = computeKeepingPlace(number, code, kind);
        if (shared) run.done.put(number, code, r);
    }
    r.value = roundFor(kind, code, r.value);
    return r;
}

}  // namespace

ConceptResult evaluateConcept(std::string_view codeText, Evaluator kind) {
    std::string code = rt::upperName(codeText);
    return evaluateNumbered(postingRun().active ? conceptNumber(code) : -1, code, kind);
}

ConceptResult evaluateConcept(int number, std::string_view code, Evaluator kind) {
    return evaluateNumbered(postingRun().active ? number : -1, code, kind);
}

ConceptResult evaluateConceptAlone(std::string_view code, Evaluator kind) {
    const char* name = kind == Evaluator::Novelty ? "PCONCEP2" : kind == Evaluator::Settlement ? "PCONCEP3" : "PCONCEP";
    const Value arg = Value::string(std::string(code));
    rt::FrameGuard frame(name, std::span<const Value>(&arg, 1));
    return evaluateConcept(code, kind);
}

namespace {

// The CON_ names of a text in the order they appear (a name once per mention): the text
// trimmed, each "CON_" followed by three more characters, the scan resuming one character
// past the prefix.
std::vector<ConceptMention> scanMentions(std::string_view textIn) {
    std::vector<ConceptMention> names;
    size_t b = textIn.find_first_not_of(' ');
    if (b == std::string_view::npos) return names;
    std::string_view text = textIn.substr(b, textIn.find_last_not_of(' ') - b + 1);
    for (size_t from = 0; text.size() - from >= 7;) {
        size_t at = text.find("CON_", from);
        if (at == std::string_view::npos) break;
        if (text.size() - at >= 7) {
            std::string name(text.substr(at, 7));
            std::string code = rt::upperName(std::string_view(name).substr(4));
            PublicVar variable(name);
            int number = conceptNumber(code);
            names.push_back({std::move(name), std::move(code), variable, number});
        }
        from = std::min(text.size(), at + 5);
    }
    return names;
}

// Texts kept at most; past it (texts built on the fly by a formula) the names are scanned
// for each use.
constexpr size_t kMentionsKept = 4096;

// The names `text` mentions: kept per text, or scanned into `spare` once the kept texts
// reach their bound. The kept lists stay put while inner evaluations add texts of their own.
const std::vector<ConceptMention>& mentionsIn(std::string_view text, std::vector<ConceptMention>& spare) {
    auto& mentions = postingRun().mentions;
    auto it = mentions.find(text);
    if (it != mentions.end()) return it->second;
    if (mentions.size() < kMentionsKept) return mentions.emplace(std::string(text), scanMentions(text)).first->second;
    spare = scanMentions(text);
    return spare;
}

void computeAll(const std::vector<ConceptMention>& names, Evaluator kind) {
    static const PublicVar listVar("LISTA_CON");
    ListedNames& listedNames = postingRun().listed;
    for (const ConceptMention& m : names) {
        const Value& listed = listVar.get();
        if (listedNames.contains(listed.str(), m.name)) continue;
        listVar.append(" ", m.name);
        // A cycle's innermost mention reads this until the value is known.
        if (!m.variable.exists()) m.variable.set(number(0));
        double v = evaluateNumbered(m.number, m.code, kind).value;
        m.variable.set(number(v));
    }
}

void computeMentions(PreparedText& t, Evaluator kind) {
    if (!t.mentions) {
        static const std::vector<ConceptMention> none;
        t.mentions = t.text.find("CON_") == std::string::npos ? &none : &mentionsIn(t.text, t.ownMentions);
    }
    computeAll(*t.mentions, kind);
}

}  // namespace

void computeReferences(std::string_view text, Evaluator kind) {
    if (text.find("CON_") == std::string_view::npos) return;
    std::vector<ConceptMention> spare;
    computeAll(mentionsIn(text, spare), kind);
}

bool isConceptCode(std::string_view item) {
    if (item.size() != 3) return false;
    if (!std::isalpha(static_cast<unsigned char>(item[0]))) return false;
    for (char c : item)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::vector<std::string> conceptList(std::string_view list, std::string_view operation) {
    std::vector<std::string> codes;
    std::string rest(list);
    size_t from = 0;
    for (;;) {
        size_t plus = rest.find('+', from);
        std::string item = rt::upperName(rest.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
        if (!item.empty()) {
            while (!isConceptCode(item))
                item = rt::upperName(rt::raiseNamed(rt::eg::Arg, 1067, rt::uiText<u8"Código de concepto inválido en la lista">,
                                                   operation, {Value::string(rest), Value::string(item)})
                                        .str());
            codes.push_back(item);
        }
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return codes;
}

double sumListedConceptsAlone(std::string_view list) {
    const Value arg = Value::string(std::string(list));
    rt::FrameGuard frame("SUMLOSCONCACT", std::span<const Value>(&arg, 1));
    return sumListedConcepts(list);
}

double sumListedConcepts(std::string_view list) {
    pub::LISTA_CON.set(Value::string(""));
    evaluateConcept("A00", Evaluator::Novelty);
    double sum = 0;
    for (const std::string& item : conceptList(list, "SUMLOSCONCACT")) {
        std::string listed = pub::LISTA_CON.text();
        if (listed.find(item) != std::string::npos) continue;
        pub::LISTA_CON.set(Value::string(listed + " " + item));
        double v = evaluateConcept(item, Evaluator::Novelty).value;
        setPublic(item, number(v));
        sum += v;
    }
    return sum;
}

int conceptSign(std::string_view code) {
    // A plain comparison: the C library's toupper is a call into a DLL on Windows, per concept.
    return !code.empty() && (code[0] == 'D' || code[0] == 'd') ? -1 : 1;
}

double roundTo(double n, int decimals) {
    // The run-time's ROUND itself, without a call by name.
    return rt::lib::roundDecimal(n, decimals);
}

double roundByCompany(double n) {
    static const PublicVar rounding("G_REDONDEO");
    return roundTo(n, rounding.get().asLogical() ? 0 : 2);
}

bool nonZero(double n) {
    // Away from the half cent the answer is plain; only there does the text decide.
    const double a = std::fabs(n);
    if (a < 0.004) return false;
    if (a > 0.006 && a < 1e12) return true;
    return rt::lib::strText(Value::number(n, 6), 16, 2) != rt::lib::strText(Value::integer(0), 16, 2);
}

void loadConstants() {
    waitMessage("Cargando Constantes en memoria...");
    {
        AreaKeeper keep;
        Table::byAlias("nmConsta").close();
        std::string file = pub::NMCONSTA.text(), index = pub::NMCOSTX1.text();
        std::optional<TableForCall> held;
        if (!file.empty())
            held.emplace("nmConsta", file, index.empty() ? std::vector<std::string>{} : std::vector<std::string>{index}, false);
        if (held && held->isOpen()) {
            const Table& constants = **held;
            for (constants.goTop(); !constants.eof(); constants.skip()) {
                std::string name = rt::upperName(constants.text("CONST"));
                if (name.empty()) continue;
                std::string text = rt::lib::trimmed(constants.text("VAL_CHAR"));
                std::string type = rt::upperName(constants.text("TIPO"));
                rt::Memvars& m = rt::runtime().memvars;
                if (!m.exists(name)) m.declarePublic(name);
                if (type == "C") m.assign(name, Value::string(text));
                else if (type == "N") m.assign(name, rt::lib::numberFromText(text));
                else if (type == "F" || type == "D") m.assign(name, Value::date(payDateFromText(text)));
            }
        }
    }
    waitMessageClose();
}

void registerConceptFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"PCONCEP", fnPConcep}, {"PCONCEP2", fnPConcep2}, {"PCONCEP3", fnPConcep3},
        {"INVOCA_PCONCEP3", fnInvocaPConcep3}, {"VALCON", fnValCon}, {"VALCON2", fnValCon}, {"VALCON3", fnValCon3},
        {"VALCON888888", fnValCon}, {"SUMLOSCONCACT", fnSumLosConcAct}, {"SIGCON", fnSigCon}, {"REDONDEA", fnRedondea},
        {"DIFCERO", fnDifCero}, {"INICONST", fnIniConst},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::payroll
