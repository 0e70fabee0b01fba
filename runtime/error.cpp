// STUB: error objects and the error block (to be written).
#include "runtime/error.h"
#include "runtime/library.h"
#include <cstdlib>
namespace rt {
Value newError(const ErrorInfo&) { return Value(); }
const Value& errorField(const Value& e, ErrField) { return e; }
void setErrorField(const Value&, ErrField, Value) {}
ErrorInfo errorInfo(const Value&) { return {}; }
ErrorOutcome launchError(const Value&) { return {ErrorAnswer::Default, Value()}; }
Value raiseSubst(ErrorInfo) { return Value(); }
bool raiseRetryDefault(const Value&) { return false; }
void throwError(const ErrorInfo&) { std::abort(); }
void fatalError(const std::string&) { std::abort(); }
std::string errorText(const Value&) { return {}; }
std::string callStackText(int) { return {}; }
Value argError(int, std::string_view, std::vector<Value>) { return Value(); }
Value noFunctionError(std::string_view, std::vector<Value>) { return Value(); }
void installDefaultErrorBlock() {}
ErrorBlockScope::ErrorBlockScope(Value b) : saved_(std::move(b)) {}
ErrorBlockScope::~ErrorBlockScope() = default;
Value breakBlock() { return Value(); }
void registerErrorFunctions() {}
}  // namespace rt
