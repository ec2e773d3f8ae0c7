/* Files through the C library: stdio and the handle calls, and errno as
   the library takes it from the DOS after each failed call. */
#include <stdio.h>
#include <errno.h>
#include <fcntl.h>

/* Prints the outcome of each step, so the standard output is the whole test result; a wrong
   handle, position or errno shows up as a changed line. */
int main()
{
    FILE *f;
    char line[64];
    int fd, n;
    long at;

    f = fopen("notes.txt", "w");
    if (f == 0) { printf("fopen for writing failed %d\n", errno); return 1; }
    fprintf(f, "first line\nsecond line\n");
    fclose(f);

    f = fopen("notes.txt", "r");
    fgets(line, sizeof line, f);
    printf("read: %s", line);
    /* Offset 6 is just behind "first ", so the next fgets returns only "line" and the line end. */
    fseek(f, 6L, 0);
    fgets(line, sizeof line, f);
    at = ftell(f);
    printf("after seek: %s", line);
    printf("position %ld\n", at);
    fclose(f);

    /* The scratch folder starts empty, so append mode has to create this file. */
    f = fopen("f", "a");
    fprintf(f, "more\n");
    fclose(f);

    /* Cleared before each call that should fail, so the number printed cannot be left over from an
       earlier one. */
    errno = 0;
    fd = open("missing.txt", O_RDONLY);
    printf("open missing: %d errno %d\n", fd, errno);
    errno = 0;
    n = close(99);
    printf("close 99: %d errno %d\n", n, errno);
    errno = 0;
    fd = open("nosuch\\x.txt", O_RDONLY);
    printf("open in a missing folder: %d errno %d\n", fd, errno);

    fd = open("notes.txt", O_RDONLY);
    printf("first handle %d\n", fd);
    /* read adds no terminating zero; after "first" n is 5, and the zero goes to line[5]. */
    n = read(fd, line, 5);
    line[n] = 0;
    printf("read %d: %s\n", n, line);
    close(fd);

    errno = 0;
    n = unlink("missing.txt");
    printf("unlink missing: %d errno %d\n", n, errno);
    n = unlink("notes.txt");
    printf("unlink: %d\n", n);
    f = fopen("notes.txt", "r");
    printf("reopened: %s errno %d\n", f ? "yes" : "no", errno);
    return 0;
}
