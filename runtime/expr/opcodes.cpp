// Opcode tables, instruction lengths, stack depth and the disassembler, all from opcodes.def.
#include "runtime/expr/opcodes.h"

#include <cstdio>
#include <vector>

#include "runtime/memvars.h"
#include "runtime/symbols.h"

namespace rt::expr {


// Walks p-code one instruction at a time, to measure it, to find the stack it needs and to print
// it. instrLength gives the step for both walks and checks that the operands fit, so it has to
// accept an instruction before effectOf or the printing reads its operand bytes. A nested body is
// not part of its instruction's length, so both walks go on into it as ordinary instructions; only
// disassemble notes where each body ends.
size_t instrLength(const uint8_t* p, size_t avail) {
    if (avail == 0) return 0;
    const OpInfo& info = kOpInfo[p[0]];
    if (!info.name) return 0;
    size_t n = 1;
    auto need = [&](size_t k) { return n + k <= avail; };
    switch (info.layout) {
        case Layout::NONE: break;
        case Layout::U8: n += 1; break;
        case Layout::I16: case Layout::U16: n += 2; break;
        case Layout::INT: n += 10; break;
        case Layout::DBL: n += 11; break;
        case Layout::PTR: n += 8; break;
        case Layout::SYM: n += 9; break;
        case Layout::PTR2: n += 16; break;
        case Layout::BODY: n += 4; break;
        case Layout::PTRBODY: n += 12; break;
        case Layout::STR:
            if (!need(8)) return 0;
            // Four bytes come before the length at offset 5, and the characters start at 9: a
            // 3-character string takes 1 + 8 + 3 = 12 bytes.
            n += 8 + readU32(p + 5);
            break;
        case Layout::MSG:
            if (!need(2)) return 0;
            n += 2 + p[2];
            break;
        case Layout::BLOCK:
            if (!need(2)) return 0;
            // Two counts, 3 bytes per capture, 2 more bytes and the 4-byte body length: 2 captures
            // give 1 + 2 + 6 + 2 + 4 = 15.
            n += 2 + 3 * static_cast<size_t>(p[2]) + 2 + 4;
            break;
    }
    return n <= avail ? n : 0;
}

int effectOf(const uint8_t* p) {
    const OpInfo& info = kOpInfo[p[0]];
    if (info.effect != kVarEffect) return info.effect;
    switch (p[0]) {
        // The count follows the 8-byte pointer. With 3 arguments the effect is 1 - 3 = -2: three
        // values popped, one result pushed.
        case OP_CALL: return 1 - p[9];
        case OP_CALLDYN: return -p[1];
        // The result takes the receiver's place, so only the arguments count; SENDDYN also pops
        // the message text.
        case OP_SEND: return -p[1];
        case OP_SENDDYN: return -p[1] - 1;
        case OP_ARRAYLIT: return 1 - readU16(p + 1);
        default: return 0;
    }
}

int maxStackDepth(std::string_view code) {
    const auto* p = reinterpret_cast<const uint8_t*>(code.data());
    size_t avail = code.size(), at = 0;
    int depth = 0, most = 0;
    while (at < avail) {
        size_t n = instrLength(p + at, avail - at);
        if (n == 0) return -1;
        depth += effectOf(p + at);
        if (depth < 0) return -1;   // pops what nothing pushed
        if (depth > most) most = depth;
        at += n;
    }
    return most;
}

std::string disassemble(std::string_view code) {
    const auto* p = reinterpret_cast<const uint8_t*>(code.data());
    size_t avail = code.size(), at = 0;
    std::string out;
    // Inner bodies close before outer ones, and several can end at one offset, hence the loop that
    // pops them.
    std::vector<size_t> bodyEnds;   // nested block bodies still open
    char buf[64];
    while (at < avail) {
        while (!bodyEnds.empty() && at >= bodyEnds.back()) bodyEnds.pop_back();
        const uint8_t* ip = p + at;
        size_t n = instrLength(ip, avail - at);
        std::string offset = std::to_string(at);
        out.append(offset.size() < 5 ? 5 - offset.size() : 0, ' ');
        out += offset + ' ';
        out.append(2 * bodyEnds.size(), ' ');
        // Without a length the next instruction can't be found, so the listing stops here.
        if (n == 0) {
            out += "?? " + std::to_string(ip[0]) + "\n";
            break;
        }
        const OpInfo& info = kOpInfo[ip[0]];
        out += info.name;
        switch (info.layout) {
            case Layout::NONE: break;
            case Layout::U8: out += " " + std::to_string(ip[1]); break;
            case Layout::U16: out += " " + std::to_string(readU16(ip + 1)); break;
            case Layout::I16:
                // The jump counts from its own opcode, not from the next instruction: 7 at offset
                // 20 leads to 27.
                out += " " + std::to_string(readI16(ip + 1)) + " (to " +
                       std::to_string(static_cast<long>(at) + readI16(ip + 1)) + ")";
                break;
            case Layout::INT:
                out += " " + std::to_string(static_cast<int64_t>(readU64(ip + 1)));
                break;
            case Layout::DBL:
                std::snprintf(buf, sizeof buf, " %.17g dec %u", readF64(ip + 1), ip[11]);
                out += buf;
                break;
            case Layout::STR:
                out += " \"" + std::string(reinterpret_cast<const char*>(ip + 9), readU32(ip + 5)) + "\"";
                break;
            case Layout::PTR: out += " " + readPtr<Memvars::Slot>(ip + 1)->name; break;
            case Layout::PTR2:
                out += " " + readPtr<Memvars::Slot>(ip + 1)->name + "->" + readPtr<Memvars::Slot>(ip + 9)->name;
                break;
            case Layout::SYM:
                out += " " + readPtr<Symbol>(ip + 1)->name + " args " + std::to_string(ip[9]);
                break;
            case Layout::MSG:
                out += " " + std::string(reinterpret_cast<const char*>(ip + 3), ip[2]) + " args " + std::to_string(ip[1]);
                break;
            case Layout::BLOCK:
                out += " params " + std::to_string(ip[1]) + " captures " + std::to_string(ip[2]);
                // The body length is the instruction's last 4 bytes: at 10, with n = 9 and a body
                // of 6, the body ends at 25.
                bodyEnds.push_back(at + n + readU32(ip + n - 4));
                break;
            case Layout::BODY: bodyEnds.push_back(at + n + readU32(ip + 1)); break;
            case Layout::PTRBODY:
                out += " " + readPtr<Memvars::Slot>(ip + 1)->name;
                bodyEnds.push_back(at + n + readU32(ip + 9));
                break;
        }
        out += '\n';
        at += n;
    }
    return out;
}

}  // namespace rt::expr
