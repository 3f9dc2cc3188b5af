// Entry point of varn. For now it only says what has been built; the start-up sequence replaces it.
#include <cstdio>

int main() {
  std::puts("varn: the foundation (character sets, diagnostics, checked I/O and memory) is built.");
  return 0;
}
