// What a drawing function drew, seen by a test while a DrawWatch of its kind lives (the record
// browse's rows, the column browse's cells, the themed background behind a picture): the
// function tells DrawWatch<Drawn>::seen as it draws; with no watch alive that is one test of a
// null pointer. Watches nest: the innermost one sees.
#pragma once

#include <vector>

namespace win {

template <class Drawn>
class DrawWatch {
public:
    DrawWatch() : outer_(current()) { current() = this; }
    ~DrawWatch() { current() = outer_; }
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;

    const std::vector<Drawn>& drawn() const { return drawn_; }
    void clear() { drawn_.clear(); }

    static void seen(const Drawn& d) {
        if (DrawWatch* w = current()) w->drawn_.push_back(d);
    }

private:
    static DrawWatch*& current() {
        static DrawWatch* watch = nullptr;
        return watch;
    }

    DrawWatch* outer_;
    std::vector<Drawn> drawn_;
};

}  // namespace win
