/*
 * Builds and throws the preprocessor's numbered errors and stamps each with its script position
 * once, so an error is created without a line and gets it while it travels up.
 */
#include "script/pp_error.h"

namespace script {

PPError ppError(int subCode, std::string description, std::string operation, int engineLine) {
    PPError e;
    e.info.subsystem = "PP";
    e.info.subCode = subCode;
    e.info.severity = rt::es::Error;
    e.info.description = std::move(description);
    e.info.operation = std::move(operation);
    e.engineLine = engineLine;
    return e;
}

void raisePP(int subCode, std::string description, std::string operation, int engineLine) {
    throw ppError(subCode, std::move(description), std::move(operation), engineLine);
}

void locate(PPError& e, int line, const std::string& module) {
    // The first caller wins: an error from an included file keeps that file's line.
    if (e.located) return;
    e.located = true;
    e.line = line;
    e.module = module;
    e.info.description += ";Script line: " + std::to_string(line) +
                          ";Engine line: " + std::to_string(e.engineLine);
}

}  // namespace script
