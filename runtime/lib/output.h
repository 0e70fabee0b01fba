// Where ?, QOUT, QQOUT, DEVOUT and EJECT write: the screen, the printer and the alternate
// file, as SET CONSOLE, SET PRINTER, SET ALTERNATE and SET DEVICE say.
//
// The screen is the process's standard output until the window core installs its own sink.
// The printer writes to the file of SET PRINTER TO; without one (or to a device name such as
// LPT1 or PRN) it goes to the printer sink, which drops the text until the print subsystem
// installs one. The alternate file is the file of SET ALTERNATE TO. A file name without an
// extension gets ".txt" (alternate) or ".prn" (printer).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// One output file: the name it was asked under and its open handle.
class OutputFile {
public:
    explicit OutputFile(const char* defaultExtension) : extension_(defaultExtension) {}
    // Closes the current file and opens `name` ("" only closes), emptied unless `additive`.
    // A file that cannot be created raises a create error that allows retry and default.
    void openAs(const std::string& name, bool additive);
    // Reopens when the wanted name differs from the one last asked for (emptying the file).
    void follow(const std::string& wanted);
    void close();
    void write(std::string_view text);
    bool isOpen() const { return file_ != nullptr; }
    const std::string& name() const { return name_; }
    // The name with the default extension added when it has none.
    std::string pathFor(const std::string& name) const;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const char* extension_;
    std::string name_;
    std::unique_ptr<std::FILE, Closer> file_;
};

class ConsoleOutput {
public:
    using Sink = std::function<void(std::string_view)>;
    Sink screenSink;    // empty: standard output (a CR LF becomes the platform's line end)
    Sink printerSink;   // printer output without a file; empty: dropped
    std::function<void(double frequency, double duration)> toneSink;   // empty: silent

    // SET ALTERNATE TO / SET PRINTER TO with their ADDITIVE clause: the setting takes the
    // name and the file is opened (or closed, for "") at once.
    void alternateTo(const std::string& name, bool additive);
    void printerTo(const std::string& name, bool additive);

    // ? and QOUT: CR LF, then the text; QQOUT: the text. To the screen when SET CONSOLE is on,
    // the printer when SET PRINTER is on, the alternate file when SET ALTERNATE is on.
    void newLine();
    void out(std::string_view text);
    // DEVOUT and DEVPOS: to the screen or the printer, by SET DEVICE.
    void devOut(std::string_view text);
    void devPos(int row, int col);
    // EJECT: a form feed to the printer; its position returns to 0, 0.
    void eject();

    void toScreen(std::string_view text);
    void toPrinter(std::string_view text);
    void toAlternate(std::string_view text);

    // Screen cursor and printer head, as the output moved them.
    int row = 0, col = 0;
    int prow = 0, pcol = 0;
    // Nesting of DISPBEGIN/DISPEND: the screen sink may hold its painting while above 0.
    int dispDepth = 0;

    OutputFile alternate{".txt"};
    OutputFile printer{".prn"};

private:
    bool printerToDevice() const;
    bool deviceIsPrinter() const;
};

// The process's console output, held by the run-time (libstate.h).
ConsoleOutput& consoleOutput();

}  // namespace rt
