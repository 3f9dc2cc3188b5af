/* The floor for a line filter: copies standard input to standard output line by line, finding each
 * newline with memchr and writing each line with fwrite. Built by bench/CMakeLists.txt or by
 * bench/run_bench.py (cc -O2); the runner checks that its output equals its input. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* 1 MiB blocks: large enough that the read calls cost nothing beside the scan. */
enum { BLOCK_SIZE = 1 << 20 };

static void fail(const char* what) {
  perror(what);
  exit(2);
}

int main(void) {
  static char block[BLOCK_SIZE];
  static char out_buffer[1 << 16];
  if (setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer) != 0) fail("floor_copy: setvbuf");
  for (;;) {
    ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got < 0) fail("floor_copy: read");
    if (got == 0) break;
    const char* pos = block;
    const char* end = block + got;
    while (pos < end) {
      const char* newline = memchr(pos, '\n', (size_t)(end - pos));
      /* A line cut by the block end is written as far as it goes; the rest follows with the next
       * block, so the output is the same bytes as the input. */
      const char* stop = newline ? newline + 1 : end;
      if (fwrite(pos, 1, (size_t)(stop - pos), stdout) != (size_t)(stop - pos)) {
        fail("floor_copy: write");
      }
      pos = stop;
    }
  }
  if (fclose(stdout) != 0) fail("floor_copy: close");
  return 0;
}
