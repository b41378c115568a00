/* Preloaded by bench/whole_run.sh --no-affinity: makes the program's one-processor
 * confinement a no-op, so a run can be timed with both processors as well. */
#define _GNU_SOURCE
#include <sched.h>
#include <sys/types.h>

int sched_setaffinity(pid_t pid, size_t size, const cpu_set_t* mask) {
    (void)pid;
    (void)size;
    (void)mask;
    return 0;
}
