// The scripted fake of a screen for native tests: a screen's interface is implemented in a
// test by handing each showing to a ScriptedScreen of its model, which records the model as
// shown and plays the operator's next step on it. An exhausted script leaves the screen, so a
// test that forgot a step sees the showing recorded rather than hanging.
//
//     struct FakeRange : RangeScreen {
//         ui::ScriptedScreen<RangeForm> script;
//         bool edit(RangeForm& f) override { return script.show(f); }
//     };
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace app::ui {

template <class Model>
class ScriptedScreen {
public:
    // What the operator does with the next showing: changes the model and answers whether
    // the screen was accepted.
    using Step = std::function<bool(Model&)>;

    ScriptedScreen& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    ScriptedScreen& accept() {
        return then([](Model&) { return true; });
    }
    ScriptedScreen& leave() {
        return then([](Model&) { return false; });
    }

    bool show(Model& model) {
        shown_.push_back(model);
        if (steps_.empty()) return false;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(model);
    }

    const std::vector<Model>& shown() const { return shown_; }
    size_t stepsLeft() const { return steps_.size(); }

private:
    std::deque<Step> steps_;
    std::vector<Model> shown_;
};

}  // namespace app::ui
