/* The least reading its standard input can cost kokbul: a static C loop of
 * the reads of one input record, 132 bytes each, up to the end of the input,
 * and nothing else. reader_limit.py runs it on the same bytes as kokbul. */
#include <errno.h>
#include <unistd.h>

static char record[132];

int main(void) {
  for (;;) {
    const ssize_t count = read(0, record, sizeof record);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0;
  }
}
