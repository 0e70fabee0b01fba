// The interpreter loop: one switch over the opcodes of opcodes.def.
//
// The operand stack is `sp` over the frame's local slots; popping only moves `sp` (the slot
// keeps its value until it is overwritten or the frame returns). Protected sections
// (SEQBEGIN/TRYBEGIN) are kept per activation: a BREAK that reaches the activation resumes
// at the innermost section's recover point with the stack cut back to where it opened.
#include "runtime/expr/vm.h"

#include <memory>
#include <new>
#include <span>
#include <stdexcept>

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/expr/macro.h"
#include "runtime/expr/opcodes.h"
#include "runtime/expr/textcache.h"
#include "runtime/lib/fieldaccess.h"
#include "runtime/lib/libstate.h"
#include "runtime/memorylow.h"
#include "runtime/ops.h"
#include "runtime/ops_numbers.h"
#include "runtime/runtime.h"

namespace rt::expr {

namespace {

using Slot = Memvars::Slot;

// Hands back what the raise returns, so a reading opcode can push it in place of the missing
// value.
Value noVariable(const std::string& name) { return raiseNoVariable(name); }
Value noAlias(const std::string& name) { return raiseNoAlias(name); }

// --- fields and work areas ---------------------------------------------------------------

// The field's position in the area as FieldAccess::position gives it, remembered in the
// name's slot for as long as the area's fields stay the same. An area without a layout is not
// in use: it has no fields to search (a formula's names are then all variables).
int fieldPosition(const FieldAccess& fa, int area, Slot* s) {
    // Without a layout to compare there is nothing to tell when a position goes stale, so it is
    // asked for each time and not remembered.
    if (!fa.hasLayout()) return fa.position(area, s->name);
    uint64_t layout = fa.layout(area);
    if (layout == s->fieldLayout) [[likely]] return s->fieldPos;
    if (layout == 0) return -1;
    // A miss is remembered too: a name that is no field costs one search per layout, and the next
    // call returns the stored position at once.
    int pos = fa.position(area, s->name);
    s->fieldLayout = layout;
    s->fieldPos = pos;
    return pos;
}

// The reader of a run-time whose tables are not registered: no name is a field.
int readNoField(void*, int, std::string_view, uint64_t&, int&, Value&) { return 0; }

// The field reader, looked up once for a run of many names.
struct FieldReader {
    // Falls back to readNoField, so the readers below can call through `read` without testing it
    // for null.
    explicit FieldReader(const FieldAccess& fa)
        : read(fa.readFn ? fa.readFn : &readNoField), context(fa.context), currentLayout(fa.currentLayoutOfReader()) {}
    decltype(FieldAccess::readFn) read;
    void* context;
    const uint64_t* currentLayout;   // null: every name is asked of the reader
};

// Inline: a formula's every name passes here, most of them variables read after it.
[[gnu::always_inline]] inline bool readField(const FieldReader& fields, int area, Slot* s, Value& out) {
    // The slot's remembered layout and position go along by reference, so the reader can use and
    // renew them. Only a result above 0 means that `out` holds the field's value.
    return fields.read(fields.context, area, s->name, s->fieldLayout, s->fieldPos, out) > 0;
}

// A bare name in the current area: a name the reader found no field for in the area's present
// layout is a variable without asking again (the layout moves with every selection, open and
// close). Read at each name, not once per run: a function the formula calls may select.
[[gnu::always_inline]] inline bool readCurrentField(const FieldReader& fields, Slot* s, Value& out) {
    if (s->fieldPos <= 0 && fields.currentLayout && *fields.currentLayout == s->fieldLayout) return false;
    return readField(fields, 0, s, out);
}

// False means nothing was written, and the caller decides what that means: STORENAME goes on to a
// variable, STOREFIELD and the aliased stores raise an error.
bool writeField(int area, Slot* s, const Value& v) {
    const FieldAccess& fa = fieldAccess();
    if (!fa.registered()) return false;
    int pos = fieldPosition(fa, area, s);
    if (pos <= 0) return false;
    fa.put(area, pos, v.deref());
    return true;
}

// The work area an alias names, or 0 (after the error block was consulted).
int areaNamed(const std::string& alias) {
    FieldAccess& fa = fieldAccess();
    int area = fa.hasAreaOf() ? fa.areaOf(alias) : 0;
    return area > 0 ? area : 0;
}

// Accepts an area number from 1 to 65535 or an alias as text. Anything else, such as 0, 65536 or
// NIL, gives 0, which the callers report as a missing alias.
int areaFromValue(const Value& v) {
    const Value& a = v.deref();
    if (a.isNumber() && a.asInt64() > 0 && a.asInt64() < 65536) return static_cast<int>(a.asInt64());
    if (a.isString()) {
        // Trailing blanks are cut, so a padded alias such as "CUST  " is looked up as "CUST".
        std::string name = upperName(a.str());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return areaNamed(name);
    }
    return 0;
}

// Used for the error's text only; a value that is not a string still has to be shown there
// somehow.
std::string aliasText(const Value& v) {
    const Value& a = v.deref();
    return a.isString() ? a.str() : valueText(a);
}

// `area` must be resolved already. With 0 the result is what the alias error returns; a name that
// is no field of the area is never tried as a variable, but raises under its full name, such as
// CUST->AGE.
Value readAliased(int area, const std::string& alias, Slot* field) {
    if (area <= 0) return noAlias(alias);
    Value out;
    if (readField(FieldReader(fieldAccess()), area, field, out)) return out;
    return noVariable(alias + "->" + field->name);
}

// What the error raise returns is dropped here: the assigned value stays on the operand stack as
// the result of the assignment whether or not it could be stored.
void writeAliased(int area, const std::string& alias, Slot* field, const Value& v) {
    if (area <= 0) {
        noAlias(alias);
        return;
    }
    if (!writeField(area, field, v)) noVariable(alias + "->" + field->name);
}

// --- memory variables ----------------------------------------------------------------------

// A variable made by assignment inside a block belongs to whoever evaluated the block, not to
// the block's own frame (which returns at once).
void assignMemvar(Slot* s, const Value& v, bool inBlock) {
    // A name that has a cell now is written through it, without a lookup by name. Only a name
    // without one goes on to be created, and only then does its owner matter.
    if (Cell* c = s->cell.get()) {
        c->value = v.deref();
        return;
    }
    if (inBlock) {
        // In force for this one assign: it ends with the braces, so later declarations are not
        // affected.
        CallerPrivates owner;
        runtime().memvars.assign(s->name, v.deref());
    } else {
        runtime().memvars.assign(s->name, v.deref());
    }
}

// A reference needs a cell to point at, so an unknown name is first declared private and then
// looked up again.
Value refToMemvar(const std::string& name) {
    Memvars& m = runtime().memvars;
    Cell* c = m.find(name);
    if (!c) {
        m.declarePrivate(name);
        c = m.find(name);
    }
    return Value::byRef(c);
}

// --- arrays --------------------------------------------------------------------------------

Value arrayGet(const Value& a0, const Value& i0) {
    const Value& a = a0.deref();
    const Value& i = i0.deref();
    // An array with an index that is not a number leaves this branch without a result and ends in
    // the argument error at the bottom; a number out of range is a bound error instead.
    if (ArrayData* arr = a.arr()) {
        if (i.isNumber()) {
            if (Value* v = arr->at(i.asInt64())) return v->deref();
            return raiseNamed(eg::Bound, 1132, "Bound error", "array access", {a, i});
        }
    } else if (HashData* h = a.hsh()) {
        // Reading a key that is not there is an error, while arraySet adds it.
        if (Value* v = h->find(i)) return *v;
        return raiseNamed(eg::Bound, 1132, "Bound error", "array access", {a, i});
    }
    return raiseNamed(eg::Arg, 1068, "Argument error", "array access", {a, i});
}

void arraySet(const Value& a0, const Value& i0, const Value& v) {
    const Value& a = a0.deref();
    const Value& i = i0.deref();
    if (ArrayData* arr = a.arr()) {
        if (i.isNumber()) {
            if (Value* slot = arr->at(i.asInt64())) {
                // An element that holds a reference is written through it, so whoever shares the
                // cell sees the new value. Replacing the element would cut that link.
                if (slot->isByRef()) slot->cell()->value = v.deref();
                else *slot = v.deref();
                return;
            }
            raiseNamed(eg::Bound, 1133, "Bound error", "array assign", {a, i});
            return;
        }
    } else if (HashData* h = a.hsh()) {
        // put gives the place for the key, new or old, so a hash store has no bound error.
        h->put(i) = v.deref();
        return;
    }
    raiseNamed(eg::Arg, 1069, "Argument error", "array assign", {a, i});
}

// A condition that is not logical: the error block may give the value to use.
bool logicalOf(const Value& v0, const char* operation, int subCode) {
    const Value& v = v0.deref();
    if (v.isLogical()) return v.asLogical();
    Value r = raiseNamed(eg::Arg, subCode, "Argument error", operation, {v});
    return r.deref().asLogical();
}

std::string textOf(const Value& v0, const char* operation) {
    const Value& v = v0.deref();
    if (v.isString()) return v.str();
    Value r = raiseNamed(eg::Arg, 1065, "Argument error", operation, {v});
    // The error block may answer with another text to use. An answer that is no string becomes the
    // empty text, so the callers always get a string to go on with.
    return r.deref().isString() ? r.deref().str() : std::string();
}

// `i` counts from 1 and must not exceed foreachLength, as nothing is checked here. For a string
// "abc" and i = 2 it takes one character at offset 1, "b"; a hash gives its values, not its keys.
Value foreachItem(const Value& x0, int64_t i) {
    const Value& x = x0.deref();
    if (ArrayData* a = x.arr()) return a->at(i)->deref();
    if (HashData* h = x.hsh()) return h->values[static_cast<size_t>(i - 1)];
    return Value::string(x.str().substr(static_cast<size_t>(i - 1), 1));
}

// A value that cannot be walked has length 0, so FOREACHNEXT leaves the loop before its first turn
// and raises no error.
int64_t foreachLength(const Value& x0) {
    const Value& x = x0.deref();
    if (ArrayData* a = x.arr()) return static_cast<int64_t>(a->size());
    if (HashData* h = x.hsh()) return static_cast<int64_t>(h->size());
    if (x.isString()) return static_cast<int64_t>(x.strLen());
    return 0;
}

// In TYPE mode a message that reads or assigns data is sent; one that would run a method is
// answered like a function call.
void typeModeSend(const Value& receiver, std::string_view msg) {
    const Value& r = receiver.deref();
    if (!r.isObject()) return;
    const Method* m = r.obj()->cls->find(upperName(msg));
    if (!m) throw TypeAnswer{"U"};
    if (m->kind != MethodKind::Data && m->kind != MethodKind::ClassData) throw TypeAnswer{"UI"};
}

// --- the loop ------------------------------------------------------------------------------

struct Recovery {
    const uint8_t* resume;
    Value* sp;
    bool isTry;
    Value savedErrorBlock;
    size_t withDepth;
};

[[noreturn]] void malformed(const Frame& f) { invalidCode(f.name); }

// What only code with protected sections or WITH OBJECT uses, made on its first use: a
// formula's block never needs it, and its run then neither makes nor drops it.
struct Sections {
    std::vector<Recovery> recoveries;
    std::vector<Value> withObjects;
    Value pending;                  // the value a recover point pushes
};

// The state of one run of a block or procedure. The body of an ALIASEVAL or AREAEVAL runs in a
// nested execute() on the same Activation, so it sees the same locals, captures and sections as
// the code around it.
struct Activation {
    Code* code;
    const Value* stackCheck;        // the deepest a loop may be when it jumps back
    Frame* frame;
    std::vector<Value>* captures;   // null outside blocks
    PcodeProcedure* proc;           // null outside procedures
    const Value* self;
    bool inBlock;
    // Set by BASELINE and added to by LINEOFS, which has only one byte for the line.
    unsigned baseLine = 0;
    std::unique_ptr<Sections> sections;

