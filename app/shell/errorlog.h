// The error log seen from the error dialog: ABREERROR opens it, _SHOWERROR browses it,
// IMPERROR / IMPTEXT / FINREP print a diagnostic text.
//
// Printing: IMPERROR's report (ErrorPrintReport) goes through the report engine to the
// preview on Windows (the ErrorPrintScreen the window side installs). Natively, or when the
// report engine is missing, the stand-in writes its pages as a plain text file beside the
// log, "Error\Registro de Errores.txt", and tells the operator where it went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace app {

// The log browser's window side: a browse of the log (open under "Error", positioned) above
// the selected entry's text.
class ErrorLogScreen {
public:
    virtual ~ErrorLogScreen() = default;
    virtual void browse() = 0;
};

// ABREERROR: the folder, the table and its index bag made when missing; the log opened shared
// under "Error" with its index, unless an area "Error" is open already. The log's area is left
// selected. False when it could not be opened (nothing is raised).
bool openErrorLog();

// _SHOWERROR: the log opened (as ABREERROR) on today's first entry, else its last, and browsed;
// closed again unless it was open before.
void showErrorLog();
// IMPERROR(browse, text): the text, OEM to ANSI, printed through its report (below), then the
// browse's report ended (FINREP).
void printErrorText(const rt::Value& browse, const std::string& text);

// IMPTEXT: the text's lines cut into pieces of `width` characters.
std::vector<std::string> printLines(const std::string& text, size_t width = 65);

// IMPERROR's report of a diagnostic text: named "Registro de Errores", one column
// "Descripción del error" of 65 characters; every page carries the title, the header lines and
// the footer of its page number.
struct ErrorPrintReport {
    std::string name;                  // the report's (and its print job's) name
    std::string title;                 // "ERROR DEL PROGRAMA " + the program's path
    std::vector<std::string> header;   // "Fecha :" + date, "Hora :" + time
    std::string column;                // the column's heading
    size_t width = 65;                 // the column's characters
    std::vector<std::string> lines;    // the text in lines of `width` characters
};

// The report of `text` (already ANSI), dated now.
ErrorPrintReport errorPrintReport(const std::string& text);
// A page's footer: "Página " + the page number, 3 wide.
std::string errorPrintFooter(int64_t page);

// The printing side of IMPERROR: the report printed through the report engine to the preview.
class ErrorPrintScreen {
public:
    virtual ~ErrorPrintScreen() = default;
    // False when the report engine is missing (the stand-in prints then).
    virtual bool print(const ErrorPrintReport& report) = 0;
};

// The stand-in's file and the pages it writes there.
std::string errorPrintFile();
std::string errorPrintout(const ErrorPrintReport& report);

void registerErrorLogFunctions();

}  // namespace app
