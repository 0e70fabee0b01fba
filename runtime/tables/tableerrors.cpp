// Error objects of the table engine (tableerrors.h).
#include "runtime/tables/tableerrors.h"

#include "runtime/lib/fileio.h"
#include "runtime/lib/uitext.h"

namespace rt::tables {

// Leaves osCode at its default; callers that have a system error code, such as ioFailure, add it
// to the returned object.
ErrorInfo tableError(int genCode, int subCode, std::string description, std::string fileName) {
    ErrorInfo e;
    e.subsystem = kErrorSubsystem;
    e.genCode = genCode;
    e.subCode = subCode;
    e.description = std::move(description);
    e.fileName = std::move(fileName);
    return e;
}

void fail(const ErrorInfo& e) { throwError(e); }

// `why` lands inside the parentheses, so callers pass a bare phrase such as "registro 7
// incompleto".
void corrupt(const std::string& file, const std::string& why) {
    fail(tableError(eg::Corruption, sub::Corrupt, rt::uiText<u8"Fichero dañado ("> + why + ")", file));
}

// `writing` picks general code, subcode and text together, so the three agree.
void ioFailure(const std::string& file, bool writing) {
    ErrorInfo e = tableError(writing ? eg::Write : eg::Read, writing ? sub::Write : sub::Read,
                             writing ? "Error de escritura" : "Error de lectura", file);
    e.osCode = fileio::lastSystemError(file);
    fail(e);
}

}  // namespace rt::tables