    Sections& open() {
        if (!sections) sections = std::make_unique<Sections>();
        return *sections;
    }
    // Counts without creating `sections`, so asking costs a plain formula no allocation.
    size_t recoveryCount() const { return sections ? sections->recoveries.size() : 0; }
    Value withObject() const { return sections && !sections->withObjects.empty() ? sections->withObjects.back() : Value(); }
};

Value loop(Activation& a, const uint8_t* pc, Value* sp);

// Goes from the innermost section outwards, so the block saved by the outermost one dropped is put
// back last and stays in force. Sections up to `keep` belong to an enclosing execute() and are
// left alone.
void restoreErrorBlocks(Activation& a, size_t keep) {
    while (a.recoveryCount() > keep) {
        Recovery& r = a.sections->recoveries.back();
        if (r.isTry) runtime().errorBlock = r.savedErrorBlock;
        a.sections->recoveries.pop_back();
    }
}

// Runs code from `pc` until ENDPROC, resuming at recover points when BREAK reaches here.
// Inline in the runs of blocks and procedures: one call less for each formula evaluated.
[[gnu::always_inline]] inline Value execute(Activation& a, const uint8_t* pc, Value* sp) {
    // Sections already open belong to an enclosing execute() of this activation. Only those above
    // this mark may be resumed here.
    size_t outer = a.recoveryCount();
    for (;;) {
        try {
            // The inner try turns a refused allocation into a run-time error. It is raised after
            // the handlers but still inside the outer try, so a BREAK from it can reach a section
            // of this very code.
            try {
                Value r = loop(a, pc, sp);
                // Code may return from inside a protected section without passing its SEQEND; the
                // error block must not stay replaced after that.
                if (a.recoveryCount() > outer) restoreErrorBlocks(a, outer);
                return r;
            } catch (const std::bad_alloc&) {
            } catch (const std::length_error&) {
            }
            // An operation of this code was refused memory and cannot go on: its error can only
            // be left (a BREAK resumes at a recover point here like any other).
            throwMemoryLow(a.frame->name);
        } catch (BreakSignal& b) {
            // No section of this run is open: the BREAK passes on, through inArea if this is an
            // aliased body, to the execute() outside, whose loop was left by the same exception.
            if (a.recoveryCount() <= outer) throw;
            Sections& sections = *a.sections;
            // Moved out before the pop, which destroys the element. From here the next turn starts
            // at the recover point, with the stack and WITH objects as they were when the section
            // opened; RECOVER then pushes `pending`.
            Recovery r = std::move(sections.recoveries.back());
            sections.recoveries.pop_back();
            if (r.isTry) runtime().errorBlock = r.savedErrorBlock;
            sections.withObjects.resize(r.withDepth);
            sections.pending = std::move(b.value);
            pc = r.resume;
            sp = r.sp;
        } catch (...) {
            // Other exceptions, a TypeAnswer for instance, are not resumable here, but the error
            // block still has to be put back on the way out.
            restoreErrorBlocks(a, outer);
            throw;
        }
    }
}

// Runs the value code that follows a ALIASEVAL/AREAEVAL header in another work area.
Value runInArea(Activation& a, int area, const std::string& alias, const uint8_t* body, Value* sp) {
    FieldAccess& fa = fieldAccess();
    if (area <= 0 || !fa.hasInArea()) return noAlias(alias);
    // The body shares the frame and uses the stack from `sp` up, so the operands below it stay
    // untouched. It ends at its own ENDPROC, which leaves this inner execute() only.
    return fa.inArea(area, [&]() { return execute(a, body, sp); });
}

// Every opcode of opcodes.def must have its case here: a missing one fails the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch-enum"
Value loop(Activation& a, const uint8_t* pc, Value* sp) {
    Runtime& rt = runtime();
    // The run-time's own field access, without the call fieldAccess() costs each formula run.
    const FieldReader fields(rt.library->fieldAccess);
    Frame& f = *a.frame;
    // Stays NIL unless RETVALUE sets it. RETVALUE does not leave the loop: the instructions up to
    // ENDPROC still run.
    Value result;
    for (;;) {
        const uint8_t* ip = pc;
        switch (static_cast<Op>(*ip)) {
            case OP_PUSHNIL: *sp++ = Value(); pc += 1; break;
            case OP_PUSHTRUE: *sp++ = Value::logical(true); pc += 1; break;
            case OP_PUSHFALSE: *sp++ = Value::logical(false); pc += 1; break;
            case OP_PUSHINT:
                *sp++ = Value::integer(static_cast<int64_t>(readU64(ip + 1)), readU16(ip + 9));
                pc += 11;
                break;
            case OP_PUSHDBL:
                *sp++ = Value::number(readF64(ip + 1), ip[11], readU16(ip + 9));
                pc += 12;
                break;
            case OP_PUSHSTR:
                *sp++ = a.code->consts[readU32(ip + 1)];
                // The opcode, the constant's index written by linkCode and the length take 9
                // bytes, and the text itself still follows: a text of 5 characters is stepped over
                // with 14.
                pc += 9 + readU32(ip + 5);
                break;
            case OP_ENDPROC: return result;
            case OP_RETVALUE: result = std::move(*--sp); pc += 1; break;

            case OP_PUSHNAME: {
                Slot* s = readPtr<Slot>(ip + 1);
                // A field of the current area hides a variable of the same name. The value is
                // written straight into the free slot, which counts as pushed only after ++sp.
                if (!readCurrentField(fields, s, *sp)) {
                    if (Cell* c = s->cell.get()) *sp = c->value.isByRef() ? c->value.deref() : c->value;
                    else *sp = noVariable(s->name);
                }
                ++sp;
                pc += 9;
                break;
            }
            case OP_PUSHMEMVAR: {
                Slot* s = readPtr<Slot>(ip + 1);
                if (Cell* c = s->cell.get()) *sp = c->value.isByRef() ? c->value.deref() : c->value;
                else *sp = noVariable(s->name);
                ++sp;
                pc += 9;
                break;
            }
            case OP_PUSHFIELD: {
                Slot* s = readPtr<Slot>(ip + 1);
                // The name is explicitly a field, so a variable of that name is not considered.
                if (!readField(fields, 0, s, *sp)) *sp = noVariable("FIELD->" + s->name);
                ++sp;
                pc += 9;
                break;
            }
            case OP_STORENAME: {
                Slot* s = readPtr<Slot>(ip + 1);
                // Stores leave the value on the stack, since an assignment is itself an
                // expression; POP drops it where it is not wanted.
                if (!writeField(0, s, sp[-1])) assignMemvar(s, sp[-1], a.inBlock);
                pc += 9;
                break;
            }
            case OP_STOREMEMVAR: assignMemvar(readPtr<Slot>(ip + 1), sp[-1], a.inBlock); pc += 9; break;
            case OP_STOREFIELD: {
                Slot* s = readPtr<Slot>(ip + 1);
                if (!writeField(0, s, sp[-1])) noVariable("FIELD->" + s->name);
                pc += 9;
                break;
            }
            case OP_PUSHLOCAL: {
                // The operand stack starts right after the parameters, so an index from nParams up
                // would hit an operand. It reads as NIL instead.
                int idx = readU16(ip + 1);
                *sp++ = idx < f.nParams ? f.slots[idx].deref() : Value();
                pc += 3;
                break;
            }
            case OP_STORELOCAL: {
                int idx = readU16(ip + 1);
                // A store beyond the frame's parameters is dropped, but its value stays on the
                // stack like that of any other store.
                if (idx < f.nParams) {
                    Value& slot = f.slots[idx];
                    // The slot may share a cell with a caller's variable or a block's capture, so
                    // the value goes into the cell and the slot stays a reference.
                    if (slot.isByRef()) slot.cell()->value = sp[-1].deref();
                    else slot = sp[-1].deref();
                }
                pc += 3;
                break;
            }
            case OP_PUSHCAPT: *sp++ = (*a.captures)[readU16(ip + 1)].deref(); pc += 3; break;
            case OP_PUSHREFCAPT: *sp++ = (*a.captures)[readU16(ip + 1)]; pc += 3; break;
            // Captures are references: MAKEBLOCK turns a local into a cell before capturing it,
            // and a nested block copies the outer reference. So there is a cell to write to, and
            // the frame sees the change.
            case OP_STORECAPT: (*a.captures)[readU16(ip + 1)].cell()->value = sp[-1].deref(); pc += 3; break;
            case OP_PUSHALIASED: {
                Slot* alias = readPtr<Slot>(ip + 1);
                *sp++ = readAliased(areaNamed(alias->name), alias->name, readPtr<Slot>(ip + 9));
                pc += 17;
                break;
            }
            case OP_STOREALIASED: {
                Slot* alias = readPtr<Slot>(ip + 1);
                writeAliased(areaNamed(alias->name), alias->name, readPtr<Slot>(ip + 9), sp[-1]);
                pc += 17;
                break;
            }
            case OP_PUSHAREAFLD:
                sp[-1] = readAliased(areaFromValue(sp[-1]), aliasText(sp[-1]), readPtr<Slot>(ip + 1));
                pc += 9;
                break;
            case OP_STOREAREAFLD:
                writeAliased(areaFromValue(sp[-2]), aliasText(sp[-2]), readPtr<Slot>(ip + 1), sp[-1]);
                // The assigned value takes the place of the area operand: two operands go in and
                // one result remains.
                sp[-2] = std::move(sp[-1]);
                --sp;
                pc += 9;
                break;
            case OP_ALIASEVAL: {
                Slot* alias = readPtr<Slot>(ip + 1);
                uint32_t len = readU32(ip + 9);
                // The body works on the slots from `sp` up, so its result is kept aside until it
                // has finished.
                Value v = runInArea(a, areaNamed(alias->name), alias->name, ip + 13, sp);
                *sp++ = std::move(v);
                // Steps over the header of 13 bytes and the body just run: with `len` 20 the next
                // instruction is at ip + 33.
                pc = ip + 13 + len;
                break;
            }
            case OP_AREAEVAL: {
                uint32_t len = readU32(ip + 1);
                // The area operand stays below the body's stack until the run is over, then the
                // result replaces it.
                Value v = runInArea(a, areaFromValue(sp[-1]), aliasText(sp[-1]), ip + 5, sp);
                sp[-1] = std::move(v);
                pc = ip + 5 + len;
                break;
            }
            case OP_PUSHREFMEMVAR: *sp++ = refToMemvar(readPtr<Slot>(ip + 1)->name); pc += 9; break;
            case OP_PUSHREFLOCAL: {
                int idx = readU16(ip + 1);
                if (idx < f.nParams) {
                    Value& slot = f.slots[idx];
                    // The first reference moves the local's value into a cell and makes the slot
                    // itself a reference. Later references copy that slot, so they all share one
                    // variable.
                    if (!slot.isByRef()) slot = Value::byRef(make<Cell>(std::move(slot)).get());
                    *sp++ = slot;
                } else {
                    *sp++ = Value();
                }
                pc += 3;
                break;
            }

            case OP_JUMP:
                // A loop comes back here once per turn: its stack must be where it was.
                if (readI16(ip + 1) < 0 && sp > a.stackCheck) malformed(f);
                // The signed offset is taken from the start of this instruction: a jump at byte
                // 100 with offset -40 goes on at byte 60.
                pc = ip + readI16(ip + 1);
                break;
            case OP_JUMPFALSE:
                --sp;
                // The operand is popped already, yet its slot still holds the value, as popping
                // only moves `sp`.
                pc = logicalOf(*sp, "conditional", 1066) ? ip + 3 : ip + readI16(ip + 1);
                break;
            case OP_JUMPTRUE:
                --sp;
                pc = logicalOf(*sp, "conditional", 1066) ? ip + readI16(ip + 1) : ip + 3;
                break;
            case OP_ANDJUMP:
                // A false left side is the result and the jump skips the right side. A true one is
                // popped, so the right side's value becomes the result.
                if (!logicalOf(sp[-1], ".AND.", 1078)) {
                    // Written anew because the operand may have been no logical at all, with the
                    // error block supplying the answer.
                    sp[-1] = Value::logical(false);
                    pc = ip + readI16(ip + 1);
                } else {
                    --sp;
                    pc = ip + 3;
                }
                break;
            case OP_ORJUMP:
                // The mirror of ANDJUMP: a true left side settles the result, a false one leaves
                // it to the right side.
                if (logicalOf(sp[-1], ".OR.", 1079)) {
                    sp[-1] = Value::logical(true);
                    pc = ip + readI16(ip + 1);
                } else {
                    --sp;
                    pc = ip + 3;
                }
                break;

// The result overwrites the left operand before the right one is popped, so each binary operator
// lowers the stack by exactly one.
#define BINARY(name, fn) \
            case OP_##name: sp[-2] = fn(sp[-2], sp[-1]); --sp; pc += 1; break;
            // Two numbers (the formulas' daily bread) are worked out here with the operators'
            // own arithmetic (ops_numbers.h); anything else goes to the operator.
#define NUMERIC(name, fn, numeric) \
            case OP_##name: \
                if (sp[-2].isNumber() && sp[-1].isNumber()) sp[-2] = numeric; \
                else sp[-2] = fn(sp[-2], sp[-1]); \
                --sp; pc += 1; break;
            NUMERIC(ADD, opAdd, numbers::add(sp[-2], sp[-1]))
            NUMERIC(SUB, opSub, numbers::sub(sp[-2], sp[-1]))
            NUMERIC(MUL, opMul, numbers::mul(sp[-2], sp[-1]))
            case OP_DIV:
                // A zero divisor is kept out of the fast path, so opDiv decides what dividing by
                // zero gives.
                if (sp[-2].isNumber() && sp[-1].isNumber() && sp[-1].asDouble() != 0.0)
                    sp[-2] = numbers::div(sp[-2], sp[-1], rt.settings.decimals);
                else
                    sp[-2] = opDiv(sp[-2], sp[-1]);
                --sp;
                pc += 1;
                break;
            // One comparison serves all six operators through its sign: for 2 and 5 the order is
            // below 0, so LT, LE and NE are true and the others false.
            NUMERIC(EQ, opEqual, Value::logical(numbers::order(sp[-2], sp[-1]) == 0))
            NUMERIC(NE, opNotEqual, Value::logical(numbers::order(sp[-2], sp[-1]) != 0))
            NUMERIC(LT, opLess, Value::logical(numbers::order(sp[-2], sp[-1]) < 0))
            NUMERIC(LE, opLessEqual, Value::logical(numbers::order(sp[-2], sp[-1]) <= 0))
            NUMERIC(GT, opGreater, Value::logical(numbers::order(sp[-2], sp[-1]) > 0))
            NUMERIC(GE, opGreaterEqual, Value::logical(numbers::order(sp[-2], sp[-1]) >= 0))
#undef NUMERIC
            BINARY(MOD, opMod)
            BINARY(POW, opPow)
            BINARY(EXACTEQ, opExactEqual)
            BINARY(INSTR, opContains)
#undef BINARY
            case OP_NEG: sp[-1] = opNeg(sp[-1]); pc += 1; break;
            case OP_NOT: sp[-1] = opNot(sp[-1]); pc += 1; break;
            case OP_INC: sp[-1] = opInc(sp[-1]); pc += 1; break;
            case OP_DEC: sp[-1] = opDec(sp[-1]); pc += 1; break;
            case OP_LINE: f.line = readU16(ip + 1); pc += 3; break;
            case OP_BASELINE: a.baseLine = readU16(ip + 1); f.line = a.baseLine; pc += 3; break;
            // With a base of 300 and an offset byte of 12 the line is 312. Lines more than 255
            // past the base do not fit here and need LINE or a new BASELINE.
            case OP_LINEOFS: f.line = a.baseLine + ip[1]; pc += 2; break;

            case OP_CALL: {
                Symbol* s = readPtr<Symbol>(ip + 1);
                int argc = ip[9];
                // Throws before the call is made, so asking for a type does not run the function.
                // The arguments have been evaluated by then.
                if (rt.texts.typeMode) typeModeCall(s->name);
                // The arguments are popped by the call: a C++ function reads them in place.
                Value r = rt.callWith(*s, std::span<Value>(sp - argc, static_cast<size_t>(argc)));
                // Lowered only after the call, since the arguments are read in these very slots
                // while the function runs.
                sp -= argc;
                *sp++ = std::move(r);
                pc += 10;
                break;
            }
            case OP_CALLDYN: {
                int argc = ip[1];
                // The name lies below its arguments: with 2 arguments it is at sp - 3. The result
                // later takes its place.
                Value* base = sp - argc - 1;
                std::string name = textOf(*base, "&");
                if (rt.texts.typeMode) typeModeCall(name);
                Symbol& s = rt.symbols.intern(name);
                Value r = rt.call(s, std::span<const Value>(base + 1, static_cast<size_t>(argc)));
                sp = base;
                *sp++ = std::move(r);
                pc += 2;
                break;
            }
            case OP_SEND: {
                int argc = ip[1];
                // A view into the code bytes, valid during the send because run() keeps the code
                // alive.
                std::string_view msg(reinterpret_cast<const char*>(ip + 3), ip[2]);
                Value* base = sp - argc - 1;
                if (rt.texts.typeMode) typeModeSend(*base, msg);
                Value r = send(*base, msg, std::span<const Value>(base + 1, static_cast<size_t>(argc)));
                sp = base;
                *sp++ = std::move(r);
                // Opcode, argument count and length byte come before the name, so a message of 5
                // letters makes an instruction of 8 bytes.
                pc += 3 + ip[2];
                break;
            }
            case OP_SENDDYN: {
                int argc = ip[1];
                // The receiver comes first, then the message's name, then the arguments: with 2
                // arguments the receiver is at sp - 4.
                Value* base = sp - argc - 2;
                std::string msg = textOf(base[1], ":");
                if (rt.texts.typeMode) typeModeSend(*base, msg);
                Value r = send(*base, msg, std::span<const Value>(base + 2, static_cast<size_t>(argc)));
                sp = base;
                *sp++ = std::move(r);
                pc += 2;
                break;
            }
            case OP_ARRAYGET: sp[-2] = arrayGet(sp[-2], sp[-1]); --sp; pc += 1; break;
            case OP_ARRAYSET:
                arraySet(sp[-3], sp[-2], sp[-1]);
                // Array, index and value become just the value, the result of the assignment.
                sp[-3] = std::move(sp[-1]);
                sp -= 2;
                pc += 1;
                break;
            case OP_ARRAYLIT: {
                int n = readU16(ip + 1);
                std::vector<Value> items;
                items.reserve(static_cast<size_t>(n));
                // Walks up from the deepest operand to keep the written order. A reference is
                // copied as its plain value, or the new array would share a variable's cell; other
                // operands are moved, as they are popped next.
                for (Value* p = sp - n; p < sp; ++p) items.push_back(p->isByRef() ? Value(p->deref()) : std::move(*p));
                sp -= n;
                *sp++ = Value::array(std::move(items));
                pc += 3;
                break;
            }
            case OP_MAKEBLOCK: {
                int params = ip[1], ncapt = ip[2];
                // Each capture takes 3 bytes, a kind and a two-byte index; the stack depth and
                // body length follow. With 2 captures `q` is ip + 9 and the body starts at ip +
                // 15.
                const uint8_t* q = ip + 3 + 3 * ncapt;
                int stack = readU16(q);
                uint32_t len = readU32(q + 2);
                const uint8_t* body = q + 6;
                std::string name = "(b)" + std::string(f.name);
                // The body is not copied: the block keeps the surrounding code alive and remembers
                // the offset where its part begins.
                auto* b = new PcodeBlock(Ref<Code>(a.code), static_cast<uint32_t>(body - reinterpret_cast<const uint8_t*>(a.code->bytes.data())),
                                         params, stack, std::move(name));
                Value bv = Value::fromHeap(Type::Block, b, true);
                b->captures.reserve(static_cast<size_t>(ncapt));
                for (int i = 0; i < ncapt; ++i) {
                    const uint8_t* c = ip + 3 + 3 * i;
                    uint16_t idx = readU16(c + 1);
                    // Kind 0 captures a local of this frame, any other kind a capture of the block
                    // now running, which is how a nested block reaches variables further out.
                    if (c[0] == 0) {
                        if (idx >= f.nParams) malformed(f);
                        Value& slot = f.slots[idx];
                        // The slot itself becomes the reference, so the frame and the block go on
                        // using one variable, and a second block capturing it gets the same cell.
                        if (!slot.isByRef()) slot = Value::byRef(make<Cell>(std::move(slot)).get());
                        b->captures.push_back(slot);
                    } else {
                        b->captures.push_back((*a.captures)[idx]);
                    }
                }
                // Self is taken when the block is made, not when it is evaluated: the block may
                // run long after this method has returned.
                b->self = *a.self;
                *sp++ = std::move(bv);
                // Making a block does not run it, so its body is stepped over.
                pc = body + len;
                break;
            }
            case OP_MACRO: {
                // Copied out first, because the result replaces the operand the text came from.
                std::string text = textOf(sp[-1], "&");
                sp[-1] = evalText(text);
                pc += 1;
                break;
            }
            case OP_MACROSTORE: {
                std::string text = textOf(sp[-2], "&");
                storeText(text, sp[-1]);
                sp[-2] = std::move(sp[-1]);
                --sp;
                pc += 1;
                break;
            }
            case OP_MACROREF: sp[-1] = refToMemvar(textOf(sp[-1], "&")); pc += 1; break;
            case OP_DUP: sp[0] = sp[-1]; ++sp; pc += 1; break;
            // Repeats a pair, so that an element can be read and then written without working out
            // its array and index twice: a, i becomes a, i, a, i.
            case OP_DUP2: sp[0] = sp[-2]; sp[1] = sp[-1]; sp += 2; pc += 1; break;
            case OP_SWAP: std::swap(sp[-1], sp[-2]); pc += 1; break;
            case OP_PUSHWITH:
                *sp++ = a.withObject();
                pc += 1;
                break;
            case OP_PUSHSELF: *sp++ = *a.self; pc += 1; break;
            case OP_NOOP: pc += 1; break;
            case OP_PROLOG: case OP_EPILOG: {
                // A block has no entry to hand over, so there the instruction does nothing.
                if (a.proc) {
                    Value entry = a.proc->entry();
                    rt.call(*ip == OP_PROLOG ? "PCODEPROLOG" : "PCODEEPILOG", {entry});
                }
                pc += 1;
                break;
            }
            case OP_PRIVATE: {
                Slot* s = readPtr<Slot>(ip + 1);
                --sp;
                // A reference is passed on as it is, which makes the private another name for the
                // same variable; any other value initialises it.
                rt.memvars.declarePrivate(s->name, sp->isByRef() ? *sp : Value(sp->deref()));
                pc += 9;
                break;
            }
            case OP_PUBLIC: rt.memvars.declarePublic(readPtr<Slot>(ip + 1)->name); pc += 9; break;
            case OP_PUBLICSET: {
                Slot* s = readPtr<Slot>(ip + 1);
                rt.memvars.declarePublic(s->name);
                --sp;
                rt.memvars.assign(s->name, sp->deref());
                pc += 9;
                break;
            }
            case OP_POP: --sp; pc += 1; break;
            case OP_PUSHSTATIC: case OP_STORESTATIC: {
                // Statics live in the procedure and not in the frame, so they keep their values
                // between runs.
                size_t idx = readU16(ip + 1);
                static const Value none;
                // Outside a procedure a push gives NIL and a store does nothing, so the stack
                // depth is the same either way.
                if (!a.proc) {
                    if (*ip == OP_PUSHSTATIC) *sp++ = none;
                } else {
                    auto& st = a.proc->statics;
                    // Grown on first use: index 4 in an empty list makes 5 entries, the new ones
                    // NIL.
                    if (st.size() <= idx) st.resize(idx + 1);
                    if (*ip == OP_PUSHSTATIC) *sp++ = st[idx];
                    else st[idx] = sp[-1].deref();
                }
                pc += 3;
                break;
            }
            case OP_SEQBEGIN: case OP_TRYBEGIN: {
                Sections& sections = a.open();
                // `sp` is noted as it is now, before the section pushes anything; this is what
                // execute() cuts back to.
                Recovery r{ip + readI16(ip + 1), sp, *ip == OP_TRYBEGIN, Value(), sections.withObjects.size()};
                if (r.isTry) {
                    // Only TRY swaps the error block, so that errors inside it turn into a BREAK.
                    // Plain SEQUENCE leaves the current block to decide.
                    r.savedErrorBlock = rt.errorBlock;
                    rt.errorBlock = breakBlock();
                }
                sections.recoveries.push_back(std::move(r));
                pc += 3;
                break;
            }
            case OP_SEQEND: {
                // The section ended normally: it is closed and the jump passes over the code for
                // the BREAK.
                if (a.recoveryCount() > 0) {
                    Recovery& r = a.sections->recoveries.back();
                    if (r.isTry) rt.errorBlock = r.savedErrorBlock;
                    a.sections->recoveries.pop_back();
                }
                pc = ip + readI16(ip + 1);
                break;
            }
            case OP_RECOVER: {
                Sections& sections = a.open();
                *sp++ = std::move(sections.pending);
                // Emptied, so a RECOVER reached without a new BREAK does not push an old value.
                sections.pending = Value();
                pc += 1;
                break;
            }
            case OP_WITHBEGIN: a.open().withObjects.push_back(std::move(*--sp)); pc += 1; break;
            case OP_WITHEND:
                if (a.sections && !a.sections->withObjects.empty()) a.sections->withObjects.pop_back();
                pc += 1;
                break;
            // The position is kept on the stack above the collection, so loops inside each other
            // need no storage of their own.
            case OP_FOREACHINIT: *sp++ = Value::integer(0); pc += 1; break;
            case OP_FOREACHNEXT: {
                // With 3 items the position goes 1, 2, 3, each time pushing the item above it; at
                // 4 both position and collection are popped and the loop is left.
                int64_t next = sp[-1].asInt64() + 1;
                // The length is read again on each turn, so a collection that shrinks or grows in
                // the body is not read past its end.
                if (next <= foreachLength(sp[-2])) {
                    sp[-1] = Value::integer(next);
                    *sp = foreachItem(sp[-2], next);
                    ++sp;
                    pc += 3;
                } else {
                    sp -= 2;
                    pc = ip + readI16(ip + 1);
                }
                break;
            }
            default: malformed(f);
        }
    }
}
#pragma GCC diagnostic pop

}  // namespace

void invalidCode(std::string_view where) { throwError(eg::Corruption, 9100, "Invalid executable code", where); }

// --- linking -------------------------------------------------------------------------------

Ref<Code> linkCode(std::string bytes) {
    auto code = make<Code>();
    code->bytes = std::move(bytes);
    auto* p = reinterpret_cast<uint8_t*>(code->bytes.data());
    size_t avail = code->bytes.size(), at = 0;
    while (at < avail) {
        // 0 means that no whole instruction starts here within the bytes left, so nothing after it
        // can be trusted to be an opcode either.
        size_t n = instrLength(p + at, avail - at);
        if (n == 0) return nullptr;
        uint8_t* ip = p + at;
        if (*ip == OP_PUSHSTR) {
            uint32_t index = static_cast<uint32_t>(code->consts.size());
            code->consts.push_back(Value::string(std::string_view(reinterpret_cast<const char*>(ip + 9), readU32(ip + 5))));
            // Lowest byte first, into the field the loop reads back as the constant's number:
            // index 258 is stored as 2, 1, 0, 0.
            for (int k = 0; k < 4; ++k) ip[1 + k] = static_cast<uint8_t>(index >> (8 * k));
        }
        at += n;
    }
    // The size is tested first because an empty code has no last byte to look at.
    if (avail == 0 || p[avail - 1] != OP_ENDPROC) return nullptr;
    return code;
}

// --- blocks --------------------------------------------------------------------------------

PcodeBlock::PcodeBlock(Ref<Code> code, uint32_t start, int params, int stack, std::string name)
    : code_(std::move(code)), start_(start), name_(std::move(name)) {
    frameName_ = name_;
    paramSlots_ = params;
    localSlots_ = stack;
    // A block can be held by a variable it captures itself, a ring that reference counts alone
    // never free, so the collector has to know it.
    gcTrack(this);
}

PcodeBlock::~PcodeBlock() { gcUntrack(this); }

// `source` holds the inside of the block only: x + 1 is shown as {|| x + 1 }.
std::string PcodeBlock::sourceText() const {
    if (source.empty()) return "{||...}";
    return "{|| " + source + " }";
}

// Reports what the block itself holds, its captures and Self. A new member that can hold a heap
// value must be added here and in clearChildren.
void PcodeBlock::forEachChild(void (*fn)(HeapObj*, void*), void* ctx) {
    for (const Value& v : captures)
        if (HeapObj* h = v.heap()) fn(h, ctx);
    if (HeapObj* h = self.heap()) fn(h, ctx);
}

// Lets go of the same values forEachChild reports, which breaks a ring the block is part of.
void PcodeBlock::clearChildren() {
    captures.clear();
    self = Value();
}

Value PcodeBlock::run(Frame& f) {
    // Its code, captures and Self are read to the end of the run, whatever the run does to
    // the values that held the block.
    Ref<PcodeBlock> keep(this);
    // The slots after the arguments are the operand stack.
    Value* base = f.slots + f.nParams;
    // The block's own captures and Self are used, not those of the evaluating frame. No procedure
    // is given, so statics read as NIL, and `inBlock` makes new variables belong to the evaluator.
    Activation a{code_.get(), base + localSlots_, &f, &captures, nullptr, &self, true, 0, {}};
    const auto* start = reinterpret_cast<const uint8_t*>(code_->bytes.data()) + start_;
    return execute(a, start, base);
}

// --- procedures ----------------------------------------------------------------------------

Value PcodeProcedure::run(Frame& f) {
    // Holds the code for the whole run, even if the procedure's own reference goes away meanwhile.
    Ref<Code> keep = code_;
    Value* base = f.slots + f.nParams;
    // Self comes from the frame here, as each call may have another. There are no captures, and
    // variables made by assignment belong to this frame.
    Activation a{keep.get(), base + loopDepth_, &f, nullptr, this, &f.selfValue, false, 0, {}};
    return execute(a, reinterpret_cast<const uint8_t*>(keep->bytes.data()), base);
}

}  // namespace rt::expr
