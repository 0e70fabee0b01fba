// The GTF functions callable by name: ISGTF, ISRTF, TXTTOGTF, GTFTOTXT, GTFTORTF, RTFTOGTF,
// CODETEXT, DECODETEXT. Portable; the window library registers them with its own functions.
#pragma once

namespace gtf {

// Once, after the run-time is up; a second call does nothing.
void registerGtfFunctions();

}  // namespace gtf
