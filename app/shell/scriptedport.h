// A port for tests: it records everything shown and answers from a script of answers given
// beforehand. An exhausted script answers "closed" (0 / -1 / Exit), so a test that forgot an
// answer sees the dialog recorded rather than hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/uiport.h"

namespace app::ui {

struct Shown {
    std::string kind;                  // "choose", "yesno", "info", "alert", "stop", "wait", "meter",
                                       // "pick", "company", "error", "range", "date", "options"
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // buttons offered ("&Reintentar", ... for the error dialog)
};

class ScriptedPort : public Port {
public:
    // Next answers, in order: a 1-based button, a 0-based row, or an error way out.
    ScriptedPort& answer(int n) { answers_.push_back(n); return *this; }
    ScriptedPort& answer(ErrorChoice c) { answers_.push_back(static_cast<int>(c)); return *this; }
    // What the operator types into the next editable date range, the next date dialog and the
    // next option groups (a dialog without one keeps what it proposed).
    ScriptedPort& typeDates(int64_t from, int64_t to) { dateRanges_.emplace_back(from, to); return *this; }
    ScriptedPort& typeDate(int64_t date) { dates_.push_back(date); return *this; }
    ScriptedPort& pickOptions(std::vector<int> choices) { options_.push_back(std::move(choices)); return *this; }

    const std::vector<Shown>& shown() const { return shown_; }
    const Shown& last() const;
    size_t answersLeft() const { return answers_.size(); }
    std::string waitTextNow() const { return waitText_; }
    int meterDone() const { return meterDone_; }
    bool meterShowing() const { return meterShowing_; }

    int choose(const Choice& c) override;
    bool askYesNo(const std::string& title, const std::string& message, const std::string& yes,
                  const std::string& no) override;
    void inform(Icon icon, const std::string& title, const std::string& message) override;
    void waitOpen(const std::string& text) override;
    void waitText(const std::string& text) override;
    void waitClose() override;
    void meterOpen(const std::string& title, const std::string& text, int total) override;
    void meterText(const std::string& text) override;
    void meterSet(int done, int total) override;
    void meterClose() override;
    int pickRow(const PickList& list) override;
    int pickCompany(const PickList& list) override;
    ErrorChoice errorChoice(const ErrorDialog& d) override;
    bool askDateRange(const std::string& title, int64_t& from, int64_t& to) override;
    bool confirmDateRange(const std::string& title, int64_t from, int64_t to) override;
    void askDate(const std::string& title, int64_t& date) override;
    bool chooseOptions(OptionGroups& d) override;

private:
    int next(int whenEmpty);
    std::deque<int> answers_;
    std::deque<std::pair<int64_t, int64_t>> dateRanges_;
    std::deque<int64_t> dates_;
    std::deque<std::vector<int>> options_;
    std::vector<Shown> shown_;
    std::string waitText_;
    int meterDone_ = 0;
    bool meterShowing_ = false;
};

}  // namespace app::ui
