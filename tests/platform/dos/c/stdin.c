/* Standard input in binary: every byte as it comes, 00h, CR, Ctrl-Z and
   all, in reads of a few bytes; and whether the library takes it for a
   terminal. */
#include <stdio.h>

int main()
{
    char buffer[3];
    int n, i, total = 0;
    printf("isatty %d\n", isatty(0));
    while ((n = read(0, buffer, sizeof buffer)) > 0) {
        for (i = 0; i < n; i++) printf(" %02x", buffer[i] & 0xFF);
        total += n;
    }
    printf("\n%d bytes, last read %d\n", total, n);
    return 0;
}
