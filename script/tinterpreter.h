// The class TInterpreter (script text held in memory, compiled and run in pieces).
#pragma once

namespace script {

void registerInterpreterClass();

}  // namespace script
