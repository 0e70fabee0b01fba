// The error log seen from the error dialog: ABREERROR opens it, _SHOWERROR browses it,
// IMPERROR / IMPTEXT / FINREP print a diagnostic text.
//
// Printing: until the printer exists, a printout is a plain text file (the report's title,
// header, the text in lines of 65 characters and a footer per page) written beside the log as
// "Error\Registro de Errores.txt", and the operator is told where it went.
#pragma once

#include <string>
#include <vector>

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

// IMPTEXT: the text's lines cut into pieces of `width` characters.
std::vector<std::string> printLines(const std::string& text, size_t width = 65);

// IMPERROR's printout of `text` as the stand-in printer writes it; its file.
std::string errorPrintFile();
std::string errorPrintout(const std::string& text);

void registerErrorLogFunctions();

}  // namespace app
