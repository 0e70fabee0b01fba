// Directive texts of the built-in rule sets, one file each.
#pragma once

namespace script::rules {

extern const char* const kStandard;   // statements of the language: SET, USE, REPLACE, ...
extern const char* const kClass;      // class declarations
extern const char* const kLibrary;    // window-library statements: DEFINE WINDOW, @ ... GET, ...
extern const char* const kDot;        // the dot prompt
extern const char* const kRun;        // script statements into the statement compiler's forms

}  // namespace script::rules
