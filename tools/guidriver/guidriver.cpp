// guidriver: drives another program's windows from outside, as a user would, for acceptance
// runs under wine (started in the program's own prefix, while the program runs).
//
//   guidriver [--keep-going] [command ...]
//
// Each argument is one command; with none, commands are read one per line from standard
// input. Each command gets one answer line on standard output: "ok ..." or "fail <message>".
// The first failure ends the driver with exit code 1, unless --keep-going (a client that reads
// the answers and decides). Commands (selectors: see windows.h; keys: see input.h):
//
//   wait <sel> [timeout=S]        the window, once it shows (default 10 s): ok <handle> "<text>"
//   find <sel>                    the same, without waiting
//   gone <sel> [timeout=S]        until no window matches
//   text <sel> | texts <sel>      its text | its text and every shown child's
//   children <sel>                handle:id:class:x,y,w,h:flags:"text" of every descendant
//   state <sel>                   enabled= visible= checked= focused= iconic= foreground=
//   items <sel>                   a list or combo box: selected=N "item" ...
//   windows | foreground          handle:class:"title" of the shown top-level windows, topmost
//                                 first | the one in front: handle "title"
//   keys "<keys>" [<sel>]         posted to the focused window of <sel>'s thread (or to the
//                                 child <sel> names; the foreground's focus when no <sel>)
//   click <sel> [x= y=] | dblclick <sel> [x= y=]   at client coordinates, the centre by default
//   menu "&Menu/&Item" <sel>      a menu item by its captions' marked letters, posted (a loop
//                                 that takes posted keys; guidriver.py's choose_menu types
//                                 them through the X server as a user does)
//   shot file=F.png|F.bmp [<sel>] what the screen shows of the window, from the desktop (the
//                                 whole screen without <sel>)
//   pixel X Y [<sel>]             the COLORREF at X,Y of the window (of the screen without <sel>)
//   colour colour=N [<sel>]       how many pixels of that COLORREF; fails when none
//   close <sel> | minimize <sel>  posts the system menu's close (SC_CLOSE) or minimize
//   xwindow <sel>                 the X window number of its top-level window (for XTest input)
//   sleep MS                      waits
//   hold file=F [record=N]        another terminal's hold on the table F: opened shared and,
//                                 with record=N, its record N locked (0: the whole file)
//   release file=F                that hold let go
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/guidriver/actions.h"
#include "tools/guidriver/command.h"
#include "tools/guidriver/windows.h"

namespace {

// Runs one line; false when it failed.
bool runLine(const std::string& line) {
    std::string error;
    std::optional<guidriver::Command> cmd = guidriver::parseCommand(line, error);
    guidriver::Answer answer;
    if (!cmd) answer = {false, error};
    else if (cmd->verb.empty()) return true;   // a blank line
    else answer = guidriver::run(*cmd);
    std::string out = (answer.ok ? "ok" : "fail") + (answer.text.empty() ? "" : " " + answer.text) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (!answer.ok) std::fprintf(stderr, "guidriver: %s: %s\n", line.c_str(), answer.text.c_str());
    return answer.ok;
}

}  // namespace

// The wide entry point: arguments arrive whole, whatever the system's code page (-municode).
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);   // answers end in "\n" alone
    bool keepGoing = false;
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        std::string a = guidriver::utf8(argv[i]);
        if (a == "--keep-going") keepGoing = true;
        else commands.push_back(a);
    }
    bool allOk = true;
    auto each = [&](const std::string& line) {
        if (runLine(line)) return true;
        allOk = false;
        return keepGoing;
    };
    if (!commands.empty()) {
        for (const std::string& c : commands)
            if (!each(c)) return 1;
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "exit" || line == "quit") break;
            if (!each(line)) return 1;
        }
    }
    return allOk ? 0 : 1;
}
