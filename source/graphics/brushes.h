// TBrush and TFont as the application's screens make them: by what they are made of,
// not by the positions of their New. Each answers the shared object New hands back (an equal
// one already live comes back with its count raised); End gives a count back.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace win {

// A brush of the resource library's bitmap `name`; of the bitmap file `path`; of a colour (BGR).
rt::Value brushFromResource(const std::string& name);
rt::Value brushFromFile(const std::string& path);
rt::Value solidBrush(int64_t colour);

// What TFont's New takes, by name: the face, the height in logical units (negative: the
// character's height), bold and underlined.
struct FontOptions {
    std::string face = {};
    int height = 0;
    bool bold = false;
    bool underline = false;
};
rt::Value makeFont(const FontOptions& options);


// End: the object's count given back (its handle goes at 0).
void release(const rt::Value& object);

}  // namespace win
