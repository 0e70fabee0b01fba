// Texts evaluated at run time: the cached blocks, macro assignment and TYPE.
#include "runtime/expr/macro.h"

#include "runtime/error.h"
#include "runtime/expr/compiler.h"
#include "runtime/expr/textcache.h"
#include "runtime/expr/vm.h"
#include "runtime/lib/argcheck.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

// Turns expression texts into cached code blocks, runs them, stores through them and works out
// TYPE. compileBlock and storeText look a text up in their own cache first and on a miss compile
// it, link it through blockOver and put the block in. Evaluation then goes through evalCompiled,
// which counts nested texts in the shared text state. TYPE settles texts with calls by a scan and
// evaluates the rest in type mode, where typeModeCall ends the evaluation by throwing the answer.
Value blockOver(std::string code, int stack, int params, std::string_view text) {
    Ref<expr::Code> linked = expr::linkCode(std::move(code));
    if (!linked) expr::invalidCode(text);
    auto* b = new expr::PcodeBlock(std::move(linked), 0, params, stack, "(b)&");
    b->source = std::string(text);
    return Value::fromHeap(Type::Block, b, true);
}

// TYPE mode for the scope: function calls reached while evaluating are answered, not made.
class TypeModeScope {
public:
    TypeModeScope() : saved_(expr::textState().typeMode) { expr::textState().typeMode = true; }
    // Restoring the saved flag instead of clearing it keeps type mode on when one scope ends
    // inside another.
    ~TypeModeScope() { expr::textState().typeMode = saved_; }
    TypeModeScope(const TypeModeScope&) = delete;
    TypeModeScope& operator=(const TypeModeScope&) = delete;
private:
    bool saved_;
};

Value fnType(Frame& f) {
    const Value& text = f.arg(1);
    if (!text.isString()) return lib::raiseArgError(f, lib::kNoClassicSubCode);
    return Value::string(typeOfText(text.str()));
}

}  // namespace

Value compileBlock(std::string_view text) {
    expr::TextState& st = expr::textState();
    if (const Value* b = st.values.find(text)) return *b;
    int stack = 0;
    // Compiling and linking come before put, so a text that raises an error is not cached and
    // raises it again on its next use.
    std::string code = expr::compileValueCode(text, stack);
    return st.values.put(text, blockOver(std::move(code), stack, 0, text));
}

Value evalText(std::string_view text) { return evalCompiled(compileBlock(text), text); }

Value evalCompiled(const Value& block, std::string_view text) {
    Runtime& r = runtime();
    expr::TextState& st = r.texts;
    // Tested before the counter rises, so a refused text leaves st.nesting unchanged.
    if (st.nesting >= expr::kMaxTextNesting) {
        ErrorInfo e;
        e.genCode = eg::Limit;
        e.subCode = 1;
        e.description = "Text expressions nested too deeply";
        e.operation = "&";
        e.args.push_back(Value::string(text));
        throwError(e);
    }
    struct Nesting {
        int& n;
        explicit Nesting(int& c) : n(c) { ++n; }
        // Runs on exceptions too; otherwise each failed text would use up one level for good.
        ~Nesting() { --n; }
    } nesting(st.nesting);
    // A compiled text's block is run here without the call to evalBlock.
    const Value& b = block.deref();
    if (!b.isBlock()) return r.evalBlock(block, std::span<const Value>());
    return runBlock(*b.blk(), std::span<const Value>());
}

std::string typeOfText(std::string_view text) {
    switch (expr::scanCalls(text)) {
        case expr::CallUse::Invalid: return "UE";
        case expr::CallUse::Unknown: return "U";
        case expr::CallUse::Known: return "UI";
        case expr::CallUse::None: break;
    }
    TypeModeScope typeMode;
    ErrorBlockScope errors(breakBlock());
    try {
        Value v = evalText(text);
        return std::string(1, v.deref().typeLetter());
    } catch (const expr::TypeAnswer& t) {
        return t.answer;
    } catch (const BreakSignal& b) {
        if (b.value.isObject()) {
            int gen = static_cast<int>(errorField(b.value, ErrField::GenCode).asInt64());
            if (gen == eg::NoVar || gen == eg::NoAlias || gen == eg::NoFunc) return "U";
        }
        // Reached by other errors, such as the nesting limit's eg::Limit, and by a break whose
        // value is no object.
        return "UE";
    }
}

void registerExprFunctions() { runtime().symbols.defineLibrary("TYPE", fnType); }

namespace expr {

void typeModeCall(std::string_view functionName) {
    const Symbol* s = runtime().symbols.find(functionName);
    throw TypeAnswer{s && s->defined() ? "UI" : "U"};
}

void storeText(std::string_view text, const Value& v) {
    TextState& st = textState();
    const Value* b = st.stores.find(text);
    if (!b) {
        int stack = 0;
        std::string code = compileStoreCode(text, stack);
        b = &st.stores.put(text, blockOver(std::move(code), stack, 1, text));
    }
    // The copy holds the block while it runs, since the store may come back to storeText and
    // change the cache b points into.
    Value block = *b;
    runtime().evalBlock(block, {v});
}

}  // namespace expr

}  // namespace rt
