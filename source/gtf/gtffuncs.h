// The GTF functions callable by name: ISGTF, ISRTF, TXTTOGTF, GTFTOTXT, GTFTORTF, RTFTOGTF,
// CODETEXT, DECODETEXT. Portable; the window library registers them with its own functions.
#pragma once

#include <cstdint>

namespace gtf {

// The system's window-text colour, which TXTTOGTF gives a text without a colour. GTF stands
// below the window library, so the library hands its own over when it registers these
// functions; without one (the portable build) the colour is 0, black.
using WindowTextColour = int64_t (*)();

// Once, after the run-time is up; a second call does nothing but take `windowText` when given.
void registerGtfFunctions(WindowTextColour windowText = nullptr);

}  // namespace gtf
