// The objects the typed makers of the library's classes build.
#include "source/base/classmake.h"

#include "runtime/classes.h"
#include "runtime/error.h"
#include "runtime/runtime.h"
#include "source/base/selectors.h"

namespace win {

// Resolves a class by name to an object. On a miss, the value raiseSubst returns stands in the
// object's place, and newObjectOf sends New to it just as to an object of a found class.
rt::Value bareObject(std::string_view className) {
    const rt::ClassDef* cls = rt::runtime().classes.find(className);
    if (cls) return rt::newObject(cls);
    rt::ErrorInfo e;
    e.genCode = rt::eg::NoFunc;
    e.subCode = 1001;
    e.description = "Undefined function";
    e.operation = rt::upperName(className);
    return rt::raiseSubst(e);
}

rt::Value newObjectOf(std::string_view className, NewArgs newArgs) {
    return sel::New(bareObject(className), newArgs.values());
}

}  // namespace win
