// LXCALLDLL's engine over libffi (the x64 calling convention).
#include "source/base/dllcall.h"

#include <ffi.h>

#include <cstring>

namespace win {

namespace {

// A text passed by reference may be filled by the callee beyond its length (a buffer size
// passed beside it): the private copy has this much room after the text.
constexpr size_t kTextRefSlack = 65536;

// Owns the storage behind one call's arguments. ffi takes an array of addresses, so values[]
// points into the typed slots; a by-reference argument needs one step more, values to pointers[i]
// to cells[i]. types and values grow together and may end shorter than n, because a code that
// pushes nothing leaves no entry in either.
struct ArgStore {
    std::vector<ffi_type*> types;
    std::vector<void*> values;
    // One slot of each kind per parameter; the vectors never grow after sizing, so the
    // addresses handed to ffi stay put.
    std::vector<int32_t> ints;
    std::vector<int64_t> wides;
    std::vector<int64_t> cells;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    std::vector<void*> pointers;
    explicit ArgStore(size_t n) : ints(n), wides(n), cells(n), doubles(n), texts(n), pointers(n) {}
};

bool isRefCell(int code) { return code == 7 || code == 10 || code == 12 || code == kPointerCode; }

void addArg(ArgStore& s, size_t i, int code, const rt::Value& v, bool byRef) {
    switch (code) {
        case 1:
        case 2:
            // The mask drops the sign: -1 goes out as 65535, and 65537 as 1.
            s.ints[i] = static_cast<int32_t>(v.asInt64() & 0xFFFF);
            s.types.push_back(&ffi_type_sint32);
            s.values.push_back(&s.ints[i]);
            return;
        case 3:
        case 4:
        case 6:
            s.ints[i] = static_cast<int32_t>(v.asInt64());
            s.types.push_back(&ffi_type_sint32);
            s.values.push_back(&s.ints[i]);
            return;
        case 5:
            s.ints[i] = v.isLogical() ? (v.asLogical() ? 1 : 0) : (v.asInt64() != 0);
            s.types.push_back(&ffi_type_sint32);
            s.values.push_back(&s.ints[i]);
            return;
        case 7:
        case 10:
        case 12:
        case kPointerCode:
            if (byRef) {
                // A 32-bit value is sign-extended over the whole 8-byte cell, so the low half the
                // callee reads is right and the high half is defined.
                s.cells[i] = code == kPointerCode ? v.asInt64() : static_cast<int32_t>(v.asInt64());
                s.pointers[i] = &s.cells[i];
                s.types.push_back(&ffi_type_pointer);
                s.values.push_back(&s.pointers[i]);
            } else if (code == kPointerCode) {
                s.wides[i] = v.asInt64();
                s.types.push_back(&ffi_type_sint64);
                s.values.push_back(&s.wides[i]);
            } else {
                s.ints[i] = static_cast<int32_t>(v.asInt64());
                s.types.push_back(&ffi_type_sint32);
                s.values.push_back(&s.ints[i]);
            }
            return;
        case 8:
        case 9:
            if (v.isString()) {
                s.texts[i] = v.str();
                // The length counts the text plus its room: "abc" takes 4 bytes by value and 3 +
                // 65536 = 65539 by reference. The added bytes are zero, which also ends the text.
                s.texts[i].resize(v.strLen() + (byRef ? kTextRefSlack : 1), '\0');
                s.pointers[i] = s.texts[i].data();
            } else {
                s.pointers[i] = nullptr;   // an optional text left out
            }
            s.types.push_back(&ffi_type_pointer);
            s.values.push_back(&s.pointers[i]);
            return;
        case 11:
            s.doubles[i] = v.asDouble();
            s.types.push_back(&ffi_type_double);
            s.values.push_back(&s.doubles[i]);
            return;
        default:
            return;   // 0 and unknown codes push nothing
    }
}

// Has to agree with resultValue on each code, since this type decides how ffi fills the raw buffer
// that resultValue reads. Code 6 is an integer as a parameter but no result here, and codes above
// 13 also give none.
ffi_type* resultType(int code) {
    switch (code) {
        case 0: case 6: return &ffi_type_void;
        case 8: case 9: return &ffi_type_pointer;
        case 11: return &ffi_type_double;
        case kPointerCode: return &ffi_type_sint64;
        default: return code > kPointerCode ? &ffi_type_void : &ffi_type_sint32;
    }
}

rt::Value resultValue(int code, const void* raw) {
    ffi_arg word;
    // ffi widens an integer result narrower than a register to a full ffi_arg, so the whole word
    // is read first and then cut to 32 bits. A callee's int -1 thus comes back as -1.
    std::memcpy(&word, raw, sizeof word);
    switch (code) {
        case 0: case 6: return rt::Value();
        case 5: return rt::Value::logical(static_cast<int32_t>(word) != 0);
        case 8: case 9: {
            const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
            // The text is copied at once, so the result no longer depends on the callee's memory
            // or on its DLL staying loaded.
            return rt::Value::string(p ? std::string(p) : std::string());
        }
        case 11: {
            double d;
            std::memcpy(&d, raw, sizeof d);
            return rt::Value::number(d, 6);
        }
        case kPointerCode: return rt::Value::integer(static_cast<int64_t>(word));
        default: return code > kPointerCode ? rt::Value() : rt::Value::integer(static_cast<int32_t>(word));
    }
}

}  // namespace

std::string makeDescriptor(uint64_t address, bool pascalCall, int resultCode, const std::vector<int>& paramCodes) {
    std::string d(8, '\0');
    // Lowest byte first: the address 0x1234 is stored as 0x34, 0x12 and six zero bytes.
    // callDescriptor rebuilds it with the same shifts.
    for (int i = 0; i < 8; ++i) d[static_cast<size_t>(i)] = static_cast<char>((address >> (8 * i)) & 0xFF);
    d.push_back(static_cast<char>(pascalCall ? 1 : 0));
    d.push_back(static_cast<char>(resultCode));
    d.push_back(static_cast<char>(paramCodes.size()));
    for (int c : paramCodes) d.push_back(static_cast<char>(c));
    d.append(2, '\0');
    return d;
}

rt::Value callDescriptor(const std::string& d, rt::Frame& f, int firstArg) {
    // Eleven bytes are the fixed head: 8 of address, the flag, the result code and the count. The
    // parameter codes follow from byte 11, and the two closing zeros are not required here.
    if (d.size() < 11) return rt::Value();
    uint64_t address = 0;
    for (int i = 0; i < 8; ++i) address |= static_cast<uint64_t>(static_cast<unsigned char>(d[static_cast<size_t>(i)])) << (8 * i);
    if (!address) return rt::Value();
    int resultCode = static_cast<unsigned char>(d[9]);
    size_t n = static_cast<unsigned char>(d[10]);
    if (d.size() < 11 + n) return rt::Value();
    std::vector<int> codes;
    for (size_t i = 0; i < n; ++i) codes.push_back(static_cast<unsigned char>(d[11 + i]));

    // Sized once for all n parameters before the first addArg, and kept alive past the call
    // because the write-back below reads the cells and texts.
    ArgStore store(n);
    for (size_t i = 0; i < n; ++i) {
        int argNo = firstArg + static_cast<int>(i);
        addArg(store, i, codes[i], f.arg(argNo), f.isRef(argNo));
    }
    ffi_cif cif;
    // The count is that of the pushed types, not n, so parameters with code 0 are left out of the
    // call. The cif keeps a pointer to the types array, which must therefore stay unchanged until
    // ffi_call is done.
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(store.types.size()), resultType(resultCode),
                     store.types.data()) != FFI_OK)
        return rt::Value();
    alignas(16) unsigned char raw[16] = {};
    ffi_call(&cif, reinterpret_cast<void (*)()>(static_cast<uintptr_t>(address)), raw, store.values.data());

    // Runs from the last parameter to the first, so when one variable is passed by reference
    // twice, the leftmost parameter's value is written last and stays.
    for (size_t i = n; i-- > 0;) {
        int argNo = firstArg + static_cast<int>(i);
        if (!f.isRef(argNo)) continue;
        if (isRefCell(codes[i])) {
            // Only the low 32 bits count for the narrow codes, as the callee may have written just
            // four bytes: a stored 0xFFFFFFFF gives -1.
            int64_t v = codes[i] == kPointerCode ? store.cells[i] : static_cast<int32_t>(store.cells[i]);
            f.setRef(argNo, rt::Value::integer(v));
        } else if ((codes[i] == 8 || codes[i] == 9) && f.arg(argNo).isString()) {
            // The frame still holds the old text here, so its length sets the cut: a 260-character
            // buffer comes back as 260 characters, with any zero bytes the callee left among them.
            f.setRef(argNo, rt::Value::string(store.texts[i].substr(0, f.arg(argNo).strLen())));
        }
    }
    return resultValue(resultCode, raw);
}

}  // namespace win
