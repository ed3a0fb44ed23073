#include <cstdio>

int main() {
  std::puts("tumbo: nothing to play yet");
  return 0;
}
