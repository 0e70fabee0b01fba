// Program entry point (stand-in).
#include <cstdio>

#include "runtime/placeholder.h"

int main() {
  std::printf("%s\n", rt::placeholderGreeting());
  return 0;
}
