// Stand-in until the run-time sources land.
#pragma once

namespace rt {

const char* placeholderGreeting();

}  // namespace rt
