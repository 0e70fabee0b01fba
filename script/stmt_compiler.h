// The statement compiler: preprocessed statements ("PP__IF cond", "PP_PROC name", plain
// statements, ...) into one p-code string per procedure.
//
// Expressions and plain statements are compiled by the run-time's expression compiler; this
// class chains the pieces, writes the line numbers and the jumps of the control structures,
// and emulates script variables with private and public variables. Errors are thrown as
// PPError (subsystem "PP", operation "Parse") already located at the script line.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/codewriter.h"
#include "runtime/value.h"
#include "script/pp_error.h"

namespace script {

// Groups of declared names, in the order a procedure entry keeps them.
enum DeclGroup { kLocalParams, kParams, kLocals, kStatics, kPrivates, kPublics, kDeclGroups };

enum class ProcKind { Plain, FileStatic, Init, Exit };

// The control structures a procedure can have open.
enum class StructureKind { If, DoCase, Switch, While, For, ForEach, Sequence, Try, WithObject };

// The letter a procedure entry keeps for a structure kind (I C S W F E B T O).
char structureLetter(StructureKind kind);

// A control structure still open and the line that opened it.
struct OpenStructure {
    StructureKind kind;
    int line;
};

struct CompiledProc {
    std::string name;                 // upper case; "Implied_Main" before the first procedure
    ProcKind kind = ProcKind::Plain;
    std::string code;                 // ends with ENDPROC once finished
    int line = 0;                     // last source line compiled
    std::array<std::vector<std::string>, kDeclGroups> declared;
    bool executing = false;           // an executable statement was seen
    std::vector<rt::Value> statics;   // initial values, evaluated when compiled
    std::vector<OpenStructure> open;  // structures still open (snapshots only)
};

class StatementCompiler {
public:
    inline static const char* const kImpliedMain = "Implied_Main";

    void reset();
    void setModule(std::string name) { module_ = std::move(name); }

    // One preprocessed line: statements separated by ";" outside strings.
    void compileLine(std::string_view line, int lineNo);
    // One statement.
    void compileStatement(std::string_view stmt, int lineNo);
    // Validates the last procedure and ends every procedure's code. The compiler is empty
    // afterwards.
    std::vector<CompiledProc> finish();
    // The procedures as they stand, the compiler unchanged: a procedure with no open structure
    // gets a copy of its code already ended, so that it can be bound as it is; one with open
    // structures keeps its code unended, which binding refuses.
    std::vector<CompiledProc> snapshot() const;

    size_t procedureCount() const { return procs_.size(); }
    // Statements evaluated when compiled (class declarations), in order, since reset().
    const std::vector<std::string>& evaluated() const { return evaluated_; }
    // Name of the procedure being compiled ("" before the first).
    std::string currentProcedure() const { return procs_.empty() ? std::string() : procs_.back().proc.name; }

private:
    struct Open {
        StructureKind kind;
        int line;
        long pending = -1;            // conditional jump waiting for the next branch
        bool defaultSeen = false;     // ELSE / OTHERWISE / DEFAULT
        int branches = 0;             // CASE handlers seen
        bool inHandler = false;       // RECOVER / CATCH / FINALLY reached
        bool hasCatch = false, hasFinally = false;
        size_t top = 0;               // where a loop tests again
        size_t guard = 0;             // SEQBEGIN / TRYBEGIN
        std::vector<size_t> exits;    // jumps to the end
        std::vector<size_t> loops;    // LOOP jumps to a FOR's step
        std::vector<size_t> breaks;   // EXIT jumps of a FOR EACH (land before its pops)
        std::string var, limit, step; // FOR
        std::string pendingError;     // TRY without CATCH: where the error waits for FINALLY
    };
    struct ProcState {
        CompiledProc proc;
        rt::expr::CodeWriter w;
        std::vector<Open> open;
    };

    ProcState& current(int lineNo);
    void startProcedure(std::string name, ProcKind kind, int lineNo);
    void validate(const ProcState& p) const;
    void evaluateNow(const std::string& stmt, int lineNo);
    static void endCode(ProcState& p);
    static void saveStatics(ProcState& p);

