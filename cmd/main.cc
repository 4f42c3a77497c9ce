// Placeholder entry point until the command front end lands.
#include <cstdio>

int main() {
  std::puts("quorvane: not built yet");
  return 0;
}
