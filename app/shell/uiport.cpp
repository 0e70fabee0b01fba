// The port in use and the console port.
#include "app/shell/uiport.h"

#include <cstdio>

#include "app/shell/calendar.h"
#include "app/shell/appstate.h"

namespace app::ui {

namespace {

// Provides the port that the application's questions and messages go through, with a console
// version that needs no operator. Its answers are fixed, and this helper writes what would have
// been shown to standard error, one tagged entry a call.
void line(const std::string& kind, const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s: %s\n", kind.c_str(), title.c_str(), text.c_str());
}

}  // namespace

std::string dateRangeText(int64_t from, int64_t to) {
    return "Desde: " + app::payDateText(from) + "\nHasta: " + app::payDateText(to);
}

// The port is looked up on each call, so a newly installed one takes effect at once. A reference
// kept from before installPort may outlive its port, since the caller then owns the old one.
Port& port() {
    static ConsolePort console;
    AppState& s = appState();
    return s.port ? *s.port : static_cast<Port&>(console);
}

std::unique_ptr<Port> installPort(std::unique_ptr<Port> p) {
    std::unique_ptr<Port> previous = std::move(appState().port);
    appState().port = std::move(p);
    return previous;
}

int ConsolePort::choose(const Choice& c) {
    line("?", c.title, c.message);
    return c.defaultButton;
}

void ConsolePort::inform(Icon, const std::string& title, const std::string& message) { line("i", title, message); }

void ConsolePort::waitOpen(const std::string& text) { line("...", "", text); }

void ConsolePort::waitText(const std::string& text) { line("...", "", text); }

void ConsolePort::meterOpen(const std::string& title, const std::string& text, int) { line("%", title, text); }

int ConsolePort::pickRow(const PickList& list) {
    line("?", list.title, "(lista)");
    return -1;
}

// Unlike pickRow, which cancels, this takes the proposed row, so a run without windows still gets
// a company; an empty list gives -1.
int ConsolePort::pickCompany(const PickList& list) {
    line("?", list.title, "(empresa)");
    return list.rows.empty() ? -1 : list.start;
}

ErrorChoice ConsolePort::errorChoice(const ErrorDialog& d) {
    line("!", d.title, d.errorName);
    return ErrorChoice::Exit;
}

}  // namespace app::ui