    void declare(ProcState& p, DeclGroup group, std::string_view list, int lineNo);
    void plain(ProcState& p, std::string_view stmt);

    // A control statement: the structure's state, the text after the leading word, the line.
    using ControlStatement = void (StatementCompiler::*)(ProcState& p, std::string_view rest, int lineNo);
    // One statement form of the preprocessed text, known by its leading word.
    struct StatementWord {
        std::string_view text;
        enum Form { Procedure, Declaration, Control } form;
        ProcKind procKind;            // Procedure
        DeclGroup group;              // Declaration
        ControlStatement compile;     // Control
        bool caseHandler;             // may come before the first CASE of DO CASE / SWITCH
    };
    // The form `stmt` starts with, or null for a plain statement.
    static const StatementWord* statementWord(std::string_view stmt);

    void ifStatement(ProcState& p, std::string_view rest, int lineNo);
    void elseIfStatement(ProcState& p, std::string_view rest, int lineNo);
    void elseStatement(ProcState& p, std::string_view rest, int lineNo);
    void endIfStatement(ProcState& p, std::string_view rest, int lineNo);
    void doCaseStatement(ProcState& p, std::string_view rest, int lineNo);
    void switchStatement(ProcState& p, std::string_view rest, int lineNo);
    void caseStatement(ProcState& p, std::string_view rest, int lineNo);
    void otherwiseStatement(ProcState& p, std::string_view rest, int lineNo);
    void defaultStatement(ProcState& p, std::string_view rest, int lineNo);
    void endCaseStatement(ProcState& p, std::string_view rest, int lineNo);
    void whileStatement(ProcState& p, std::string_view rest, int lineNo);
    void endDoStatement(ProcState& p, std::string_view rest, int lineNo);
    void forStatement(ProcState& p, std::string_view rest, int lineNo);
    void forEachStatement(ProcState& p, std::string_view rest, int lineNo);
    void nextStatement(ProcState& p, std::string_view rest, int lineNo);
    void loopStatement(ProcState& p, std::string_view rest, int lineNo);
    void exitStatement(ProcState& p, std::string_view rest, int lineNo);
    void beginStatement(ProcState& p, std::string_view rest, int lineNo);
    void tryStatement(ProcState& p, std::string_view rest, int lineNo);
    void recoverStatement(ProcState& p, std::string_view rest, int lineNo);
    void catchStatement(ProcState& p, std::string_view rest, int lineNo);
    void finallyStatement(ProcState& p, std::string_view rest, int lineNo);
    void withObjectStatement(ProcState& p, std::string_view rest, int lineNo);
    void endStatement(ProcState& p, std::string_view rest, int lineNo);
    void returnStatement(ProcState& p, std::string_view rest, int lineNo);

    // Shared by the statements above.
    void elseBranch(ProcState& p, std::string_view rest, int lineNo, bool isElse);
    void defaultBranch(ProcState& p, int lineNo, bool isDefault);
    void leaveLoop(ProcState& p, int lineNo, bool isExit);
    void openGuarded(ProcState& p, int lineNo, bool isTry);
    void handlerStart(ProcState& p, std::string_view rest, bool isCatch);
    static Open* innermost(ProcState& p);
    static Open& openStructure(ProcState& p, StructureKind kind, int lineNo);
    static void closeIf(ProcState& p);
    static void closeCase(ProcState& p);
    static void closeWhile(ProcState& p);
    static void closeFor(ProcState& p);
    static void closeSequence(ProcState& p);
    static void closeWith(ProcState& p);
    static void leaveTo(ProcState& p, size_t target, bool isExit);
    static void land(ProcState& p, size_t at);
    static void landAll(ProcState& p, std::vector<size_t>& jumps);
    static void jumpBack(ProcState& p, size_t target);
    static void storeTo(ProcState& p, const std::string& var);

    std::vector<ProcState> procs_;
    std::string module_;
    int tempCount_ = 0;
    std::vector<std::string> evaluated_;
};

}  // namespace script
