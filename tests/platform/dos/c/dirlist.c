/* A directory listing as a C program makes one: the C library has no
   directory functions on DOS, so the program calls make folder, find first
   and find next itself through int86, with its own DTA. */
#include <stdio.h>
#include <errno.h>
#include <bios.h>

static char dta[43];

static int find(int function, char *pattern, int attributes)
{
    union REGS r;
    r.h.ah = function;
    r.x.dx = (unsigned) pattern;
    r.x.cx = attributes;
    int86(0x21, &r, &r);
    return r.x.cflag ? r.x.ax : 0;
}

static int make_folder(char *name)
{
    union REGS r;
    r.h.ah = 0x39;
    r.x.dx = (unsigned) name;
    int86(0x21, &r, &r);
    return r.x.cflag ? r.x.ax : 0;
}

static void list(char *pattern, int attributes)
{
    int error;
    long size;
    printf("%s:", pattern);
    for (error = find(0x4E, pattern, attributes); error == 0; error = find(0x4F, pattern, attributes)) {
        size = *(long *) (dta + 0x1A);
        printf(" %s", dta + 0x1E);
        if (dta[0x15] & 0x10)
            printf("/");
        else
            printf("(%ld)", size);
    }
    printf(" end %d\n", error);
}

int main()
{
    union REGS r;
    FILE *f;
    r.h.ah = 0x1A;
    r.x.dx = (unsigned) dta;
    int86(0x21, &r, &r);

    printf("make folder %d\n", make_folder("LIST"));
    f = fopen("list\\beta.dat", "w");
    fprintf(f, "1234567");
    fclose(f);
    f = fopen("list\\alpha.dat", "w");
    fclose(f);
    f = fopen("list\\gamma.txt", "w");
    fprintf(f, "x");
    fclose(f);
    make_folder("list\\inner");
    printf("make it again %d\n", make_folder("list\\INNER"));

    list("LIST\\*.*", 0);
    list("LIST\\*.*", 0x10);
    list("list\\*.dat", 0);
    list("list\\g*", 0);
    list("list\\nothing.*", 0);
    list("nofolder\\*.*", 0);
    return 0;
}
