/* The least a run of kokbul can cost: a static C program that makes the same
 * system calls with the same bytes, and does nothing else. The calls of one
 * run come from floor_steps.h, which whole_runs.py writes from a trace of the
 * real program; it defines `steps`, ended by a `finish` step. */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

enum step_kind {
  ignore_signal,
  test_device,
  ask_input_offset,
  move_input_to,
  read_input,
  write_bytes,
  finish
};

struct step {
  enum step_kind kind;
  int descriptor; /* for `ignore_signal`: the signal; for `finish`: the exit status */
  const char* bytes;
  unsigned long length; /* for `read_input`: the capacity asked for; for
                           `move_input_to`: the offset */
};

#include "floor_steps.h"

/* As large as any read the program makes: an input record or the pause's line. */
static char input[4096];

int main(void) {
  for (const struct step* step = steps;; ++step) {
    switch (step->kind) {
      case ignore_signal:
        signal(step->descriptor, SIG_IGN);
        break;
      case test_device: {
        struct stat status;
        fstat(step->descriptor, &status);
        break;
      }
      case ask_input_offset:
        lseek(step->descriptor, 0, SEEK_CUR);
        break;
      case move_input_to:
        lseek(step->descriptor, (off_t)step->length, SEEK_SET);
        break;
      case read_input:
        if (read(step->descriptor, input, step->length) < 0) _exit(2);
        break;
      case write_bytes:
        if (write(step->descriptor, step->bytes, step->length) < 0) _exit(2);
        break;
      case finish:
        _exit(step->descriptor);
    }
  }
}
